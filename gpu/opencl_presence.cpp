#include "gpu/opencl_presence.h"

namespace Brontide {

bool OpenClProbeSchedule::due(std::uint32_t nowMs, bool present) const {
  if (!probed) return true;
  if (present) return false;
  // Unsigned difference: right across the tick's wrap.
  return static_cast<std::uint32_t>(nowMs - lastProbeMs) >= kRetryMs;
}

}  // namespace Brontide
