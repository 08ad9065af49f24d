/*
 * Checks the driver version line and a few related display texts. The strings helper fills a
 * DriverStrings record and compose passes it on with a vendor and the control panel text, so each
 * table row covers one choice of form. A vendor's own form is used when its extra text is there,
 * and the plain registry form otherwise. The remaining tests cover the BIOS version text and the
 * names for board family, bus and SLI mode codes.
 */
#include <gtest/gtest.h>

#include "karvex/adapter_summary.h"
#include "karvex/display_adapter.h"
#include "karvex/gpu_record.h"
#include "karvex/nvcpl_names.h"
#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

// Catalyst defaults to empty so that callers which do not test the ATI/AMD form can leave it out.
DriverStrings strings(const char* version, const char* date, const char* gl,
                      const char* catalyst = "") {
  DriverStrings d;
  copyTruncated(d.driverVersion, version);
  copyTruncated(d.driverDate, date);
  copyTruncated(d.openGlDriverName, gl);
  copyTruncated(d.catalystVersion, catalyst);
  return d;
}

// A null nvcpl means the control panel library is absent, while an empty one means it gave no
// text; both lead to the registry form.
std::string compose(int vendor, const char* nvcpl, const DriverStrings& d) {
  char out[512];
  composeDriverVersionString(out, sizeof out, vendor, nvcpl, d);
  return out;
}

// The rows are filled by position, so a change in field order must be repeated in every row. Most
// fields are plain strings, and the compiler would not notice a swap.
struct ComposeCase {
  const char* why;
  int vendor;
  const char* nvcpl;  // the control panel's driver text (NVIDIA)
  const char* version;
  const char* date;
  const char* gl;
  const char* catalyst;
  const char* expected;
};

// The parts come in a fixed order: version, Catalyst text, date in brackets, OpenGL driver name.
// The name and its dash vanish when the name is empty, but an empty date still leaves "()". An
// empty registry version gives "unknown" in the registry form, whereas the NVIDIA form does not
// need that version.
const ComposeCase kComposeCases[] = {
    {"NVIDIA uses the control panel text", kVendorNvidia, "190.62", "6.14.11.9062", "12-3-2008",
     "nvoglv32", "", "Forceware 190.62 (12-3-2008) - nvoglv32"},
    {"NVIDIA without an OpenGL driver name", kVendorNvidia, "190.62", "6.14", "1-1-2009", "", "",
     "Forceware 190.62 (1-1-2009)"},
    {"NVIDIA with an empty control panel text: registry form", kVendorNvidia, "", "6.14.11.9062",
     "12-3-2008", "nvoglv32", "", "6.14.11.9062 (12-3-2008) - nvoglv32"},
    {"NVIDIA without the control panel library: registry form", kVendorNvidia, nullptr,
     "6.14.11.9062", "12-3-2008", "", "", "6.14.11.9062 (12-3-2008)"},
    {"NVIDIA's form ignores the registry version", kVendorNvidia, "258.96", "", "7-9-2010", "", "",
     "Forceware 258.96 (7-9-2010)"},
    {"ATI/AMD with a Catalyst text", kVendorAti, nullptr, "8.681.0.0", "11-20-2009", "atioglxx",
     "09.12", "8.681.0.0 - Catalyst 09.12 (11-20-2009) - atioglxx"},
    {"ATI/AMD with a Catalyst text, no OpenGL driver name", kVendorAti, nullptr, "8.681.0.0",
     "11-20-2009", "", "09.12", "8.681.0.0 - Catalyst 09.12 (11-20-2009)"},
    {"ATI/AMD without a Catalyst text: registry form", kVendorAti, nullptr, "8.593.100.0",
     "6-12-2009", "atioglxx", "", "8.593.100.0 (6-12-2009) - atioglxx"},
    {"a Catalyst text means nothing for another vendor", kVendorIntel, nullptr, "8.681.0.0",
     "11-20-2009", "atioglxx", "09.12", "8.681.0.0 (11-20-2009) - atioglxx"},
    {"registry form", kVendorOther, nullptr, "1.2.3", "5-5-2010", "", "", "1.2.3 (5-5-2010)"},
    {"no registry version", kVendorOther, nullptr, "", "5-5-2010", "gl", "", "unknown"},
    // The registry's initial text counts as a version; no detected vendor uses the same form.
    {"the registry's initial text", kVendorNone, nullptr, "Unknown version", "", "", "",
     "Unknown version ()"},
};

TEST(DriverString, Table) {
  for (const ComposeCase& c : kComposeCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(compose(c.vendor, c.nvcpl, strings(c.version, c.date, c.gl, c.catalyst)), c.expected);
  }
}

TEST(DriverString, TruncatesToTheBuffer) {
  // Twelve bytes leave room for eleven characters: the ten of 1.2.3.4567 and the space before the
  // date, then the terminator.
  char out[12];
  composeDriverVersionString(out, sizeof out, kVendorOther, nullptr,
                             strings("1.2.3.4567", "5-5-2010", "opengl32"));
  EXPECT_STREQ(out, "1.2.3.4567 ");
}

// The result is whatever follows the word "Version", including the blank after it. The match is on
// that exact word: "VER010" does not count, so the whole text is returned. Empty and null input
// both give "n.a.".
TEST(BiosVersion, TextAfterVersionWordOrWhole) {
  const struct {
    const char* bios;
    const char* expected;
  } cases[] = {{"Version 62.80.2E.00.03", " 62.80.2E.00.03"},
               {"BK-ATI VER010.081.000.000", "BK-ATI VER010.081.000.000"},
               {"", "n.a."},
               {nullptr, "n.a."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bios ? c.bios : "(null)");
    char out[256];
    biosVersionFromString(out, sizeof out, c.bios);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(NvcplNames, FamilyBusAndSliTexts) {
  const struct {
    // An unlisted family is shown as its 32 bits in eight hexadecimal digits, so 0x1A becomes
    // 0x0000001A and -1 becomes 0xFFFFFFFF. That text has to be formatted, hence the caller's
    // buffer; the bus and SLI functions return their text directly.
    std::int32_t family;
    const char* expected;
  } families[] = {{0, "GeForce"},     {1, "Quadro"},          {2, "NVS"},
                  {0x1A, "0x0000001A"}, {-1, "0xFFFFFFFF"}};
  for (const auto& c : families) {
    SCOPED_TRACE(c.family);
    char out[32];
    nvcplBoardFamilyText(out, sizeof out, c.family);
    EXPECT_STREQ(out, c.expected);
  }
  // The codes have gaps: bus mode 2 has no name and gives "n.a.", while SLI mode 0 reads
  // "DISABLED".
  const struct {
    std::int32_t mode;
    const char* expected;
  } buses[] = {{1, "PCI"}, {4, "AGP"}, {8, "PCI-Express"}, {2, "n.a."}},
    slis[] = {{1, "AFR"}, {3, "SFR"}, {4, "SINGLE_GPU"}, {5, "AUTO_SELECT"}, {0, "DISABLED"}};
  for (const auto& c : buses) EXPECT_STREQ(nvcplBusModeText(c.mode), c.expected) << "bus " << c.mode;
  for (const auto& c : slis) EXPECT_STREQ(nvcplSliModeText(c.mode), c.expected) << "SLI " << c.mode;
}

}  // namespace
