/*
 * Pins down how a PCI hardware identifier text is cut into vendor, device, subsystem and revision
 * numbers. One call fills a device record with these fields, while separate functions parse a
 * single hex field, read the revision or compare an identifier with two IDs. In the numeric
 * results -1 stands for a value the text does not give, which keeps it apart from a real ID of 0.
 * A record may be parsed into again without a reset by the caller, so old fields must not survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "karvex/display_adapter.h"
#include "karvex/pci_identifier.h"

using namespace Karvexnm;

namespace {

TEST(PciIdentifier, FullIdentifierGivesAllFourFields) {
  PrimaryDisplayDevice d;
  parseDeviceIdentifier("PCI\\VEN_10DE&DEV_0402&SUBSYS_C0221458&REV_A1", d);
  EXPECT_STREQ(d.vendorText, "10DE");
  EXPECT_STREQ(d.deviceText, "0402");
  // The eight SUBSYS digits carry the device half first and the vendor half second, so C0221458
  // splits into 0xC022 and 0x1458.
  EXPECT_STREQ(d.subDeviceText, "C022");
  EXPECT_STREQ(d.subVendorText, "1458");
  EXPECT_EQ(d.vendorId, 0x10DE);
  EXPECT_EQ(d.deviceId, 0x0402);
  EXPECT_EQ(d.subDeviceId, 0xC022);
  EXPECT_EQ(d.subVendorId, 0x1458);
}

TEST(PciIdentifier, TextEndingAfterDeviceFieldLeavesSubsystemUnset) {
  const char* text = "PCI\\VEN_1002&DEV_6898";
  // Prefix 8, vendor 4, separator 5 and device 4 make 21 characters, so the text ends exactly on
  // the last device digit.
  ASSERT_EQ(std::string(text).size(), 21u);
  PrimaryDisplayDevice d;
  parseDeviceIdentifier(text, d);
  EXPECT_EQ(d.vendorId, 0x1002);
  EXPECT_EQ(d.deviceId, 0x6898);
  EXPECT_EQ(d.subDeviceId, -1);
  EXPECT_EQ(d.subVendorId, -1);
  EXPECT_STREQ(d.subDeviceText, "");
  EXPECT_STREQ(d.subVendorText, "");
}

TEST(PciIdentifier, ShortAndEmptyTexts) {
  PrimaryDisplayDevice d;
  parseDeviceIdentifier("", d);
  EXPECT_EQ(d.vendorId, -1);
  EXPECT_EQ(d.deviceId, -1);
  // A text cut inside the device field keeps the characters it has.
  parseDeviceIdentifier("PCI\\VEN_8086&DEV_2A", d);
  EXPECT_EQ(d.vendorId, 0x8086);
  EXPECT_STREQ(d.deviceText, "2A");
  EXPECT_EQ(d.deviceId, 0x2A);
  EXPECT_EQ(d.subVendorId, -1);
  // The Wine display driver's identifier.
  parseDeviceIdentifier("PCI\\VEN_0000&DEV_0000&SUBSYS_00000000&REV_00", d);
  EXPECT_EQ(d.vendorId, 0);
  EXPECT_EQ(d.deviceId, 0);
  EXPECT_EQ(d.subVendorId, 0);
  EXPECT_EQ(d.subDeviceId, 0);
}

TEST(PciIdentifier, HexFieldRule) {
  struct Case {
    const char* field;
    // Signed, because a stray character can pull the sum below zero: '&' in the sixteens place
    // gives -17 * 16 = -272.
    std::int32_t value;
  } cases[] = {
      {"10DE", 0x10DE}, {"10de", 0x10DE}, {"FFFF", 0xFFFF}, {"0000", 0},  {"aBcD", 0xABCD},
      {"9", 9},         {"", -1},
      // Any other character counts as its code minus 55: 'G' is 16, '&' is -17.
      {"000G", 16},     {"00&0", -17 * 16},
  };
  for (const Case& c : cases) EXPECT_EQ(parsePciField(c.field), c.value) << c.field;
  EXPECT_EQ(parsePciField(nullptr), -1);
}

TEST(PciIdentifier, MatchingDeviceTextIsLowerCase) {
  // Either letter case fits, and a subsystem part after the device field does not matter.
  EXPECT_TRUE(matchingDeviceIdFits("pci\\ven_10de&dev_0402", 0x10DE, 0x0402));
  EXPECT_TRUE(matchingDeviceIdFits("pci\\ven_10de&dev_0402&subsys_c0221458", 0x10DE, 0x0402));
  EXPECT_TRUE(matchingDeviceIdFits("PCI\\VEN_10DE&DEV_0402", 0x10DE, 0x0402));
  EXPECT_FALSE(matchingDeviceIdFits("pci\\ven_10de&dev_0403", 0x10DE, 0x0402));
  EXPECT_FALSE(matchingDeviceIdFits("pci\\ven_1002&dev_0402", 0x10DE, 0x0402));
  // A text without both fields matches nothing, not even unset IDs.
  EXPECT_FALSE(matchingDeviceIdFits("pci\\ven_10de", 0x10DE, -1));
  EXPECT_FALSE(matchingDeviceIdFits("", -1, -1));
  EXPECT_FALSE(matchingDeviceIdFits(nullptr, -1, -1));
}

TEST(PciIdentifier, RevisionFieldWhereverTheTextHasOne) {
  struct Case {
    const char* text;
    // Needs two hex digits: "REV_A" and "REV_G1" both give -1, although parsePciField accepts
    // short fields and a 'G'.
    std::int32_t revision;
  };
  const Case cases[] = {
      {"PCI\\VEN_1002&DEV_744C&SUBSYS_E4711DA2&REV_C8", 0xC8},
      {"PCI\\VEN_1002&DEV_67DF&SUBSYS_0B311002&REV_e7", 0xE7},
      {"PCI\\VEN_10DE&DEV_2684&REV_A1", 0xA1},  // no subsystem field
      {"PCI\\VEN_10DE&DEV_2684&SUBSYS_00000000", -1},
      {"PCI\\VEN_10DE&DEV_2684&SUBSYS_00000000&REV_", -1},
      {"PCI\\VEN_10DE&DEV_2684&SUBSYS_00000000&REV_A", -1},
      {"PCI\\VEN_10DE&DEV_2684&SUBSYS_00000000&REV_G1", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parsePciRevision(c.text), c.revision) << c.text;
    PrimaryDisplayDevice d;
    parseDeviceIdentifier(c.text, d);
    EXPECT_EQ(d.revisionId, c.revision) << c.text;
  }
  EXPECT_EQ(parsePciRevision(nullptr), -1);
}

}  // namespace
