#include "orvanta/shared/stopwatch.h"

namespace {

const StopwatchClock* gClock = nullptr;

const StopwatchClock& clock() { return gClock ? *gClock : SystemStopwatchClock(); }

}  // namespace

void SetStopwatchClock(const StopwatchClock* c) { gClock = c; }

bool StopwatchPinsToProcessorZero(std::uint32_t majorVersion, std::uint32_t) {
  return majorVersion < 6;
}

void Stopwatch::Start() {
  const StopwatchClock& c = clock();
  frequency = c.counterFrequency();
  startCount = c.counterValue();
  callCount = 0;
  affinityMask = c.processAffinityMask();
  thread = c.currentThread();
  pinned = c.pinsReadings != nullptr && c.pinsReadings();
}

std::int64_t Stopwatch::ElapsedUs() {
  const StopwatchClock& c = clock();
  if (pinned) c.setThreadAffinity(thread, 1);
  const std::int64_t now = c.counterValue();
  if (callCount++ == 199) {
    callCount = 0;
    frequency = c.counterFrequency();
  }
  if (pinned) c.setThreadAffinity(thread, affinityMask);
  if (frequency <= 0) return 0;
  // Whole seconds and the rest apart: ticks x 1000000 alone overflows after
  // an hour on a counter of a few GHz.
  const std::int64_t ticks = now - startCount;
  return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

std::int32_t Stopwatch::ElapsedMs() { return static_cast<std::int32_t>(ElapsedUs() / 1000); }

void Stopwatch::Restart() {
  tickBase = clock().tickCount();
  lastTickElapsedMs = 0;
}

std::uint32_t Stopwatch::TickElapsedMs() {
  // Modulo 2^32: right across a wrap of the tick count (49.7 days).
  lastTickElapsedMs = clock().tickCount() - tickBase;
  return lastTickElapsedMs;
}

#if !defined(_WIN32)
// The native build (unit tests) measures with the steady clock and has no
// processor pinning.
#include <chrono>

namespace {

std::int64_t hostFrequency() { return 1000000000LL; }
std::int64_t hostCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
std::uint32_t hostMask() { return 1; }
ThreadHandle hostThread() { return nullptr; }
void hostAffinity(ThreadHandle, std::uint32_t) {}
std::uint32_t hostTicks() { return static_cast<std::uint32_t>(hostCounter() / 1000000); }

const StopwatchClock kHostClock = {hostFrequency, hostCounter, hostMask, hostThread,
                                   hostAffinity,  hostTicks,   nullptr};

}  // namespace

const StopwatchClock& SystemStopwatchClock() { return kHostClock; }

void ReleaseStopwatchThreadHandle() {}
#endif
