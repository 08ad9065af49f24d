// The sensor log: one CSV row per GPU for every logged refresh pass, and the
// "/log_csv=PATH" and "/log_interval=N" options that ask for it. Everything
// here is text; the file itself is handled by sensor_log_file_win32.cpp.
//
// Numbers are formatted from integers, never through the C or C++ locale, so
// the decimal point is "." whatever the user's regional settings say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gpu/command_options.h"
#include "gpu/monitor_slot.h"

namespace Brontide {

// Line end of every row, the header's included (RFC 4180).
constexpr const char* kCsvLineEnd = "\r\n";

// Largest accepted /log_interval (one day of passes).
constexpr std::uint32_t kMaxLogInterval = 86400;

struct SensorLogOptions {
  bool enabled = false;        // a /log_csv=PATH with a non-empty PATH was given
  std::string path;            // UTF-8, quotes removed
  std::uint32_t interval = 1;  // log every interval-th pass, 1 or more
  std::string error;           // non-empty: the options are wrong (also an interval
                               // without a file), nothing is logged
};

// Reads the two options from the program's UTF-8 command line. Arguments are
// split at blanks outside double quotes and the quotes are removed, so both
// /log_csv="C:\My logs\gpu.csv" and "/log_csv=C:\My logs\gpu.csv" name the
// same file. Option names are matched without regard to case.
SensorLogOptions parseSensorLogOptions(const char* commandLine);

// Whether pass number pass (0 for the first live pass) is logged.
inline bool sensorLogPassIsDue(std::uint64_t pass, std::uint32_t interval) {
  return interval <= 1 || pass % interval == 0;
}

// One field, quoted when it holds a comma, a double quote, CR or LF (or
// starts or ends with a blank); quotes inside are doubled.
std::string csvField(const char* text);

// value rounded to decimals (0 to 3) digits after a "." ("-3.5", "576.0").
std::string formatFixed(double value, int decimals);

struct LogTime {
  std::int32_t year, month, day, hour, minute, second, millisecond;
};
// "2026-12-15T13:04:05.123" (ISO 8601 local date and time, no zone).
std::string isoLocalTime(const LogTime& t);

// The header row, line end included.
std::string sensorLogHeader();

// The rows of one pass, one per slot in slot order, each ending in a line
// end. elapsedMs is the monitor's running time, written in seconds with three
// decimals. A temperature, clock, fan value or used video memory of 0 or less
// (a sensor the GPU does not have, or has not answered yet) is an empty
// field; the performance state and GPU usage exist for NVIDIA GPUs only.
// perf_limit is the driver's performance-decrease reasons ("none", or
// "thermal, power", quoted), empty when not known; the last field names the
// temperature alert's threshold while it is raised.
std::string sensorLogRows(const MonitorGpuSlot* slots, std::uint32_t count, const LogTime& time,
                          std::uint64_t elapsedMs);

// The message of the box shown when the log cannot be used (UTF-8): the
// path when there is one, the reason, and that the monitor goes on.
std::string sensorLogFailureText(const std::string& path, const std::string& reason);

}  // namespace Brontide
