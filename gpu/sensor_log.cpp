/*
 * Reads the logging options from the command line and turns GPU slots into CSV text, returning
 * strings and touching no file itself. sensorLogHeader() and sensorLogRows() must list the same 19
 * columns in the same order, since nothing else ties them together. Measured values are assembled
 * from integer digits, so the decimal mark is a point in every locale.
 */
#include "gpu/sensor_log.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "gpu/board_maker_table.h"
#include "gpu/perf_limit.h"
#include "gpu/temperature_alert.h"

namespace Brontide {

namespace {

constexpr const char* kLogCsvOption = "/log_csv=";
constexpr const char* kLogIntervalOption = "/log_interval=";

}  // namespace

namespace {

// At most 9 digits are accepted, so n cannot overflow 32 bits before the range check. The output
// changes only on success.
bool parseInterval(const std::string& text, std::uint32_t* out) {
  if (text.empty() || text.size() > 9) return false;
  std::uint32_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (n < 1 || n > kMaxLogInterval) return false;
  *out = n;
  return true;
}

// Pads with zeros to at least width and never cuts: 7 at width 3 gives 007.
std::string digits(std::uint64_t n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(n));
  return buf;
}

// A value of 0 or below counts as no reading and leaves the field empty.
std::string temperatureField(float v) { return v > 0.0f ? formatFixed(v, 1) : std::string(); }
std::string clockField(float v) { return v > 0.0f ? formatFixed(v, 1) : std::string(); }

}  // namespace

// Goes through every argument before judging, so the options may come in either order and a
// repeated one keeps its last value. enabled is set only when path and interval both pass;
// otherwise error says why, or is left alone when neither option was given.
SensorLogOptions parseSensorLogOptions(const char* commandLine) {
  SensorLogOptions o;
  bool logAsked = false;
  std::string intervalText;
  bool intervalGiven = false;
  for (const std::string& argument : splitCommandLine(commandLine)) {
    std::string value;
    if (takeCommandOption(argument, kLogCsvOption, &value)) {
      logAsked = true;
      o.path = value;
    } else if (takeCommandOption(argument, kLogIntervalOption, &value)) {
      intervalGiven = true;
      intervalText = value;
    }
  }
  if (!logAsked) {
    // An interval alone is a mistake in the options, not a request to ignore.
    if (intervalGiven) {
      o.error = "The option /log_interval=" + intervalText +
                " needs /log_csv=PATH, the file to log to.";
    }
    return o;
  }
  if (o.path.empty()) {
    o.error = "The option /log_csv= names no file.";
    return o;
  }
  if (intervalGiven && !parseInterval(intervalText, &o.interval)) {
    o.error = "The option /log_interval=" + intervalText +
              " needs a whole number of seconds from 1 to " + std::to_string(kMaxLogInterval) +
              ".";
    o.interval = 1;
    return o;
  }
  o.enabled = true;
  return o;
}

// Null counts as empty text. A field with a comma, quote, line break or outer space is quoted and
// its inner quotes doubled: A "B", C becomes "A ""B"", C".
std::string csvField(const char* text) {
  const std::string s = text != nullptr ? text : "";
  bool quote = !s.empty() && (s.front() == ' ' || s.back() == ' ');
  for (char c : s) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
  }
  if (!quote) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Rounds on a scaled integer: 61.25 with 1 decimal scales to 612.5, rounds to 613 and prints as
// 61.3. Values that are not finite or are too large give an empty string.
std::string formatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::string();
  if (decimals < 0) decimals = 0;
  if (decimals > 3) decimals = 3;
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const bool negative = value < 0.0;
  const double scaled = std::fabs(value) * static_cast<double>(scale);
  // Keeps the result of llround() within a signed 64-bit integer.
  if (scaled >= 9.0e18) return std::string();
  const std::uint64_t n = static_cast<std::uint64_t>(std::llround(scaled));
  // The sign is decided after rounding, so -0.04 at 1 decimal prints 0.0 without a minus.
  std::string out = negative && n != 0 ? "-" : "";
  out += digits(n / scale, 1);
  if (decimals > 0) out += "." + digits(n % scale, decimals);
  return out;
}

std::string isoLocalTime(const LogTime& t) {
  // Without the clamp a negative part would become a huge number in the unsigned cast.
  auto part = [](std::int32_t v, int width) {
    return digits(static_cast<std::uint64_t>(v < 0 ? 0 : v), width);
  };
  return part(t.year, 4) + "-" + part(t.month, 2) + "-" + part(t.day, 2) + "T" + part(t.hour, 2) +
         ":" + part(t.minute, 2) + ":" + part(t.second, 2) + "." + part(t.millisecond, 3);
}

std::string sensorLogHeader() {
  return std::string(
             "time,elapsed_s,gpu,vendor,name,gpu_temp_c,memory_temp_c,board_temp_c,vrm_temp_c,"
             "gpu_clock_mhz,memory_clock_mhz,shader_clock_mhz,perf_state,fan_percent,fan_rpm,"
             "gpu_usage_percent,used_video_memory_mb,perf_limit,alert") +
         kCsvLineEnd;
}

std::string sensorLogRows(const MonitorGpuSlot* slots, std::uint32_t count, const LogTime& time,
                          std::uint64_t elapsedMs) {
  std::string out;
  if (slots == nullptr) return out;
  // Built once, so all rows of one call carry the same time; 12345 ms is written as 12.345.
  const std::string when = isoLocalTime(time) + "," + digits(elapsedMs / 1000, 1) + "." +
                           digits(elapsedMs % 1000, 3);
  for (std::uint32_t i = 0; i < count; ++i) {
    const MonitorGpuSlot& s = slots[i];
    const bool nvidia = slotVendorKind(s) == Karvexnm::kVendorNvidia;
    out += when;
    out += "," + std::to_string(i + 1);
    out += "," + csvField(boardMakerName(s.vendorId));
    out += "," + csvField(s.name);
    out += "," + temperatureField(s.gpuTemp);
    out += "," + temperatureField(s.memoryTemp);
    out += "," + temperatureField(s.pcbTemp);
    out += "," + temperatureField(s.vrmTemp);
    out += "," + clockField(s.currentGpuMHz);
    out += "," + clockField(s.currentMemoryMHz);
    out += "," + clockField(s.currentShaderMHz);
    // State 0 is a valid NVIDIA state, so the vendor decides whether the field is filled, not the
    // value.
    out += "," + (nvidia ? std::to_string(s.currentPerfState) : std::string());
    out += "," + (s.fanPercent > 0.0f ? formatFixed(s.fanPercent, 1) : std::string());
    out += "," + (s.fanRpm > 0.0f ? formatFixed(s.fanRpm, 0) : std::string());
    out += "," + (nvidia && s.gpuUsage >= 0.0f ? formatFixed(s.gpuUsage, 1) : std::string());
    out += "," + (s.usedVideoMemoryMB > 0 ? std::to_string(s.usedVideoMemoryMB) : std::string());
    // Empty means not known, while "none" means known with no reason set. Two or more reasons are
    // joined with commas, so csvField() has to quote them.
    out += "," + (s.perfLimitKnown != 0 ? csvField(perfLimitText(s.perfLimitReasons).c_str())
                                        : std::string());
    out += "," + alertLogField(s.alertThresholdC > 0, s.alertThresholdC);
    out += kCsvLineEnd;
  }
  return out;
}

std::string sensorLogFailureText(const std::string& path, const std::string& reason) {
  std::string text = "Sensor log";
  if (!path.empty()) text += " \"" + path + "\"";
  text += ":\n" + reason + "\nThe monitor goes on without logging.";
  return text;
}

}  // namespace Brontide
