// AMD Display Library state.
#pragma once

#include <cstdint>
#include <vector>

#include "karvex/driver_calls.h"

namespace Karvexnm {

struct AdlAdapterRecord {
  std::int32_t adapterIndex = 0;
  std::int32_t perfLevelCount = 0;
  std::vector<std::int32_t> perfLevels;  // 3 words per level: engine, memory (10 kHz), mV
};

// ADL entry points, resolved by name when the library is loaded; null when
// the driver's library lacks one.
struct AdlEntryPoints {
  AdlMainControlCreateFn mainControlCreate = nullptr;
  AdlNoArgFn mainControlRefresh = nullptr;
  AdlNoArgFn mainControlDestroy = nullptr;
  AdlCountFn numberOfAdaptersGet = nullptr;
  AdlAdapterInfoFn adapterInfoGet = nullptr;
  AdlAdapterRecordFn memoryInfoGet = nullptr;
  AdlAdapterIndexRecordFn temperatureGet = nullptr;
  AdlAdapterIndexRecordFn fanSpeedGet = nullptr;
  AdlAdapterRecordFn odParametersGet = nullptr;
  AdlAdapterIndexRecordFn odPerformanceLevelsGet = nullptr;
};

// The older ATI library used as a temperature fallback.
struct AtidlState {
  void* module = nullptr;
  bool loadTried = false;
  AtidlTemperatureFn getTemperature = nullptr;
  AtidlAdapterIdFn getAdapterId = nullptr;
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
