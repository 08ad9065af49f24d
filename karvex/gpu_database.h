// GpuDatabase: the built-in, read-only table of known graphics chips. A PCI
// vendor and device ID give a marketing name, a chip codename and the unit
// counts no driver interface reports (shaders, ROPs, board power).
//
// Four vendor sub-tables (gpu_database_<vendor>.cpp, generated from the CSV
// files in karvex/data/gpu-database), each ending with an all-zero terminator
// row. A row is identified by its index within its vendor's sub-table; -1
// means "not found".
//
// A device the sub-tables do not list is looked up next in the current-chip
// rows (gpu_database_current.cpp, any maker, told apart by revision ID where
// one device ID covers several models) and last in the display devices of
// the PCI ID repository (gpu_database_pci_ids.h), which name a chip without
// unit counts. Their rows continue a vendor's index range: the sub-table's
// rows first (0 .. rowCount-1, as they always were), then the vendor's
// current-chip rows, then the vendor's repository devices.
#pragma once

#include <cstdint>

namespace Karvexnm {

struct GpuRecord;

struct GpuDatabaseRow {
  std::int32_t deviceId;  // -1 for a chip listed without one
  const char* codename;
  const char* fullName;
  std::int32_t unifiedShaders;  // 0 for chips without unified shaders
  std::int32_t vertexShaders;   // 0 for unified chips
  std::int32_t pixelShaders;    // 0 for unified chips
  std::int32_t rops;            // -1 when the table has no figure
  std::int32_t tdpWatts;        // 0 when the table has no figure
};

// A current chip: the vendor and, where one device ID covers several models,
// the PCI revision ID that names this one (-1: any revision).
struct CurrentGpuRow {
  std::int32_t vendorId;
  std::int32_t revisionId;
  GpuDatabaseRow row;
};

// Where a row index of a vendor leads.
enum class GpuDbSource { None, ChipTable, CurrentChips, Repository };

enum class GpuDbField { UnifiedShaders, VertexShaders, PixelShaders, Rops, TdpWatts };

struct GpuDatabaseTable {
  std::int32_t vendorId;
  const GpuDatabaseRow* rows;  // rowCount rows, then the terminator
  std::int32_t rowCount;
};

class GpuDatabase {
 public:
  // The vendor sub-tables in lookup order (NVIDIA, ATI/AMD, S3, Intel).
  static constexpr std::int32_t kTableCount = 4;
  static const GpuDatabaseTable& tableAt(std::int32_t index);

  // The vendor's sub-table; null for a vendor without one.
  static const GpuDatabaseTable* table(std::int32_t vendorId);

  // Index of the first row whose deviceId equals deviceId (so -1 finds the
  // first chip listed without an ID); -1 when the vendor has no sub-table or
  // no row matches. The terminator is never returned.
  //
  // A device the sub-table does not list resolves to a current-chip row:
  // with a known revision (0..255) the first row of that revision, else (and
  // with revision -1) the first row for any revision. Failing that, to the
  // device's repository entry, whose name covers all its models. Device IDs
  // 0 and -1 are looked up in the sub-table only.
  static std::int32_t findRow(std::int32_t vendorId, std::int32_t deviceId,
                              std::int32_t revisionId = -1);

  // Which source the vendor's row index belongs to; None when out of range.
  static GpuDbSource source(std::int32_t vendorId, std::int32_t row);

  // The row (of the sub-table or the current-chip rows), or null for a row
  // out of range or a repository device.
  static const GpuDatabaseRow* row(std::int32_t vendorId, std::int32_t row);

  // The row's texts; "Unknown" for a row that does not exist. A repository
  // device without a codename gives "n.a.".
  static const char* fullName(std::int32_t vendorId, std::int32_t row);
  static const char* codename(std::int32_t vendorId, std::int32_t row);

  // One of the row's numbers; 0 for a row that does not exist. A repository
  // device has no counts: 0, and ROPs -1 ("no figure").
  static std::int32_t value(std::int32_t vendorId, std::int32_t row, GpuDbField field);
};

// Names a new GPU record from the database by its vendor and device IDs:
// name = full name and codename = codename (each truncated to 127 characters;
// a repository device without a codename leaves the record's codename).
// False, leaving the record unchanged, when the device is not listed.
bool nameGpuRecordFromDatabase(GpuRecord& record);

}  // namespace Karvexnm
