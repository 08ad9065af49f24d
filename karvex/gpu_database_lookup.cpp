// GPU database lookups. The chip tables are not compiled in yet: every lookup
// reports "not found".
#include "karvex/hardware_context.h"

namespace Karvexnm {

std::int32_t HardwareContext::findGpuRow(std::int32_t, std::int32_t) const { return -1; }
std::int32_t HardwareContext::findPrimaryGpuRow() const {
  return findGpuRow(primaryDevice.vendorId, primaryDevice.deviceId);
}
const char* HardwareContext::getRowFullName(std::int32_t, std::int32_t) const { return "Unknown"; }
const char* HardwareContext::getRowCodename(std::int32_t, std::int32_t) const { return "Unknown"; }
std::int32_t HardwareContext::getRowUnifiedShaders(std::int32_t) const { return 0; }
std::int32_t HardwareContext::getRowVertexShaders(std::int32_t) const { return 0; }
std::int32_t HardwareContext::getRowPixelShaders(std::int32_t) const { return 0; }
std::int32_t HardwareContext::getRowRops(std::int32_t) const { return 0; }
std::int32_t HardwareContext::getRowTdpWatts(std::int32_t) const { return 0; }
std::int32_t HardwareContext::getVendorRowValue(std::int32_t, std::int32_t, GpuDbField) const {
  return 0;
}
bool HardwareContext::nameGpuRecordFromDatabase(GpuRecord&) const { return false; }

}  // namespace Karvexnm
