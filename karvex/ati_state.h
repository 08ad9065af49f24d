// AMD Display Library state.
#pragma once

#include <cstdint>
#include <vector>

namespace Karvexnm {

struct AdlAdapterRecord {
  std::int32_t adapterIndex = 0;
  std::int32_t perfLevelCount = 0;
  std::vector<std::int32_t> perfLevels;  // 3 words per level: engine, memory (10 kHz), mV
};

#if defined(_WIN32) && !defined(_WIN64)
#define KARVEX_ADL_CALLBACK __stdcall
#else
#define KARVEX_ADL_CALLBACK
#endif

// ADL entry points, resolved by name when the library is loaded; null when
// the driver's library lacks one.
struct AdlEntryPoints {
  using MallocCallback = void*(KARVEX_ADL_CALLBACK*)(int);
  int (*mainControlCreate)(MallocCallback, int) = nullptr;
  int (*mainControlRefresh)() = nullptr;
  int (*mainControlDestroy)() = nullptr;
  int (*numberOfAdaptersGet)(int*) = nullptr;
  int (*adapterInfoGet)(void*, int) = nullptr;
  int (*memoryInfoGet)(int, void*) = nullptr;
  int (*temperatureGet)(int, int, void*) = nullptr;
  int (*fanSpeedGet)(int, int, void*) = nullptr;
  int (*odParametersGet)(int, void*) = nullptr;
  int (*odPerformanceLevelsGet)(int, int, void*) = nullptr;
};

// The older ATI library used as a temperature fallback.
struct AtidlState {
  void* module = nullptr;
  bool loadTried = false;
  int (*getTemperature)(int, int, void*) = nullptr;
  int (*getAdapterId)(int, int*) = nullptr;
};

struct AdlState {
  void* module = nullptr;
  AdlEntryPoints api;
  std::vector<unsigned char> adapterInfo;  // raw adapter information records
  std::int32_t adapterCount = 0;
  std::int32_t atiGpuCount = 0;            // ATI GpuRecords (physical adapters)
  std::vector<AdlAdapterRecord> adapters;  // present and existing adapters
  std::int32_t linkedGpuCount = 1;
  std::vector<unsigned char> levelBuffer;  // Overdrive levels, shared by every refresh
  AtidlState atidl;
};

}  // namespace Karvexnm
