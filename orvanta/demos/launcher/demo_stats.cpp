/*
 * Keeps a demo's clock and frame-rate figures in its slot. BeginFrameTime sets the reference
 * reading, AdvanceFrameTime adds each step to the current window, and UpdateFpsStats counts the
 * frame and closes the window once enough time has gathered. The time must be advanced before the
 * statistics are updated, since the window test reads msInWindow.
 */
#include "orvanta/demos/launcher/demo_stats.h"

void BeginFrameTime(DemoSlot& slot, std::uint32_t readingMs) { slot.lastTimeMs = readingMs; }

void AdvanceFrameTime(DemoSlot& slot, std::uint32_t readingMs) {
  // The signed difference of two 32-bit readings: right across a wrap of the
  // counter, negative when the clock stepped back.
  const auto step = static_cast<std::int32_t>(readingMs - slot.lastTimeMs);
  // From reading 4294967290 to reading 4 the step is 10; from 500 back to 480 it is -20 and adds
  // 0.
  const std::uint32_t add = step > 0 ? static_cast<std::uint32_t>(step) : 0u;
  slot.totalMs += add;
  slot.msInWindow += add;
  slot.lastTimeMs = readingMs;
}

bool UpdateFpsStats(DemoSlot& slot) {
  slot.frameCount.fetch_add(1, std::memory_order_relaxed);
  ++slot.framesInWindow;
  if (slot.msInWindow <= 999) return false;

  const std::uint32_t last = slot.framesInWindow;
  slot.framesInWindow = 0;
  // The excess is dropped, not carried over: 60 frames closed at 1008 ms report 60.
  slot.msInWindow = 0;
  slot.fpsLast.store(last, std::memory_order_relaxed);
  if (!slot.fpsStarted) {
    slot.fpsMin.store(last, std::memory_order_relaxed);
    slot.fpsMax.store(last, std::memory_order_relaxed);
    slot.fpsSum = last;
    slot.fpsAvg.store(last, std::memory_order_relaxed);
    slot.fpsSamples.store(1, std::memory_order_relaxed);
    slot.fpsStarted = 1;
  } else {
    if (last < slot.fpsMin.load(std::memory_order_relaxed)) {
      slot.fpsMin.store(last, std::memory_order_relaxed);
    }
    if (last > slot.fpsMax.load(std::memory_order_relaxed)) {
      slot.fpsMax.store(last, std::memory_order_relaxed);
    }
    slot.fpsSum += last;
    const std::uint32_t samples = slot.fpsSamples.load(std::memory_order_relaxed) + 1;
    slot.fpsSamples.store(samples, std::memory_order_relaxed);
    slot.fpsAvg.store(static_cast<std::uint32_t>(slot.fpsSum / samples), std::memory_order_relaxed);
  }
  // Readers that see fpsValid see the values above.
  slot.fpsValid.store(1, std::memory_order_release);
  return true;
}

std::uint32_t EngineDemoAffinityMask(std::int32_t engineDemoStarts, std::int32_t processorCount) {
  const std::uint32_t count = processorCount > 0 ? static_cast<std::uint32_t>(processorCount) : 1u;
  const std::uint32_t starts = engineDemoStarts > 0 ? static_cast<std::uint32_t>(engineDemoStarts) : 0u;
  // With 4 processors and 5 starts this is 5 % 4 + 1 = 2; the result is never 0.
  return starts % count + 1;
}
