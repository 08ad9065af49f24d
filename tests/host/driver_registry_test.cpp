/*
 * Checks how raw registry values become narrow text and how driver key paths are built from an
 * index, a device key or a device map value. Small helpers make the byte vectors that stand for
 * registry data and run the narrowing on them. The value type decides whether bytes are narrowed,
 * copied as they are or refused. Several tests reuse one output buffer between calls, so the order
 * of their steps matters: a refused call must leave the preceding text in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "karvex/driver_registry.h"
#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

// Each character becomes its own byte followed by a zero high byte, which is valid little-endian
// UTF-16 for ASCII input only. Passing false leaves off the two-byte terminator, as a stored value
// may.
std::vector<std::uint8_t> utf16(const char* text, bool terminate = true) {
  std::vector<std::uint8_t> out;
  for (const char* p = text; *p != '\0'; ++p) {
    out.push_back(static_cast<std::uint8_t>(*p));
    out.push_back(0);
  }
  if (terminate) out.insert(out.end(), {0, 0});
  return out;
}

std::vector<std::uint8_t> bytes(const char* text) {
  // The extra 1 includes the terminating zero in the data.
  return std::vector<std::uint8_t>(text, text + std::strlen(text) + 1);
}

std::string narrowed(const std::vector<std::uint8_t>& data) {
  char out[256];
  // Filling with x makes a missing terminator visible, since stack memory that happened to be zero
  // would hide it.
  std::memset(out, 'x', sizeof out);
  narrowRegistryText(out, sizeof out, data.data(), data.size());
  return out;
}

TEST(RegistryText, Utf16BinaryReadsBackNarrow) {
  EXPECT_EQ(narrowed(utf16("NVIDIA GeForce GTX 280")), "NVIDIA GeForce GTX 280");
  EXPECT_EQ(narrowed(utf16("Wine Adapter", false)), "Wine Adapter");
  EXPECT_EQ(narrowed(bytes("Version 62.80.2E.00.03")), "Version 62.80.2E.00.03");
  // Empty data must still write a terminator; otherwise the x filling would come back.
  EXPECT_EQ(narrowed({}), "");
}

TEST(RegistryText, OnlyTheFirst255BytesCount) {
  // 200 UTF-16 characters are 400 bytes: the first 255 hold 128 characters.
  const std::string text(200, 'A');
  // Characters begin at even offsets, and 0 to 254 are 128 of them; the last one counts although
  // its high byte lies beyond the limit.
  EXPECT_EQ(narrowed(utf16(text.c_str())), std::string(128, 'A'));
  const std::string narrow(300, 'B');
  EXPECT_EQ(narrowed(bytes(narrow.c_str())), std::string(255, 'B'));
  // A small buffer bounds the copy as well.
  char small[8];
  const auto data = utf16("ABCDEFGHIJ");
  // Eight bytes hold seven characters and the terminator, so the copy ends at G.
  narrowRegistryText(small, sizeof small, data.data(), data.size());
  EXPECT_STREQ(small, "ABCDEFG");
}

TEST(RegistryText, RecordRuleDependsOnValueType) {
  char out[256] = "previous";
  const auto wide = utf16("BIOS 1.0");
  EXPECT_TRUE(recordRegistryText(out, sizeof out, kRegistryBinary, wide.data(), wide.size()));
  EXPECT_STREQ(out, "BIOS 1.0");
  // A plain string is copied unchanged, up to its end.
  const std::uint8_t plain[] = {'V', '1', 0, 'X', 'Y'};
  // The copy stops at the zero in the third byte, so X and Y are not taken although the size
  // covers them.
  EXPECT_TRUE(recordRegistryText(out, sizeof out, kRegistryString, plain, sizeof plain));
  EXPECT_STREQ(out, "V1");
  // A string value without a terminator stops at the value's end.
  const std::uint8_t unterminated[] = {'A', 'B', 'C'};
  EXPECT_TRUE(
      recordRegistryText(out, sizeof out, kRegistryString, unterminated, sizeof unterminated));
  EXPECT_STREQ(out, "ABC");
  // Other types (REG_DWORD is 4) leave the text alone.
  const std::uint8_t dword[] = {1, 0, 0, 0};
  EXPECT_FALSE(recordRegistryText(out, sizeof out, 4, dword, sizeof dword));
  EXPECT_STREQ(out, "ABC");
  // A UTF-16 text stored as a string type is not narrowed: it stops at the first zero.
  EXPECT_TRUE(recordRegistryText(out, sizeof out, kRegistryString, wide.data(), wide.size()));
  EXPECT_STREQ(out, "B");
}

// The index becomes a four-digit, zero-padded subkey name: 4 gives 0004.
TEST(DriverKeyPaths, ClassKeys) {
  char out[512];
  displayClassKeyPath(out, sizeof out, 0);
  EXPECT_STREQ(out,
               "SYSTEM\\ControlSet001\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000");
  displayClassKeyPath(out, sizeof out, 4);
  EXPECT_STREQ(out,
               "SYSTEM\\ControlSet001\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\0004");
}

TEST(DriverKeyPaths, FromDeviceKeyText) {
  char out[512] = "unchanged";
  EXPECT_TRUE(adapterKeyPathFromDeviceKey(
      "\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{A46BE63A}\\0000", out,
      sizeof out));
  EXPECT_STREQ(out, "System\\CurrentControlSet\\Control\\Video\\{A46BE63A}\\0000");
  // The match is case-sensitive, as the registry-key text spells it.
  EXPECT_FALSE(adapterKeyPathFromDeviceKey("\\REGISTRY\\MACHINE\\SYSTEM\\X", out, sizeof out));
  EXPECT_FALSE(adapterKeyPathFromDeviceKey("", out, sizeof out));
  EXPECT_FALSE(adapterKeyPathFromDeviceKey(nullptr, out, sizeof out));
}

// Only the text between the braces is taken from the value. The path around it is rebuilt, which
// is why CurrentControlSet in the input becomes ControlSet001 in the result.
TEST(DriverKeyPaths, FromDeviceMapValue) {
  char out[512] = "unchanged";
  EXPECT_TRUE(adapterKeyPathFromDeviceMap(
      "\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{23A77BF7-ED96-40EC-AF06-"
      "9B1F4867732A}\\0000",
      out, sizeof out));
  EXPECT_STREQ(out,
               "SYSTEM\\ControlSet001\\Control\\Video\\{23A77BF7-ED96-40EC-AF06-9B1F4867732A}\\0000");
  // A known text is put back so that the check after the three refusals can show that none of them
  // wrote to the buffer.
  copyTruncated(out, "unchanged");
  EXPECT_FALSE(adapterKeyPathFromDeviceMap("\\Device\\Video0 without braces", out, sizeof out));
  EXPECT_FALSE(adapterKeyPathFromDeviceMap("only {open", out, sizeof out));
  // Both braces are present but in the wrong order, so finding each one separately is not enough.
  EXPECT_FALSE(adapterKeyPathFromDeviceMap("close} then {", out, sizeof out));
  EXPECT_STREQ(out, "unchanged");
  // The GUID text is bounded to 255 characters.
  const std::string longValue = "{" + std::string(400, 'F') + "}";
  // The full result is 297 characters, so this buffer cannot be what cuts the 400-character input;
  // the limit of 255 does.
  char big[1024];
  EXPECT_TRUE(adapterKeyPathFromDeviceMap(longValue.c_str(), big, sizeof big));
  EXPECT_EQ(std::string(big), "SYSTEM\\ControlSet001\\Control\\Video\\{" + std::string(255, 'F') +
                                  "}\\0000");
}

}  // namespace
