/*
 * Hands out process-wide identifiers from one atomic counter, without locking.
 */
#include "tevrin/mv_kma.h"

#include <atomic>

namespace Maravel_nsp {

std::uint32_t mvKma::genId() {
  static std::atomic<std::uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Maravel_nsp
