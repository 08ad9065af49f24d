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

struct AdlState {
  void* module = nullptr;
  std::vector<unsigned char> adapterInfo;  // raw adapter information records
  std::int32_t adapterCount = 0;
  std::int32_t atiGpuCount = 0;            // ATI GpuRecords (physical adapters)
  std::vector<AdlAdapterRecord> adapters;  // present and existing adapters
  std::int32_t linkedGpuCount = 1;
};

}  // namespace Karvexnm
