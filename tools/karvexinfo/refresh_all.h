// One refresh of every live value of every GPU record: temperatures with their
// minima and maxima, every performance level, current clocks, fan, usage,
// video memory and the main GPU temperature. Shared by karvexinfo's
// --bench-refresh and the soak tests, so they time and repeat the same work.
#pragma once

#include <cstdint>

#include "karvex/Karvex.h"

namespace karvexinfo {

inline void refreshAllLiveValues(Karvexnm::Karvex& k) {
  const int gpus = k.getGpuRecordCount();
  for (int i = 0; i < gpus; ++i) {
    float a, b, c, d;
    std::int32_t level;
    std::uint32_t x, y;
    k.readGpuTemperatures(i, &a, &b, &c, &d);
    k.readGpuTemperatureMinima(i, &a, &b, &c, &d);
    k.readGpuTemperatureMaxima(i, &a, &b, &c, &d);
    for (std::uint32_t l = 0; l < k.getGpuPerfLevelCount(i); ++l) {
      k.readGpuPerfLevel(i, l, &x, &a, &b, &c, &d);
    }
    k.readGpuCurrentClocks(i, &level, &a, &b, &c, &d);
    k.readGpuFan(i, &a, &b);
    k.readGpuUsage(i, &a, &b);
    k.readGpuVideoMemory(i, &x, &y, &a);
    k.getMainGpuTemperature(i);
  }
}

}  // namespace karvexinfo
