// The monitor's display record of one GPU, filled by the refresh thread and
// read by the window thread while it paints.
//
// Every member is an independent 32-bit value or a terminated 128-character
// text written once in the static pass, so a painter that reads a slot while
// the refresh thread rewrites it sees either the old or the new value.
#pragma once

#include <cstdint>

#include "karvex/gpu_record.h"

namespace Brontide {

// PCI vendor IDs a slot may carry; code decides by slotVendorKind, never by them.
constexpr std::uint32_t kVendorIdNvidia = 0x10DE;
constexpr std::uint32_t kVendorIdAti = 0x1002;
constexpr std::size_t kSlotTextSize = 128;

struct MonitorGpuSlot {
  std::uint32_t vendorId;
  std::uint32_t deviceId;
  std::uint32_t subVendorId;
  std::uint32_t subDeviceId;
  char name[kSlotTextSize];
  char chipName[kSlotTextSize];
  std::int32_t busNumber;
  char boardMaker[kSlotTextSize];
  char driverVersion[kSlotTextSize];
  char operatingSystem[kSlotTextSize];
  char catalystVersion[kSlotTextSize];
  char catalystReleaseVersion[kSlotTextSize];
  char catalystReleaseDate[kSlotTextSize];
  char biosVersion[kSlotTextSize];
  std::int32_t memorySizeMB;
  float gpuTemp, gpuTempMin, gpuTempMax;
  float pcbTemp, pcbTempMin, pcbTempMax;
  float memoryTemp, memoryTempMin, memoryTempMax;
  float vrmTemp, vrmTempMin, vrmTempMax;
  std::int32_t busWidth;
  char ramLocation[kSlotTextSize];
  char ramType[kSlotTextSize];
  std::uint32_t unifiedShaderCores;
  std::int32_t vertexPipelines;
  std::int32_t pixelPipelines;
  std::int32_t tpcCount;
  std::int32_t tpcMask;
  std::int32_t smCount;
  std::int32_t spCount;
  std::uint32_t tdpWatts;
  std::uint32_t perfStateCount;
  Karvexnm::PerfLevel* perfStates;  // perfStateCount entries, owned by the refresh thread
  std::int32_t currentPerfState;
  float currentGpuMHz;
  float currentMemoryMHz;
  float currentShaderMHz;
  float currentVddc;
  float fanPercent;
  float fanRpm;
  std::uint32_t totalVideoMemoryMB;
  std::uint32_t availableVideoMemoryMB;
  std::uint32_t usedVideoMemoryMB;
  float gpuUsage;
  float gpuMemoryUsage;
  float gpuMemoryControllerUsage;
  // While the GPU's temperature alert is raised: its threshold in degrees
  // Celsius; 0 otherwise (set by the refresh thread after each live pass).
  std::int32_t alertThresholdC;
  // The driver's performance-decrease reasons (Karvexnm::kPerfLimit* bits),
  // valid once perfLimitKnown is 1 (NVIDIA only).
  std::int32_t perfLimitKnown;
  std::uint32_t perfLimitReasons;
};

// The library's vendor kind of a slot's PCI vendor (kVendorNone before the static pass).
inline std::int32_t slotVendorKind(const MonitorGpuSlot& s) {
  return s.vendorId == 0 ? Karvexnm::kVendorNone
                         : Karvexnm::vendorKindFromPciVendor(static_cast<std::int32_t>(s.vendorId));
}

// Allocates count zero-filled slots as one block; null for a count of 0 or
// when memory runs out.
MonitorGpuSlot* allocateSlotArray(std::uint32_t count);
// Frees every slot's performance-state array, then the block.
void freeSlotArray(MonitorGpuSlot* slots, std::uint32_t count);

}  // namespace Brontide
