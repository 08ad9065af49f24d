#include <gtest/gtest.h>

#include "karvex/adapter_summary.h"
#include "karvex/display_adapter.h"
#include "karvex/gpu_record.h"
#include "karvex/nvcpl_names.h"
#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

DriverStrings strings(const char* version, const char* date, const char* gl,
                      const char* catalyst = "") {
  DriverStrings d;
  copyTruncated(d.driverVersion, version);
  copyTruncated(d.driverDate, date);
  copyTruncated(d.openGlDriverName, gl);
  copyTruncated(d.catalystVersion, catalyst);
  return d;
}

std::string compose(int vendor, const char* nvcpl, const DriverStrings& d) {
  char out[512];
  composeDriverVersionString(out, sizeof out, vendor, nvcpl, d);
  return out;
}

TEST(DriverString, NvidiaUsesControlPanelText) {
  const DriverStrings d = strings("6.14.11.9062", "12-3-2008", "nvoglv32");
  EXPECT_EQ(compose(kVendorNvidia, "190.62", d), "Forceware 190.62 (12-3-2008) - nvoglv32");
  EXPECT_EQ(compose(kVendorNvidia, "190.62", strings("6.14", "1-1-2009", "")),
            "Forceware 190.62 (1-1-2009)");
  // Without the control panel text the registry form is used.
  EXPECT_EQ(compose(kVendorNvidia, "", d), "6.14.11.9062 (12-3-2008) - nvoglv32");
}

TEST(DriverString, AtiUsesCatalystWhenPresent) {
  const DriverStrings d = strings("8.681.0.0", "11-20-2009", "atioglxx", "09.12");
  EXPECT_EQ(compose(kVendorAti, nullptr, d), "8.681.0.0 - Catalyst 09.12 (11-20-2009) - atioglxx");
  EXPECT_EQ(compose(kVendorAti, nullptr, strings("8.681.0.0", "11-20-2009", "", "09.12")),
            "8.681.0.0 - Catalyst 09.12 (11-20-2009)");
  // A Catalyst text means nothing for another vendor.
  EXPECT_EQ(compose(kVendorIntel, nullptr, d), "8.681.0.0 (11-20-2009) - atioglxx");
}

TEST(DriverString, RegistryFormAndUnknown) {
  EXPECT_EQ(compose(kVendorOther, nullptr, strings("1.2.3", "5-5-2010", "")), "1.2.3 (5-5-2010)");
  EXPECT_EQ(compose(kVendorOther, nullptr, strings("", "5-5-2010", "gl")), "unknown");
}

TEST(DriverString, VendorFormsFallBackToTheRegistryForm) {
  // ATI/AMD without a Catalyst text, NVIDIA without the control panel library.
  EXPECT_EQ(compose(kVendorAti, nullptr, strings("8.593.100.0", "6-12-2009", "atioglxx")),
            "8.593.100.0 (6-12-2009) - atioglxx");
  EXPECT_EQ(compose(kVendorNvidia, nullptr, strings("6.14.11.9062", "12-3-2008", "")),
            "6.14.11.9062 (12-3-2008)");
  // The registry's initial text counts as a version; no detected vendor uses the same form.
  EXPECT_EQ(compose(kVendorNone, nullptr, strings("Unknown version", "", "")),
            "Unknown version ()");
  // NVIDIA's form ignores the registry version.
  EXPECT_EQ(compose(kVendorNvidia, "258.96", strings("", "7-9-2010", "")),
            "Forceware 258.96 (7-9-2010)");
}

TEST(DriverString, TruncatesToTheBuffer) {
  char out[12];
  composeDriverVersionString(out, sizeof out, kVendorOther, nullptr,
                             strings("1.2.3.4567", "5-5-2010", "opengl32"));
  EXPECT_STREQ(out, "1.2.3.4567 ");
}

TEST(BiosVersion, TextAfterVersionWordOrWhole) {
  char out[256];
  biosVersionFromString(out, sizeof out, "Version 62.80.2E.00.03");
  EXPECT_STREQ(out, " 62.80.2E.00.03");
  biosVersionFromString(out, sizeof out, "BK-ATI VER010.081.000.000");
  EXPECT_STREQ(out, "BK-ATI VER010.081.000.000");
  biosVersionFromString(out, sizeof out, "");
  EXPECT_STREQ(out, "n.a.");
  biosVersionFromString(out, sizeof out, nullptr);
  EXPECT_STREQ(out, "n.a.");
}

TEST(NvcplNames, FamilyBusAndSliTexts) {
  char out[32];
  nvcplBoardFamilyText(out, sizeof out, 0);
  EXPECT_STREQ(out, "GeForce");
  nvcplBoardFamilyText(out, sizeof out, 1);
  EXPECT_STREQ(out, "Quadro");
  nvcplBoardFamilyText(out, sizeof out, 2);
  EXPECT_STREQ(out, "NVS");
  nvcplBoardFamilyText(out, sizeof out, 0x1A);
  EXPECT_STREQ(out, "0x0000001A");
  nvcplBoardFamilyText(out, sizeof out, -1);
  EXPECT_STREQ(out, "0xFFFFFFFF");
  EXPECT_STREQ(nvcplBusModeText(1), "PCI");
  EXPECT_STREQ(nvcplBusModeText(4), "AGP");
  EXPECT_STREQ(nvcplBusModeText(8), "PCI-Express");
  EXPECT_STREQ(nvcplBusModeText(2), "n.a.");
  EXPECT_STREQ(nvcplSliModeText(1), "AFR");
  EXPECT_STREQ(nvcplSliModeText(3), "SFR");
  EXPECT_STREQ(nvcplSliModeText(4), "SINGLE_GPU");
  EXPECT_STREQ(nvcplSliModeText(5), "AUTO_SELECT");
  EXPECT_STREQ(nvcplSliModeText(0), "DISABLED");
}

}  // namespace
