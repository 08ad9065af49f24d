// The primary adapter's summary built from a detected state: database row,
// driver text, video memory, BIOS and GPU counts.
#include <gtest/gtest.h>

#include <memory>

#include "karvex/hardware_context.h"
#include "karvex/library_state.h"
#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

// Builds a state as detection would leave it, with a primary adapter found. The description and
// version text are placeholders that a test can overwrite or expect back when nothing better is
// known.
std::unique_ptr<HardwareContext> primary(std::int32_t vendor, std::int32_t device) {
  auto hw = std::make_unique<HardwareContext>();
  hw->primaryDevice.searched = true;
  hw->primaryDevice.found = true;
  copyTruncated(hw->primaryDevice.deviceDescription, "Driver's own name");
  hw->primaryDevice.vendorId = vendor;
  hw->primaryDevice.deviceId = device;
  hw->mainVendorKind = vendorKindFromPciVendor(vendor);
  copyTruncated(hw->driver.driverVersion, "Unknown version");
  return hw;
}

TEST(AdapterSummaryBuild, NvidiaAdapterFromTheDatabaseAndNvapi) {
  auto hw = primary(0x10DE, 0x0191);
  copyTruncated(hw->driver.driverVersion, "6.14.11.9062");
  copyTruncated(hw->driver.driverDate, "12-3-2008");
  copyTruncated(hw->driver.openGlDriverName, "nvoglv32");
  copyTruncated(hw->nvcpl.driverText, "190.62");
  copyTruncated(hw->driver.biosString, "Version 60.80.0D.00.01");
  // The three memory sources hold different sizes, so the result shows which one was used: 256u <<
  // 20 bytes is 256 MB, the control panel has 512 MB, and 768 * 1024 KB is 768 MB.
  hw->driver.memorySizeBytes = 256u << 20;
  hw->nvcpl.videoMemoryMB = 512;
  hw->nvapi.physicalGpuCount = 2;
  hw->nvapi.logicalGpuCount = 1;
  hw->nvapi.perGpu[0].frameBufferKB = 768u * 1024u;
  // Both flags are needed for arrayAndBufferTextures; the ATI test sets only the first and expects
  // false.
  hw->gl.featureFlags[30] = 1;
  hw->gl.featureFlags[31] = 1;
  hw->gl.msaaModes.push_back(MsaaMode{5, 4});
  // The expected maximum of 8 comes from the second number of this pair, not from the 9.
  hw->gl.msaaModes.push_back(MsaaMode{9, 8});

  AdapterSummary s;
  buildAdapterSummary(*hw, s);
  EXPECT_GE(s.databaseRow, 0);
  EXPECT_STREQ(s.rendererName, "NVIDIA GeForce 8800 GTX");
  EXPECT_STREQ(s.codename, "G80");
  EXPECT_EQ(s.unifiedShaders, 128);
  EXPECT_EQ(s.vertexShaders, 0);
  EXPECT_EQ(s.pixelShaders, 0);
  EXPECT_EQ(s.rops, 24);
  EXPECT_EQ(s.tdpWatts, 145);
  // The control panel's 190.62 takes the place of 6.14.11.9062 in the text.
  EXPECT_STREQ(s.driverVersionText, "Forceware 190.62 (12-3-2008) - nvoglv32");
  EXPECT_TRUE(s.arrayAndBufferTextures);
  EXPECT_EQ(s.videoMemoryMB, 768);  // NVAPI's frame buffer first
  // Only the word "Version" is cut off; the space after it stays.
  EXPECT_STREQ(s.biosVersion, " 60.80.0D.00.01");
  EXPECT_EQ(s.vendorId, 0x10DE);
  EXPECT_EQ(s.deviceId, 0x0191);
  EXPECT_EQ(s.gpuCount, 2);
  EXPECT_EQ(s.logicalGpuCount, 1);
  EXPECT_EQ(s.maxMsaaSamples, 8);

  // Without NVAPI's figure the control panel's, then the registry's.
  hw->nvapi.perGpu[0].frameBufferKB = 0;
  // The same summary is filled again, so each build has to replace the earlier figures.
  buildAdapterSummary(*hw, s);
  EXPECT_EQ(s.videoMemoryMB, 512);
  hw->nvcpl.videoMemoryMB = 0;
  hw->nvapi.physicalGpuCount = 0;
  // The control panel's count is cleared as well, so no source is left to supply a GPU count.
  hw->nvcpl.gpuCount = 0;
  buildAdapterSummary(*hw, s);
  EXPECT_EQ(s.videoMemoryMB, 256);
  EXPECT_EQ(s.gpuCount, 1);  // a count of 0 becomes 1
}

TEST(AdapterSummaryBuild, AtiAdapterWithCatalystAndLinkedGpus) {
  auto hw = primary(0x1002, 0x6898);
  copyTruncated(hw->driver.driverVersion, "8.17.12.5896");
  copyTruncated(hw->driver.driverDate, "6-24-2010");
  copyTruncated(hw->driver.catalystVersion, "10.7");
  hw->driver.memorySizeBytes = 1024u << 20;
  // The linked count alone has to supply both GPU counts checked below.
  hw->adl.linkedGpuCount = 2;
  hw->gl.featureFlags[30] = 1;  // array textures without buffer textures

  AdapterSummary s;
  buildAdapterSummary(*hw, s);
  EXPECT_STREQ(s.rendererName, "ATI Radeon HD 5870");
  EXPECT_STREQ(s.codename, "Cypress");
  EXPECT_EQ(s.unifiedShaders, 1600);
  EXPECT_EQ(s.tdpWatts, 188);
  // Unlike the Forceware text, this one keeps the driver's version and adds the Catalyst release
  // after it.
  EXPECT_STREQ(s.driverVersionText, "8.17.12.5896 - Catalyst 10.7 (6-24-2010)");
  EXPECT_FALSE(s.arrayAndBufferTextures);
  EXPECT_EQ(s.videoMemoryMB, 1024);
  // No BIOS string was set, which gives this placeholder.
  EXPECT_STREQ(s.biosVersion, "n.a.");
  EXPECT_EQ(s.gpuCount, 2);
  EXPECT_EQ(s.logicalGpuCount, 2);
}

TEST(AdapterSummaryBuild, AdapterMissingFromTheDatabase) {
  auto hw = primary(0x1039, 0x6330);  // SiS: no sub-table
  copyTruncated(hw->driver.driverDate, "1-1-2005");
  AdapterSummary s;
  buildAdapterSummary(*hw, s);
  EXPECT_EQ(s.databaseRow, -1);
  EXPECT_STREQ(s.rendererName, "Driver's own name");
  EXPECT_STREQ(s.codename, "n.a.");
  EXPECT_EQ(s.unifiedShaders, 0);
  EXPECT_EQ(s.vertexShaders, 0);
  EXPECT_EQ(s.pixelShaders, 0);
  EXPECT_EQ(s.rops, 0);
  EXPECT_EQ(s.tdpWatts, 0);
  // The registry's initial version text still counts as a version.
  EXPECT_STREQ(s.driverVersionText, "Unknown version (1-1-2005)");
  EXPECT_EQ(s.gpuCount, 1);
  EXPECT_EQ(s.logicalGpuCount, 1);
  // Row -1 may be passed on to the name getter, which answers "Unknown", whereas the summary shows
  // the driver's description.
  EXPECT_STREQ(hw->getRowFullName(0x1039, s.databaseRow), "Unknown");
}

TEST(AdapterSummaryBuild, PrimaryRowGettersReadThePrimaryVendorsTable) {
  auto hw = primary(0x8086, 0x2A02);
  const std::int32_t row = hw->findPrimaryGpuRow();
  ASSERT_GE(row, 0);
  EXPECT_STREQ(hw->getRowCodename(0x8086, row), "Crestline (GL960)");
  EXPECT_EQ(hw->getRowUnifiedShaders(row), 8);
  // A found row can give -1 here, while the missing row -1 below gives 0, so the two results mean
  // different things.
  EXPECT_EQ(hw->getRowRops(row), -1);
  EXPECT_EQ(hw->getRowTdpWatts(row), 0);
  EXPECT_EQ(hw->getRowUnifiedShaders(-1), 0);
  // The per-record form takes its own vendor.
  const std::int32_t nv = hw->findGpuRow(0x10DE, 0x05E1);
  // The primary adapter is still Intel's; the vendor passed in chooses the table. A missing row
  // gives 0 here too.
  EXPECT_EQ(hw->getVendorRowValue(0x10DE, nv, GpuDbField::UnifiedShaders), 240);
  EXPECT_EQ(hw->getVendorRowValue(0x10DE, -1, GpuDbField::TdpWatts), 0);
  // Only the two ids are filled in; the lookup has to supply the name.
  GpuRecord r;
  r.vendorId = 0x10DE;
  r.deviceId = 0x0090;
  EXPECT_TRUE(hw->nameGpuRecordFromDatabase(r));
  EXPECT_STREQ(r.name, "NVIDIA GeForce 7800 GTX");
}

}  // namespace
