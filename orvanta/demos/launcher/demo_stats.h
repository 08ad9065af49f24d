// Frame timing and frame-rate statistics of a demo run (plain functions on
// the slot; the demo thread calls them once per frame).
#pragma once

#include <cstdint>

#include "orvanta/demos/launcher/demo_slot.h"

// The frame loop begins: the stopwatch reading it starts from.
void BeginFrameTime(DemoSlot& slot, std::uint32_t readingMs);

// One frame's time step: the difference between this reading and the
// previous one is added to totalMs and msInWindow, and the reading kept.
// Readings are taken modulo 2^32 (a counter that wraps still gives the right
// step); a reading below the previous one adds nothing: frame times are
// never negative.
void AdvanceFrameTime(DemoSlot& slot, std::uint32_t readingMs);

// Called once after every presented frame: counts the frame and, when the
// current window holds more than 999 ms, closes it: fpsLast is its frame
// count, the first window sets min, max, sum and average, later ones fold
// in, fpsValid is set. True when a window was closed (the demo then writes
// its title with the new fpsLast).
bool UpdateFpsStats(DemoSlot& slot);

// Affinity mask of the n-th engine-based demo thread (n counted from 0):
// (n mod processorCount) + 1. The number itself is the mask, not one bit: with
// four processors the third engine demo gets 3 (processors 0 and 1). A count
// below 1 counts as 1.
std::uint32_t EngineDemoAffinityMask(std::int32_t engineDemoStarts, std::int32_t processorCount);
