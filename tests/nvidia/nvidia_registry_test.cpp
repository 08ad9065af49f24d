// Per-GPU registry driver strings of NVIDIA records: the Wine adapter's driver
// key is seeded to fit the simulated device. The key is shared with other
// tests, so this program holds the ctest resource lock "display_driver_registry".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "karvex/Karvex.h"
#include "karvex/display_adapter_win32.h"
#include "karvex/hardware_context.h"
#include "tests/support/scenario_fixture.h"
#include "tests/wine/registry_sandbox.h"

using Karvexnm::Karvex;
using testregistry::RegistrySandbox;
using testregistry::wineAdapterKey;

namespace {

class NvidiaRegistry : public testsupport::KarvexScenarioTest {
 protected:
  Karvex* start(const char* scenario) {
    return startWithScenarioFile(std::string("Z:") + NVIDIA_SCENARIO_DIR + "/" + scenario);
  }
};

TEST_F(NvidiaRegistry, RecordGetsTheDriverStringsOfItsDevicesKey) {
  const std::string key = wineAdapterKey();
  ASSERT_FALSE(key.empty());
  RegistrySandbox reg;
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", "pci\\ven_10de&dev_0191&subsys_82311043"));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.17.11.9745"));
  ASSERT_TRUE(reg.setString(key, "DriverDate", "5-20-2010"));
  ASSERT_TRUE(reg.setString(key, "ReleaseVersion", "r197_41"));
  ASSERT_TRUE(reg.setQword(key, "HardwareInformation.qwMemorySize", 1ull << 30));
  Karvex* k = start("nvidia-one.ini");
  reg.restore();
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_STREQ(k->getGpuDriverVersion(0), "8.17.11.9745");
  EXPECT_STREQ(k->getGpuDriverDate(0), "5-20-2010");
  EXPECT_STREQ(k->getGpuReleaseVersion(0), "r197_41");
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 1024);  // the registry size replaces the frame buffer's
  EXPECT_STREQ(k->getGpuBiosString(0), "60.80.0D.00.13");  // NVAPI's VBIOS text wins
}

TEST_F(NvidiaRegistry, TwoGpusOfOneDeviceShareTheFirstFittingKey) {
  const std::string key = wineAdapterKey();
  ASSERT_FALSE(key.empty());
  RegistrySandbox reg;
  ASSERT_TRUE(reg.setString(key, "MatchingDeviceId", "pci\\ven_10de&dev_05e1"));
  ASSERT_TRUE(reg.setString(key, "DriverVersion", "8.16.11.9062"));
  Karvex* k = start("nvidia-sli.ini");
  reg.restore();
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  EXPECT_STREQ(k->getGpuDriverVersion(0), "8.16.11.9062");
  EXPECT_STREQ(k->getGpuDriverVersion(1), "8.16.11.9062");
}

TEST_F(NvidiaRegistry, WithoutAFittingKeyTheStringsStayEmpty) {
  Karvex* k = start("nvidia-unknown.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_STREQ(k->getGpuDriverVersion(0), "");
  EXPECT_STREQ(k->getGpuDriverDate(0), "");
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 0);  // no frame-buffer size, no registry size
}

}  // namespace
