// The shell's "open" (ShellExecuteA), looked up on first use: the shell
// library is large and needed only when a document, address or program is
// opened, so it is not loaded at every program start.
#pragma once

#include <windows.h>

#include <cstdint>

// ShellExecuteA's "open" of target with parameters (may be null); the
// shell's answer as an integer (above 32 on success), 0 when the shell
// library or its function is missing.
inline std::intptr_t ShellOpen(const char* target, const char* parameters) {
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static const ShellExecuteFn shellExecute = [] {
    HMODULE shell = LoadLibraryA("shell32.dll");
    return shell ? reinterpret_cast<ShellExecuteFn>(
                       reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")))
                 : nullptr;
  }();
  if (shellExecute == nullptr) return 0;
  return reinterpret_cast<std::intptr_t>(
      shellExecute(nullptr, "open", target, parameters, nullptr, SW_SHOWNORMAL));
}
