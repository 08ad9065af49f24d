// One NVIDIA or ATI/AMD GPU as the library reports it, its performance levels
// and the insertion-ordered list that owns the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Karvexnm {

// Vendor kinds; a GpuRecord carries only Nvidia or Ati.
enum GpuVendorKind : std::int32_t {
  kVendorNone = 0,
  kVendorNvidia = 1,
  kVendorAti = 2,
  kVendorS3 = 3,
  kVendorIntel = 4,
  kVendorOther = 5,
};

// Vendor kind of a PCI vendor ID; -1 (no primary adapter) gives kVendorNone.
GpuVendorKind vendorKindFromPciVendor(std::int32_t vendorId);

struct PerfLevel {
  std::uint32_t levelId = 0;
  float gpuMHz = 0.0f;
  float memoryMHz = 0.0f;
  float shaderMHz = 0.0f;
  float volts = 0.0f;
};

// NVAPI handles are opaque words handed out by the driver.
using NvHandle = std::uintptr_t;

struct GpuRecord {
  GpuRecord();
  ~GpuRecord() = default;
  GpuRecord(const GpuRecord&) = delete;
  GpuRecord& operator=(const GpuRecord&) = delete;

  // Makes perfLevels hold at least count zeroed entries, keeping the old ones.
  void ensurePerfLevelCapacity(std::uint32_t count);
  std::uint32_t perfLevelCapacity() const { return perfLevelCapacity_; }

  std::int32_t vendorKind;
  std::int32_t busId;
  std::int32_t adapterIndex;
  NvHandle gpuHandle;
  NvHandle displayHandle;
  char name[128];
  char codename[128];
  float gpuTemp, gpuTempMin, gpuTempMax;
  float powerSupplyTemp, powerSupplyTempMin, powerSupplyTempMax;
  float boardTemp, boardTempMin, boardTempMax;
  float memoryTemp, memoryTempMin, memoryTempMax;
  std::int32_t tdpWatts;
  char memoryType[128];
  std::int32_t memoryBusWidth;
  std::int32_t memoryLocation;
  PerfLevel* perfLevels;  // owned through perfLevelStorage_
  std::uint32_t perfLevelCount;
  float fanSpeedPercent;
  float fanRpm;
  float gpuUsagePercent;
  float memoryUsagePercent;
  float memoryControllerUsagePercent;
  std::uint32_t dedicatedVideoMemoryKB;
  std::uint32_t availableVideoMemoryKB;
  std::uint32_t vendorId;
  std::uint32_t deviceId;
  std::uint32_t subVendorId;
  std::uint32_t subDeviceId;
  std::int32_t shaderCores;
  std::int32_t vertexShaders;
  std::int32_t pixelShaders;
  std::int32_t tpcCount;
  std::uint32_t tpcMask;
  std::int32_t spCount;
  std::int32_t smCount;
  std::int32_t memorySizeMB;
  char driverVersion[256];
  char driverDate[256];
  char releaseVersion[256];
  char catalystVersion[256];
  char biosString[256];

 private:
  std::unique_ptr<PerfLevel[]> perfLevelStorage_;
  std::uint32_t perfLevelCapacity_ = 0;
};

// Memory location texts of GpuRecord::memoryLocation.
const char* memoryLocationText(std::int32_t location);

// Folds each current temperature into its minimum (or maximum); only
// readings above 0 count, a sensor that reads 0 or below keeps both.
void foldTemperatureMinima(GpuRecord& r);
void foldTemperatureMaxima(GpuRecord& r);

// The library's GPU list: insertion-ordered, owns its records, addressed by position.
class GpuList {
 public:
  GpuRecord* append(std::unique_ptr<GpuRecord> record);
  GpuRecord* at(std::int32_t index) const;  // null for a bad index
  std::int32_t size() const { return static_cast<std::int32_t>(records_.size()); }
  bool empty() const { return records_.empty(); }
  void clear() { records_.clear(); }
  // Stable ascending sort by busId; false when the list is empty.
  bool sortByBusId();

 private:
  std::vector<std::unique_ptr<GpuRecord>> records_;
};

}  // namespace Karvexnm
