// The sensor log's texts: options, fields, numbers, times and whole rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "gpu/sensor_log.h"
#include "karvex/safe_text.h"

using namespace Brontide;

namespace {

// Owns one slot array for the length of a test: the constructor allocates it and the destructor
// hands it back with the same count, so the two must stay together. The code under test gets the
// raw pointer, s.slots, and must not keep it beyond the test.
struct Slots {
  explicit Slots(std::uint32_t n) : count(n), slots(allocateSlotArray(n)) {}
  ~Slots() { freeSlotArray(slots, count); }
  MonitorGpuSlot& operator[](std::uint32_t i) { return slots[i]; }
  std::uint32_t count;
  MonitorGpuSlot* slots;
};

// Leaves the memory and VRM temperatures as allocated, so the tests also see empty fields between
// filled ones. The reasons value 0x3 is expected in the log as "thermal, power", which holds a
// comma and so needs quotes.
void fillNvidia(MonitorGpuSlot& s) {
  s.vendorId = 0x10DE;
  Karvexnm::copyTruncated(s.name, "GeForce 8800 GTX");
  s.gpuTemp = 62.0f;
  s.pcbTemp = 45.5f;
  s.currentPerfState = 3;
  s.currentGpuMHz = 576.0f;
  s.currentMemoryMHz = 900.0f;
  s.currentShaderMHz = 1350.0f;
  s.fanPercent = 45.0f;
  s.fanRpm = 1750.0f;
  s.gpuUsage = 37.0f;
  s.usedVideoMemoryMB = 256;
  s.perfLimitKnown = 1;
  s.perfLimitReasons = 0x3;
}

// The state is 0 here and the log must leave it empty, while a 0 in an NVIDIA slot is logged.
// 55.25 lies exactly between two tenths and is expected as 55.3. The voltage has no column in the
// log.
void fillAti(MonitorGpuSlot& s) {
  s.vendorId = 0x1002;
  Karvexnm::copyTruncated(s.name, "ATI Radeon HD 5800 Series");
  s.gpuTemp = 55.25f;
  s.currentPerfState = 0;
  s.currentGpuMHz = 850.0f;
  s.currentMemoryMHz = 1200.0f;
  s.currentVddc = 1.263f;
  s.fanPercent = 40.0f;
  s.fanRpm = 1800.0f;
  // An ATI slot never gets usage figures; even a stray value is not logged.
  s.gpuUsage = 12.0f;
}

// Month, day, hour, minute and second have one digit and the milliseconds two, so a lost leading
// zero shows up in each of them: 2026-03-07T09:05:04.042.
const LogTime kTime = {2026, 3, 7, 9, 5, 4, 42};

// Splits only at CR LF, so a lone line feed inside a quoted name stays in its row. "a\r\nb\r\n"
// gives "a" and "b", and an empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      // Here start is just past the last line end, so it equals the size only if the text ended
      // with CR LF. This is EXPECT because ASSERT cannot be used in a function that returns a
      // value.
      EXPECT_EQ(start, text.size()) << "text after the last line end: " << text.substr(start);
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

// Fields of one row as RFC 4180 reads them (quotes removed, doubled quotes kept once).
std::vector<std::string> fields(const std::string& row) {
  // Begins with one empty field and adds another at each comma outside quotes, so n such commas
  // give n + 1 fields. A row ending in a comma therefore ends in an empty field, which the alert
  // checks rely on.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      // Must come before the test for a closing quote, and the length check before the look at the
      // next character. In "a""b" the second quote adds one quote character, ++i skips its twin,
      // and the result is a"b.
      if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

TEST(GpuSensorLog, HeaderNamesEveryColumnOnce) {
  const std::vector<std::string> header = lines(sensorLogHeader());
  // Stops the test before header[0] is read from an empty list.
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(fields(header[0]),
            (std::vector<std::string>{"time", "elapsed_s", "gpu", "vendor", "name", "gpu_temp_c",
                                      "memory_temp_c", "board_temp_c", "vrm_temp_c",
                                      "gpu_clock_mhz", "memory_clock_mhz", "shader_clock_mhz",
                                      "perf_state", "fan_percent", "fan_rpm",
                                      "gpu_usage_percent", "used_video_memory_mb", "perf_limit", "alert"}));
}

TEST(GpuSensorLog, RowsForAnNvidiaAndAnAtiSlot) {
  Slots s(2);
  fillNvidia(s[0]);
  fillAti(s[1]);
  // The last argument is elapsed milliseconds: 12345 becomes 12.345 seconds. The gpu column counts
  // from 1, so slot 0 is logged as 1.
  const std::vector<std::string> rows = lines(sensorLogRows(s.slots, 2, kTime, 12345));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0],
            "2026-03-07T09:05:04.042,12.345,1,NVIDIA,GeForce 8800 GTX,62.0,,45.5,,576.0,900.0,"
            "1350.0,3,45.0,1750,37.0,256,\"thermal, power\",");
  // ATI: no state number, no shader clock, no usage.
  EXPECT_EQ(rows[1],
            "2026-03-07T09:05:04.042,12.345,2,AMD/ATI,ATI Radeon HD 5800 Series,55.3,,,,850.0,"
            "1200.0,,,40.0,1800,,,,");
  // Counts through fields() rather than by commas, because the quoted "thermal, power" holds a
  // comma but is one column.
  const std::size_t columns = fields(lines(sensorLogHeader())[0]).size();
  for (const std::string& row : rows) EXPECT_EQ(fields(row).size(), columns) << row;
}

TEST(GpuSensorLog, AlertFieldNamesTheThresholdWhileRaised) {
  Slots s(2);
  fillNvidia(s[0]);
  fillAti(s[1]);
  // This slot stands at 55.25, well below 85, and the field is still expected: a threshold set in
  // the slot marks the alert as raised, and the log does not compare temperatures itself.
  s[1].alertThresholdC = 85;
  const std::vector<std::string> rows = lines(sensorLogRows(s.slots, 2, kTime, 0));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(fields(rows[0]).back(), "");
  EXPECT_EQ(fields(rows[1]).back(), "gpu_temp>=85");
}

TEST(GpuSensorLog, PerfLimitFieldIsNoneOrTheReasonsOrEmptyWhenUnknown) {
  Slots s(3);
  fillNvidia(s[0]);
  fillNvidia(s[1]);
  fillNvidia(s[2]);
  s[1].perfLimitReasons = 0;
  // The reasons 0x3 are still set in this slot, so the empty field shows that the unknown flag
  // wins over them.
  s[2].perfLimitKnown = 0;
  const std::vector<std::string> rows = lines(sensorLogRows(s.slots, 3, kTime, 0));
  ASSERT_EQ(rows.size(), 3u);
  // The perf_limit column is the last but one: 19 columns give index 17, with alert at 18.
  const std::size_t at = fields(lines(sensorLogHeader())[0]).size() - 2;
  EXPECT_EQ(fields(rows[0])[at], "thermal, power");
  EXPECT_EQ(fields(rows[1])[at], "none");
  EXPECT_EQ(fields(rows[2])[at], "");
}

TEST(GpuSensorLog, MissingSensorsAreEmptyFields) {
  // A slot before its first successful reading, and one whose sensors read
  // below zero (the monitor does not show those either).
  Slots s(2);
  s[0].vendorId = 0x10DE;
  s[1].vendorId = 0x8086;
  s[1].gpuTemp = -1.0f;
  s[1].fanRpm = -5.0f;
  const std::vector<std::string> rows = lines(sensorLogRows(s.slots, 2, kTime, 0));
  ASSERT_EQ(rows.size(), 2u);
  // An NVIDIA GPU's state 0 and usage 0 are readings, not missing values.
  EXPECT_EQ(rows[0], "2026-03-07T09:05:04.042,0.000,1,NVIDIA,,,,,,,,,0,,,0.0,,,");
  // The state and usage of this slot are as untouched as those of slot 0, but outside NVIDIA they
  // are not readings and stay empty.
  EXPECT_EQ(rows[1], "2026-03-07T09:05:04.042,0.000,2,Intel,,,,,,,,,,,,,,,");
}

TEST(GpuSensorLog, NamesWithCommasQuotesAndLineBreaksAreQuoted) {
  struct Case {
    const char* name;
    const char* field;
  };
  // Besides comma, quote and line breaks, a space at either end also calls for quotes. Quotes
  // inside are doubled, and plain or empty names stay bare.
  const Case cases[] = {
      {"Radeon HD 5870, Eyefinity 6", "\"Radeon HD 5870, Eyefinity 6\""},
      {"GeForce \"Ultra\" 8800", "\"GeForce \"\"Ultra\"\" 8800\""},
      {"Line\nbreak", "\"Line\nbreak\""},
      {"Carriage\rreturn", "\"Carriage\rreturn\""},
      {" padded ", "\" padded \""},
      {"Plain name", "Plain name"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csvField(c.name), c.field) << c.name;
    Slots s(1);
    s[0].vendorId = 0x10DE;
    Karvexnm::copyTruncated(s[0].name, c.name);
    const std::string row = sensorLogRows(s.slots, 1, kTime, 0);
    // Reads the name back from a whole row, so a wrongly quoted name would also shift the fields
    // after it. The last two characters are the CR LF; index 4 is the name column.
    EXPECT_EQ(fields(row.substr(0, row.size() - 2))[4], c.name) << row;
  }
  EXPECT_EQ(csvField(nullptr), "");
}

TEST(GpuSensorLog, NumbersRoundAndAlwaysUseAPoint) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 62.25 is an exact tie in binary and must go up to 62.3. -0.04 rounds to zero and must lose its
  // minus sign, and 99.95 carries into a new digit.
  const Case cases[] = {
      {576.0, 1, "576.0"},   {62.25, 1, "62.3"},  {0.05, 1, "0.1"},      {-3.5, 1, "-3.5"},
      {-0.04, 1, "0.0"},     {1.2634, 3, "1.263"}, {1749.6, 0, "1750"},  {99.95, 1, "100.0"},
      {0.0, 3, "0.000"},     {123456789.0, 1, "123456789.0"},
  };
  // A C++ global locale with a decimal comma and digit grouping changes nothing.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream under this locale would write 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale object takes over the new facet and deletes it, so the test must not.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  for (const Case& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
  Slots s(1);
  fillNvidia(s[0]);
  // Four digits before the point, so that grouping would show if it were applied.
  s[0].currentGpuMHz = 1234.5f;
  const std::string row = sensorLogRows(s.slots, 1, kTime, 3601001);
  // Put back before the row is checked, as the global locale is shared by the whole process. Until
  // here only EXPECT is used, because an early return would leave the comma locale to later tests.
  std::locale::global(previous);
  // The commas on both sides make the match cover a whole field, not part of a longer number.
  EXPECT_NE(row.find(",3601.001,"), std::string::npos) << row;
  EXPECT_NE(row.find(",1234.5,"), std::string::npos) << row;
  EXPECT_EQ(formatFixed(std::nan(""), 1), "");
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 1), "");
}

TEST(GpuSensorLog, IsoTimeIsZeroPadded) {
  EXPECT_EQ(isoLocalTime({2026, 12, 31, 23, 59, 59, 999}), "2026-12-31T23:59:59.999");
  EXPECT_EQ(isoLocalTime({987, 1, 2, 3, 4, 5, 6}), "0987-01-02T03:04:05.006");
}

TEST(GpuSensorLog, NoSlotsGiveNoRows) {
  // A null array gives an empty text whatever the count says.
  EXPECT_EQ(sensorLogRows(nullptr, 3, kTime, 0), "");
  Slots s(1);
  EXPECT_EQ(sensorLogRows(s.slots, 0, kTime, 0), "");
}

TEST(GpuSensorLog, Options) {
  struct Case {
    const char* commandLine;
    bool enabled;
    const char* path;
    std::uint32_t interval;
    bool error;
  };
  // The interval runs from 1 to 86400 with 1 as default. Names ignore case, quotes may enclose the
  // value or the whole argument, and the last /log_csv= wins. On an error logging is off and the
  // interval is 1 again, but a path already given is kept.
  const Case cases[] = {
      {"\"C:\\bin\\gpu.exe\"", false, "", 1, false},
      {"gpu.exe /log_csv=C:\\logs\\gpu.csv", true, "C:\\logs\\gpu.csv", 1, false},
      {"gpu.exe /detailed_view /log_csv=\"C:\\My logs\\gpu, 1.csv\" /log_interval=5", true,
       "C:\\My logs\\gpu, 1.csv", 5, false},
      {"gpu.exe \"/LOG_CSV=C:\\My logs\\a.csv\"\t/Log_Interval=86400", true, "C:\\My logs\\a.csv",
       86400, false},
      {"/log_interval=2 /log_csv=a.csv", true, "a.csv", 2, false},
      {"gpu.exe /log_csv=first.csv /log_csv=second.csv", true, "second.csv", 1, false},
      {"gpu.exe /log_csv=\u00e9t\u00e9.csv", true, "\u00e9t\u00e9.csv", 1, false},
      // An interval without a log is a wrong option: the user is told.
      {"gpu.exe /log_interval=5", false, "", 1, true},
      {"gpu.exe /log_interval=0", false, "", 1, true},
      {"gpu.exe /LOG_INTERVAL=10 /detailed_view", false, "", 1, true},
      {"gpu.exe /log_csv=", false, "", 1, true},
      {"gpu.exe /log_csv=\"\"", false, "", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=0", false, "a.csv", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=86401", false, "a.csv", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=-1", false, "a.csv", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=2s", false, "a.csv", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=", false, "a.csv", 1, true},
      {"gpu.exe /log_csv=a.csv /log_interval=99999999999", false, "a.csv", 1, true},
      // Only the exact option name counts.
      {"gpu.exe /log_csvx=a.csv", false, "", 1, false},
  };
  for (const Case& c : cases) {
    const SensorLogOptions o = parseSensorLogOptions(c.commandLine);
    EXPECT_EQ(o.enabled, c.enabled) << c.commandLine;
    EXPECT_EQ(o.path, c.path) << c.commandLine;
    EXPECT_EQ(o.interval, c.interval) << c.commandLine;
    // Checks only whether there is an error text, not its wording.
    EXPECT_EQ(!o.error.empty(), c.error) << c.commandLine << ": " << o.error;
  }
  EXPECT_FALSE(parseSensorLogOptions(nullptr).enabled);
}

TEST(GpuSensorLog, EveryNthPassIsLogged) {
  std::vector<std::uint64_t> logged;
  for (std::uint64_t pass = 0; pass < 10; ++pass) {
    // Pass 0 is due for either interval tested, so logging starts with the first pass and not
    // after a full interval.
    if (sensorLogPassIsDue(pass, 3)) logged.push_back(pass);
  }
  EXPECT_EQ(logged, (std::vector<std::uint64_t>{0, 3, 6, 9}));
  for (std::uint64_t pass = 0; pass < 5; ++pass) EXPECT_TRUE(sensorLogPassIsDue(pass, 1));
}

TEST(GpuSensorLog, FailureTextNamesPathAndReason) {
  EXPECT_EQ(sensorLogFailureText("C:\\x\\gpu.csv", "Access denied."),
            "Sensor log \"C:\\x\\gpu.csv\":\nAccess denied.\nThe monitor goes on without logging.");
  // With no path the quoted part and the space before it both disappear.
  EXPECT_EQ(sensorLogFailureText("", "The option /log_csv= names no file."),
            "Sensor log:\nThe option /log_csv= names no file.\nThe monitor goes on without logging.");
}

}  // namespace
