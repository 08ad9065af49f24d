/*
 * Checks how a DirectX version is derived from system file versions, then written as text and
 * packed into a number. A DirectXFiles record goes into directXVersionFromFiles, which fills a
 * DirectXVersion and returns whether some row matched; the text helper turns the result into a
 * string for comparison. Single-file cases pin the thresholds, and later tests combine files to
 * pin which row wins. A separate test covers the byte comparison behind the PhysX GPU choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karvex/directx_version.h"

using namespace Karvexnm;

namespace {

std::string text(const DirectXVersion& v) {
  char out[256];
  formatDirectXVersion(out, sizeof out, v);
  return out;
}

DirectXVersion version(std::int32_t major, std::int32_t minor, char letter) {
  DirectXVersion v;
  v.major = major;
  v.minor = minor;
  v.letter = letter;
  return v;
}

// The text shows a letter in lower case; only a lower-case letter counts in
// the number; anything that is not a letter is no letter.
TEST(DirectXVersionForms, NumberAndText) {
  const struct {
    DirectXVersion version;
    const char* text;
    // Major sits above bit 16, minor above bit 8, and the letter counts from 1 in the low byte:
    // 8.1z is 0x80000 + 0x100 + 26 = 0x8011A.
    std::uint32_t number;
  } cases[] = {
      {version(9, 0, 'c'), "9.0c", 0x90003u},  {version(9, 0, ' '), "9.0", 0x90000u},
      {version(8, 1, 'a'), "8.1a", 0x80101u},  {version(8, 1, 'z'), "8.1z", 0x8011Au},
      {version(11, 1, ' '), "11.1", 0xB0100u}, {version(9, 0, 'C'), "9.0c", 0x90000u},
      {version(9, 0, '\0'), "9.0", 0x90000u}, {version(9, 0, '1'), "9.0", 0x90000u},
  };
  for (const auto& c : cases) {
    // to_string prints the letter as its character code, so rows that share a text, such as the
    // three "9.0" ones, stay distinguishable and a zero letter remains readable.
    SCOPED_TRACE(std::string(c.text) + ", letter code " + std::to_string(c.version.letter));
    EXPECT_EQ(text(c.version), c.text);
    EXPECT_EQ(encodeDirectXVersion(c.version), c.number);
  }
}

// Every row sets one file version, so the result comes from that file's rows alone. Neighbouring
// builds pin the lower bounds: d3d8 build 881 gives 8.1 while 880 gives no match.
TEST(DirectXFileScan, SingleFiles) {
  struct Case {
    const char* name;
    DirectXFiles files;
    const char* expected;
  };
  // The pointer to member selects the field to fill; the other fields keep the defaults of
  // DirectXFiles.
  auto with = [](std::uint64_t DirectXFiles::*file, std::uint64_t v) {
    DirectXFiles f;
    f.*file = v;
    return f;
  };
  using F = DirectXFiles;
  const Case cases[] = {
      {"d3d8 5.01.2600.0881, no d3d9", with(&F::d3d8, fileVersion(5, 1, 2600, 881)), "8.1"},
      {"d3d8 5.01.2600.0880", with(&F::d3d8, fileVersion(5, 1, 2600, 880)), "0.0"},
      {"d3d8 5.01.2600.0901", with(&F::d3d8, fileVersion(5, 1, 2600, 901)), "8.1a"},
      {"d3d8 4.08.0001.0881", with(&F::d3d8, fileVersion(4, 8, 1, 881)), "8.1"},
      // A major word 6 fits neither the 4 nor the 5 form.
      {"d3d8 6.01.7600.0000", with(&F::d3d8, fileVersion(6, 1, 7600, 0)), "0.0"},
      {"ddraw 4.02.0000.0095", with(&F::ddraw, fileVersion(4, 2, 0, 95)), "1.0"},
      {"ddraw 4.02.0000.0094", with(&F::ddraw, fileVersion(4, 2, 0, 94)), "0.0"},
      {"ddraw 4.03.0000.1096", with(&F::ddraw, fileVersion(4, 3, 0, 1096)), "2.0"},
      {"ddraw 4.06.0000.0436", with(&F::ddraw, fileVersion(4, 6, 0, 436)), "6.1"},
      {"ddraw 4.07.0000.0700", with(&F::ddraw, fileVersion(4, 7, 0, 700)), "7.0"},
      {"ddraw 4.08.0000.0400", with(&F::ddraw, fileVersion(4, 8, 0, 400)), "8.0"},
      {"ddraw 5.01.2258.0400", with(&F::ddraw, fileVersion(5, 1, 2258, 400)), "8.0"},
      // Windows 7's ddraw passes every "at least" row up to 7.0, not the 8.0 forms.
      {"ddraw 6.01.7600.16385", with(&F::ddraw, fileVersion(6, 1, 7600, 16385)), "7.0"},
      {"d3drg8x 4.04.0000.0070", with(&F::d3drg8x, fileVersion(4, 4, 0, 70)), "3.0a"},
      {"dplayx 4.06.0003.0518", with(&F::dplayx, fileVersion(4, 6, 3, 518)), "6.1a"},
      {"dinput 4.07.0000.0716", with(&F::dinput, fileVersion(4, 7, 0, 716)), "7.0a"},
      {"mpg2splt 6.03.0001.0885", with(&F::mpg2splt, fileVersion(6, 3, 1, 885)), "8.1b"},
      {"dpnet 4.09.0000.0134", with(&F::dpnet, fileVersion(4, 9, 0, 134)), "8.2"},
      {"dpnet 5.02.3677.0390", with(&F::dpnet, fileVersion(5, 2, 3677, 390)), "8.2"},
      {"dpnet 5.02.3677.0389", with(&F::dpnet, fileVersion(5, 2, 3677, 389)), "0.0"},
  };
  for (const Case& c : cases) {
    // The absurd starting value 99.99q exposes an output left untouched: unmatched files must
    // still reset it to 0.0.
    DirectXVersion v = version(99, 99, 'q');
    const bool matched = directXVersionFromFiles(c.files, v);
    EXPECT_EQ(text(v), c.expected) << c.name;
    // The return value must agree with the text: false exactly when the expected version is 0.0.
    EXPECT_EQ(matched, std::string(c.expected) != "0.0") << c.name;
  }
}

TEST(DirectXFileScan, LaterRowsOverwriteEarlierOnes) {
  DirectXFiles xp;  // Windows XP SP2 with DirectX 9.0c
  xp.ddraw = fileVersion(5, 3, 2600, 5512);
  xp.dplayx = fileVersion(5, 3, 2600, 5512);
  xp.dinput = fileVersion(5, 3, 2600, 5512);
  xp.d3d8 = fileVersion(5, 3, 2600, 5512);
  xp.mpg2splt = fileVersion(6, 5, 2600, 5512);
  // With d3d9Present still unset, dpnet has the last word. Its 8.2 must also clear any letter set
  // by an earlier row such as mpg2splt's 8.1b.
  xp.dpnet = fileVersion(5, 3, 2600, 5512);
  DirectXVersion v;
  ASSERT_TRUE(directXVersionFromFiles(xp, v));
  EXPECT_EQ(text(v), "8.2");
  // The flag alone lifts the same files from 8.2 to 9.0. No letter is derived, so the number ends
  // in 00.
  xp.d3d9Present = true;
  ASSERT_TRUE(directXVersionFromFiles(xp, v));
  EXPECT_EQ(text(v), "9.0");
  EXPECT_EQ(encodeDirectXVersion(v), 0x90000u);

  // d3d8 8.1a then mpg2splt 8.1b: the later row wins.
  DirectXFiles f;
  f.d3d8 = fileVersion(4, 8, 1, 901);
  f.mpg2splt = fileVersion(6, 3, 1, 885);
  ASSERT_TRUE(directXVersionFromFiles(f, v));
  EXPECT_EQ(text(v), "8.1b");

  // d3d9.dll alone is enough; nothing at all gives 0.0 and no match.
  DirectXFiles only9;
  only9.d3d9Present = true;
  ASSERT_TRUE(directXVersionFromFiles(only9, v));
  EXPECT_EQ(text(v), "9.0");
  DirectXFiles none;
  EXPECT_FALSE(directXVersionFromFiles(none, v));
  EXPECT_EQ(text(v), "0.0");
  // The text looks the same for a blank and a zero letter, so the field is compared directly: a
  // blank stands for no letter.
  EXPECT_EQ(v.letter, ' ');
}

TEST(DirectXFileScan, WindowsMeIsDirectX71) {
  DirectXFiles me;
  me.ddraw = fileVersion(4, 7, 0, 700);
  me.dinput = fileVersion(4, 7, 0, 716);  // 7.0a
  // The files alone would end at 7.0a; the Windows Me flag replaces that with 7.1 and drops the
  // letter.
  me.windowsMe = true;
  DirectXVersion v;
  ASSERT_TRUE(directXVersionFromFiles(me, v));
  EXPECT_EQ(text(v), "7.1");
  // A later DirectX 8 on Windows Me still counts.
  me.d3d8 = fileVersion(4, 8, 1, 881);
  ASSERT_TRUE(directXVersionFromFiles(me, v));
  EXPECT_EQ(text(v), "8.1");
}

// The stored text must equal GPU including its zero byte, four bytes in all. A longer text or a
// missing terminator is refused, and so is a null pointer with size 0.
TEST(PhysXSelection, GpuWithItsTerminator) {
  const struct {
    const char* why;
    std::vector<std::uint8_t> data;
    bool gpu;
  } cases[] = {{"GPU", {'G', 'P', 'U', 0}, true},
               {"CPU", {'C', 'P', 'U', 0}, false},
               {"longer text", {'G', 'P', 'U', 'X', 0}, false},
               {"no terminator", {'G', 'P', 'U'}, false}};
  // Exact-size heap buffers: a read past the data is caught by AddressSanitizer.
  for (const auto& c : cases) EXPECT_EQ(physXSelectionIsGpu(c.data.data(), c.data.size()), c.gpu) << c.why;
  EXPECT_FALSE(physXSelectionIsGpu(nullptr, 0));
}

}  // namespace
