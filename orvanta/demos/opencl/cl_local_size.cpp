/*
 * Derives work sizes by integer division, with group sides of at least 1.
 */
#include "orvanta/demos/opencl/cl_local_size.h"

std::uint32_t ClGroupX(std::uint32_t maxGroupSize) {
  const std::uint32_t x = maxGroupSize > 1 ? maxGroupSize >> 5 : maxGroupSize;
  return x > 0 ? x : 1;
}

ClGroupSize ClGroup2d(std::uint32_t maxGroupSize) {
  const std::uint32_t x = ClGroupX(maxGroupSize);
  const std::uint32_t y = maxGroupSize / x;
  return {x, y > 0 ? y : 1};
}

// Extent 1000 with local 32 gives 31 + 1 groups, so 1024.
std::uint64_t ClGlobalSize(std::uint64_t extent, std::uint32_t local) {
  if (local == 0) return extent;
  return (extent / local + (extent % local != 0 ? 1 : 0)) * local;
}
