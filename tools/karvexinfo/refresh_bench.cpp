// Time of one refresh of every live value of every GPU record.
#include <windows.h>

#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

void refreshAll(Karvexnm::Karvex& k, int gpus) {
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
  }
}

}  // namespace

void printRefreshBenchmark(Karvexnm::Karvex& k, int rounds) {
  const int gpus = k.getGpuRecordCount();
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  refreshAll(k, gpus);  // warm up
  QueryPerformanceCounter(&start);
  for (int r = 0; r < rounds; ++r) refreshAll(k, gpus);
  QueryPerformanceCounter(&end);
  const double us = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                    static_cast<double>(frequency.QuadPart);
  printInt("bench.gpus", gpus);
  printInt("bench.rounds", rounds);
  printFloat("bench.us_per_round", rounds > 0 ? us / rounds : 0.0);
  printFloat("bench.us_per_gpu", rounds > 0 && gpus > 0 ? us / rounds / gpus : 0.0);
}

}  // namespace karvexinfo
