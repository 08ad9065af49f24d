// karvexinfo's watch mode: option parsing and the JSON Lines rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karvex/safe_text.h"
#include "tools/karvexinfo/watch_rows.h"

using namespace karvexinfo;
using Brontide::MonitorGpuSlot;

namespace {

// Hands each argument to takeWatchArgument, then calls finishWatchOptions once. The finishing step
// has to come last: the options may stand in either order, so a missing --watch can't be known
// until the final argument was taken. A wrong value still counts as taken; the complaint goes into
// o.error, not into the return value.
WatchOptions parse(const std::vector<const char*>& args) {
  WatchOptions o;
  for (const char* a : args) EXPECT_TRUE(takeWatchArgument(a, o)) << a;
  finishWatchOptions(o);
  return o;
}

// Owns one slot array for the length of a test. The count is kept beside the pointer because
// freeSlotArray needs it again. Keep one owner per array: a copy would free the same pointer a
// second time.
struct Slots {
  explicit Slots(std::uint32_t n) : count(n), slots(Brontide::allocateSlotArray(n)) {}
  ~Slots() { Brontide::freeSlotArray(slots, count); }
  std::uint32_t count;
  MonitorGpuSlot* slots;
};

// The one-digit month, day and clock parts show the zero padding, and 42 milliseconds have to come
// out as .042, not .42.
const Brontide::LogTime kTime = {2026, 3, 7, 9, 5, 4, 42};

}  // namespace

TEST(KarvexinfoWatch, Options) {
  struct Case {
    std::vector<const char*> args;
    bool watch;
    std::uint32_t count, intervalMs;
    WatchFormat format;
    bool error;
  };
  // A refused value leaves its field at the default (count 0, interval 1000, CSV) and sets the
  // error, yet watch stays true even when the bad value belongs to --watch itself. The smallest
  // accepted interval is pinned from both sides: 100 passes, 99 doesn't.
  const Case cases[] = {
      {{"--watch"}, true, 0, 1000, WatchFormat::kCsv, false},
      {{"--watch=5", "--interval=200", "--format=jsonl"}, true, 5, 200, WatchFormat::kJsonl, false},
      {{"--format=csv", "--watch=1"}, true, 1, 1000, WatchFormat::kCsv, false},
      {{"--watch", "--interval=100"}, true, 0, 100, WatchFormat::kCsv, false},
      {{"--watch", "--interval=99"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--interval=0"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--interval="}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--interval=1e3"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--interval=99999999999"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch=0"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch=-1"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch=five"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch="}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--format=json"}, true, 0, 1000, WatchFormat::kCsv, true},
      {{"--watch", "--format=JSONL"}, true, 0, 1000, WatchFormat::kCsv, true},
      // Interval and format alone do not start a watch.
      {{"--interval=500"}, false, 0, 500, WatchFormat::kCsv, true},
      {{"--format=jsonl"}, false, 0, 1000, WatchFormat::kJsonl, true},
  };
  for (const Case& c : cases) {
    const WatchOptions o = parse(c.args);
    std::string label;
    for (const char* a : c.args) label += std::string(a) + " ";
    EXPECT_EQ(o.watch, c.watch) << label;
    EXPECT_EQ(o.count, c.count) << label;
    EXPECT_EQ(o.intervalMs, c.intervalMs) << label;
    EXPECT_EQ(o.format == c.format, true) << label;
    EXPECT_EQ(!o.error.empty(), c.error) << label << ": " << o.error;
  }
  // False means the argument isn't a watch option. "--watchx" shows that starting with a known
  // name isn't enough.
  WatchOptions other;
  EXPECT_FALSE(takeWatchArgument("--timings", other));
  EXPECT_FALSE(takeWatchArgument("--watchx", other));
  EXPECT_FALSE(takeWatchArgument(nullptr, other));
  EXPECT_FALSE(other.watch);
  // The first wrong value is the one said.
  const WatchOptions two = parse({"--watch=x", "--interval=5"});
  // Both values are wrong, 5 being under the minimum of 100, so the second error must not
  // overwrite the first.
  EXPECT_NE(two.error.find("--watch=x"), std::string::npos) << two.error;
}

TEST(KarvexinfoWatch, JsonRowsAreTypedWithNullForMissingSensors) {
  Slots s(2);
  MonitorGpuSlot& nv = s.slots[0];
  nv.vendorId = 0x10DE;
  Karvexnm::copyTruncated(nv.name, "GeForce 8800 GTX");
  nv.gpuTemp = 62.0f;
  nv.pcbTemp = 45.5f;
  nv.currentPerfState = 3;
  nv.currentGpuMHz = 576.0f;
  nv.currentMemoryMHz = 900.0f;
  nv.currentShaderMHz = 1350.0f;
  nv.fanPercent = 45.0f;
  nv.fanRpm = 1750.0f;
  // Zero usage is a reading here and must print as 0.0, not as null.
  nv.gpuUsage = 0.0f;
  nv.usedVideoMemoryMB = 256;
  // This flag separates null from a list: the second slot leaves it unset and gets null, while a
  // set flag without reason bits gives [].
  nv.perfLimitKnown = 1;
  nv.perfLimitReasons = 0x13;  // thermal, power, insufficient power supply
  MonitorGpuSlot& ati = s.slots[1];
  ati.vendorId = 0x1002;
  // Quote, backslash and line feed each need escaping. A raw line feed would also split the row,
  // and JSON Lines holds one object per line.
  Karvexnm::copyTruncated(ati.name, "Radeon \"HD\" 5870\\X\n");
  // 55.25 is exact in binary, so one decimal place is a true tie. The expected 55.3 demands
  // rounding away from zero; half-to-even rounding would print 55.2.
  ati.gpuTemp = 55.25f;
  ati.gpuUsage = 12.0f;  // never logged for an ATI GPU
  const std::string text = watchJsonRows(s.slots, 2, kTime, 12345);
  const std::string expected =
      "{\"time\":\"2026-03-07T09:05:04.042\",\"elapsed_s\":12.345,\"gpu\":1,\"vendor\":\"NVIDIA\","
      "\"name\":\"GeForce 8800 GTX\",\"gpu_temp_c\":62.0,\"memory_temp_c\":null,"
      "\"board_temp_c\":45.5,\"vrm_temp_c\":null,\"gpu_clock_mhz\":576.0,"
      "\"memory_clock_mhz\":900.0,\"shader_clock_mhz\":1350.0,\"perf_state\":3,"
      "\"fan_percent\":45.0,\"fan_rpm\":1750,\"gpu_usage_percent\":0.0,"
      "\"used_video_memory_mb\":256,"
      "\"perf_limit\":[\"thermal\",\"power\",\"insufficient power supply\"]}\n"
      "{\"time\":\"2026-03-07T09:05:04.042\",\"elapsed_s\":12.345,\"gpu\":2,\"vendor\":\"AMD/ATI\","
      "\"name\":\"Radeon \\\"HD\\\" 5870\\\\X\\u000a\",\"gpu_temp_c\":55.3,\"memory_temp_c\":null,"
      "\"board_temp_c\":null,\"vrm_temp_c\":null,\"gpu_clock_mhz\":null,"
      "\"memory_clock_mhz\":null,\"shader_clock_mhz\":null,\"perf_state\":null,"
      "\"fan_percent\":null,\"fan_rpm\":null,\"gpu_usage_percent\":null,"
      "\"used_video_memory_mb\":null,\"perf_limit\":null}\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(watchJsonRows(nullptr, 2, kTime, 0), "");
  // Known and no reason: an empty list.
  nv.perfLimitReasons = 0;
  EXPECT_NE(watchJsonRows(s.slots, 1, kTime, 0).find("\"perf_limit\":[]}"), std::string::npos);
}

TEST(KarvexinfoWatch, JsonStringsAreValidUtf8) {
  EXPECT_EQ(jsonString("plain"), "\"plain\"");
  EXPECT_EQ(jsonString(nullptr), "\"\"");
  EXPECT_EQ(jsonString("\t\x01"), "\"\\u0009\\u0001\"");
  // 0xB0 (degree sign) and 0xE9 become two-byte sequences.
  EXPECT_EQ(jsonString("\xB0\xE9"), "\"\xC2\xB0\xC3\xA9\"");
  // The code page's own characters at 0x80-0x9F (the euro sign, the trade
  // mark of "Radeon\x99"), not the C1 controls of the same values.
  EXPECT_EQ(jsonString("\x80"), "\"\xE2\x82\xAC\"");
  // The trade mark is U+2122, three bytes in UTF-8. Passing 0x99 through as Latin-1 would give C2
  // 99 instead.
  EXPECT_EQ(jsonString("Radeon\x99"), "\"Radeon\xE2\x84\xA2\"");
}
