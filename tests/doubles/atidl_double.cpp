// Test double of the older ATI library (atipdlxx.dll): a temperature per GPU
// index from the scenario file named by ORVANTA_SCENARIO (section "atidl";
// keys in tests/doubles/README.md). The scenario is read when the library loads.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "karvex/driver_calls.h"
#include "tests/doubles/double_query.h"
#include "tests/doubles/scenario_file.h"

namespace {

struct Atidl {
  bool loaded = false;
  long long firstAdapterOk = 0;  // lowest display index GetAdapterID answers
  int adapterIdResult = 0;
  std::vector<long long> temperatures;  // millidegrees by GPU index
  int temperatureResult = 0;
  long long adapterIdCalls = 0;
  long long temperatureCalls = 0;
};

Atidl g;

void load() {
  if (g.loaded) return;
  g.loaded = true;
  const testdoubles::ScenarioFile s = testdoubles::ScenarioFile::fromEnvironment();
  g.firstAdapterOk = s.getInt("atidl", "adapter_id_first_ok", 0);
  g.temperatures = s.getIntList("atidl", "temperature");
  g.temperatureResult = static_cast<int>(s.getInt("atidl", "temperature_result", 0));
}

}  // namespace

// The library's entry points are __cdecl.
#define ATIDL_EXPORT extern "C" __declspec(dllexport)

// 0 when the display device index belongs to an ATI adapter.
ATIDL_EXPORT int __cdecl ATIDL_GetAdapterID(int displayIndex, int* adapterId) {
  load();
  ++g.adapterIdCalls;
  if (g.firstAdapterOk < 0 || displayIndex < g.firstAdapterOk) return -1;
  if (adapterId != nullptr) *adapterId = 0x100 + displayIndex;
  return 0;
}

// Record: size word 8, then the temperature in millidegrees. 0 on success.
ATIDL_EXPORT int __cdecl ATIDL_GetTemperature(int gpuIndex, int sensor, void* record) {
  load();
  ++g.temperatureCalls;
  if (record == nullptr || sensor != 0) return -1;
  std::int32_t size;
  std::memcpy(&size, record, 4);
  if (size != 8) return -1;
  if (g.temperatureResult != 0) return g.temperatureResult;
  if (gpuIndex < 0 || static_cast<std::size_t>(gpuIndex) >= g.temperatures.size()) return -1;
  const std::int32_t v = static_cast<std::int32_t>(g.temperatures[static_cast<std::size_t>(gpuIndex)]);
  std::memcpy(static_cast<unsigned char*>(record) + 4, &v, 4);
  return 0;
}

// Test hook.
ATIDL_EXPORT long long __cdecl AtidlDouble_Query(const char* what) {
  if (what == nullptr) return -1;
  if (std::strcmp(what, "adapter_id_calls") == 0) return g.adapterIdCalls;
  if (std::strcmp(what, "temperature_calls") == 0) return g.temperatureCalls;
  return -1;
}

// The exports have exactly the types the library calls them through: a
// different calling convention on either side fails the 32-bit build here.
static_assert(std::is_same_v<decltype(&ATIDL_GetAdapterID), Karvexnm::AtidlAdapterIdFn>,
              "ATIDL_GetAdapterID");
static_assert(std::is_same_v<decltype(&ATIDL_GetTemperature), Karvexnm::AtidlTemperatureFn>,
              "ATIDL_GetTemperature");
static_assert(std::is_same_v<decltype(&AtidlDouble_Query), testdoubles::DoubleQueryFn>,
              "AtidlDouble_Query");
