// Message pumping and this process's own windows, for Windows tests that run
// windows on their own thread (demo windows, message boxes).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Waits up to waitMs for input, then dispatches every queued message.
inline void PumpOnce(DWORD waitMs) {
  MsgWaitForMultipleObjectsEx(0, nullptr, waitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Pumps until the condition holds (true) or the time is up (false).
inline bool PumpUntil(const std::function<bool()>& condition, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    PumpOnce(10);
  }
}

inline void PumpFor(unsigned ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) PumpOnce(10);
}

inline std::string Caption(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

namespace detail {
struct WindowScan {
  DWORD pid;
  std::vector<HWND> found;
};
inline BOOL CALLBACK CollectOwn(HWND w, LPARAM lp) {
  auto* scan = reinterpret_cast<WindowScan*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == scan->pid) scan->found.push_back(w);
  return TRUE;
}
}  // namespace detail

// The top-level windows of this process.
inline std::vector<HWND> OwnTopLevelWindows() {
  detail::WindowScan scan{GetCurrentProcessId(), {}};
  EnumWindows(detail::CollectOwn, reinterpret_cast<LPARAM>(&scan));
  return scan.found;
}

// A visible message box of this process with the caption, and its text.
inline HWND FindBox(const char* caption, std::string* text) {
  for (HWND w : OwnTopLevelWindows()) {
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(w) || Caption(w) != caption) continue;
    if (text) {
      char body[1024] = {};
      GetDlgItemTextA(w, 0xFFFF, body, sizeof body);
      *text = body;
    }
    return w;
  }
  return nullptr;
}

}  // namespace testsupport
