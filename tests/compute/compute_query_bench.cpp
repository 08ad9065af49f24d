// Start-up time of the compute-API queries: QueryOpenCl and QueryCuda timed
// once each in a fresh process, as orvanta runs them at start-up, printed as
// "label: value" lines (scripts/bench-compute-queries.sh runs it repeatedly).
#include <windows.h>

#include <cstdio>

#include "compute/compute_queries.h"
#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"

namespace {

double milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& f) {
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

}  // namespace

int main() {
  ApplyDefaultValues(gApp);
  LARGE_INTEGER frequency, t0, t1, t2, t3;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&t0);
  QueryOpenCl(gApp.compute);
  QueryPerformanceCounter(&t1);
  QueryCuda(gApp.compute);
  QueryPerformanceCounter(&t2);
  const int platforms = ClPlatformCount(gApp.compute);
  const int devices = ClPlatform(gApp.compute, 0) != nullptr
                          ? static_cast<int>(gApp.compute.openclPlatforms[0].deviceCount)
                          : 0;
  const int cuda = CudaDeviceCount(gApp.compute);
  ReleaseOpenCl(gApp.compute);
  ReleaseCuda(gApp.compute);
  QueryPerformanceCounter(&t3);
  std::printf("opencl_ms: %.2f\n", milliseconds(t0, t1, frequency));
  std::printf("cuda_ms: %.2f\n", milliseconds(t1, t2, frequency));
  std::printf("release_ms: %.2f\n", milliseconds(t2, t3, frequency));
  std::printf("opencl_platforms: %d\n", platforms);
  std::printf("opencl_devices: %d\n", devices);
  std::printf("cuda_devices: %d\n", cuda);
  return 0;
}
