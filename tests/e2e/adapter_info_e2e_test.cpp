// karvexinfo's adapter, driver, database, DirectX and PhysX lines on the Wine
// display driver.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/win_process.h"

namespace {

std::string text(const std::map<std::string, std::string>& m, const char* label) {
  auto it = m.find(label);
  return it == m.end() ? std::string("<missing>") : it->second;
}

TEST(KarvexInfoAdapter, WineAdapterDriverDataAndRuntimes) {
  const auto r = testsupport::runProcess("\"" + testsupport::programFolder() +
                                         "karvexinfo.exe\" --no-cpu-clock");
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = testsupport::parseLabelLines(r.output);
  EXPECT_EQ(text(m, "adapter.present"), "yes");
  EXPECT_EQ(text(m, "adapter.pci_identifier").rfind("PCI\\VEN_0000&DEV_0000&SUBSYS_00000000", 0),
            0u);
  EXPECT_EQ(text(m, "adapter.vendor_id"), "0x0000");
  EXPECT_EQ(text(m, "adapter.device_id"), "0x0000");
  // Wine's driver key: DriverDesc, and UTF-16 binary HardwareInformation texts.
  EXPECT_EQ(text(m, "driver.desc"), "Wine Adapter");
  EXPECT_EQ(text(m, "driver.adapter_string"), "Wine Adapter");
  EXPECT_EQ(text(m, "adapter.adapter_string"), "Wine Adapter");
  EXPECT_EQ(text(m, "driver.bios_string"), "Wine Adapter");
  EXPECT_EQ(text(m, "adapter.bios_version"), "Wine Adapter");
  EXPECT_FALSE(text(m, "driver.date").empty());
  // The summary's driver text is composed from the registry strings.
  EXPECT_EQ(text(m, "adapter.driver_version"),
            text(m, "driver.version") + " (" + text(m, "driver.date") + ")");
  // Vendor 0000 has no database table.
  EXPECT_EQ(text(m, "db.row"), "-1");
  EXPECT_EQ(text(m, "db.name"), "Unknown");
  EXPECT_EQ(text(m, "db.codename"), "n.a.");
  EXPECT_EQ(text(m, "db.rops"), "0");
  EXPECT_EQ(text(m, "adapter.renderer_name"), "Wine Adapter");
  // Wine's DxDiag provider.
  EXPECT_EQ(text(m, "directx.version"), "9.0c");
  EXPECT_EQ(text(m, "physx.version"), "0x0000");
  EXPECT_EQ(text(m, "physx.on_gpu"), "no");
}

}  // namespace
