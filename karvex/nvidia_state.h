// NVAPI handle tables and the control-panel library's data.
#pragma once

#include <cstdint>

#include "karvex/gpu_record.h"

namespace Karvexnm {

struct NvapiState {
  void* ownModule = nullptr;     // nvapi.dll loaded for the library's direct queries
  void* driverModule = nullptr;  // nvapi.dll as the interface loader holds it
  void* queryInterface = nullptr;
  bool initialized = false;      // the initialise entry point succeeded
  NvHandle displays[128] = {};
  std::int32_t displayCount = 0;
  NvHandle physicalGpus[64] = {};
  std::int32_t physicalGpuCount = 0;
  NvHandle logicalGpus[64] = {};
  std::int32_t logicalGpuCount = 0;
  struct PhysicalGpu {
    NvHandle handle = 0;
    std::uint64_t frameBufferKB = 0;
  } perGpu[64] = {};
  // Entry points resolved once by interface identifier (null: not offered).
  struct Entry {
    std::uint32_t id = 0;
    void* function = nullptr;
  };
  Entry entries[32] = {};
  std::int32_t entryCount = 0;
  // Whether memory type code 8 is named "GDDR5" (the monitor names it "unknown").
  bool gddr5Named = true;
};

struct NvcplData {
  void* module = nullptr;
  void* thermalEntry = nullptr;
  char adapterName[256] = {};
  std::int32_t boardFamily = 0;
  char driverText[256] = {};
  std::int32_t busMode = 0;
  std::int32_t busRate = 0;
  std::int32_t videoMemoryMB = 0;
  std::int32_t gpuCount = 1;
  std::int32_t sliGpuCount = 0;
  std::int32_t sliMode = 0;
};

}  // namespace Karvexnm
