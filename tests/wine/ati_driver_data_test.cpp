// Per-GPU registry driver strings of ATI/AMD records: the Wine adapter's
// driver key is seeded as an ATI driver's key (ctest resource lock
// "display_driver_registry", shared with the other tests that write it).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "karvex/Karvex.h"
#include "karvex/display_adapter_win32.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/win_process.h"
#include "tests/wine/registry_sandbox.h"

using Karvexnm::Karvex;
using testregistry::RegistrySandbox;
using testregistry::wineAdapterKey;

namespace {

class AtiDriverData : public testsupport::KarvexScenarioTest {
 protected:
  Karvex* start(const char* scenario) {
    return startWithScenarioFile(testsupport::programFolder() + "scenarios\\" + scenario);
  }
};

TEST_F(AtiDriverData, EveryRecordOfTheDeviceGetsTheDriverKeysStrings) {
  const std::string key = wineAdapterKey();
  ASSERT_FALSE(key.empty());
  RegistrySandbox reg;
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", "pci\\ven_1002&dev_6898&subsys_e140174b"));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.723.0.0"));
  ASSERT_TRUE(reg.setString(key, "DriverDate", "5-4-2010"));
  ASSERT_TRUE(reg.setString(key, "Catalyst_Version", "10.5"));
  ASSERT_TRUE(reg.setString(key, "ReleaseVersion", "8.723-100504a-099999C-ATI"));
  ASSERT_TRUE(reg.setUtf16Binary(key, "HardwareInformation.BiosString", "113-C00801-100"));
  ASSERT_TRUE(reg.setDword(key, "HardwareInformation.MemorySize", 1024u << 20));

  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(k->getGpuDriverVersion(i), "8.723.0.0");
    EXPECT_STREQ(k->getGpuDriverDate(i), "5-4-2010");
    EXPECT_STREQ(k->getGpuCatalystVersion(i), "10.5");
    EXPECT_STREQ(k->getGpuReleaseVersion(i), "8.723-100504a-099999C-ATI");
    EXPECT_STREQ(k->getGpuBiosString(i), "113-C00801-100");
    EXPECT_EQ(k->getGpuMemorySizeMB(i), 1024);
  }
  // Shutdown deletes the facade: the next run works with the new one.
  ASSERT_TRUE(k->shutdown());
  k = nullptr;

  // A device the key does not fit keeps empty strings and no memory size.
  k = start("ati-unknown-device.ini");
  ASSERT_TRUE(k->isInitialized());
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_STREQ(k->getGpuDriverVersion(0), "");
  EXPECT_STREQ(k->getGpuCatalystVersion(0), "");
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 0);
}

TEST_F(AtiDriverData, WithoutARegistrySizeTheDriversMemorySizeIsTaken) {
  const std::string key = wineAdapterKey();
  ASSERT_FALSE(key.empty());
  RegistrySandbox reg;
  // The device's key, with driver strings but no memory size value.
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", "pci\\ven_1002&dev_6898&subsys_e140174b"));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.723.0.0"));

  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  EXPECT_STREQ(k->getGpuDriverVersion(0), "8.723.0.0");
  // ADL's sizes: 1 GiB on the bus-5 board, 2 GiB on the bus-2 board.
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 1024);
  EXPECT_EQ(k->getGpuMemorySizeMB(1), 2048);
  EXPECT_STREQ(k->getGpuMemoryType(0), "GDDR5");
  ASSERT_TRUE(k->shutdown());
  k = nullptr;

  // A driver that reports no size leaves 0.
  k = start("ati-unknown-device.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 0);
}

}  // namespace
