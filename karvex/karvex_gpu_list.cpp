// The facade's per-GPU operations; live values go through the record's vendor
// back end (gpu_backend.h), found by the record's vendor kind.
#include "karvex/facade_access.h"

namespace Karvexnm {

namespace {

// Lets callers pass null for outputs they do not want. T is deduced from both arguments, so the
// value's type must match the pointer's target exactly.
template <typename T>
void put(T* out, T value) {
  if (out != nullptr) *out = value;
}

// Whether the record's back end has the reading at all.
template <typename Fn>
bool offers(const HardwareContext& hw, const GpuRecord& r, Fn GpuBackend::*reading) {
  // The result is null when no back end serves this vendor kind, which counts as not having the
  // reading.
  const GpuBackend* b = hw.backends.find(r.vendorKind, nullptr);
  // reading names a GpuBackend member that itself holds a pointer; a null there marks a reading
  // this vendor does not provide.
  return b != nullptr && b->*reading != nullptr;
}

}  // namespace

std::int32_t Karvex::getGpuRecordCount() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->gpus.size() : 0;
}

// Each use defines one getter that hands out the record's text without copying it, or null when
// there is no such record. The text must not be used after the records are released.
#define KARVEX_RECORD_TEXT(getter, field)        \
  const char* Karvex::getter(std::int32_t i) {   \
    GpuRecord* r = gpuRecordAt(i);               \
    return r != nullptr ? r->field : nullptr;    \
  }
KARVEX_RECORD_TEXT(getGpuName, name)
KARVEX_RECORD_TEXT(getGpuCodename, codename)
KARVEX_RECORD_TEXT(getGpuBiosString, biosString)
KARVEX_RECORD_TEXT(getGpuDriverVersion, driverVersion)
KARVEX_RECORD_TEXT(getGpuCatalystVersion, catalystVersion)
KARVEX_RECORD_TEXT(getGpuReleaseVersion, releaseVersion)
KARVEX_RECORD_TEXT(getGpuDriverDate, driverDate)
KARVEX_RECORD_TEXT(getGpuMemoryType, memoryType)
#undef KARVEX_RECORD_TEXT

std::int32_t Karvex::getGpuBusId(std::int32_t i) {
  // The fallback is -1 because 0 is a valid PCI bus number.
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->busId : -1;
}

std::int32_t Karvex::getGpuMemorySizeMB(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->memorySizeMB : 0;
}

std::int32_t Karvex::getGpuVendorKind(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->vendorKind : kVendorNone;
}

// On false none of the outputs has been written; on true those passed as null are skipped.
bool Karvex::getGpuPciIds(std::int32_t i, std::uint32_t* vendor, std::uint32_t* device,
                          std::uint32_t* subVendor, std::uint32_t* subDevice) {
  GpuRecord* r = gpuRecordAt(i);
  if (r == nullptr) return false;
  put(vendor, r->vendorId);
  put(device, r->deviceId);
  put(subVendor, r->subVendorId);
  put(subDevice, r->subDeviceId);
  return true;
}

bool Karvex::getGpuMemoryBus(std::int32_t i, std::int32_t* width, const char** locationText) {
  GpuRecord* r = gpuRecordAt(i);
  if (r == nullptr) return false;
  put(width, r->memoryBusWidth);
  put(locationText, memoryLocationText(r->memoryLocation));
  return true;
}

namespace {

// A unit count from the record, looked up in the database while it is 0.
std::int32_t databaseBackedCount(std::int32_t i, std::int32_t GpuRecord::*field, GpuDbField dbField) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr) return 0;
  // A nonzero field wins, whether the back end filled it or an earlier call stored it below; 0
  // means not known yet.
  if (r->*field != 0) return r->*field;
  const std::int32_t row = hw->findGpuRow(static_cast<std::int32_t>(r->vendorId),
                                          static_cast<std::int32_t>(r->deviceId));
  // The device is not listed. Nothing is stored, so the next call searches again.
  if (row < 0) return 0;
  const std::int32_t value = hw->getVendorRowValue(static_cast<std::int32_t>(r->vendorId), row, dbField);
  // Keeps the answer in the record: if shaderCores is 0 and the row says 448, this call stores 448
  // and the next returns it without a lookup. Zero or negative values are not stored and are
  // reported as 0.
  if (value > 0) r->*field = value;
  return value > 0 ? value : 0;
}

}  // namespace

// This and the next three getters pair a record field with its database column. The two must name
// the same quantity, because the column's value is written into the field.
std::int32_t Karvex::getGpuShaderCores(std::int32_t i) {
  return databaseBackedCount(i, &GpuRecord::shaderCores, GpuDbField::UnifiedShaders);
}
std::int32_t Karvex::getGpuVertexShaders(std::int32_t i) {
  return databaseBackedCount(i, &GpuRecord::vertexShaders, GpuDbField::VertexShaders);
}
std::int32_t Karvex::getGpuPixelShaders(std::int32_t i) {
  return databaseBackedCount(i, &GpuRecord::pixelShaders, GpuDbField::PixelShaders);
}
std::int32_t Karvex::getGpuTdpWatts(std::int32_t i) {
  return databaseBackedCount(i, &GpuRecord::tdpWatts, GpuDbField::TdpWatts);
}

// The TPC, SM and SP getters have no database fallback, so 0 can mean either an unknown value or
// no such record.
std::int32_t Karvex::getGpuTpcCount(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->tpcCount : 0;
}
std::uint32_t Karvex::getGpuTpcMask(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->tpcMask : 0;
}
std::int32_t Karvex::getGpuSmCount(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->smCount : 0;
}
std::int32_t Karvex::getGpuSpCount(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->spCount : 0;
}

// The outputs are written from the record even when the read fails, so they may hold earlier
// values; only the result tells whether the read succeeded. Without a record they stay untouched.
bool Karvex::readGpuTemperatures(std::int32_t i, float* gpu, float* board, float* memory,
                                 float* powerSupply) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr) return false;
  const bool ok = readRecordTemperatures(hw->backends, hw->gpus, i);
  put(gpu, r->gpuTemp);
  put(board, r->boardTemp);
  put(memory, r->memoryTemp);
  put(powerSupply, r->powerSupplyTemp);
  return ok;
}

bool Karvex::readGpuTemperatureMinima(std::int32_t i, float* gpu, float* board, float* memory,
                                      float* powerSupply) {
  GpuRecord* r = gpuRecordAt(i);
  if (r == nullptr) return false;
  // Only the record is passed, no back end, so this works on temperatures already stored there.
  // Call readGpuTemperatures first to have a new reading considered.
  foldTemperatureMinima(*r);
  put(gpu, r->gpuTempMin);
  put(board, r->boardTempMin);
  put(memory, r->memoryTempMin);
  put(powerSupply, r->powerSupplyTempMin);
  return true;
}

bool Karvex::readGpuTemperatureMaxima(std::int32_t i, float* gpu, float* board, float* memory,
                                      float* powerSupply) {
  GpuRecord* r = gpuRecordAt(i);
  if (r == nullptr) return false;
  // As with the minima, this works on the stored temperatures and does not ask the driver.
  foldTemperatureMaxima(*r);
  put(gpu, r->gpuTempMax);
  put(board, r->boardTempMax);
  put(memory, r->memoryTempMax);
  put(powerSupply, r->powerSupplyTempMax);
  return true;
}

// Returns the stored count without a refresh. readGpuPerfLevel does refresh, so a loop over the
// levels should still check that call's result.
std::uint32_t Karvex::getGpuPerfLevelCount(std::int32_t i) {
  GpuRecord* r = gpuRecordAt(i);
  return r != nullptr ? r->perfLevelCount : 0;
}

bool Karvex::readGpuPerfLevel(std::int32_t i, std::uint32_t level, std::uint32_t* id,
                              float* gpuMHz, float* memMHz, float* shaderMHz, float* volts) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr) return false;
  // The result is not tested; whatever levels the record holds afterwards decide, through the
  // check below.
  readRecordPerfLevels(hw->backends, hw->gpus, i);
  // The count and the array's capacity are checked separately because the count may exceed what
  // was allocated: with a count of 5 and a capacity of 4, level 3 is read and level 4 refused.
  if (r->perfLevels == nullptr || level >= r->perfLevelCount || level >= r->perfLevelCapacity()) {
    return false;
  }
  const PerfLevel& p = r->perfLevels[level];
  put(id, p.levelId);
  put(gpuMHz, p.gpuMHz);
  put(memMHz, p.memoryMHz);
  put(shaderMHz, p.shaderMHz);
  put(volts, p.volts);
  return true;
}

// On failure the clocks and voltage are left as the caller had them; only levelId may have been
// set to -1.
bool Karvex::readGpuCurrentClocks(std::int32_t i, std::int32_t* levelId, float* gpuMHz,
                                  float* memMHz, float* shaderMHz, float* volts) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr) return false;
  const GpuBackend* backend = hw->backends.find(r->vendorKind, nullptr);
  // A back end whose driver names its states says "none" until it has read one.
  if (backend != nullptr && !backend->currentFromLevels) put(levelId, -1);
  GpuCurrentClocks c;
  if (!readRecordCurrentClocks(hw->backends, hw->gpus, i, c)) return false;
  // Without an id from the back end, levelId keeps the -1 set above, or the caller's own value if
  // the back end derives its current state from the levels.
  if (c.hasLevelId) put(levelId, c.levelId);
  put(gpuMHz, c.gpuMHz);
  put(memMHz, c.memoryMHz);
  put(shaderMHz, c.shaderMHz);
  put(volts, c.volts);
  return true;
}

bool Karvex::readGpuFan(std::int32_t i, float* percent, float* rpm) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr) return false;
  // There is no offers check here, unlike for usage and video memory, so the outputs are written
  // from the record whenever it exists.
  const bool ok = readRecordFan(hw->backends, hw->gpus, i);
  put(percent, r->fanSpeedPercent);
  put(rpm, r->fanRpm);
  return ok;
}

bool Karvex::readGpuUsage(std::int32_t i, float* gpu, float* memoryController) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  // A back end without the reading answers nothing; a failed read gives the
  // record's last values.
  if (hw == nullptr || r == nullptr || !offers(*hw, *r, &GpuBackend::readUsage)) return false;
  const bool ok = readRecordUsage(hw->backends, hw->gpus, i);
  put(gpu, r->gpuUsagePercent);
  put(memoryController, r->memoryControllerUsagePercent);
  return ok;
}

bool Karvex::readGpuVideoMemory(std::int32_t i, std::uint32_t* dedicatedKB,
                                std::uint32_t* availableKB, float* usagePercent) {
  HardwareContext* hw = currentHardware();
  GpuRecord* r = gpuRecordAt(i);
  if (hw == nullptr || r == nullptr || !offers(*hw, *r, &GpuBackend::readVideoMemory)) return false;
  // From here on a false result still comes with the record's stored values, whereas the return
  // above leaves the outputs untouched.
  const bool ok = readRecordVideoMemory(hw->backends, hw->gpus, i);
  put(dedicatedKB, r->dedicatedVideoMemoryKB);
  put(availableKB, r->availableVideoMemoryKB);
  put(usagePercent, r->memoryUsagePercent);
  return ok;
}

// The sample is passed on by reference, so null is refused here, while the single readings accept
// null outputs.
bool Karvex::sampleGpu(std::int32_t i, GpuSample* sample) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr || sample == nullptr) return false;
  return sampleGpuRecord(hw->backends, hw->gpus, i, *sample);
}

}  // namespace Karvexnm
