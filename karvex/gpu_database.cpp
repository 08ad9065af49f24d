/*
 * Turns a vendor and device ID into one row index, and turns that index back into a row, a text or
 * a number. findRow builds the index by laying the vendor's three sources end to end, and locate
 * undoes this, so both must use the same order and the same range lengths. The getters go through
 * locate, directly or by way of row and source. The PciIdsTable half searches sorted arrays whose
 * entries hold offsets into one shared text block. Everything read here is constant, so an index
 * keeps its meaning for the whole run.
 */
#include "karvex/gpu_database.h"

#include <cstring>
#include <initializer_list>

#include "karvex/gpu_database_pci_ids.h"
#include "karvex/gpu_record.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

// The extern matters: a const object at namespace scope has internal linkage by default.
extern const GpuDatabaseRow kNvidiaGpuRows[];
extern const std::int32_t kNvidiaGpuRowCount;
extern const GpuDatabaseRow kAtiGpuRows[];
extern const std::int32_t kAtiGpuRowCount;
extern const GpuDatabaseRow kS3GpuRows[];
extern const std::int32_t kS3GpuRowCount;
extern const GpuDatabaseRow kIntelGpuRows[];
extern const std::int32_t kIntelGpuRowCount;
// Rows of one vendor must stand together here, because currentRange stops at the first row of
// another vendor.
extern const CurrentGpuRow kCurrentGpuRows[];
extern const std::int32_t kCurrentGpuRowCount;

namespace {

const char kUnknown[] = "Unknown";
const char kNoCodename[] = "n.a.";
// Filled by position: the -1 is rops, the other numbers are 0. value() reads repository devices
// through this row.
const GpuDatabaseRow kRepositoryCounts = {0, nullptr, nullptr, 0, 0, 0, -1, 0};

// Built on first use: the row counts live in other translation units.
const GpuDatabaseTable* tables() {
  // The size is fixed by kTableCount, and table() walks all of it. Adding a vendor means raising
  // the constant too, while a missing entry would be zero-filled with null rows.
  static const GpuDatabaseTable list[GpuDatabase::kTableCount] = {
      {0x10DE, kNvidiaGpuRows, kNvidiaGpuRowCount},
      {0x1002, kAtiGpuRows, kAtiGpuRowCount},
      {0x5333, kS3GpuRows, kS3GpuRowCount},
      {0x8086, kIntelGpuRows, kIntelGpuRowCount},
  };
  return list;
}

// A vendor without a sub-table counts as 0 rows, so its current chips start at index 0.
std::int32_t chipRowCount(std::int32_t vendorId) {
  const GpuDatabaseTable* t = GpuDatabase::table(vendorId);
  return t != nullptr ? t->rowCount : 0;
}

// The vendor's current-chip rows: [begin, end) of kCurrentGpuRows.
void currentRange(std::int32_t vendorId, std::int32_t& begin, std::int32_t& end) {
  // A vendor with no rows runs to the end, giving begin == end, an empty range.
  begin = 0;
  while (begin < kCurrentGpuRowCount && kCurrentGpuRows[begin].vendorId != vendorId) ++begin;
  end = begin;
  while (end < kCurrentGpuRowCount && kCurrentGpuRows[end].vendorId == vendorId) ++end;
}

// Where a vendor's row index leads: the source and the index within it
// (sub-table row, kCurrentGpuRows index or kPciIdsDevices index).
GpuDbSource locate(std::int32_t vendorId, std::int32_t index, std::int32_t& at) {
  // Each source's length is taken off the index until the rest fits. With 100 sub-table rows and 5
  // current rows starting at 20, index 103 leaves 3 and gives at = 23, while index 105 leaves 0,
  // the vendor's first repository device.
  at = -1;
  if (index < 0) return GpuDbSource::None;
  const std::int32_t chips = chipRowCount(vendorId);
  if (index < chips) {
    at = index;
    return GpuDbSource::ChipTable;
  }
  index -= chips;
  std::int32_t begin = 0;
  std::int32_t end = 0;
  currentRange(vendorId, begin, end);
  if (index < end - begin) {
    at = begin + index;
    return GpuDbSource::CurrentChips;
  }
  // Must come before the next call, which overwrites begin and end.
  index -= end - begin;
  PciIdsTable::vendorRange(vendorId, begin, end);
  if (index < end - begin) {
    at = begin + index;
    return GpuDbSource::Repository;
  }
  return GpuDbSource::None;
}

}  // namespace

// The index is not checked; it must lie in 0 .. kTableCount - 1.
const GpuDatabaseTable& GpuDatabase::tableAt(std::int32_t index) { return tables()[index]; }

const GpuDatabaseTable* GpuDatabase::table(std::int32_t vendorId) {
  for (std::int32_t i = 0; i < kTableCount; ++i) {
    if (tables()[i].vendorId == vendorId) return &tables()[i];
  }
  return nullptr;
}

std::int32_t GpuDatabase::findRow(std::int32_t vendorId, std::int32_t deviceId,
                                  std::int32_t revisionId) {
  const GpuDatabaseTable* t = table(vendorId);
  const std::int32_t chips = t != nullptr ? t->rowCount : 0;
  for (std::int32_t i = 0; i < chips; ++i) {
    if (t->rows[i].deviceId == deviceId) return i;
  }
  // Tested only after the sub-table loop, so that -1 can still match a chip listed without an ID.
  if (deviceId <= 0 || deviceId > 0xFFFF) return -1;

  std::int32_t begin = 0;
  std::int32_t end = 0;
  currentRange(vendorId, begin, end);
  std::int32_t exact = -1;
  std::int32_t anyRevision = -1;
  // If a device has rows for revision 5 and for -1, revision 5 picks the first and revision 6 the
  // second. With the revision 5 row alone, revision 6 picks nothing here and falls through to the
  // repository.
  for (std::int32_t i = begin; i < end; ++i) {
    const CurrentGpuRow& c = kCurrentGpuRows[i];
    if (c.row.deviceId != deviceId) continue;
    if (anyRevision < 0 && c.revisionId < 0) anyRevision = i;
    if (exact < 0 && revisionId >= 0 && c.revisionId == revisionId) exact = i;
  }
  // A revision without a row of its own names no particular model.
  const std::int32_t pick = exact >= 0 ? exact : anyRevision;
  // pick is a position in the whole array, so begin is taken off to make it relative to the
  // vendor, as locate expects.
  if (pick >= 0) return chips + (pick - begin);

  const std::int32_t entry = PciIdsTable::find(vendorId, deviceId);
  if (entry < 0) return -1;
  std::int32_t repoBegin = 0;
  std::int32_t repoEnd = 0;
  PciIdsTable::vendorRange(vendorId, repoBegin, repoEnd);
  return chips + (end - begin) + (entry - repoBegin);
}

GpuDbSource GpuDatabase::source(std::int32_t vendorId, std::int32_t index) {
  std::int32_t at = -1;
  return locate(vendorId, index, at);
}

const GpuDatabaseRow* GpuDatabase::row(std::int32_t vendorId, std::int32_t index) {
  std::int32_t at = -1;
  switch (locate(vendorId, index, at)) {
    // table() cannot be null here: locate answers ChipTable only when the vendor has rows.
    case GpuDbSource::ChipTable: return &table(vendorId)->rows[at];
    case GpuDbSource::CurrentChips: return &kCurrentGpuRows[at].row;
    case GpuDbSource::Repository:
    case GpuDbSource::None: break;
  }
  return nullptr;
}

const char* GpuDatabase::fullName(std::int32_t vendorId, std::int32_t index) {
  std::int32_t at = -1;
  // Repository devices have no GpuDatabaseRow, so their text must be fetched before row() is
  // tried.
  if (locate(vendorId, index, at) == GpuDbSource::Repository) return PciIdsTable::name(at);
  const GpuDatabaseRow* r = row(vendorId, index);
  return r != nullptr ? r->fullName : kUnknown;
}

const char* GpuDatabase::codename(std::int32_t vendorId, std::int32_t index) {
  std::int32_t at = -1;
  if (locate(vendorId, index, at) == GpuDbSource::Repository) {
    const char* text = PciIdsTable::codename(at);
    return text[0] != '\0' ? text : kNoCodename;
  }
  const GpuDatabaseRow* r = row(vendorId, index);
  return r != nullptr ? r->codename : kUnknown;
}

std::int32_t GpuDatabase::value(std::int32_t vendorId, std::int32_t index, GpuDbField field) {
  const GpuDatabaseRow* r = row(vendorId, index);
  // row() is null both for a repository device and for a bad index; source() tells them apart.
  if (r == nullptr && source(vendorId, index) == GpuDbSource::Repository) r = &kRepositoryCounts;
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
  // No revision is passed, so a row tied to one revision is never chosen for a record.
  const std::int32_t index =
      GpuDatabase::findRow(vendor, static_cast<std::int32_t>(record.deviceId));
  std::int32_t at = -1;
  // A findRow result of -1 comes back as None, so this one test also covers an unlisted device.
  const GpuDbSource from = locate(vendor, index, at);
  if (from == GpuDbSource::None) return false;
  copyTruncatedN(record.name, sizeof record.name, GpuDatabase::fullName(vendor, index), 127);
  // Read directly, because GpuDatabase::codename would turn an empty codename into "n.a." and
  // overwrite the record's own.
  const char* code = from == GpuDbSource::Repository ? PciIdsTable::codename(at)
                                                      : GpuDatabase::codename(vendor, index);
  if (code[0] != '\0') copyTruncatedN(record.codename, sizeof record.codename, code, 127);
  return true;
}

// The repository table's accessors.

const char* PciIdsTable::version() { return kPciIdsVersion; }

std::int32_t PciIdsTable::find(std::int32_t vendorId, std::int32_t deviceId) {
  std::int32_t low = 0;
  std::int32_t high = kPciIdsDeviceCount;
  // Vendor in the high half, device in the low half: 0x10DE and 0x0002 give 0x10DE0002.
  // kPciIdsDevices must be sorted ascending by this key for the search to work.
  const std::uint32_t key = (static_cast<std::uint32_t>(vendorId) << 16) |
                            static_cast<std::uint32_t>(deviceId & 0xFFFF);
  if (vendorId < 0 || vendorId > 0xFFFF || deviceId < 0 || deviceId > 0xFFFF) return -1;
  while (low < high) {
    const std::int32_t mid = low + (high - low) / 2;
    const std::uint32_t k = (static_cast<std::uint32_t>(kPciIdsDevices[mid].vendorId) << 16) |
                            kPciIdsDevices[mid].deviceId;
    if (k == key) return mid;
    if (k < key) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return -1;
}

// Finds the first entry not below the vendor, then walks to the end of its run. An unlisted vendor
// gives an empty range.
void PciIdsTable::vendorRange(std::int32_t vendorId, std::int32_t& begin, std::int32_t& end) {
  std::int32_t low = 0;
  std::int32_t high = kPciIdsDeviceCount;
  while (low < high) {
    const std::int32_t mid = low + (high - low) / 2;
    if (kPciIdsDevices[mid].vendorId < vendorId) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  begin = low;
  end = low;
  while (end < kPciIdsDeviceCount && kPciIdsDevices[end].vendorId == vendorId) ++end;
}

const char* PciIdsTable::name(std::int32_t index) {
  if (index < 0 || index >= kPciIdsDeviceCount) return kUnknown;
  return kPciIdsText + kPciIdsDevices[index].nameAt;
}

const char* PciIdsTable::codename(std::int32_t index) {
  if (index < 0 || index >= kPciIdsDeviceCount) return "";
  return kPciIdsText + kPciIdsDevices[index].codenameAt;
}

bool PciIdsTable::board(std::int32_t vendorId, std::int32_t deviceId, std::int32_t subVendorId,
                        std::int32_t subDeviceId, const char*& maker, const char*& model) {
  // Set first, so both outputs are valid strings even when the answer is false.
  maker = "";
  model = "";
  for (const std::int32_t id : {vendorId, deviceId, subVendorId, subDeviceId}) {
    if (id < 0 || id > 0xFFFF) return false;
  }
  // Each part is widened before its shift, since 48 and 32 bits would not fit a 32-bit value. The
  // boards must be sorted ascending by this key.
  const auto key = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (static_cast<std::uint64_t>(a) << 48) | (static_cast<std::uint64_t>(b) << 32) |
           (static_cast<std::uint64_t>(c) << 16) | d;
  };
  const std::uint64_t wanted =
      key(static_cast<std::uint32_t>(vendorId), static_cast<std::uint32_t>(deviceId),
          static_cast<std::uint32_t>(subVendorId), static_cast<std::uint32_t>(subDeviceId));
  std::int32_t low = 0;
  std::int32_t high = kPciIdsBoardCount;
  while (low < high) {
    const std::int32_t mid = low + (high - low) / 2;
    const PciIdsBoard& b = kPciIdsBoards[mid];
    const std::uint64_t k = key(b.vendorId, b.deviceId, b.subVendorId, b.subDeviceId);
    if (k == wanted) {
      model = kPciIdsText + b.modelAt;
      // A sub-vendor missing from the makers leaves maker empty, yet the board still counts as
      // found.
      for (std::int32_t i = 0; i < kPciIdsMakerCount; ++i) {
        if (kPciIdsMakers[i].vendorId == subVendorId) maker = kPciIdsText + kPciIdsMakers[i].nameAt;
      }
      return true;
    }
    if (k < wanted) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return false;
}

std::uint32_t PciIdsTable::sizeInBytes() {
  // The version string lies outside the text block, so it is added with its terminator.
  return kPciIdsTextSize + static_cast<std::uint32_t>(std::strlen(kPciIdsVersion) + 1) +
         static_cast<std::uint32_t>(kPciIdsDeviceCount) * sizeof(PciIdsDevice) +
         static_cast<std::uint32_t>(kPciIdsBoardCount) * sizeof(PciIdsBoard) +
         static_cast<std::uint32_t>(kPciIdsMakerCount) * sizeof(PciIdsMaker);
}

}  // namespace Karvexnm
