/*
 * Sets up GPU records, grows their performance-level storage, tracks temperature extremes and
 * keeps the list that owns them. A record starts with sentinel values that the fold functions
 * replace once a sensor gives a positive reading. The list holds records by pointer, so growing or
 * sorting it never moves a record.
 */
#include "karvex/gpu_record.h"

#include <algorithm>
#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

GpuVendorKind vendorKindFromPciVendor(std::int32_t vendorId) {
  switch (vendorId) {
    // Only -1 means no adapter; an ID of 0 falls to kVendorOther.
    case -1: return kVendorNone;
    case 0x10DE: return kVendorNvidia;
    case 0x1002: return kVendorAti;
    case 0x5333: return kVendorS3;
    case 0x8086: return kVendorIntel;
    default: return kVendorOther;
  }
}

// Minima start at 1000 and maxima at -1000, so a first reading of 55 becomes both. Fan and usage
// values start at -1, which differs from a real 0.
GpuRecord::GpuRecord()
    : vendorKind(0),
      busId(-1),
      adapterIndex(-1),
      gpuHandle(0),
      displayHandle(0),
      gpuTemp(0.0f), gpuTempMin(1000.0f), gpuTempMax(-1000.0f),
      powerSupplyTemp(0.0f), powerSupplyTempMin(1000.0f), powerSupplyTempMax(-1000.0f),
      boardTemp(0.0f), boardTempMin(1000.0f), boardTempMax(-1000.0f),
      memoryTemp(0.0f), memoryTempMin(1000.0f), memoryTempMax(-1000.0f),
      tdpWatts(0),
      memoryBusWidth(0),
      memoryLocation(0),
      perfLevels(nullptr),
      perfLevelCount(0),
      fanSpeedPercent(-1.0f),
      fanRpm(-1.0f),
      gpuUsagePercent(-1.0f),
      memoryUsagePercent(-1.0f),
      memoryControllerUsagePercent(-1.0f),
      dedicatedVideoMemoryKB(0),
      availableVideoMemoryKB(0),
      vendorId(0), deviceId(0), subVendorId(0), subDeviceId(0),
      shaderCores(0), vertexShaders(0), pixelShaders(0),
      tpcCount(0), tpcMask(0), spCount(0), smCount(0),
      memorySizeMB(0) {
  copyTruncated(name, "unknown");
  copyTruncated(codename, "unknown");
  copyTruncated(memoryType, "unknown");
  driverVersion[0] = driverDate[0] = releaseVersion[0] = catalystVersion[0] = biosString[0] = '\0';
}

void GpuRecord::ensurePerfLevelCapacity(std::uint32_t count) {
  // Storage never shrinks, and a count of 0 on a new record leaves perfLevels null.
  if (count <= perfLevelCapacity_) return;
  std::unique_ptr<PerfLevel[]> grown(new PerfLevel[count]());
  // Copies the whole old capacity, not just perfLevelCount entries. The trailing () above zeroes
  // the rest.
  for (std::uint32_t i = 0; i < perfLevelCapacity_; ++i) grown[i] = perfLevelStorage_[i];
  // Frees the old array, so level pointers taken before a growth dangle and perfLevels must be set
  // again below.
  perfLevelStorage_ = std::move(grown);
  perfLevelCapacity_ = count;
  perfLevels = perfLevelStorage_.get();
}

const char* memoryLocationText(std::int32_t location) {
  switch (location) {
    case 1: return "GPU dedicated";
    case 2: return "Sys shared";
    case 3: return "Sys dedicated";
    default: return "Unknown";
  }
}

namespace {
// A sensor that reads 0 or below has given no reading: it moves neither its
// minimum nor its maximum.
void foldLower(float& minimum, float current) {
  if (current > 0.0f && current < minimum) minimum = current;
}
void foldHigher(float& maximum, float current) {
  // Without the test against 0, a dead sensor's 0 would replace the -1000 start value.
  if (current > 0.0f && current > maximum) maximum = current;
}
}  // namespace

// Works on the temperatures stored in the record, so new readings must be written before folding.
void foldTemperatureMinima(GpuRecord& r) {
  foldLower(r.gpuTempMin, r.gpuTemp);
  foldLower(r.boardTempMin, r.boardTemp);
  foldLower(r.memoryTempMin, r.memoryTemp);
  foldLower(r.powerSupplyTempMin, r.powerSupplyTemp);
}

void foldTemperatureMaxima(GpuRecord& r) {
  foldHigher(r.gpuTempMax, r.gpuTemp);
  foldHigher(r.boardTempMax, r.boardTemp);
  foldHigher(r.memoryTempMax, r.memoryTemp);
  foldHigher(r.powerSupplyTempMax, r.powerSupplyTemp);
}

GpuRecord* GpuList::append(std::unique_ptr<GpuRecord> record) {
  if (!record) return nullptr;
  records_.push_back(std::move(record));
  // The returned pointer stays valid while the list grows, but the list keeps ownership and
  // clear() destroys the record.
  return records_.back().get();
}

GpuRecord* GpuList::at(std::int32_t index) const {
  if (index < 0 || index >= size()) return nullptr;
  return records_[static_cast<std::size_t>(index)].get();
}

bool GpuList::sortByBusId() {
  if (records_.empty()) return false;
  // Only the owning pointers move: record addresses survive, positions may not. Records still at
  // busId -1 come first, and equal IDs keep their append order.
  std::stable_sort(records_.begin(), records_.end(),
                   [](const std::unique_ptr<GpuRecord>& a, const std::unique_ptr<GpuRecord>& b) {
                     return a->busId < b->busId;
                   });
  return true;
}

}  // namespace Karvexnm
