// Benchmark: one refresh of every live value of every simulated ATI/AMD GPU
// through the facade (karvexinfo::refreshAllLiveValues, the loop karvexinfo
// --bench-refresh times; usage and video memory are NVIDIA-only and answer at
// once here), against the ADL double, with the ATI/AMD adapter taken as the
// main one so the main GPU temperature goes through ADL (under Wine it is not).
// The double's own cost is measured separately by calling it directly, so the
// library's share can be told apart.
//   usage: ati_refresh_bench [scenario.ini] [refreshes]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "tests/doubles/double_query.h"
#include "tools/karvexinfo/refresh_all.h"

using Karvexnm::Karvex;

namespace {

std::string folder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

double now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = folder() + "scenarios\\" + (argc > 1 ? argv[1] : "ati-crossfire.ini");
  const int refreshes = argc > 2 ? std::atoi(argv[2]) : 20000;
  SetEnvironmentVariableA("ORVANTA_SCENARIO", scenario.c_str());
  Karvex* k = Karvex::getInstance();
  if (!k->initialize(2, 0)) {
    std::printf("initialize failed\n");
    return 1;
  }
  Karvexnm::HardwareContext* hw = k->hardware();
  hw->mainVendorKind = Karvexnm::kVendorAti;
  const int gpus = k->getGpuRecordCount();
  if (gpus == 0 || refreshes <= 0) {
    std::printf("no ATI GPU in %s\n", scenario.c_str());
    return 1;
  }
  HMODULE adl = GetModuleHandleA("atiadlxx.dll");
  using Query = testdoubles::DoubleQueryFn;
  auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(adl, "AdlDouble_Query")));

  auto refreshAll = [k]() { karvexinfo::refreshAllLiveValues(*k); };
  for (int n = 0; n < 500; ++n) refreshAll();

  const long long calls0 = query != nullptr ? query("calls") : 0;
  const double t0 = now();
  for (int n = 0; n < refreshes; ++n) refreshAll();
  const double total = now() - t0;
  const long long driverCalls = (query != nullptr ? query("calls") : 0) - calls0;

  // The same number of driver calls made directly, to subtract their cost.
  const Karvexnm::AdlEntryPoints& api = hw->adl.api;
  const long long callsPerRefresh = driverCalls / refreshes;
  unsigned char rec[64] = {};
  rec[0] = 8;
  const int adapterIndex = hw->gpus.at(0)->adapterIndex;
  const double t1 = now();
  for (int n = 0; n < refreshes; ++n) {
    for (long long c = 0; c < callsPerRefresh; ++c) api.temperatureGet(adapterIndex, 0, rec);
  }
  const double driver = now() - t1;

  const double perRefreshUs = total / refreshes * 1e6;
  const double driverUs = driver / refreshes * 1e6;
  std::printf("scenario: %s\n", scenario.c_str());
  std::printf("gpus: %d\n", gpus);
  std::printf("refreshes: %d\n", refreshes);
  std::printf("driver_calls_per_refresh: %lld\n", callsPerRefresh);
  std::printf("refresh_all_us: %.3f\n", perRefreshUs);
  std::printf("refresh_per_gpu_us: %.3f\n", perRefreshUs / gpus);
  std::printf("driver_calls_us: %.3f\n", driverUs);
  std::printf("library_per_gpu_us: %.3f\n", (perRefreshUs - driverUs) / gpus);
  k->shutdown();
  return 0;
}
