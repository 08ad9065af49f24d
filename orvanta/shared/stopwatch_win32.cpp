// The system clock of the stopwatch: performance counter, affinity, tick count.
#include <windows.h>

#include "orvanta/shared/stopwatch.h"

namespace {

std::int64_t frequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart;
}

std::int64_t counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

std::uint32_t processMask() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
  return static_cast<std::uint32_t>(process);
}

// A real handle (not the pseudo handle) so that another thread's stopwatch
// reading still addresses the thread that started it. One per thread, made on
// its first stopwatch. A thread that used stopwatches closes it when it ends
// (ReleaseStopwatchThreadHandle): the destructor below does not run for every
// thread the system starts (a demo thread's handle was left open per run).
struct OwnThreadHandle {
  HANDLE handle = nullptr;
  void release() {
    if (handle) CloseHandle(handle);
    handle = nullptr;
  }
  ~OwnThreadHandle() { release(); }
};
thread_local OwnThreadHandle gOwnThread;

ThreadHandle currentThread() {
  if (!gOwnThread.handle) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                    &gOwnThread.handle, THREAD_SET_INFORMATION | THREAD_QUERY_INFORMATION, FALSE,
                    0);
  }
  return gOwnThread.handle;
}

void setAffinity(ThreadHandle thread, std::uint32_t mask) {
  if (thread && mask) SetThreadAffinityMask(thread, mask);
}

std::uint32_t ticks() { return GetTickCount(); }

// Decided once per process from the system's version.
bool pinsReadings() {
  static const bool pins = [] {
    OSVERSIONINFOA ver;
    ZeroMemory(&ver, sizeof ver);
    ver.dwOSVersionInfoSize = sizeof ver;
    if (!GetVersionExA(&ver)) return StopwatchPinsToProcessorZero(0, 0);
    return StopwatchPinsToProcessorZero(ver.dwMajorVersion, ver.dwMinorVersion);
  }();
  return pins;
}

const StopwatchClock kSystemClock = {frequency,   counter, processMask, currentThread,
                                     setAffinity, ticks,   pinsReadings};

}  // namespace

const StopwatchClock& SystemStopwatchClock() { return kSystemClock; }

void ReleaseStopwatchThreadHandle() { gOwnThread.release(); }
