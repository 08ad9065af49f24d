// Message boxes (application-modal, no owner) and the shell "open".
#include <windows.h>

#include <cstdarg>
#include <cstdlib>

#include "karvex/safe_text.h"
#include "orvanta/shared/message_kinds.h"
#include "orvanta/shared/messages.h"
#include "orvanta/shared/shell_open_win32.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

// Demo threads report through here as well: nothing may leave these calls
// (an exception would end the program from a thread routine). Each call has
// its own buffer; when none can be had, a shorter one on the stack serves.
void showMessage(MessageKind kind, UINT icon, const char* fmt, std::va_list args) noexcept {
  char fallback[512];
  char* text = static_cast<char*>(std::malloc(kMessageBufferSize));
  const std::size_t size = text ? kMessageBufferSize : sizeof fallback;
  if (!text) text = fallback;
  Karvexnm::formatTruncatedV(text, size, fmt, args);
  MessageBoxA(nullptr, text, MessageCaption(kind), MB_OK | MB_APPLMODAL | icon);
  try {
    Maravel_nsp::mvTraceMgr::getInstance()->logTrace(MessageTraceLevel(kind), "%s", text);
  } catch (...) {
    // The box was shown; only its log line is lost.
  }
  if (text != fallback) std::free(text);
}

}  // namespace

void ShowInfo(const char* fmt, ...) noexcept {
  std::va_list args;
  va_start(args, fmt);
  showMessage(MessageKind::Info, MB_ICONINFORMATION, fmt, args);
  va_end(args);
}

void ShowWarning(const char* fmt, ...) noexcept {
  std::va_list args;
  va_start(args, fmt);
  showMessage(MessageKind::Warning, MB_ICONWARNING, fmt, args);
  va_end(args);
}

void ShowError(const char* fmt, ...) noexcept {
  std::va_list args;
  va_start(args, fmt);
  showMessage(MessageKind::Error, MB_ICONERROR, fmt, args);
  va_end(args);
}

std::intptr_t OpenDocument(const char* text) {
  if (!text || !*text) return 0;
  return ShellOpen(text, nullptr);
}
