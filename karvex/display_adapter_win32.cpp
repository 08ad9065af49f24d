// Primary display device and registry driver data.
#include <windows.h>

#include "karvex/hardware_context.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

void HardwareContext::findPrimaryDisplayDevice() {
  if (primaryDevice.searched) return;
  primaryDevice = PrimaryDisplayDevice{};
  primaryDevice.searched = true;
  DISPLAY_DEVICEA dd;
  for (DWORD i = 0;; ++i) {
    ZeroMemory(&dd, sizeof dd);
    dd.cb = sizeof dd;
    if (!EnumDisplayDevicesA(nullptr, i, &dd, 0)) return;
    if (dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) break;
  }
  copyTruncated(primaryDevice.deviceIdText, dd.DeviceID);
  copyTruncated(primaryDevice.deviceDescription, dd.DeviceString);
  primaryDevice.found = primaryDevice.deviceDescription[0] != '\0';
}

bool HardwareContext::readPrimaryDriverData() {
  copyTruncated(driver.driverVersion, "Unknown version");
  driver.memorySizeBytes = 0;
  return false;
}

bool HardwareContext::readGpuDriverData(GpuRecord&) { return false; }

}  // namespace Karvexnm
