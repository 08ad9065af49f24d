// The primary display device, its parsed PCI identifiers and the driver's
// registry strings.
#pragma once

#include <cstdint>

namespace Karvexnm {

struct PrimaryDisplayDevice {
  bool searched = false;
  bool found = false;
  char deviceDescription[256] = {};
  char deviceIdText[256] = {};
  char vendorText[5] = {};
  char deviceText[5] = {};
  char subDeviceText[5] = {};
  char subVendorText[5] = {};
  std::int32_t vendorId = -1;
  std::int32_t deviceId = -1;
  std::int32_t subVendorId = -1;
  std::int32_t subDeviceId = -1;
  std::int32_t revisionId = -1;  // the identifier's "&REV_rr"; -1 when it has none
};

// Which fields get filled depends on the Windows version and vendor; the OpenGL driver name, for
// example, is read only on the Vista path.
struct DriverStrings {
  char driverVersion[256] = {};
  char driverDesc[256] = {};
  char driverDate[256] = {};
  char openGlDriverName[256] = {};
  char deviceDescriptionReg[256] = {};
  char adapterString[256] = {};
  char biosString[256] = {};
  char catalystVersion[256] = {};
  char catalystReleaseVersion[256] = {};
  std::uint32_t memorySizeBytes = 0;
};

}  // namespace Karvexnm
