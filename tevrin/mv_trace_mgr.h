// mvTraceMgr: the engine's trace log. One process-wide text file, one line per
// call, written and flushed under a lock so that any thread may trace.
//
// File: the stem given to setLogFileName followed by "trace.log", in the
// current folder, created anew (truncated) by setLogFileName.
// Line: "YYYY-MM-DD HH:MM:SS.mmm [LEVEL] message", LEVEL being ERROR (1),
// WARNING (2), INFO (4) or L<n> for any other level; CR and LF characters
// inside the message are written as spaces so that one call is one line.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <atomic>
#include <mutex>

namespace Maravel_nsp {

enum MV_TRACE_LEVEL { MV_TRACE_ERROR = 1, MV_TRACE_WARNING = 2, MV_TRACE_INFO = 4 };

struct mvTraceTime {
  int year, month, day, hour, minute, second, millisecond;
};

// Formats one trace line (with its newline) into out; returns its length. The
// message part is cut to fit; out always ends with a newline and a NUL when
// outSize is at least 2.
std::size_t mvFormatTraceLine(char* out, std::size_t outSize, const mvTraceTime& t, int level,
                              const char* fmt, std::va_list args);

// The log file's name for a stem: stem + "trace.log" (truncated to fit).
void mvTraceFileName(char* out, std::size_t outSize, const char* stem);

class mvTraceMgr {
 public:
  static mvTraceMgr* getInstance();

  // Lines whose level is above this threshold are dropped (0 drops all).
  void setTraceLevel(int level);
  int getTraceLevel() const { return traceLevel_.load(); }

  // Opens (truncating) the log file for this stem; false when it cannot be created.
  bool setLogFileName(const char* stem);
  const char* getLogFileName() const { return fileName_; }

  void logTrace(int level, const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  void logTraceV(int level, const char* fmt, std::va_list args);

  // Closes the file (a later setLogFileName opens a new one).
  void close();

 private:
  mvTraceMgr() = default;
  std::mutex lock_;
  std::FILE* file_ = nullptr;
  std::atomic<int> traceLevel_{MV_TRACE_INFO};
  char fileName_[1024] = {};
};

}  // namespace Maravel_nsp
