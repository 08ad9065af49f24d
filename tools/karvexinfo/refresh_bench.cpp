// Time of one refresh of every live value of every GPU record (refresh_all.h).
#include <windows.h>

#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"
#include "tools/karvexinfo/refresh_all.h"

namespace karvexinfo {

// Prints the mean over all rounds; single rounds are not timed.
void printRefreshBenchmark(Karvexnm::Karvex& k, int rounds) {
  const int gpus = k.getGpuRecordCount();
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  // Runs before the first counter reading, so first-call costs stay out of the mean.
  refreshAllLiveValues(k);  // warm up
  QueryPerformanceCounter(&start);
  for (int r = 0; r < rounds; ++r) refreshAllLiveValues(k);
  QueryPerformanceCounter(&end);
  // Ticks to microseconds: 20000 ticks at 10 MHz are 2000 us, which over 10 rounds and 2 GPUs
  // gives 200 and 100 below.
  const double us = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                    static_cast<double>(frequency.QuadPart);
  printInt("bench.gpus", gpus);
  printInt("bench.rounds", rounds);
  // No rounds or no GPUs print 0.0 instead of dividing by zero.
  printFloat("bench.us_per_round", rounds > 0 ? us / rounds : 0.0);
  printFloat("bench.us_per_gpu", rounds > 0 && gpus > 0 ? us / rounds / gpus : 0.0);
}

}  // namespace karvexinfo
