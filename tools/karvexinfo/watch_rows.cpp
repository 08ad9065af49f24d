/*
 * Turns watch arguments into a WatchOptions and filled GPU slots into JSON Lines. Arguments pass
 * one at a time through takeWatchArgument, then finishWatchOptions checks how they combine, and
 * the caller must look at the error text before using the options. The row builder only reads the
 * slots and returns text; writing it out is left to the caller. Text values go through jsonString,
 * which quotes, escapes and converts them to UTF-8.
 */
#include "tools/karvexinfo/watch_rows.h"

#include <cstdio>
#include <cstring>

#include "gpu/board_maker_table.h"
#include "karvex/code_page_text.h"
#include "gpu/perf_limit.h"

namespace karvexinfo {

namespace {

// A decimal number of 1 to 9 digits in [lo, hi].
bool parseNumber(const char* text, std::uint32_t lo, std::uint32_t hi, std::uint32_t* out) {
  const std::size_t n = std::strlen(text);
  // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
  if (n == 0 || n > 9) return false;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Signs, blanks and decimal points fail here; leading zeros pass, so "0500" is 500.
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Keeps the first message; later ones are dropped.
void fail(WatchOptions& o, const std::string& text) {
  if (o.error.empty()) o.error = text;
}

// An empty result from formatFixed becomes null, so the row stays valid JSON.
std::string number(float v, int decimals) {
  const std::string s = Brontide::formatFixed(v, decimals);
  return s.empty() ? "null" : s;
}
// Zero, negative values and NaN all fail the comparison and become null.
std::string positive(float v, int decimals) { return v > 0.0f ? number(v, decimals) : "null"; }

}  // namespace

bool takeWatchArgument(const char* argument, WatchOptions& o) {
  if (argument == nullptr) return false;
  if (std::strcmp(argument, "--watch") == 0) {
    o.watch = true;
    // A later plain --watch cancels the count of an earlier --watch=5.
    o.count = 0;
    return true;
  }
  if (std::strncmp(argument, "--watch=", 8) == 0) {
    o.watch = true;
    if (!parseNumber(argument + 8, 1, 999999999, &o.count)) {
      // parseNumber leaves its output alone on failure, so an earlier count is cleared here.
      o.count = 0;
      fail(o, std::string("--watch=") + (argument + 8) + ": the number of samples must be a whole number from 1 to 999999999");
    }
    return true;
  }
  if (std::strncmp(argument, "--interval=", 11) == 0) {
    o.intervalGiven = true;
    if (!parseNumber(argument + 11, kMinWatchIntervalMs, kMaxWatchIntervalMs, &o.intervalMs)) {
      o.intervalMs = kDefaultWatchIntervalMs;
      fail(o, std::string("--interval=") + (argument + 11) +
                  ": the interval must be a whole number of milliseconds from " +
                  std::to_string(kMinWatchIntervalMs) + " to " +
                  std::to_string(kMaxWatchIntervalMs));
    }
    return true;
  }
  if (std::strncmp(argument, "--format=", 9) == 0) {
    o.formatGiven = true;
    const char* v = argument + 9;
    if (std::strcmp(v, "csv") == 0) {
      o.format = WatchFormat::kCsv;
    } else if (std::strcmp(v, "jsonl") == 0) {
      o.format = WatchFormat::kJsonl;
    } else {
      fail(o, std::string("--format=") + v + ": the format must be csv or jsonl");
    }
    return true;
  }
  return false;
}

// Works on the given flags rather than the values, so --interval=1000 without --watch is an error
// even though it equals the default.
void finishWatchOptions(WatchOptions& o) {
  if (!o.watch && (o.intervalGiven || o.formatGiven)) {
    fail(o, "--interval= and --format= go with --watch");
  }
}

std::string jsonString(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
       *p != 0; ++p) {
    const unsigned char c = *p;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      const std::uint32_t cp = Karvexnm::cp1252CodePoint(c);
      // Byte 0x80 is the euro sign, U+20AC, in Windows-1252; a byte without a mapping (0) keeps
      // its own value as the code point.
      Karvexnm::appendUtf8(out, cp != 0 ? cp : c);
    }
  }
  out += '"';
  return out;
}

std::string watchJsonRows(const Brontide::MonitorGpuSlot* slots, std::uint32_t count,
                          const Brontide::LogTime& time, std::uint64_t elapsedMs) {
  std::string out;
  if (slots == nullptr) return out;
  char elapsed[32];
  // The padding keeps the fraction right: 12045 ms is 12 and 45, written as 12.045.
  std::snprintf(elapsed, sizeof elapsed, "%llu.%03u",
                static_cast<unsigned long long>(elapsedMs / 1000),
                static_cast<unsigned>(elapsedMs % 1000));
  // Built once, so all rows of a sample carry the same time and can be grouped by it.
  const std::string when = "{\"time\":" + jsonString(Brontide::isoLocalTime(time).c_str()) +
                           ",\"elapsed_s\":" + elapsed;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Brontide::MonitorGpuSlot& s = slots[i];
    const bool nvidia = Brontide::slotVendorKind(s) == Karvexnm::kVendorNvidia;
    out += when;
    // Numbered from 1, while the slots count from 0.
    out += ",\"gpu\":" + std::to_string(i + 1);
    out += ",\"vendor\":" + jsonString(Brontide::boardMakerName(s.vendorId));
    out += ",\"name\":" + jsonString(s.name);
    out += ",\"gpu_temp_c\":" + positive(s.gpuTemp, 1);
    out += ",\"memory_temp_c\":" + positive(s.memoryTemp, 1);
    out += ",\"board_temp_c\":" + positive(s.pcbTemp, 1);
    out += ",\"vrm_temp_c\":" + positive(s.vrmTemp, 1);
    out += ",\"gpu_clock_mhz\":" + positive(s.currentGpuMHz, 1);
    out += ",\"memory_clock_mhz\":" + positive(s.currentMemoryMHz, 1);
    out += ",\"shader_clock_mhz\":" + positive(s.currentShaderMHz, 1);
    // State 0 is printed as a number, so the vendor decides between value and null here.
    out += ",\"perf_state\":" + (nvidia ? std::to_string(s.currentPerfState) : std::string("null"));
    out += ",\"fan_percent\":" + positive(s.fanPercent, 1);
    out += ",\"fan_rpm\":" + positive(s.fanRpm, 0);
    out += ",\"gpu_usage_percent\":" +
           (nvidia && s.gpuUsage >= 0.0f ? number(s.gpuUsage, 1) : std::string("null"));
    out += ",\"used_video_memory_mb\":" +
           (s.usedVideoMemoryMB > 0 ? std::to_string(s.usedVideoMemoryMB) : std::string("null"));
    out += ",\"perf_limit\":";
    // Keeps "known, no reason" ([]) apart from "not known" (null).
    if (s.perfLimitKnown != 0) {
      out += "[";
      const std::vector<std::string> names = Brontide::perfLimitNames(s.perfLimitReasons);
      for (std::size_t k = 0; k < names.size(); ++k) {
        if (k != 0) out += ",";
        out += jsonString(names[k].c_str());
      }
      out += "]";
    } else {
      out += "null";
    }
    // Each object ends its own line with no enclosing array, so a reader can parse rows as they
    // arrive.
    out += "}\n";
  }
  return out;
}

}  // namespace karvexinfo
