// Child program of the driver-data tests: finds the primary display device,
// reads its registry driver data the way initialisation does (the procedure
// chosen by the Windows version this program sees) and prints the result as
// "label: value" lines.
#include <windows.h>

#include <cstdio>

#include "karvex/hardware_context.h"

using namespace Karvexnm;

int main() {
  OSVERSIONINFOA ver;
  ZeroMemory(&ver, sizeof ver);
  ver.dwOSVersionInfoSize = sizeof ver;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&ver);
#pragma GCC diagnostic pop
  HardwareContext hw;
  hw.findPrimaryDisplayDevice();
  hw.mainVendorKind =
      hw.primaryDevice.found ? vendorKindFromPciVendor(hw.primaryDevice.vendorId) : kVendorNone;
  const bool read = hw.readPrimaryDriverData();
  const DriverStrings& d = hw.driver;
  std::printf("os.major: %lu\n", static_cast<unsigned long>(ver.dwMajorVersion));
  std::printf("device.found: %s\n", hw.primaryDevice.found ? "yes" : "no");
  std::printf("device.vendor_id: %d\n", hw.primaryDevice.vendorId);
  std::printf("device.device_id: %d\n", hw.primaryDevice.deviceId);
  std::printf("driver.read: %s\n", read ? "yes" : "no");
  std::printf("driver.version: %s\n", d.driverVersion);
  std::printf("driver.desc: %s\n", d.driverDesc);
  std::printf("driver.date: %s\n", d.driverDate);
  std::printf("driver.opengl_name: %s\n", d.openGlDriverName);
  std::printf("driver.device_description: %s\n", d.deviceDescriptionReg);
  std::printf("driver.adapter_string: %s\n", d.adapterString);
  std::printf("driver.bios_string: %s\n", d.biosString);
  std::printf("driver.catalyst: %s\n", d.catalystVersion);
  std::printf("driver.release: %s\n", d.catalystReleaseVersion);
  std::printf("driver.memory_bytes: %lu\n", static_cast<unsigned long>(d.memorySizeBytes));
  std::fflush(stdout);
  return 0;
}
