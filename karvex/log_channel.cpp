#include "karvex/log_channel.h"

#include <cstdlib>
#include <ctime>

#include "karvex/safe_text.h"

#if defined(_WIN32)
#include <share.h>
#endif

namespace Karvexnm {

std::size_t formatLogLine(char* out, std::size_t outSize, const LocalTime& t, const char* fmt,
                          std::va_list args) {
  if (out == nullptr || outSize == 0) return 0;
  char message[4096];
  formatTruncatedV(message, sizeof message, fmt, args);
  return formatTruncated(out, outSize, "%i/%i/%i @ %.2i:%.2i:%.2i >> %s\n", t.year, t.month, t.day,
                         t.hour, t.minute, t.second, message);
}

LogChannel::LogChannel(const char* fileName, bool append, bool enabled) : enabled_(enabled) {
  if (!enabled_ || fileName == nullptr) return;
#if defined(_WIN32)
  // Shared for reading and writing so the file can be watched while it grows.
  file_ = _fsopen(fileName, append ? "a" : "w", _SH_DENYNO);
#else
  file_ = std::fopen(fileName, append ? "a" : "w");
#endif
  if (file_ == nullptr) enabled_ = false;
}

LogChannel::~LogChannel() {
  if (file_ != nullptr) std::fclose(file_);
}

void LogChannel::log(const char* fmt, ...) {
  if (!enabled_ || file_ == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const LocalTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
  char line[4096 + 64];
  std::va_list args;
  va_start(args, fmt);
  const std::size_t n = formatLogLine(line, sizeof line, t, fmt, args);
  va_end(args);
  std::fwrite(line, 1, n, file_);
  std::fflush(file_);
}

LogChannel& nvapiLog() {
  static LogChannel channel("nvapi.log", false, false);
  return channel;
}

namespace {

// The ADL channel is off unless KARVEX_ADL_LOG is set (read once, when the
// channel is first used): "1" writes "adl.log" in the current folder, any
// other value except "0" names the file to write.
const char* adlLogSetting() {
  const char* v = std::getenv("KARVEX_ADL_LOG");
  if (v == nullptr || v[0] == '\0' || (v[0] == '0' && v[1] == '\0')) return nullptr;
  return (v[0] == '1' && v[1] == '\0') ? "adl.log" : v;
}

}  // namespace

LogChannel& adlLog() {
  static const char* const setting = adlLogSetting();
  static LogChannel channel(setting != nullptr ? setting : "adl.log", false, setting != nullptr);
  return channel;
}

}  // namespace Karvexnm
