// Decoding of the NVAPI and nvcpl.dll records, including malformed answers.
// Buffers are heap vectors of the exact record size, so a read past a record
// is caught by AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "karvex/nvapi_records.h"
#include "karvex/nvcpl_names.h"

using namespace Karvexnm;

namespace {

// Takes bytes but returns 32-bit words, all zero. The decoders are therefore given w.size() as a
// count of words, and w.size() - 1 means a record four bytes short.
std::vector<std::uint32_t> record(std::size_t bytes) { return std::vector<std::uint32_t>(bytes / 4, 0); }

// ---- counts and names ----

TEST(NvapiRecords, CountsAreCutToCapacityAndNegativeCountsGiveZero) {
  // The raw count is read as a signed number: 0xFFFFFFFF is -1 and 0x80000000 is the lowest
  // negative value, so both give 0 instead of the capacity. 17 against a capacity of 16 gives 16.
  struct Case {
    std::uint32_t raw;
    std::size_t capacity;
    std::uint32_t expected;
  } cases[] = {{0, 16, 0},  {3, 16, 3},  {16, 16, 16}, {17, 16, 16},
               {99, 32, 32}, {0xFFFFFFFFu, 16, 0}, {0x80000000u, 64, 0}};
  for (const Case& c : cases) EXPECT_EQ(clampNvCount(c.raw, c.capacity), c.expected) << c.raw;
}

TEST(NvapiRecords, MemoryTypeNames) {
  // The index is the memory type code. Codes 0 and 9 enclose the known range and, like -1, must
  // give a name rather than a null pointer.
  const char* names[] = {"unknown", "SDRAM", "DDR1", "DDR2", "GDDR2", "GDDR3", "GDDR4", "DDR3", "GDDR5", "unknown"};
  for (int code = 0; code <= 9; ++code) EXPECT_STREQ(nvMemoryTypeText(code), names[code]) << code;
  EXPECT_STREQ(nvMemoryTypeText(-1), "unknown");
  // With false as second argument code 8 loses its name, while code 7 keeps the one it has in the
  // table.
  EXPECT_STREQ(nvMemoryTypeText(8, false), "unknown");  // the monitor's naming
  EXPECT_STREQ(nvMemoryTypeText(7, false), "DDR3");
}

TEST(NvapiRecords, VersionWordIsSizeAndVersion) {
  EXPECT_EQ(nvRecordVersionWord(68, 1), 0x00010044u);
  EXPECT_EQ(nvRecordVersionWord(9364, 2), 0x00022494u);
}

// ---- thermal ----

void putSensor(std::vector<std::uint32_t>& w, int slot, std::int32_t current, std::uint32_t target) {
  // Two leading words, then five words per sensor with the temperature in the fourth and the
  // target in the fifth. Slot 1 thus has its temperature in word 10 and its target in word 11.
  w[2 + 5 * slot + 3] = static_cast<std::uint32_t>(current);
  w[2 + 5 * slot + 4] = target;
}

struct SensorEntry {
  int slot;
  std::int32_t current;
  std::uint32_t target;
};

// One thermal record and the temperatures expected from it. The sensors are written to the slots
// named here, whatever count says, so a case can claim more sensors than it fills.
struct ThermalCase {
  const char* why;
  std::uint32_t count;
  std::vector<SensorEntry> sensors;
  float memoryBefore;  // the record's memory temperature before the decoding
  float gpu, board, powerSupply, memory;
};

// The first case puts the board before the GPU, so a decoder that went by slot order instead of
// target would swap 71 and 65. Its -5 also shows that temperatures are signed.
const ThermalCase kThermalCases[] = {
    {"each sensor is stored by its target; no memory sensor: kept",
     3,
     {{0, 71, kNvTargetBoard}, {1, 65, kNvTargetGpu}, {2, -5, kNvTargetPowerSupply}},
     33.0f, 65.0f, 71.0f, -5.0f, 33.0f},
    {"only the GPU sensor: the others stay at zero", 1, {{0, 58, kNvTargetGpu}}, 0.0f, 58.0f, 0.0f,
     0.0f, 0.0f},
    {"a huge count is cut to the record, an unknown target is ignored",
     0x7FFFFFFF,
     {{0, 90, 16}, {2, 44, kNvTargetMemory}},
     0.0f, 0.0f, 0.0f, 0.0f, 44.0f},
};

TEST(NvapiRecords, ThermalTable) {
  for (const ThermalCase& c : kThermalCases) {
    SCOPED_TRACE(c.why);
    auto w = record(kNvThermalBytes);
    w[1] = c.count;
    for (const SensorEntry& e : c.sensors) putSensor(w, e.slot, e.current, e.target);
    GpuRecord r;
    // Seeding the field separates "kept" from "set to zero": with no memory sensor in the record,
    // the first case must still show 33 afterwards.
    r.memoryTemp = c.memoryBefore;
    ASSERT_TRUE(decodeNvThermal(w.data(), w.size(), r));
    EXPECT_EQ(r.gpuTemp, c.gpu);
    EXPECT_EQ(r.boardTemp, c.board);
    EXPECT_EQ(r.powerSupplyTemp, c.powerSupply);
    EXPECT_EQ(r.memoryTemp, c.memory);
    EXPECT_EQ(r.gpuTempMin, 1000.0f);  // minima and maxima untouched
    EXPECT_EQ(r.gpuTempMax, -1000.0f);
  }
}

// The sensor itself lies wholly inside the shortened record. The refusal therefore depends on the
// record's length and not on which slots are in use.
TEST(NvapiRecords, ThermalRecordOneWordShortIsRefused) {
  auto w = record(kNvThermalBytes);
  w[1] = 1;
  putSensor(w, 0, 58, kNvTargetGpu);
  GpuRecord r;
  EXPECT_FALSE(decodeNvThermal(w.data(), w.size() - 1, r));
}

// ---- performance states ----

std::uint32_t* state(std::vector<std::uint32_t>& w, int i) { return w.data() + 5 + 146 * i; }

void putClock(std::uint32_t* s, int slot, std::uint32_t domain, std::uint32_t kHz) {
  // A state starts with two words of its own, followed by clock entries of three words: the domain
  // first, the frequency in kHz last. The middle word stays zero.
  s[2 + 3 * slot] = domain;
  s[2 + 3 * slot + 2] = kHz;
}

void putVoltage(std::uint32_t* s, int slot, std::uint32_t domain, std::uint32_t mV) {
  // The voltages follow 32 clock entries of three words, hence the 96. With 16 voltage entries a
  // state takes 2 + 96 + 48 = 146 words, the stride used by state().
  s[2 + 96 + 3 * slot] = domain;
  s[2 + 96 + 3 * slot + 2] = mV;
}

// Fills all 16 states whatever the counts say, so a decoder that reads beyond a reported count
// finds plausible values and fails the test. Negative arguments wrap to large unsigned words,
// which is how the malformed counts are made.
std::vector<std::uint32_t> perfStates(int states, int clocks, int voltages) {
  auto w = record(kNvPerfStatesBytes);
  w[2] = static_cast<std::uint32_t>(states);
  w[3] = static_cast<std::uint32_t>(clocks);
  w[4] = static_cast<std::uint32_t>(voltages);
  for (int i = 0; i < 16; ++i) {
    std::uint32_t* s = state(w, i);
    // The level id is twice the index, so an id taken for an index shows up at once: id 2 belongs
    // to state 1.
    s[0] = static_cast<std::uint32_t>(i * 2);
    putClock(s, 0, kNvDomainGpu, 100999u + 1000u * i);  // integer division drops 999
    putClock(s, 1, kNvDomainMemory, 200000u + 1000u * i);
    putClock(s, 2, kNvDomainShader, 300000u + 1000u * i);
    putVoltage(s, 0, kNvVoltageDomainCore, 1000u + 10u * i);
  }
  return w;
}

// Decodes three, four and again three states into the same GpuRecord, since the level array is
// reused between calls. State 2 holds 102999 kHz, which gives 102 MHz, and 1020 mV, which gives
// 1.02 V.
TEST(NvapiRecords, PerfStatesFillLevelsAndGrowTheArray) {
  GpuRecord r;
  auto three = perfStates(3, 3, 1);
  ASSERT_TRUE(decodeNvPerfStates(three.data(), three.size(), r));
  ASSERT_EQ(r.perfLevelCount, 3u);
  EXPECT_EQ(r.perfLevelCapacity(), 3u);
  EXPECT_EQ(r.perfLevels[2].levelId, 4u);
  EXPECT_EQ(r.perfLevels[2].gpuMHz, 102.0f);
  EXPECT_EQ(r.perfLevels[2].memoryMHz, 202.0f);
  EXPECT_EQ(r.perfLevels[2].shaderMHz, 302.0f);
  EXPECT_FLOAT_EQ(r.perfLevels[2].volts, 1.02f);
  auto four = perfStates(4, 3, 1);
  ASSERT_TRUE(decodeNvPerfStates(four.data(), four.size(), r));
  EXPECT_EQ(r.perfLevelCount, 4u);
  // After growing, only a lower bound is checked, so the array may grow by more than the one level
  // needed.
  EXPECT_GE(r.perfLevelCapacity(), 4u);
  EXPECT_EQ(r.perfLevels[3].gpuMHz, 103.0f);
  // Fewer states later: the count follows, the array keeps its size.
  ASSERT_TRUE(decodeNvPerfStates(three.data(), three.size(), r));
  EXPECT_EQ(r.perfLevelCount, 3u);
  EXPECT_GE(r.perfLevelCapacity(), 4u);
}

TEST(NvapiRecords, PerfStatesOnlyReadTheReportedClockAndVoltageEntries) {
  auto w = perfStates(1, 1, 0);  // only the GPU clock entry, no voltage
  GpuRecord r;
  ASSERT_TRUE(decodeNvPerfStates(w.data(), w.size(), r));
  EXPECT_EQ(r.perfLevels[0].gpuMHz, 100.0f);
  // The record does hold a memory clock in entry 1 and a shader clock in entry 2. The zeros prove
  // that the reported count of one ended the reading before them.
  EXPECT_EQ(r.perfLevels[0].memoryMHz, 0.0f);
  EXPECT_EQ(r.perfLevels[0].shaderMHz, 0.0f);
  EXPECT_EQ(r.perfLevels[0].volts, 0.0f);
}

TEST(NvapiRecords, PerfStatesCountsBeyondTheRecordAreCut) {
  // The counts 40, 99 and 77 must be cut to the 16 states, 32 clocks and 16 voltages that the
  // layout has room for.
  auto w = perfStates(40, 99, 77);
  // The last clock and voltage slots hold the values that count.
  putClock(state(w, 15), 31, kNvDomainShader, 777000);
  // Slot 0 of this state already holds 1150 mV for the same domain. Reading 1.234 V afterwards
  // shows that the last slot is reached and that a later entry replaces an earlier one; the shader
  // clock works alike.
  putVoltage(state(w, 15), 15, kNvVoltageDomainCore, 1234);
  GpuRecord r;
  ASSERT_TRUE(decodeNvPerfStates(w.data(), w.size(), r));
  EXPECT_EQ(r.perfLevelCount, 16u);
  EXPECT_EQ(r.perfLevelCapacity(), 16u);
  EXPECT_EQ(r.perfLevels[15].levelId, 30u);
  EXPECT_EQ(r.perfLevels[15].shaderMHz, 777.0f);
  EXPECT_FLOAT_EQ(r.perfLevels[15].volts, 1.234f);
}

TEST(NvapiRecords, PerfStatesNegativeCountsKeepWhatTheRecordHad) {
  GpuRecord r;
  auto good = perfStates(2, 3, 1);
  ASSERT_TRUE(decodeNvPerfStates(good.data(), good.size(), r));
  // A negative state count fails the whole decoding and leaves the two levels from the good record
  // in place, so one bad answer does not wipe the earlier data.
  auto negative = perfStates(-1, 3, 1);
  EXPECT_FALSE(decodeNvPerfStates(negative.data(), negative.size(), r));
  EXPECT_EQ(r.perfLevelCount, 2u);
  EXPECT_EQ(r.perfLevels[1].gpuMHz, 101.0f);
  // Negative clock and voltage counts read no entries.
  auto noClocks = perfStates(2, -1, -5);
  // A new id in state 1 makes the partial update visible: the id changes to 9 while the clock
  // stays at the 101 MHz left by the first decoding.
  state(noClocks, 1)[0] = 9;
  ASSERT_TRUE(decodeNvPerfStates(noClocks.data(), noClocks.size(), r));
  EXPECT_EQ(r.perfLevels[1].levelId, 9u);
  EXPECT_EQ(r.perfLevels[1].gpuMHz, 101.0f);
  EXPECT_FALSE(decodeNvPerfStates(good.data(), good.size() - 1, r));
}

TEST(NvapiRecords, CurrentClocksComeFromTheMatchingState) {
  auto w = perfStates(3, 3, 1);
  NvCurrentClocks c;
  // The 2 is a level id and not an index. It matches state 1, whose 101999 kHz become 101 MHz.
  ASSERT_TRUE(decodeNvCurrentClocks(w.data(), w.size(), 2, c));
  EXPECT_EQ(c.levelId, 2);
  EXPECT_EQ(c.gpuMHz, 101.0f);
  EXPECT_EQ(c.memoryMHz, 201.0f);
  EXPECT_EQ(c.shaderMHz, 301.0f);
  EXPECT_FLOAT_EQ(c.volts, 1.01f);
  // State 6 exists in the record but beyond the reported three.
  EXPECT_FALSE(decodeNvCurrentClocks(w.data(), w.size(), 6, c));
  // A failed search resets levelId to -1, so the level found by the call before does not remain in
  // the result.
  EXPECT_EQ(c.levelId, -1);
  auto many = perfStates(1000, 1000, 1000);
  // Id 30 belongs to state 15, the last one. It is found only if the count of 1000 is cut to 16
  // and not rejected.
  ASSERT_TRUE(decodeNvCurrentClocks(many.data(), many.size(), 30, c));
  EXPECT_EQ(c.levelId, 30);
}

// ---- per-level clocks ----

void putLevelClock(std::vector<std::uint32_t>& w, int slot, std::uint32_t domain, std::uint32_t kHz) {
  // Seven leading words, then seven words per clock, with the domain in the first and the kHz in
  // the third.
  w[7 + 7 * slot] = domain;
  w[7 + 7 * slot + 2] = kHz;
}

TEST(NvapiRecords, LevelClocksTakeNonZeroFrequenciesUntilAllThreeAreKnown) {
  auto w = record(kNvLevelClocksBytes);
  // The count does not limit decodeNvLevelClocks: it says 3, yet the memory clock in slot 3 and
  // the shader clock in slot 5 are taken. Only nvLevelClockCount reports this word.
  w[1] = 3;
  putLevelClock(w, 0, kNvDomainGpu, 0);
  putLevelClock(w, 1, kNvDomainGpu, 400000);
  putLevelClock(w, 2, kNvDomainGpu, 450000);  // not all known yet: replaces
  putLevelClock(w, 3, kNvDomainMemory, 500000);
  putLevelClock(w, 4, 2, 999999);             // another domain
  putLevelClock(w, 5, kNvDomainShader, 800000);
  putLevelClock(w, 6, kNvDomainGpu, 123000);  // after all three: ignored
  // Starting from 1 and not 0 shows that all three outputs are really written.
  std::uint32_t g = 1, m = 1, s = 1;
  ASSERT_TRUE(decodeNvLevelClocks(w.data(), w.size(), &g, &m, &s));
  EXPECT_EQ(g, 450000u);
  EXPECT_EQ(m, 500000u);
  EXPECT_EQ(s, 800000u);
  EXPECT_EQ(nvLevelClockCount(w.data(), w.size()), 3);
  putLevelClock(w, 31, kNvDomainShader, 1);  // the last slot is inside the record
  // Each output pointer may be null; the decoding still reports success.
  EXPECT_TRUE(decodeNvLevelClocks(w.data(), w.size(), nullptr, nullptr, nullptr));
  w[1] = 0xFFFFFFF0u;
  EXPECT_EQ(nvLevelClockCount(w.data(), w.size()), 0);
  EXPECT_FALSE(decodeNvLevelClocks(w.data(), w.size() - 1, &g, &m, &s));
}

// ---- cooler, usages, display memory ----

TEST(NvapiRecords, CoolerPercentIsTheFirstFansLevel) {
  // Slot 0 is not a fan and slot 1 is, so a count of 1 finds nothing and a count of 3 finds 61. A
  // count of 40 is cut but still gives 61, because the search ends at the first fan and not at the
  // 10 in the last slot. 0xFFFFFFFE is -2 and reads no slot.
  struct Case {
    std::uint32_t count;
    bool found;
    float percent;
  } cases[] = {{3, true, 61.0f}, {1, false, 0.0f}, {0, false, 0.0f},
               {40, true, 61.0f}, {0xFFFFFFFEu, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto w = record(kNvCoolerBytes);
    w[1] = c.count;
    w[2 + 0] = 2;  // not a fan
    w[2 + 6] = 99;
    // Cooler entries are twelve words long after two leading words. Word 0 tells whether the entry
    // is a fan and word 6 holds the level.
    w[2 + 12] = 1;
    w[2 + 12 + 6] = 61;
    w[2 + 19 * 12] = 1;  // the last slot
    w[2 + 19 * 12 + 6] = 10;
    float percent = 0.0f;
    EXPECT_EQ(decodeNvCoolerPercent(w.data(), w.size(), percent), c.found);
    EXPECT_EQ(percent, c.percent);
  }
}

TEST(NvapiRecords, UsagesAndDisplayMemory) {
  auto u = record(kNvUsagesBytes);
  u[3] = 87;
  u[7] = 12;
  // Another non-zero word in the record, which neither of the two percentages may pick up.
  u[33] = 5;
  GpuRecord r;
  ASSERT_TRUE(decodeNvUsages(u.data(), u.size(), r));
  EXPECT_EQ(r.gpuUsagePercent, 87.0f);
  EXPECT_EQ(r.memoryControllerUsagePercent, 12.0f);

  auto m = record(kNvDisplayMemoryBytes);
  m[1] = 1048576;
  m[5] = 262144;
  ASSERT_TRUE(decodeNvDisplayMemory(m.data(), m.size(), r));
  EXPECT_EQ(r.dedicatedVideoMemoryKB, 1048576u);
  EXPECT_EQ(r.availableVideoMemoryKB, 262144u);
  // The share is the used part: (1048576 - 262144) / 1048576 is 75 percent.
  EXPECT_FLOAT_EQ(r.memoryUsagePercent, 75.0f);
  // 48 GB cards: available x 100 does not fit 32 bits.
  m[1] = 50331648;
  // 331648 of 50331648 KB are in use, about 0.659 percent. A product cut to 32 bits would give a
  // quite different share.
  m[5] = 50000000;
  ASSERT_TRUE(decodeNvDisplayMemory(m.data(), m.size(), r));
  EXPECT_NEAR(r.memoryUsagePercent, 0.659f, 0.001f);
  // No dedicated memory reported: the share keeps its value.
  m[1] = 0;
  // A zero total is still a successful decoding and is stored as it is; only the division is left
  // out.
  ASSERT_TRUE(decodeNvDisplayMemory(m.data(), m.size(), r));
  EXPECT_EQ(r.dedicatedVideoMemoryKB, 0u);
  EXPECT_NEAR(r.memoryUsagePercent, 0.659f, 0.001f);
  EXPECT_FALSE(decodeNvDisplayMemory(m.data(), m.size() - 1, r));
  EXPECT_FALSE(decodeNvUsages(u.data(), u.size() - 1, r));
}

// ---- nvcpl.dll ----

TEST(NvcplRecords, DisplayInfoRequestLayout) {
  // The filling with 0xAB shows that prepareNvDisplayInfo writes the whole buffer and does not
  // count on the caller to clear it.
  std::vector<std::uint8_t> b(kNvDisplayInfoBytes, 0xAB);
  prepareNvDisplayInfo(b.data());
  std::uint32_t w[4];
  std::memcpy(w, b.data(), sizeof w);
  EXPECT_EQ(w[0], 2316u);
  EXPECT_EQ(w[1], 0xFFFFFFFFu);
  EXPECT_EQ(w[2], 0u);
  EXPECT_EQ(w[3], 0xFFFFFFFFu);
  for (std::size_t i = 16; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(NvcplRecords, DisplayInfoTextsAndBoardFamily) {
  std::vector<std::uint8_t> b(kNvDisplayInfoBytes, 0);
  prepareNvDisplayInfo(b.data());
  // The lengths 15 and 7 include the terminating zero. Texts and numbers are copied in with memcpy
  // because the record is a plain byte buffer.
  std::memcpy(b.data() + 280, "Quadro FX 5800", 15);
  std::memcpy(b.data() + 536, "186.18", 7);
  const std::uint32_t family = 1;
  std::memcpy(b.data() + 1744, &family, 4);
  NvcplData d;
  d.boardFamily = 5;
  decodeNvDisplayInfo(b.data(), b.size(), d);
  EXPECT_STREQ(d.adapterName, "Quadro FX 5800");
  EXPECT_STREQ(d.driverText, "186.18");
  EXPECT_EQ(d.boardFamily, 5);  // flag not set: kept
  // Bit 30 of the flags word at byte 8 says whether the family at byte 1744 counts.
  // prepareNvDisplayInfo leaves that word at zero, so the first decoding keeps the 5 and the
  // second takes the 1.
  const std::uint32_t flags = 0x40000000u;
  std::memcpy(b.data() + 8, &flags, 4);
  decodeNvDisplayInfo(b.data(), b.size(), d);
  EXPECT_EQ(d.boardFamily, 1);
}

TEST(NvcplRecords, UnterminatedTextsStopAtTheirFieldAndTheRecordEnd) {
  std::vector<std::uint8_t> b(kNvDisplayInfoBytes, 'A');
  // The name field runs from byte 280 to 535, so it is all A, and everything after it is B.
  // Neither text has a terminator: each is cut to 255 characters, which leaves one byte of the 256
  // for the zero.
  std::memset(b.data() + 536, 'B', kNvDisplayInfoBytes - 536);
  NvcplData d;
  decodeNvDisplayInfo(b.data(), b.size(), d);
  EXPECT_EQ(std::strlen(d.adapterName), 255u);
  EXPECT_EQ(d.adapterName[254], 'A');
  EXPECT_EQ(std::strlen(d.driverText), 255u);
  NvcplData untouched;
  decodeNvDisplayInfo(b.data(), b.size() - 1, untouched);  // short record: ignored
  EXPECT_STREQ(untouched.adapterName, "");
}

TEST(NvcplRecords, SliModeFromFlags) {
  // Bit 28 must be set for any mode but DISABLED: 0x00000001 alone gives 0. With it set, bit 0
  // wins over bit 1, so 0x10000003 is AFR, and no low bit at all means AUTO_SELECT.
  struct Case {
    std::uint32_t flags;
    std::int32_t mode;
    const char* text;
  } cases[] = {{0x10000001u, 1, "AFR"},        {0x10000003u, 1, "AFR"},
               {0x10000002u, 3, "SFR"},        {0x10000004u, 4, "SINGLE_GPU"},
               {0x10000000u, 5, "AUTO_SELECT"}, {0x00000001u, 0, "DISABLED"},
               {0u, 0, "DISABLED"},            {0xFFFFFFFFu, 1, "AFR"}};
  for (const Case& c : cases) {
    EXPECT_EQ(nvcplSliModeFromFlags(c.flags), c.mode) << std::hex << c.flags;
    EXPECT_STREQ(nvcplSliModeText(nvcplSliModeFromFlags(c.flags)), c.text);
  }
}

TEST(NvcplRecords, GpuAndSliCountsAreNormalised) {
  // At least one GPU; no negative SLI count.
  const struct {
    // The same raw value gives both counts, and they differ at the low end: 0 and -7 mean one GPU
    // but no SLI.
    std::int32_t raw, gpus, slis;
  } cases[] = {{-7, 1, 0}, {-1, 1, 0}, {0, 1, 0}, {2, 2, 2}, {3, 3, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(nvcplNormalizedGpuCount(c.raw), c.gpus) << c.raw;
    EXPECT_EQ(nvcplNormalizedSliCount(c.raw), c.slis) << c.raw;
  }
}

}  // namespace
