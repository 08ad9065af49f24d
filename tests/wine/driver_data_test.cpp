// Registry driver data on the Wine display driver: the primary display
// device, both procedures for the primary adapter and the per-GPU read, with
// the registry seeded by the tests. The display class keys and the Wine
// adapter's driver key are shared: these tests run one after another in this
// program (and hold the ctest resource lock "display_driver_registry").
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "karvex/display_adapter_win32.h"
#include "karvex/driver_registry.h"
#include "karvex/hardware_context.h"
#include "karvex/safe_text.h"
#include "tests/support/win_process.h"
#include "tests/wine/registry_sandbox.h"

using namespace Karvexnm;
using testregistry::RegistrySandbox;
using testregistry::wineAdapterKey;

namespace {

std::string classKey(int index) {
  char path[512];
  displayClassKeyPath(path, sizeof path, index);
  return path;
}

// A test-owned adapter key, unique to this process.
std::string ownAdapterKey() {
  return "SOFTWARE\\OrvantaDriverDataTest" + std::to_string(GetCurrentProcessId()) + "\\Adapter";
}

PrimaryDisplayDevice wineDevice() {
  HardwareContext hw;
  hw.findPrimaryDisplayDevice();
  return hw.primaryDevice;
}

// A class key for another adapter and one that fits vendor 0000 / device 0000.
void seedClassKey(RegistrySandbox& reg, int index, const char* matching, const char* version) {
  const std::string key = classKey(index);
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", matching));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", version));
  ASSERT_TRUE(reg.setString(key, "DriverDesc", (std::string("Desc ") + version).c_str()));
  ASSERT_TRUE(reg.setString(key, "DriverDate", (std::string("Date ") + version).c_str()));
}

const char kOtherAdapter[] = "pci\\ven_10de&dev_0402&subsys_c0221458";
const char kWineAdapter[] = "pci\\ven_0000&dev_0000";

TEST(PrimaryDisplayDevice, WineAdapterIsFoundAndParsed) {
  HardwareContext hw;
  hw.findPrimaryDisplayDevice();
  const PrimaryDisplayDevice& d = hw.primaryDevice;
  ASSERT_TRUE(d.found);
  EXPECT_STREQ(d.deviceDescription, "Wine Adapter");
  EXPECT_EQ(std::strncmp(d.deviceIdText, "PCI\\VEN_0000&DEV_0000&SUBSYS_00000000", 37), 0)
      << d.deviceIdText;
  EXPECT_EQ(d.vendorId, 0);
  EXPECT_EQ(d.deviceId, 0);
  EXPECT_EQ(d.subVendorId, 0);
  EXPECT_EQ(d.subDeviceId, 0);
  EXPECT_STREQ(d.vendorText, "0000");
  // The search runs once: later calls keep what the first found.
  hw.primaryDevice.vendorId = 0x1234;
  hw.findPrimaryDisplayDevice();
  EXPECT_EQ(hw.primaryDevice.vendorId, 0x1234);
}

TEST(PrimaryDisplayDevice, AdapterKeyComesFromTheDeviceKeyText) {
  DISPLAY_DEVICEA dd;
  ZeroMemory(&dd, sizeof dd);
  dd.cb = sizeof dd;
  DWORD i = 0;
  while (EnumDisplayDevicesA(nullptr, i, &dd, 0) &&
         (dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) == 0) {
    ++i;
    ZeroMemory(&dd, sizeof dd);
    dd.cb = sizeof dd;
  }
  const char* system = std::strstr(dd.DeviceKey, "System");
  ASSERT_NE(system, nullptr) << dd.DeviceKey;
  EXPECT_EQ(wineAdapterKey(), system);
}

TEST(VistaDriverData, WineAdapterKeyWithItsUtf16Texts) {
  // Wine writes its adapter key itself: DriverDesc, DriverDate and the
  // HardwareInformation texts as UTF-16 REG_BINARY.
  HardwareContext hw;
  hw.findPrimaryDisplayDevice();
  hw.mainVendorKind = vendorKindFromPciVendor(hw.primaryDevice.vendorId);
  ASSERT_TRUE(hw.readPrimaryDriverData());
  EXPECT_STREQ(hw.driver.driverDesc, "Wine Adapter");
  EXPECT_STREQ(hw.driver.adapterString, "Wine Adapter");
  EXPECT_STREQ(hw.driver.biosString, "Wine Adapter");
  EXPECT_NE(hw.driver.driverDate[0], '\0');
}

TEST(VistaDriverData, EveryValueFromTheAdapterKey) {
  RegistrySandbox reg;
  const std::string key = ownAdapterKey();
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.17.12.5896"));
  ASSERT_TRUE(reg.setString(key, "DriverDesc", "ATI Radeon HD 5800 Series"));
  ASSERT_TRUE(reg.setString(key, "DriverDate", "6-24-2010"));
  ASSERT_TRUE(reg.setMultiString(key, "OpenGLDriverName", "atiogl64.dll"));
  ASSERT_TRUE(reg.setString(key, "Device Description", "ATI Radeon HD 5870"));
  ASSERT_TRUE(reg.setString(key, "Catalyst_Version", "10.7"));
  ASSERT_TRUE(reg.setString(key, "ReleaseVersion", "8.752-100624a-102858C-ATI"));
  ASSERT_TRUE(reg.setUtf16Binary(key, "HardwareInformation.AdapterString", "ATI display adapter"));
  ASSERT_TRUE(reg.setUtf16Binary(key, "HardwareInformation.BiosString", "BK-ATI VER012.020"));
  // A 64-bit memory size: the 32-bit read fails and the low 32 bits are kept.
  ASSERT_TRUE(reg.setQword(key, "HardwareInformation.MemorySize", 0x140000000ull));

  const PrimaryDisplayDevice device = wineDevice();
  DriverStrings ati;
  ASSERT_TRUE(readDriverDataVista(device, kVendorAti, ati, key.c_str()));
  EXPECT_STREQ(ati.driverVersion, "8.17.12.5896");
  EXPECT_STREQ(ati.driverDesc, "ATI Radeon HD 5800 Series");
  EXPECT_STREQ(ati.driverDate, "6-24-2010");
  EXPECT_STREQ(ati.openGlDriverName, "atiogl64.dll");
  EXPECT_STREQ(ati.deviceDescriptionReg, "ATI Radeon HD 5870");
  EXPECT_STREQ(ati.catalystVersion, "10.7");
  EXPECT_STREQ(ati.catalystReleaseVersion, "8.752-100624a-102858C-ATI");
  EXPECT_STREQ(ati.adapterString, "ATI display adapter");
  EXPECT_STREQ(ati.biosString, "BK-ATI VER012.020");
  EXPECT_EQ(ati.memorySizeBytes, 0x40000000u);

  // Catalyst values only for an ATI/AMD main adapter.
  DriverStrings other;
  ASSERT_TRUE(readDriverDataVista(device, kVendorNvidia, other, key.c_str()));
  EXPECT_STREQ(other.catalystVersion, "");
  EXPECT_STREQ(other.catalystReleaseVersion, "");
  EXPECT_STREQ(other.driverVersion, "8.17.12.5896");

  // A 32-bit memory size is read as such.
  ASSERT_TRUE(reg.setDword(key, "HardwareInformation.MemorySize", 0x20000000u));
  ASSERT_TRUE(readDriverDataVista(device, kVendorOther, other, key.c_str()));
  EXPECT_EQ(other.memorySizeBytes, 0x20000000u);
}

TEST(VistaDriverData, MissingAdapterKeySearchesFourClassKeys) {
  RegistrySandbox reg;
  const PrimaryDisplayDevice device = wineDevice();
  const std::string missing = ownAdapterKey() + "Missing";
  seedClassKey(reg, 0, kOtherAdapter, "1.0.0.0");
  seedClassKey(reg, 1, kOtherAdapter, "1.0.0.1");
  seedClassKey(reg, 3, kWineAdapter, "3.0.0.3");
  ASSERT_TRUE(reg.setString(classKey(3), "OpenGLDriverName", "wineogl"));
  DriverStrings d;
  copyTruncated(d.driverVersion, "Unknown version");
  ASSERT_TRUE(readDriverDataVista(device, kVendorOther, d, missing.c_str()));
  EXPECT_STREQ(d.driverVersion, "3.0.0.3");
  EXPECT_STREQ(d.driverDesc, "Desc 3.0.0.3");
  EXPECT_STREQ(d.driverDate, "Date 3.0.0.3");
  EXPECT_STREQ(d.openGlDriverName, "wineogl");

  // The fifth class key is not searched after Vista.
  RegistrySandbox reg2;
  seedClassKey(reg2, 3, kOtherAdapter, "3.1");
  seedClassKey(reg2, 4, kWineAdapter, "4.0.0.4");
  DriverStrings none;
  copyTruncated(none.driverVersion, "Unknown version");
  EXPECT_FALSE(readDriverDataVista(device, kVendorOther, none, missing.c_str()));
  EXPECT_STREQ(none.driverVersion, "Unknown version");
}

TEST(BeforeVistaDriverData, AdapterKeyAndFirstFittingOfFiveClassKeys) {
  RegistrySandbox reg;
  const PrimaryDisplayDevice device = wineDevice();
  const std::string key = ownAdapterKey();
  ASSERT_TRUE(reg.setString(key, "Device Description", "NVIDIA GeForce 7900 GTO"));
  ASSERT_TRUE(reg.setString(key, "Catalyst_Version", "not-an-ati"));
  ASSERT_TRUE(reg.setString(key, "ReleaseVersion", "rel"));
  ASSERT_TRUE(reg.setUtf16Binary(key, "HardwareInformation.AdapterString", "GeForce 7900 GTO"));
  ASSERT_TRUE(reg.setUtf16Binary(key, "HardwareInformation.BiosString", "Version 5.71.22.42.00"));
  ASSERT_TRUE(reg.setDword(key, "HardwareInformation.MemorySize", 512u << 20));
  // Values the procedure takes from the class key only.
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "wrong-key"));
  ASSERT_TRUE(reg.setString(key, "OpenGLDriverName", "wrong-key"));
  // The class keys list other adapters first.
  seedClassKey(reg, 0, kOtherAdapter, "6.14.0.0");
  seedClassKey(reg, 1, "pci\\ven_1002&dev_0000", "6.14.0.1");
  seedClassKey(reg, 2, "pci\\ven_0000&dev_0402", "6.14.0.2");
  seedClassKey(reg, 4, kWineAdapter, "6.14.11.9062");

  DriverStrings d;
  copyTruncated(d.driverVersion, "Unknown version");
  ASSERT_TRUE(readDriverDataBeforeVista(device, d, key.c_str()));
  EXPECT_STREQ(d.deviceDescriptionReg, "NVIDIA GeForce 7900 GTO");
  EXPECT_STREQ(d.catalystVersion, "not-an-ati");
  EXPECT_STREQ(d.catalystReleaseVersion, "rel");
  EXPECT_STREQ(d.adapterString, "GeForce 7900 GTO");
  EXPECT_STREQ(d.biosString, "Version 5.71.22.42.00");
  EXPECT_EQ(d.memorySizeBytes, 512u << 20);
  EXPECT_STREQ(d.driverVersion, "6.14.11.9062");
  EXPECT_STREQ(d.driverDesc, "Desc 6.14.11.9062");
  EXPECT_STREQ(d.driverDate, "Date 6.14.11.9062");
  EXPECT_STREQ(d.openGlDriverName, "");

  // An earlier fitting key wins; upper-case matching text fits as well.
  seedClassKey(reg, 3, "PCI\\VEN_0000&DEV_0000&SUBSYS_00000000", "6.14.0.3");
  DriverStrings first;
  ASSERT_TRUE(readDriverDataBeforeVista(device, first, key.c_str()));
  EXPECT_STREQ(first.driverVersion, "6.14.0.3");
}

TEST(BeforeVistaDriverData, NoFittingClassKeyKeepsTheDriverTexts) {
  RegistrySandbox reg;
  const PrimaryDisplayDevice device = wineDevice();
  seedClassKey(reg, 0, kOtherAdapter, "6.14.0.0");
  DriverStrings d;
  copyTruncated(d.driverVersion, "Unknown version");
  copyTruncated(d.driverDate, "kept");
  const std::string missing = ownAdapterKey() + "Missing";
  EXPECT_FALSE(readDriverDataBeforeVista(device, d, missing.c_str()));
  EXPECT_STREQ(d.driverVersion, "Unknown version");
  EXPECT_STREQ(d.driverDate, "kept");
  EXPECT_STREQ(d.driverDesc, "");
}

// The procedure follows the Windows version the program sees.
TEST(PrimaryDriverData, WindowsXpUsesTheClassKeys) {
  RegistrySandbox reg;
  seedClassKey(reg, 0, kOtherAdapter, "6.14.0.0");
  seedClassKey(reg, 2, kWineAdapter, "6.14.10.7777");
  const std::string probe = testsupport::programFolder() + "karvex_driver_data_probe.exe";
  const std::string exe = "karvex_driver_data_probe.exe";

  ASSERT_TRUE(testsupport::setWineAppVersion(exe, "winxp"));
  const testsupport::ProcessResult xp = testsupport::runProcess("\"" + probe + "\"");
  testsupport::setWineAppVersion(exe, nullptr);
  ASSERT_TRUE(xp.started);
  ASSERT_EQ(xp.exitCode, 0u) << xp.output;
  auto v = testsupport::parseLabelLines(xp.output);
  EXPECT_EQ(v["os.major"], "5") << xp.output;
  EXPECT_EQ(v["device.found"], "yes");
  EXPECT_EQ(v["driver.read"], "yes");
  EXPECT_EQ(v["driver.version"], "6.14.10.7777");
  EXPECT_EQ(v["driver.desc"], "Desc 6.14.10.7777");
  EXPECT_EQ(v["driver.date"], "Date 6.14.10.7777");
  // The adapter key is Wine's own: its UTF-16 texts come back narrow.
  EXPECT_EQ(v["driver.adapter_string"], "Wine Adapter");
  EXPECT_EQ(v["driver.opengl_name"], "");

  // The same registry seen from Windows 7: the adapter key holds every value.
  ASSERT_TRUE(testsupport::setWineAppVersion(exe, "win7"));
  const testsupport::ProcessResult seven = testsupport::runProcess("\"" + probe + "\"");
  testsupport::setWineAppVersion(exe, nullptr);
  ASSERT_EQ(seven.exitCode, 0u) << seven.output;
  v = testsupport::parseLabelLines(seven.output);
  EXPECT_EQ(v["os.major"], "6");
  EXPECT_EQ(v["driver.desc"], "Wine Adapter");
  EXPECT_NE(v["driver.version"], "6.14.10.7777");
}

TEST(GpuDriverData, RecordReadsTheFittingAdapterKey) {
  const std::string key = wineAdapterKey();
  ASSERT_FALSE(key.empty());
  RegistrySandbox reg;
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", "pci\\ven_10de&dev_05e1&subsys_00000000"));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.15.11.8593"));
  ASSERT_TRUE(reg.setString(key, "Catalyst_Version", "none"));
  ASSERT_TRUE(reg.setString(key, "ReleaseVersion", "r185"));
  ASSERT_TRUE(reg.setDword(key, "HardwareInformation.MemorySize", 1024u << 20));
  char wineDate[256] = {};
  {
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    DWORD size = sizeof wineDate - 1;
    RegQueryValueExA(h, "DriverDate", nullptr, nullptr, reinterpret_cast<BYTE*>(wineDate), &size);
    RegCloseKey(h);
  }

  GpuRecord a;
  a.vendorId = 0x10DE;
  a.deviceId = 0x05E1;
  HardwareContext hw;
  ASSERT_TRUE(hw.readGpuDriverData(a));
  EXPECT_STREQ(a.driverVersion, "8.15.11.8593");
  EXPECT_STREQ(a.driverDate, wineDate);
  EXPECT_STREQ(a.catalystVersion, "none");
  EXPECT_STREQ(a.releaseVersion, "r185");
  EXPECT_STREQ(a.biosString, "Wine Adapter");  // Wine's UTF-16 REG_BINARY value
  EXPECT_EQ(a.memorySizeMB, 1024);

  // The 64-bit size overrides the 32-bit one; a plain string BIOS text is kept as it is.
  ASSERT_TRUE(reg.setQword(key, "HardwareInformation.qwMemorySize", 6ull << 30));
  ASSERT_TRUE(reg.setString(key, "HardwareInformation.BiosString", "62.00.5A.00.02"));
  GpuRecord b;
  b.vendorId = 0x10DE;
  b.deviceId = 0x05E1;
  ASSERT_TRUE(hw.readGpuDriverData(b));
  EXPECT_EQ(b.memorySizeMB, 6144);
  EXPECT_STREQ(b.biosString, "62.00.5A.00.02");

  // A BIOS value of another type is ignored.
  ASSERT_TRUE(reg.setDword(key, "HardwareInformation.BiosString", 7));
  GpuRecord c;
  c.vendorId = 0x10DE;
  c.deviceId = 0x05E1;
  ASSERT_TRUE(hw.readGpuDriverData(c));
  EXPECT_STREQ(c.biosString, "");

  // No fitting key: false and the record stays as it was.
  GpuRecord other;
  other.vendorId = 0x10DE;
  other.deviceId = 0x0402;
  copyTruncated(other.driverVersion, "before");
  other.memorySizeMB = 3;
  EXPECT_FALSE(hw.readGpuDriverData(other));
  EXPECT_STREQ(other.driverVersion, "before");
  EXPECT_EQ(other.memorySizeMB, 3);
}

}  // namespace
