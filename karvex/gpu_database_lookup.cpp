// GPU database lookups for the detected state: the primary adapter's row and
// the per-record forms, served from the constant tables (gpu_database.cpp).
#include "karvex/gpu_database.h"
#include "karvex/hardware_context.h"

namespace Karvexnm {

// The index returned is meaningful only together with this vendorId; the same number in another
// sub-table is a different chip.
std::int32_t HardwareContext::findGpuRow(std::int32_t vendorId, std::int32_t deviceId) const {
  return GpuDatabase::findRow(vendorId, deviceId);
}

std::int32_t HardwareContext::findPrimaryGpuRow() const {
  // The identifier's revision tells apart models that share a device ID.
  return GpuDatabase::findRow(primaryDevice.vendorId, primaryDevice.deviceId,
                              primaryDevice.revisionId);
}

const char* HardwareContext::getRowFullName(std::int32_t vendorId, std::int32_t row) const {
  return GpuDatabase::fullName(vendorId, row);
}

const char* HardwareContext::getRowCodename(std::int32_t vendorId, std::int32_t row) const {
  return GpuDatabase::codename(vendorId, row);
}

// The row-only getters read the primary adapter's vendor sub-table.
std::int32_t HardwareContext::getRowUnifiedShaders(std::int32_t row) const {
  // row should come from findPrimaryGpuRow; an index found under another vendor would silently
  // read an unrelated chip's count, or 0 when out of range.
  return GpuDatabase::value(primaryDevice.vendorId, row, GpuDbField::UnifiedShaders);
}
std::int32_t HardwareContext::getRowVertexShaders(std::int32_t row) const {
  return GpuDatabase::value(primaryDevice.vendorId, row, GpuDbField::VertexShaders);
}
std::int32_t HardwareContext::getRowPixelShaders(std::int32_t row) const {
  return GpuDatabase::value(primaryDevice.vendorId, row, GpuDbField::PixelShaders);
}
std::int32_t HardwareContext::getRowRops(std::int32_t row) const {
  return GpuDatabase::value(primaryDevice.vendorId, row, GpuDbField::Rops);
}
std::int32_t HardwareContext::getRowTdpWatts(std::int32_t row) const {
  return GpuDatabase::value(primaryDevice.vendorId, row, GpuDbField::TdpWatts);
}

std::int32_t HardwareContext::getVendorRowValue(std::int32_t vendorId, std::int32_t row,
                                                GpuDbField field) const {
  return GpuDatabase::value(vendorId, row, field);
}

bool HardwareContext::nameGpuRecordFromDatabase(GpuRecord& record) const {
  // The namespace qualifier is essential: inside the class the plain name finds this member first,
  // which would call itself without end.
  return Karvexnm::nameGpuRecordFromDatabase(record);
}

}  // namespace Karvexnm
