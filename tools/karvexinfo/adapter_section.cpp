#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printAdapterSection(Karvexnm::Karvex& k) {
  printBool("adapter.present", k.hasPrimaryAdapter());
  printInt("adapter.vendor_kind", k.getMainVendorKind());
  printText("adapter.driver_renderer", k.getDriverRenderer());
  printText("adapter.renderer_name", k.getRendererName());
  printHex("adapter.vendor_id", static_cast<std::uint32_t>(k.getVendorId()));
  printHex("adapter.device_id", static_cast<std::uint32_t>(k.getDeviceId()));
  printHex("adapter.sub_vendor_id", static_cast<std::uint32_t>(k.getSubVendorId()));
  printHex("adapter.sub_device_id", static_cast<std::uint32_t>(k.getSubDeviceId()));
  printText("adapter.driver_version", k.getDriverVersionString());
  printInt("adapter.gpu_count", k.getGpuCount());
  printInt("adapter.logical_gpu_count", k.getLogicalGpuCount());
  printInt("display.width", k.getDisplayWidth());
  printInt("display.height", k.getDisplayHeight());
  printInt("display.bits_per_pixel", k.getDisplayBitsPerPixel());
  printInt("display.refresh_hz", k.getDisplayRefreshRate());
}

}  // namespace karvexinfo
