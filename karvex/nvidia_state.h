// NVAPI handle tables and the control-panel library's data.
#pragma once

#include <cstdint>

#include "karvex/gpu_record.h"

namespace Karvexnm {

struct NvapiState {
  void* ownModule = nullptr;  // nvapi.dll loaded for the library's direct queries
  void* queryInterface = nullptr;
  NvHandle displays[128] = {};
  std::int32_t displayCount = 0;
  NvHandle physicalGpus[64] = {};
  std::int32_t physicalGpuCount = 0;
  NvHandle logicalGpus[64] = {};
  std::int32_t logicalGpuCount = 0;
  struct PhysicalGpu {
    NvHandle handle = 0;
    std::uint32_t frameBufferKB = 0;
  } perGpu[64] = {};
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
