// ADL record decoding over byte buffers: layouts, clamps and bounded texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "karvex/adl_records.h"
#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

// Goes through writeAdlWord, which ignores a write that would pass the end of the buffer. A wrong
// offset thus shows up as a value that was never stored.
void putWord(std::vector<unsigned char>& buf, std::size_t offset, std::int32_t v) {
  writeAdlWord(buf.data(), buf.size(), offset, v);
}

// Copies the characters without a terminating zero, so the text ends properly only in a buffer
// that was cleared beforehand. There is no bounds check: offset plus length must lie inside the
// buffer.
void putText(std::vector<unsigned char>& buf, std::size_t offset, const std::string& text) {
  std::memcpy(buf.data() + offset, text.data(), text.size());
}

TEST(AdlRecords, AdapterInfoArrayHasEverySizeWordSet) {
  std::vector<unsigned char> buf;
  ASSERT_EQ(prepareAdlAdapterInfoArray(buf, 3), 3);
  ASSERT_EQ(buf.size(), 3 * kAdlAdapterInfoSize);
  for (int i = 0; i < 3; ++i) {
    // Each record starts with its own size in bytes, 1572, and not with the size of the array. The
    // word after it shows that the rest starts out as zero.
    EXPECT_EQ(readAdlWord(buf.data(), buf.size(), i * kAdlAdapterInfoSize), 1572);
    EXPECT_EQ(readAdlWord(buf.data(), buf.size(), i * kAdlAdapterInfoSize + 4), 0);
  }
}

TEST(AdlRecords, AdapterCountsAreClampedToTheArrayCapacity) {
  std::vector<unsigned char> buf;
  // The limit is 256 records, so 257 and a billion both give 256, and negative counts give 0. One
  // buffer passes through all cases, so its size has to go down again as well as up: after 256
  // records the last case leaves it empty.
  struct Case {
    std::int32_t reported, prepared;
  } const cases[] = {{-3, 0}, {0, 0}, {1, 1}, {256, 256}, {257, 256}, {1000000000, 256}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    EXPECT_EQ(prepareAdlAdapterInfoArray(buf, c.reported), c.prepared);
    EXPECT_EQ(buf.size(), static_cast<std::size_t>(c.prepared) * kAdlAdapterInfoSize);
  }
}

TEST(AdlRecords, AdapterInfoFieldsAtTheirOffsets) {
  std::vector<unsigned char> buf;
  prepareAdlAdapterInfoArray(buf, 2);
  // Filling the second record instead of the first shows that the decoder multiplies the index by
  // the record size: the name, at 280 within the record, is read from byte 1852.
  const std::size_t r = kAdlAdapterInfoSize;  // second record
  putWord(buf, r + 4, 13);
  putText(buf, r + 8, "PCI_VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00");
  putWord(buf, r + 264, 5);
  putWord(buf, r + 268, 2);
  putWord(buf, r + 276, 0x1002);
  putText(buf, r + 280, "ATI Radeon HD 5800 Series");
  putText(buf, r + 536, "\\\\.\\DISPLAY2");
  putWord(buf, r + 792, 1);
  putWord(buf, r + 796, 1);
  putText(buf, r + 1312, "PCI\\VEN_1002");
  AdlAdapterInfo a;
  ASSERT_TRUE(decodeAdlAdapterInfo(buf, 1, a));
  EXPECT_EQ(a.adapterIndex, 13);
  EXPECT_STREQ(a.udid, "PCI_VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00");
  EXPECT_EQ(a.busNumber, 5);
  EXPECT_EQ(a.deviceNumber, 2);
  EXPECT_EQ(a.vendorId, 0x1002);
  EXPECT_STREQ(a.adapterName, "ATI Radeon HD 5800 Series");
  EXPECT_STREQ(a.displayName, "\\\\.\\DISPLAY2");
  EXPECT_EQ(a.present, 1);
  EXPECT_EQ(a.exist, 1);
  EXPECT_STREQ(a.pnp, "PCI\\VEN_1002");
  // With two records the valid indices are 0 and 1, so 2 and -1 are both refused.
  EXPECT_FALSE(decodeAdlAdapterInfo(buf, 2, a));
  EXPECT_FALSE(decodeAdlAdapterInfo(buf, -1, a));
}

TEST(AdlRecords, UnterminatedTextsStopAtTheirFieldsEnd) {
  std::vector<unsigned char> buf;
  prepareAdlAdapterInfoArray(buf, 1);
  // All 256 bytes of a field are filled, leaving no zero in it. The result is cut to 255
  // characters plus the terminator, and no letter of a neighbouring field may appear in it.
  std::memset(buf.data() + kAdlInfoAdapterName, 'N', 256);
  std::memset(buf.data() + kAdlInfoDisplayName, 'D', 256);  // runs straight into the name's neighbour
  std::memset(buf.data() + kAdlInfoPnp, 'P', 256);          // 4 bytes before the record's end
  std::memset(buf.data() + kAdlInfoUdid, 'U', 256);
  AdlAdapterInfo a;
  ASSERT_TRUE(decodeAdlAdapterInfo(buf, 0, a));
  EXPECT_EQ(std::string(a.adapterName), std::string(255, 'N'));
  EXPECT_EQ(std::string(a.displayName), std::string(255, 'D'));
  EXPECT_EQ(std::string(a.pnp), std::string(255, 'P'));
  EXPECT_EQ(std::string(a.udid), std::string(255, 'U'));

  // A text field cut short by the buffer's end.
  const unsigned char tail[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  char out[16];
  // The field claims 256 bytes, but only four remain after offset 2. At offset 6 none remain, and
  // in the last call the output of 3 bytes holds two characters and the zero.
  readAdlText(tail, sizeof tail, 2, 256, out, sizeof out);
  EXPECT_STREQ(out, "cdef");
  readAdlText(tail, sizeof tail, 6, 256, out, sizeof out);
  EXPECT_STREQ(out, "");
  readAdlText(tail, sizeof tail, 0, 256, out, 3);
  EXPECT_STREQ(out, "ab");
}

TEST(AdlRecords, UdidFieldsFollowTheHexadecimalFieldRule) {
  // The eight digits after SUBSYS_ are two numbers, the subdevice first and then the subvendor:
  // E140174B gives 0xE140 and 0x174B. A field that is absent gives -1, and one that is cut short
  // uses the digits present. For 'G' the rule gives 71 - 55 = 16, added to 0x1000.
  struct Case {
    const char* udid;
    std::int32_t vendor, device, subDevice, subVendor;
  } const cases[] = {
      {"PCI_VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00", 0x1002, 0x6898, 0xE140, 0x174B},
      {"pci_ven_1002&dev_68b8&subsys_0b001002&rev_00", 0x1002, 0x68B8, 0x0B00, 0x1002},
      {"PCI_VEN_1002&DEV_6898", 0x1002, 0x6898, -1, -1},  // ends after the device field
      {"PCI_VEN_1002&DEV_68", 0x1002, 0x68, -1, -1},
      {"", -1, -1, -1, -1},
      // Characters beyond 'F' count their code minus 55, as the rule says.
      {"PCI_VEN_100G&DEV_0000&SUBSYS_00000000", 0x1000 + 16, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.udid);
    const AdlPciIds ids = parseAdlUdidIds(c.udid);
    EXPECT_EQ(ids.vendorId, c.vendor);
    EXPECT_EQ(ids.deviceId, c.device);
    EXPECT_EQ(ids.subDeviceId, c.subDevice);
    EXPECT_EQ(ids.subVendorId, c.subVendor);
  }
  // A null text is treated like an empty one.
  EXPECT_EQ(parseAdlUdidIds(nullptr).vendorId, -1);
}

// Sets only the four members that the choice of GPUs is tested with, and leaves the others as
// AdlAdapterInfo constructs them.
AdlAdapterInfo adapter(const char* udid, int bus, int present, int exist) {
  AdlAdapterInfo a;
  copyTruncated(a.udid, udid);
  a.busNumber = bus;
  a.present = present;
  a.exist = exist;
  return a;
}

TEST(AdlRecords, OneGpuPerBusAmongPresentExistingAtiAdapters) {
  const char* ati = "PCI_VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00";
  const char* other = "PCI_VEN_10DE&DEV_0402&SUBSYS_00000000&REV_00";
  const std::vector<AdlAdapterInfo> adapters = {
      adapter(ati, 5, 1, 1),    // 0: bus 5
      adapter(ati, 5, 1, 1),    // 1: bus 5 again
      adapter(ati, 3, 0, 1),    // 2: not present
      adapter(ati, 3, 1, 1),    // 3: bus 3, present after a non-present one
      adapter(ati, 7, 1, 0),    // 4: does not exist
      adapter(other, 8, 1, 1),  // 5: another vendor
      adapter(ati, 2, 1, 1),    // 6: bus 2
  };
  // The results are positions in the list, in list order and not sorted by bus. Entry 2 must not
  // claim bus 3, or entry 3 would be dropped as its duplicate.
  EXPECT_EQ(chooseAtiGpuAdapters(adapters), (std::vector<std::int32_t>{0, 3, 6}));
  EXPECT_TRUE(chooseAtiGpuAdapters({}).empty());
}

TEST(AdlRecords, MemoryInfoTemperatureAndFan) {
  unsigned char mem[kAdlMemoryInfoSize];
  // Clears the record first. The type is copied below as five characters without a zero and relies
  // on this for its end.
  prepareAdlMemoryInfo(mem);
  const std::uint64_t size = 0x180000000ull;  // 6 GB: beyond 32 bits
  std::memcpy(mem, &size, 8);
  std::memcpy(mem + 8, "GDDR5", 5);
  const std::uint64_t bandwidth = 153600;
  std::memcpy(mem + 264, &bandwidth, 8);
  AdlMemoryInfo m = decodeAdlMemoryInfo(mem);
  EXPECT_EQ(m.sizeBytes, size);
  EXPECT_STREQ(m.type, "GDDR5");
  EXPECT_EQ(m.bandwidth, bandwidth);
  // Fills bytes 8 to 263, right up to the bandwidth at 264, so reading on for a zero would run
  // into the number.
  std::memset(mem + 8, 'G', 256);  // unterminated type
  m = decodeAdlMemoryInfo(mem);
  EXPECT_EQ(std::strlen(m.type), 255u);

  unsigned char t[kAdlTemperatureSize];
  prepareAdlTemperature(t);
  EXPECT_EQ(readAdlWord(t, sizeof t, 0), 8);
  // Temperatures are in thousandths of a degree: 54500 becomes 54.5, and the sign is kept below
  // zero.
  writeAdlWord(t, sizeof t, 4, 54500);
  EXPECT_FLOAT_EQ(decodeAdlTemperature(t), 54.5f);
  writeAdlWord(t, sizeof t, 4, -5000);
  EXPECT_FLOAT_EQ(decodeAdlTemperature(t), -5.0f);

  unsigned char f[kAdlFanSpeedSize];
  // The request states its own size, 16, and then the wanted unit, for which the word is 2. The
  // speed comes back in the third word, at offset 8.
  prepareAdlFanSpeed(f, kAdlFanSpeedRpm);
  EXPECT_EQ(readAdlWord(f, sizeof f, 0), 16);
  EXPECT_EQ(readAdlWord(f, sizeof f, 4), 2);
  writeAdlWord(f, sizeof f, 8, 2400);
  EXPECT_EQ(decodeAdlFanSpeed(f), 2400);
}

TEST(AdlRecords, OverdriveLevelCountIsClamped) {
  unsigned char p[kAdlOdParametersSize];
  prepareAdlOdParameters(p);
  EXPECT_EQ(readAdlWord(p, sizeof p, 0), 56);
  // The reported count is held between 0 and 32, which keeps a later loop over the levels inside
  // its buffer.
  struct Case {
    std::int32_t reported, count;
  } const cases[] = {{3, 3}, {0, 0}, {-5, 0}, {32, 32}, {33, 32}, {1000000000, 32}};
  for (const Case& c : cases) {
    writeAdlWord(p, sizeof p, 4, c.reported);
    EXPECT_EQ(decodeAdlOdLevelCount(p), c.count) << c.reported;
  }
}

// Builds a level buffer from groups of three words: engine clock, memory clock and voltage. The
// groups start after an 8-byte header, so word i goes to 8 + 4 * i. The count returned by the
// preparation also bounds the copying.
std::vector<unsigned char> levels(const std::vector<std::int32_t>& words) {
  std::vector<unsigned char> buf;
  const std::int32_t n = prepareAdlOdLevels(buf, static_cast<std::int32_t>(words.size() / 3));
  for (std::size_t i = 0; i < words.size() && i < static_cast<std::size_t>(n) * 3; ++i) {
    writeAdlWord(buf.data(), buf.size(), 8 + i * 4, words[i]);
  }
  return buf;
}

TEST(AdlRecords, OverdriveLevelsDecodeAndConvert) {
  // Three levels make 8 + 36 = 44 bytes. Clocks count in units of 10 kHz, so 15700 is 157 MHz, and
  // voltages in millivolts, so 1263 is 1.263 V.
  const auto buf = levels({15700, 30000, 950, 50000, 90000, 1100, 85000, 120000, 1263});
  EXPECT_EQ(readAdlWord(buf.data(), buf.size(), 0), 8 + 3 * 12);
  const float want[] = {157.0f, 500.0f, 850.0f};
  for (int i = 0; i < 3; ++i) {
    AdlOdLevel l;
    ASSERT_TRUE(decodeAdlOdLevel(buf, i, l));
    EXPECT_FLOAT_EQ(adlClockToMHz(l.engineClock), want[i]);
  }
  AdlOdLevel l;
  ASSERT_TRUE(decodeAdlOdLevel(buf, 2, l));
  EXPECT_FLOAT_EQ(adlClockToMHz(l.memoryClock), 1200.0f);
  EXPECT_NEAR(adlMillivoltsToVolts(l.vddc), 1.263f, 1e-6);
  EXPECT_FALSE(decodeAdlOdLevel(buf, 3, l));
  EXPECT_FALSE(decodeAdlOdLevel(buf, -1, l));
}

TEST(AdlRecords, SharedLevelBufferOnlyGrowsAndIsClearedForEachRead) {
  std::vector<unsigned char> buf;
  EXPECT_EQ(prepareAdlOdLevels(buf, 3), 3);
  // Fills the buffer with non-zero bytes, so that the zeros found after the next preparation must
  // come from it.
  std::memset(buf.data(), 0x7F, buf.size());
  EXPECT_EQ(prepareAdlOdLevels(buf, 2), 2);
  EXPECT_EQ(buf.size(), 8u + 3 * 12);  // kept its size
  // The size word describes the two levels now asked for, 32 bytes, although the buffer still
  // holds 44. The two sizes must not be confused.
  EXPECT_EQ(readAdlWord(buf.data(), buf.size(), 0), 8 + 2 * 12);
  for (std::size_t i = 4; i < 8 + 2 * 12; ++i) EXPECT_EQ(buf[i], 0) << i;
  EXPECT_EQ(prepareAdlOdLevels(buf, 1000000000), kAdlMaxPerfLevels);
  EXPECT_EQ(buf.size(), 8u + kAdlMaxPerfLevels * 12);
  // A negative count leaves just the header, so the size word is 8.
  EXPECT_EQ(prepareAdlOdLevels(buf, -1), 0);
  EXPECT_EQ(readAdlWord(buf.data(), buf.size(), 0), 8);
}

TEST(AdlRecords, HighestEngineClockPicksTheFirstOfEqualOnes) {
  // Only the first word of each group of three is compared. The result is a level index, or -1
  // when there is no level, and neither a count below the stored levels nor one above them may
  // change which levels are valid to read.
  struct Case {
    std::vector<std::int32_t> words;
    std::int32_t count, best;
  } const cases[] = {
      {{15700, 1, 1, 50000, 2, 2, 85000, 3, 3}, 3, 2},
      {{85000, 1, 1, 50000, 2, 2, 15700, 3, 3}, 3, 0},
      {{50000, 1, 1, 85000, 2, 2, 85000, 3, 3}, 3, 1},  // tie: the first
      {{50000, 1, 1, 85000, 2, 2}, 1, 0},               // only the first counted
      {{0, 0, 0}, 1, 0},
      {{}, 0, -1},
      {{50000, 1, 1}, 5, 0},  // count beyond the buffer: bounded by it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(highestEngineClockLevel(levels(c.words), c.count), c.best);
  }
}

TEST(AdlRecords, LinkedGpuEscapeRecords) {
  unsigned char req[kAtiLinkedGpuRequestSize];
  buildAtiLinkedGpuRequest(req);
  // The first six words make up 24 bytes. The rest of the request has to be zero.
  const std::int32_t words[] = {16, 0x00400134, 0, 0, 64, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(readAdlWord(req, sizeof req, i * 4), words[i]) << i;
  for (std::size_t i = 24; i < sizeof req; ++i) EXPECT_EQ(req[i], 0) << i;

  unsigned char data[kAtiLinkedGpuEscapeSize];
  buildAtiLinkedGpuEscape(data);
  EXPECT_EQ(readAdlWord(data, sizeof data, 0), 128);
  EXPECT_EQ(readAdlWord(data, sizeof data, 4), 0x10000);
  EXPECT_EQ(readAdlWord(data, sizeof data, 8), 0x03000003);
  // The request is embedded unchanged at byte 128 of the escape record, which is also the value of
  // the record's first word.
  EXPECT_EQ(std::memcmp(data + 128, req, sizeof req), 0);
  EXPECT_EQ(readAdlWord(data, sizeof data, 212), 320);
  EXPECT_EQ(readAdlWord(data, sizeof data, 216), 320);
  EXPECT_EQ(atiLinkedGpuCountFromEscape(data), 0u);
  // In the escape record the count is the word at 220, while in the bare reply it is the word at
  // 4, so each form has its own reader.
  writeAdlWord(data, sizeof data, 220, 2);
  EXPECT_EQ(atiLinkedGpuCountFromEscape(data), 2u);

  unsigned char reply[kAtiLinkedGpuReplySize] = {};
  writeAdlWord(reply, sizeof reply, 4, 4);
  EXPECT_EQ(atiLinkedGpuCountFromReply(reply), 4u);

  // A count is used only when the call succeeded and the number is plausible. A failed call, a
  // zero and 0xFFFFFFFF, which would be -1 as a signed number, all fall back to one GPU.
  EXPECT_EQ(atiLinkedGpuResult(true, 2), 2);
  EXPECT_EQ(atiLinkedGpuResult(true, 0), 1);
  EXPECT_EQ(atiLinkedGpuResult(false, 2), 1);
  EXPECT_EQ(atiLinkedGpuResult(true, 0xFFFFFFFFu), 1);
}

TEST(AdlRecords, WordAccessStaysInsideTheBuffer) {
  unsigned char b[6] = {1, 2, 3, 4, 5, 6};
  // The lowest byte comes first, so 3, 4, 5, 6 read as 0x06050403. Offset 2 is the last that fits
  // four bytes into six; from 3 on the result is 0. The eight-byte read fails even at 0.
  EXPECT_EQ(readAdlWord(b, sizeof b, 2), 0x06050403);
  EXPECT_EQ(readAdlWord(b, sizeof b, 3), 0);
  EXPECT_EQ(readAdlWord(b, sizeof b, 100), 0);
  EXPECT_EQ(readAdlQword(b, sizeof b, 0), 0u);
  writeAdlWord(b, sizeof b, 3, -1);  // would run past the end: ignored
  EXPECT_EQ(b[5], 6);
}

}  // namespace
