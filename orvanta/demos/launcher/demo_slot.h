// DemoSlot: the state of one catalogue entry's demo run, one statically
// allocated record per demo (fifteen), zero-filled before every start.
//
// Threads: the interface thread starts and stops the run (threadHandle,
// window, stopRequested); the demo thread owns everything else while it runs.
// The fields one thread writes and the other reads are atomics.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "orvanta/demos/launcher/demo_stats_frame_times.h"
#include "orvanta/shared/handles.h"
#include "orvanta/shared/stopwatch.h"

#if defined(_WIN32)
#define ORVANTA_CDECL __cdecl
#else
#define ORVANTA_CDECL
#endif

struct DemoSlot;

// A demo thread's routine (the DemoThreadRoutine contract). It runs on the
// demo thread with the slot of its run and:
// - creates its OpenGL context on slot.window itself and uses it only on its
//   own thread (PrepareDemoWindow for the own-kit demos);
// - polls stopRequested once per frame, measures time with slot.stopwatch,
//   calls UpdateFpsStats after each presented frame and sleeps
//   demoFrameDelayMs per frame (the frame skeleton of demo_frame.h);
// - sets finished when its loop has ended normally;
// - whatever the way out, releases what it created and returns. It never
//   closes its window: when the routine returns, the launcher posts the
//   window's close request, and the interface thread destroys the window and
//   frees the slot once the thread has ended.
// It must not throw (the launcher catches and logs what escapes anyway).
using DemoThreadRoutine = void(ORVANTA_CDECL*)(DemoSlot& slot);

constexpr std::size_t kDemoSlotCount = 15;
constexpr std::size_t kDemoTitleSize = 256;

// Starting value of fpsMin: above any real frame rate.
constexpr std::uint32_t kFpsMinStart = 10000;

struct DemoSlot {
  Stopwatch stopwatch;             // frame timer of the demo
  std::uint32_t threadId;          // identifier of the demo thread
  ThreadHandle threadHandle;       // non-null exactly while the slot is in use
  std::uint32_t demoId;            // unique per start (mvKma::genId)
  std::atomic<std::int32_t> stopRequested;  // set by StopDemo, polled once per frame
  std::atomic<std::int32_t> finished;       // the frame loop ended normally
  WindowHandle window;             // the demo window
  std::int32_t clientWidth, clientHeight;   // client size, read once at set-up
  // The engine-based demos keep their engine objects after this line; a
  // zero-filled slot holds them in their empty state.
  std::int32_t samples;            // MSAA samples chosen at start, 0 = none
  std::atomic<std::int32_t> ready;          // 1 once the OpenGL window is set up
  std::uint32_t totalMs;           // milliseconds since the frame loop began
  std::atomic<std::uint32_t> frameCount;    // frames drawn since the loop began
  std::uint32_t lastTimeMs;        // stopwatch reading at the previous frame
  std::uint32_t framesInWindow;    // frames in the current one-second window
  std::uint32_t msInWindow;        // milliseconds in the current window
  std::atomic<std::uint32_t> fpsLast;       // frames of the last completed window
  std::atomic<std::uint32_t> fpsMin;        // lowest fpsLast (kFpsMinStart at start)
  std::atomic<std::uint32_t> fpsMax;        // highest fpsLast
  std::uint64_t fpsSum;            // sum of every fpsLast (64-bit: never wraps)
  std::atomic<std::uint32_t> fpsAvg;        // fpsSum / fpsSamples
  std::atomic<std::uint32_t> fpsSamples;    // completed windows
  std::atomic<std::int32_t> fpsValid;       // at least one window completed
  std::int32_t fpsStarted;         // the first window has been folded in

  // Per-frame times (demo_stats_frame_times.h): made by StartDemoFrames
  // before the loop, one time added per presented frame, freed by the demo
  // thread when the run ends (null otherwise).
  FrameTimeRecord* frameTimes;
  std::int64_t lastPresentUs;      // stopwatch reading (us) at the previous present
  // Set by the launcher before the thread starts (a benchmark run): frames
  // left out at the start, and limits after which no frame is recorded and
  // recordDone is set (0: none).
  std::uint32_t recordSkipFrames;
  std::uint64_t recordFrameLimit;
  std::uint64_t recordUsLimit;
  std::atomic<std::int32_t> recordDone;
  // Running figures for the HUD, refreshed when a one-second window closes:
  // the 1% low (average of the slowest 1%, fps) and P99 in tenths of a ms.
  std::atomic<std::uint32_t> hudLow1Fps;
  std::atomic<std::uint32_t> hudP99TenthsMs;
  // The run's statistics, set once when the run ends (then statsValid).
  FrameTimeStats finalStats;
  std::atomic<std::int32_t> statsValid;

  // Copied from the launch state at start: a later start request changes
  // the launch state while this run goes on.
  std::int32_t demoIndex;          // index of the entry in its list
  std::int32_t deviceType;         // OpenCL device type (4 GPU, 2 CPU); 0 for OpenGL demos
  char title[kDemoTitleSize];      // the entry's title

  // Launcher-private.
  DemoThreadRoutine routine;
  std::int32_t stopping;           // a stop of this slot is waiting (interface thread only)
  std::uint64_t stopRequestedAtMs; // GetTickCount64 of the first stop request, 0 before it
};

// Puts the slot into its zero state (every byte zero, fpsMin 0: the launcher
// sets the start values after this).
inline void ResetDemoSlot(DemoSlot& slot) {
  slot.~DemoSlot();
  ::new (static_cast<void*>(&slot)) DemoSlot();  // value-initialised: all zero
}

// Slots by catalogue entry: the eleven OpenGL entries first, then one slot per
// OpenCL demo kind (its GPU and CPU entries share it).
enum class ClDemoKind : int { JuliaSet = 0, Particles = 1, SurfaceDeformer = 2, PostFx = 3 };
constexpr std::size_t kClDemoKindCount = 4;
constexpr std::size_t kGlDemoSlotCount = 11;
static_assert(kGlDemoSlotCount + kClDemoKindCount == kDemoSlotCount, "one slot per demo");

inline std::size_t GlDemoSlotIndex(std::size_t glIndex) { return glIndex; }
inline std::size_t ClDemoSlotIndex(ClDemoKind kind) {
  return kGlDemoSlotCount + static_cast<std::size_t>(kind);
}
