/*
 * Turns printf-style calls into timestamped lines of one shared log file. A call passes the level
 * filter, is formatted into a stack buffer and only then takes the lock to be written. The lock
 * guards the file handle, while the level is atomic and read without it. Until setLogFileName has
 * opened a file, and again after close, lines are dropped.
 */
#include "tevrin/mv_trace_mgr.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace Maravel_nsp {

namespace {

// Null tells the caller to build the L<n> form itself, so level 3 becomes L3.
const char* levelName(int level) {
  switch (level) {
    case MV_TRACE_ERROR: return "ERROR";
    case MV_TRACE_WARNING: return "WARNING";
    case MV_TRACE_INFO: return "INFO";
    default: return nullptr;
  }
}

mvTraceTime now() {
  const auto tp = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(tp);
  // Taken from the same clock reading as the seconds, so both parts describe one instant.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
  std::tm tmv{};
#if defined(_WIN32)
  // Both variants fill the caller's own struct, which matters because threads get here without
  // holding the lock; their argument orders differ.
  localtime_s(&tmv, &secs);
#else
  localtime_r(&secs, &tmv);
#endif
  return mvTraceTime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour,
                     tmv.tm_min, tmv.tm_sec, static_cast<int>(ms)};
}

}  // namespace

// For outSize 40, room is 39 and an INFO prefix takes 31 characters, leaving 7 for the message. A
// 20-character message is cut to 7, the newline lands at index 38, the NUL at 39, and 39 is
// returned.
std::size_t mvFormatTraceLine(char* out, std::size_t outSize, const mvTraceTime& t, int level,
                              const char* fmt, std::va_list args) {
  if (!out || outSize == 0) return 0;
  out[0] = '\0';
  if (outSize < 2) return 0;
  const std::size_t room = outSize - 1;  // keep one byte for the newline
  char levelText[16];
  const char* name = levelName(level);
  if (!name) {
    std::snprintf(levelText, sizeof levelText, "L%d", level);
    name = levelText;
  }
  int n = std::snprintf(out, room, "%04d-%02d-%02d %02d:%02d:%02d.%03d [%s] ", t.year, t.month,
                        t.day, t.hour, t.minute, t.second, t.millisecond, name);
  std::size_t len = n < 0 ? 0 : static_cast<std::size_t>(n);
  // snprintf returns the length it wanted, not what it wrote, so a cut prefix is brought back to
  // the characters really present.
  if (len >= room) len = room - 1;
  if (fmt && len + 1 < room) {
    std::va_list copy;
    // Reading a copy leaves the caller's argument list unconsumed.
    va_copy(copy, args);
    n = std::vsnprintf(out + len, room - len, fmt, copy);
    va_end(copy);
    if (n < 0) {
      out[len] = '\0';
    } else {
      const std::size_t written =
          static_cast<std::size_t>(n) < room - len ? static_cast<std::size_t>(n) : room - len - 1;
      for (std::size_t i = len; i < len + written; ++i) {
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
      }
      len += written;
    }
  }
  out[len++] = '\n';
  out[len] = '\0';
  return len;
}

void mvTraceFileName(char* out, std::size_t outSize, const char* stem) {
  if (!out || outSize == 0) return;
  // No separator is added: "logs/run_" gives "logs/run_trace.log", but "logs" gives
  // "logstrace.log".
  std::snprintf(out, outSize, "%strace.log", stem ? stem : "");
}

// Never destroyed: a worker thread may still write a line while the process
// ends (the CPU clock's worker finishes its second whenever it does), and a
// function-local static would be destroyed under it, its lock included, while
// static destructors run. close() ends the file; later lines are dropped.
mvTraceMgr* mvTraceMgr::getInstance() {
  static mvTraceMgr* const instance = new mvTraceMgr;
  return instance;
}

// The threshold is compared as a number, not as a bit mask: 2 lets errors and warnings through and
// drops INFO, which is 4.
void mvTraceMgr::setTraceLevel(int level) { traceLevel_.store(level); }

// The old file is closed before the new one is tried, so after a failure nothing is logged, while
// fileName_ holds the name that failed.
bool mvTraceMgr::setLogFileName(const char* stem) {
  std::lock_guard<std::mutex> guard(lock_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  mvTraceFileName(fileName_, sizeof fileName_, stem);
  file_ = std::fopen(fileName_, "w");
  return file_ != nullptr;
}

void mvTraceMgr::logTrace(int level, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  logTraceV(level, fmt, args);
  va_end(args);
}

void mvTraceMgr::logTraceV(int level, const char* fmt, std::va_list args) {
  // Filtering first spares dropped lines the clock reading and the formatting.
  if (level <= 0 || level > traceLevel_) return;
  char line[4096 + 64];
  const std::size_t len = mvFormatTraceLine(line, sizeof line, now(), level, fmt, args);
  std::lock_guard<std::mutex> guard(lock_);
  if (!file_) return;
  std::fwrite(line, 1, len, file_);
  // Flushing each line hands it to the system at once, so it survives a later crash of the
  // process.
  std::fflush(file_);
}

void mvTraceMgr::close() {
  std::lock_guard<std::mutex> guard(lock_);
  if (file_) std::fclose(file_);
  // The null handle is what makes later trace calls and a second close do nothing.
  file_ = nullptr;
}

}  // namespace Maravel_nsp
