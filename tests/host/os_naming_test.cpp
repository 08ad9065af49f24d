/*
 * Checks that nameOperatingSystem turns raw version numbers into exact name and description
 * strings. Small builders fill an OsVersionData, the parameter table pairs it with the two texts
 * expected, and one parameterised test compares them. The separate tests after the table cover the
 * masking of the build number, the service pack text and the length limit of the results. Nothing
 * here asks the running system for its version, so the outcome does not depend on the host.
 */
#include <gtest/gtest.h>

#include <string>

#include "karvex/system_info.h"

using namespace Karvexnm;

namespace {

struct OsCase {
  const char* label;
  OsVersionData version;
  const char* osName;
  const char* osDescription;
};

// The defaults describe a 32-bit workstation without a service pack, so a row names only what
// differs. The arguments are positional: to set r2, the three before it must be given too, as in
// nt(5, 2, 3790, false, true, "Service Pack 2", true).
OsVersionData nt(unsigned major, unsigned minor, unsigned build, bool workstation = true,
                 bool is64 = false, const char* sp = "", bool r2 = false) {
  OsVersionData v;
  v.platform = kPlatformNt;
  v.major = major;
  v.minor = minor;
  v.build = build;
  v.workstation = workstation;
  v.is64BitWindows = is64;
  v.servicePackText = sp;
  v.serverR2 = r2;
  return v;
}

// Major is fixed at 4 because the rows of this family differ only in minor and build: minor 0
// gives Windows 95, 10 gives 98, 90 gives Me, and another value such as 20 falls back to the
// general name Windows 9x.
OsVersionData nine(unsigned minor, unsigned build) {
  OsVersionData v;
  v.platform = kPlatformWin9x;
  v.major = 4;
  v.minor = minor;
  v.build = build;
  return v;
}

// GoogleTest appends this label to the test name, so labels must be unique within the table and
// hold only letters, digits and underscores.
std::string show(const OsCase& c) { return c.label; }

class OsNamingTable : public ::testing::TestWithParam<OsCase> {};

// EXPECT_STREQ compares characters, and a null pointer would not equal "", so the nt_below_3 row
// demands real empty texts.
TEST_P(OsNamingTable, NamesTheSystem) {
  const OsCase& c = GetParam();
  const OsNames n = nameOperatingSystem(c.version);
  EXPECT_STREQ(n.osName, c.osName);
  EXPECT_STREQ(n.osDescription, c.osDescription);
}

// The build is left at its default, since the text expected for this platform holds no build
// number.
OsVersionData win32s() {
  OsVersionData v;
  v.platform = kPlatformWin32s;
  v.major = 3;
  v.minor = 10;
  return v;
}

// Several rows sit on a boundary, so a comparison that is off by one shows up: build 2221 is still
// Windows 98 SP1 and 2222 is SE, 1213 is OSR2.1 and 1214 is OSR2.5. The NT rows for 5.3 and for
// versions after 6.1 get a general name, and there the description adds "ver." with major and
// minor to tell them apart.
INSTANTIATE_TEST_SUITE_P(
    AllRows, OsNamingTable,
    ::testing::Values(
        OsCase{"win32s", win32s(), "Windows 3.1", "Windows 3.1x"},
        OsCase{"win95_plain", nine(0, 950), "Windows 95", "Windows 95"},
        OsCase{"win95_osr2", nine(0, 1111), "Windows 95", "Windows 95 OSR2"},
        OsCase{"win95_osr21_1212", nine(0, 1212), "Windows 95", "Windows 95 OSR2.1"},
        OsCase{"win95_osr21_1213", nine(0, 1213), "Windows 95", "Windows 95 OSR2.1"},
        OsCase{"win95_osr25", nine(0, 1214), "Windows 95", "Windows 95 OSR2.5"},
        OsCase{"win95_other", nine(0, 1100), "Windows 95", "Windows 95"},
        OsCase{"win98_first", nine(10, 1998), "Windows 98", "Windows 98"},
        OsCase{"win98_sp1", nine(10, 2000), "Windows 98", "Windows 98 SP1"},
        OsCase{"win98_sp1_upper", nine(10, 2221), "Windows 98", "Windows 98 SP1"},
        OsCase{"win98_se", nine(10, 2222), "Windows 98", "Windows 98 SE"},
        OsCase{"win98_other", nine(10, 1500), "Windows 98", "Windows 98"},
        OsCase{"winme", nine(90, 3000), "Windows Me", "Windows Me"},
        OsCase{"win9x_other", nine(20, 100), "Windows 9x", "Windows 9x"},
        OsCase{"nt3", nt(3, 51, 1057), "Windows NT3.x", "Windows NT3.51 build 1057 [No Service Pack]"},
        OsCase{"nt4", nt(4, 0, 1381, true, false, "Service Pack 6"), "Windows NT4.x",
               "Windows NT4.0 build 1381 [Service Pack 6]"},
        OsCase{"win2000", nt(5, 0, 2195), "Windows 2000 32-bit",
               "Windows 2000 32-bit build 2195 [No Service Pack]"},
        OsCase{"winxp_sp3", nt(5, 1, 2600, true, false, "Service Pack 3"), "Windows XP 32-bit",
               "Windows XP 32-bit build 2600 [Service Pack 3]"},
        OsCase{"server2003", nt(5, 2, 3790, false), "Windows Server 2003 32-bit",
               "Windows Server 2003 32-bit build 3790 [No Service Pack]"},
        OsCase{"server2003_r2", nt(5, 2, 3790, false, true, "Service Pack 2", true),
               "Windows Server 2003 R2 64-bit",
               "Windows Server 2003 R2 64-bit build 3790 [Service Pack 2]"},
        OsCase{"post_xp", nt(5, 3, 4000), "Windows post-XP 32-bit",
               "Windows post-XP 32-bit ver.5.3 build 4000 [No Service Pack]"},
        OsCase{"vista", nt(6, 0, 6002, true, false, "Service Pack 2"), "Windows Vista 32-bit",
               "Windows Vista 32-bit build 6002 [Service Pack 2]"},
        OsCase{"server2008", nt(6, 0, 6001, false, true), "Windows Server 2008 64-bit",
               "Windows Server 2008 64-bit build 6001 [No Service Pack]"},
        OsCase{"win7_wow64", nt(6, 1, 7601, true, true, "Service Pack 1"), "Windows 7 64-bit",
               "Windows 7 64-bit build 7601 [Service Pack 1]"},
        OsCase{"server2008_r2", nt(6, 1, 7600, false, true), "Windows Server 2008 R2 64-bit",
               "Windows Server 2008 R2 64-bit build 7600 [No Service Pack]"},
        OsCase{"win8", nt(6, 2, 9200), "Windows post-Win7 32-bit",
               "Windows post-Win7 32-bit ver.6.2 build 9200 [No Service Pack]"},
        OsCase{"win81", nt(6, 3, 9600, true, true), "Windows post-Win7 64-bit",
               "Windows post-Win7 64-bit ver.6.3 build 9600 [No Service Pack]"},
        // Windows 10 and 11 report 10.0 to a program whose manifest declares them.
        OsCase{"win10", nt(10, 0, 19045, true, true), "Windows post-Win7 64-bit",
               "Windows post-Win7 64-bit ver.10.0 build 19045 [No Service Pack]"},
        OsCase{"win11_server", nt(10, 0, 22631, false, false), "Windows post-Win7 32-bit",
               "Windows post-Win7 32-bit ver.10.0 build 22631 [No Service Pack]"},
        OsCase{"nt_below_3", nt(2, 0, 100), "", ""}),
    [](const ::testing::TestParamInfo<OsCase>& p) { return show(p.param); });

TEST(OsNaming, BuildNumberUsesLow16Bits) {
  // 9x systems pack the version into the high word of the build number.
  OsVersionData v = nine(10, (4u << 24) | (10u << 16) | 2222u);
  // Masking with 0xFFFF leaves 2222, the SE boundary. With the high word kept, the number would
  // match none of the exact builds.
  EXPECT_STREQ(nameOperatingSystem(v).osDescription, "Windows 98 SE");
  OsVersionData x = nt(5, 1, 0x00010A28u);  // 2600 in the low word
  // The number printed must be masked too: unmasked, 0x00010A28 would appear as build 68136.
  EXPECT_STREQ(nameOperatingSystem(x).osDescription, "Windows XP 32-bit build 2600 [No Service Pack]");
}

TEST(OsNaming, ServicePackTextDefaultsAndIsReplaced) {
  EXPECT_STREQ(nameOperatingSystem(nt(6, 1, 7601)).servicePack, "No Service Pack");
  EXPECT_STREQ(nameOperatingSystem(nt(6, 1, 7601, true, false, "Service Pack 1")).servicePack,
               "Service Pack 1");
  // Null is a different input from the empty text that nt passes by default; both must end in the
  // default wording.
  OsVersionData nullSp = nt(6, 1, 7601);
  nullSp.servicePackText = nullptr;
  EXPECT_STREQ(nameOperatingSystem(nullSp).servicePack, "No Service Pack");
}

TEST(OsNaming, OverlongServicePackIsTruncatedNotOverflowed) {
  const std::string longSp(300, 'S');
  const OsNames n = nameOperatingSystem(nt(6, 1, 7601, true, false, longSp.c_str()));
  // 127 characters and a terminator fill 128 bytes. The description has the same limit although
  // its prefix uses part of it, so the closing bracket is cut off and only the start can be
  // compared.
  EXPECT_EQ(std::string(n.servicePack).size(), 127u);
  EXPECT_EQ(std::string(n.osDescription).size(), 127u);
  // rfind with position 0 can match only at index 0, which makes this a starts-with check.
  EXPECT_EQ(std::string(n.osDescription).rfind("Windows 7 32-bit build 7601 [SSS", 0), 0u);
}

}  // namespace
