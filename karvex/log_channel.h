// The library's own diagnostic log files ("nvapi.log", "adl.log"); both are off
// unless enabled, so by default the library writes no file.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace Karvexnm {

struct LocalTime {
  int year, month, day, hour, minute, second;
};

// Formats the "%i/%i/%i @ %.2i:%.2i:%.2i >> " prefix, the message (at most 4095
// characters) and a newline into out. Returns the length written.
std::size_t formatLogLine(char* out, std::size_t outSize, const LocalTime& t, const char* fmt,
                          std::va_list args);

class LogChannel {
 public:
  LogChannel(const char* fileName, bool append, bool enabled);
  ~LogChannel();
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  bool enabled() const { return enabled_; }
  void log(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

 private:
  std::FILE* file_ = nullptr;
  bool enabled_ = false;
};

LogChannel& nvapiLog();
// Off unless the environment variable KARVEX_ADL_LOG is set ("1": "adl.log",
// any other value but "0": the file to write).
LogChannel& adlLog();

}  // namespace Karvexnm
