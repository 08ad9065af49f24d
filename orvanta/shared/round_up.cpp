/*
 * Rounds integer sizes up by their remainder: 10 to a multiple of 4 gives 12.
 */
#include "orvanta/shared/round_up.h"

std::int32_t DivideRoundUp(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  return a / b + (a % b != 0 ? 1 : 0);
}

std::uint32_t RoundUpToMultiple(std::uint32_t m, std::uint32_t v) {
  if (m == 0) return v;
  const std::uint32_t rest = v % m;
  return rest == 0 ? v : v + (m - rest);
}
