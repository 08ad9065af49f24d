/*
 * Looks up graphics chips by PCI vendor and device ID in four constant row arrays. A lookup takes
 * two steps: findRow turns the IDs into an index, and row turns vendor and index into a checked
 * pointer, through which the text and number getters read. Nothing is modified except the record
 * that nameGpuRecordFromDatabase fills.
 */
#include "karvex/gpu_database.h"

#include "karvex/gpu_record.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

// Namespace-scope const objects have internal linkage by default, so extern is needed to reach
// definitions in other translation units.
extern const GpuDatabaseRow kNvidiaGpuRows[];
extern const std::int32_t kNvidiaGpuRowCount;
extern const GpuDatabaseRow kAtiGpuRows[];
extern const std::int32_t kAtiGpuRowCount;
extern const GpuDatabaseRow kS3GpuRows[];
extern const std::int32_t kS3GpuRowCount;
extern const GpuDatabaseRow kIntelGpuRows[];
extern const std::int32_t kIntelGpuRowCount;

namespace {

const char kUnknown[] = "Unknown";

// Built on first use: the row counts live in other translation units.
const GpuDatabaseTable* tables() {
  static const GpuDatabaseTable list[GpuDatabase::kTableCount] = {
      {0x10DE, kNvidiaGpuRows, kNvidiaGpuRowCount},
      {0x1002, kAtiGpuRows, kAtiGpuRowCount},
      {0x5333, kS3GpuRows, kS3GpuRowCount},
      {0x8086, kIntelGpuRows, kIntelGpuRowCount},
  };
  return list;
}

}  // namespace

// index is not checked and must be from 0 to kTableCount - 1.
const GpuDatabaseTable& GpuDatabase::tableAt(std::int32_t index) { return tables()[index]; }

const GpuDatabaseTable* GpuDatabase::table(std::int32_t vendorId) {
  for (std::int32_t i = 0; i < kTableCount; ++i) {
    if (tables()[i].vendorId == vendorId) return &tables()[i];
  }
  return nullptr;
}

std::int32_t GpuDatabase::findRow(std::int32_t vendorId, std::int32_t deviceId) {
  const GpuDatabaseTable* t = table(vendorId);
  if (t == nullptr) return -1;
  // rowCount leaves out the terminator, so a search for device 0 does not match that all-zero row.
  for (std::int32_t i = 0; i < t->rowCount; ++i) {
    if (t->rows[i].deviceId == deviceId) return i;
  }
  return -1;
}

const GpuDatabaseRow* GpuDatabase::row(std::int32_t vendorId, std::int32_t index) {
  const GpuDatabaseTable* t = table(vendorId);
  // Rejecting negative indexes lets the -1 from findRow be passed straight in.
  if (t == nullptr || index < 0 || index >= t->rowCount) return nullptr;
  return &t->rows[index];
}

const char* GpuDatabase::fullName(std::int32_t vendorId, std::int32_t index) {
  const GpuDatabaseRow* r = row(vendorId, index);
  return r != nullptr ? r->fullName : kUnknown;
}

const char* GpuDatabase::codename(std::int32_t vendorId, std::int32_t index) {
  const GpuDatabaseRow* r = row(vendorId, index);
  return r != nullptr ? r->codename : kUnknown;
}

std::int32_t GpuDatabase::value(std::int32_t vendorId, std::int32_t index, GpuDbField field) {
  const GpuDatabaseRow* r = row(vendorId, index);
  // A missing row gives 0, while an existing row can give -1 for ROPs, so the two cases stay
  // distinct.
  if (r == nullptr) return 0;
  switch (field) {
    case GpuDbField::UnifiedShaders: return r->unifiedShaders;
    case GpuDbField::VertexShaders: return r->vertexShaders;
    case GpuDbField::PixelShaders: return r->pixelShaders;
    case GpuDbField::Rops: return r->rops;
    case GpuDbField::TdpWatts: return r->tdpWatts;
  }
  return 0;
}

bool nameGpuRecordFromDatabase(GpuRecord& record) {
  const std::int32_t vendor = static_cast<std::int32_t>(record.vendorId);
  const GpuDatabaseRow* r = GpuDatabase::row(vendor, GpuDatabase::findRow(
                                                         vendor, static_cast<std::int32_t>(record.deviceId)));
  if (r == nullptr) return false;
  copyTruncatedN(record.name, sizeof record.name, r->fullName, 127);
  copyTruncatedN(record.codename, sizeof record.codename, r->codename, 127);
  return true;
}

}  // namespace Karvexnm
