/*
 * Measures elapsed milliseconds in two ways, by a performance counter started per stopwatch and by
 * a tick count from a shared base, both read through a replaceable clock. Start must run before
 * ElapsedMs, which uses the thread and mask stored there.
 */
#include "orvanta/app/stopwatch.h"

namespace {

const StopwatchClock* gClock = nullptr;
// Base of the tick-count variant, shared by every stopwatch of the process.
volatile std::uint32_t gTickBase = 0;

const StopwatchClock& clock() { return gClock ? *gClock : SystemStopwatchClock(); }

}  // namespace

void SetStopwatchClock(const StopwatchClock* c) { gClock = c; }

void Stopwatch::Start() {
  const StopwatchClock& c = clock();
  frequency = c.counterFrequency();
  startCount = c.counterValue();
  callCount = 0;
  affinityMask = c.processAffinityMask();
  thread = c.currentThread();
}

std::int32_t Stopwatch::ElapsedMs() {
  const StopwatchClock& c = clock();
  c.setThreadAffinity(thread, 1);
  const std::int64_t now = c.counterValue();
  if (callCount++ == 199) {
    callCount = 0;
    frequency = c.counterFrequency();
  }
  c.setThreadAffinity(thread, affinityMask);
  if (frequency <= 0) return 0;
  // Multiplying first keeps the precision: 5 counts at 2000 per second give 5000 / 2000 = 2 ms,
  // not 0.
  return static_cast<std::int32_t>((now - startCount) * 1000 / frequency);
}

void Stopwatch::Restart() {
  gTickBase = clock().tickCount();
  lastTickElapsedMs = 0;
}

std::uint32_t Stopwatch::TickElapsedMs() {
  // Unsigned subtraction survives one wrap of the tick count: 0x10 - 0xFFFFFFF0 = 32 ms.
  lastTickElapsedMs = clock().tickCount() - gTickBase;
  return lastTickElapsedMs;
}
