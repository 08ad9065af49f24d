// Stopwatch: millisecond timing for the demos. The performance-counter
// variant re-reads the counter frequency every 200th reading; before Windows
// Vista it also pins the reading thread to processor 0 for the instant of
// each reading (processors' counters could disagree there; since Vista the
// counter is consistent across processors, and the two affinity changes per
// reading only cost the frame rate being measured). The
// tick-count variant measures from the base its own Restart set (each
// stopwatch has its own: restarting one never moves another's readings).
#pragma once

#include <cstdint>

#include "orvanta/shared/handles.h"

// The system services the stopwatch reads; the Windows build supplies the
// real ones, tests may install their own.
struct StopwatchClock {
  std::int64_t (*counterFrequency)();
  std::int64_t (*counterValue)();
  std::uint32_t (*processAffinityMask)();
  ThreadHandle (*currentThread)();
  void (*setThreadAffinity)(ThreadHandle thread, std::uint32_t mask);
  std::uint32_t (*tickCount)();
  // Whether readings pin the thread to processor 0 (null: never).
  bool (*pinsReadings)();
};

// The pin rule from the Windows version (major.minor as GetVersionEx gives
// it): pinned before Vista (major below 6, and an unknown version 0.0, which
// keeps the older, safe behaviour); never from Vista on.
bool StopwatchPinsToProcessorZero(std::uint32_t majorVersion, std::uint32_t minorVersion);

// Installs the clock every stopwatch uses (null restores the system one).
void SetStopwatchClock(const StopwatchClock* clock);
const StopwatchClock& SystemStopwatchClock();

// Closes the calling thread's handle that its performance-counter stopwatches
// share; a thread calls it last when it ends (its stopwatches are not read
// afterwards). Nothing to do in the native build.
void ReleaseStopwatchThreadHandle();

struct Stopwatch {
  std::int64_t frequency;
  std::int64_t startCount;
  std::uint32_t callCount;
  std::uint32_t affinityMask;
  ThreadHandle thread;
  std::uint32_t lastTickElapsedMs;
  std::uint32_t tickBase;  // tick count at Restart
  bool pinned;             // readings pin the thread to processor 0 (set by Start)

  void Start();
  std::int32_t ElapsedMs();
  // The same reading in microseconds (ElapsedMs is this divided by 1000).
  std::int64_t ElapsedUs();
  void Restart();
  std::uint32_t TickElapsedMs();
};
