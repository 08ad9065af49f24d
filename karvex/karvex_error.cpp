/*
 * Keeps one process-wide failure, a code and its text, which each new record overwrites and a
 * clear resets, with each access made under one mutex.
 */
#include "karvex/karvex_error.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Karvexnm {

namespace {

struct LastError {
  std::mutex lock;
  std::int32_t code = kKarvexErrorNone;
  char text[512] = {};
};

LastError& lastError() {
  static LastError e;
  return e;
}

}  // namespace

void recordKarvexError(std::int32_t code, const char* format, ...) {
  LastError& e = lastError();
  std::lock_guard<std::mutex> hold(e.lock);
  e.code = code;
  e.text[0] = '\0';
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    // An overlong text is cut and still terminated. A negative result means formatting failed, so
    // the text is emptied while the code stays recorded.
    const int n = std::vsnprintf(e.text, sizeof e.text, format, args);
    va_end(args);
    if (n < 0) e.text[0] = '\0';
  }
}

std::int32_t lastKarvexError(const char** text) {
  LastError& e = lastError();
  std::lock_guard<std::mutex> hold(e.lock);
  // The text stays where it is until the next failure is recorded.
  if (text != nullptr) *text = e.text;
  return e.code;
}

void clearKarvexError() {
  LastError& e = lastError();
  std::lock_guard<std::mutex> hold(e.lock);
  e.code = kKarvexErrorNone;
  e.text[0] = '\0';
}

// A null or empty reason adds no blank line, so the first line then stands alone.
std::string failureBoxText(const char* firstLine, const char* reason) {
  std::string text = firstLine != nullptr ? firstLine : "";
  if (reason != nullptr && reason[0] != '\0') {
    text += "\n\n";
    text += reason;
  }
  return text;
}

}  // namespace Karvexnm
