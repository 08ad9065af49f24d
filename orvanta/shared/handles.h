// Handle types of the program's state: the Win32 types on Windows, opaque
// pointers in the native (test) build, so that platform-neutral code can
// include the application object.
#pragma once

#if defined(_WIN32)
#include <windows.h>
using WindowHandle = HWND;
using ModuleHandle = HINSTANCE;
using BrushHandle = HBRUSH;
using ThreadHandle = HANDLE;
using EngineLock = CRITICAL_SECTION;
#else
using WindowHandle = void*;
using ModuleHandle = void*;
using BrushHandle = void*;
using ThreadHandle = void*;
struct EngineLock {
  void* storage[6];
};
#endif
