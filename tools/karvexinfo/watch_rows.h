// karvexinfo's watch mode as text: its options and its JSON Lines rows. The
// CSV rows are the monitor's sensor log rows (the same function and header).
#pragma once

#include <cstdint>
#include <string>

#include "gpu/monitor_slot.h"
#include "gpu/sensor_log.h"

namespace karvexinfo {

enum class WatchFormat { kCsv, kJsonl };

constexpr std::uint32_t kDefaultWatchIntervalMs = 1000;
constexpr std::uint32_t kMinWatchIntervalMs = 100;
constexpr std::uint32_t kMaxWatchIntervalMs = 86400000;  // one day

struct WatchOptions {
  bool watch = false;       // --watch or --watch=N was given
  std::uint32_t count = 0;  // samples to take; 0: until stopped
  std::uint32_t intervalMs = kDefaultWatchIntervalMs;
  WatchFormat format = WatchFormat::kCsv;
  bool intervalGiven = false, formatGiven = false;
  std::string error;  // non-empty: the first wrong option, said to the user
};

// Takes one argument: true when it is a watch option (--watch, --watch=N,
// --interval=MS, --format=csv|jsonl), whether its value is good or not (a
// bad value sets error, the first one kept).
bool takeWatchArgument(const char* argument, WatchOptions& o);

// After all arguments: --interval= and --format= need --watch.
void finishWatchOptions(WatchOptions& o);

// The JSON Lines of one sample: one object per slot, each ending in "\n".
// Keys are the log's column names; numbers are JSON numbers, a missing
// sensor is null, texts are JSON strings (bytes above 0x7F read as Latin-1);
// perf_limit is a list of reason names ([] when none), null when not known.
std::string watchJsonRows(const Brontide::MonitorGpuSlot* slots, std::uint32_t count,
                          const Brontide::LogTime& time, std::uint64_t elapsedMs);

// A text of the code page (Windows-1252) as a JSON string in UTF-8, quotes
// included.
std::string jsonString(const char* text);

}  // namespace karvexinfo
