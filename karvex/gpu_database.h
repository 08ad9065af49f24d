// GpuDatabase: the built-in, read-only table of known graphics chips. A PCI
// vendor and device ID give a marketing name, a chip codename and the unit
// counts no driver interface reports (shaders, ROPs, board power).
//
// Four vendor sub-tables (gpu_database_<vendor>.cpp, generated from the CSV
// files in karvex/data/gpu-database), each ending with an all-zero terminator
// row. A row is identified by its index within its vendor's sub-table; -1
// means "not found".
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
  static std::int32_t findRow(std::int32_t vendorId, std::int32_t deviceId);

  // The row, or null for a vendor without a sub-table or a row out of range.
  static const GpuDatabaseRow* row(std::int32_t vendorId, std::int32_t row);

  // The row's texts; "Unknown" for a row that does not exist.
  static const char* fullName(std::int32_t vendorId, std::int32_t row);
  static const char* codename(std::int32_t vendorId, std::int32_t row);

  // One of the row's numbers; 0 for a row that does not exist.
  static std::int32_t value(std::int32_t vendorId, std::int32_t row, GpuDbField field);
};

// Names a new GPU record from the database by its vendor and device IDs:
// name = full name and codename = codename (each truncated to 127 characters).
// False, leaving the record unchanged, when the device is not listed.
bool nameGpuRecordFromDatabase(GpuRecord& record);

}  // namespace Karvexnm
