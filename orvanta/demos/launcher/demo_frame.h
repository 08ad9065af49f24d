// What a demo thread uses from the launcher: the own-kit window set-up, the
// frame skeleton, the window caption, the engine lock and affinity, and
// message boxes deferred until no lock is held.
//
// Frame skeleton (every demo):
//   StartDemoFrames(slot, clock);
//   while (DemoRunning(slot)) {
//     BeginDemoFrame(slot, clock);     // frame time into totalMs / msInWindow
//     ... draw and present ...
//     if (EndDemoFrame(slot)) { ... write the title with slot.fpsLast ... }
//     SleepDemoFrame();                // demoFrameDelayMs (0 yields)
//   }
//   slot.finished = 1;
// Engine-based demos use the tick-count clock and hold the engine lock for
// their set-up and for each frame (never while writing the title or showing a
// box); own-kit demos use the performance counter and take no lock.
#pragma once

#include <cstdint>

#include "orvanta/demos/launcher/demo_slot.h"
#include "orvanta/shared/handles.h"
#include "orvanta/shared/message_kinds.h"
#include "orvanta/shared/messages.h"

// The OpenGL surface of an own-kit demo (the rendering kit's window).
class DemoGlSurface {
 public:
  virtual ~DemoGlSurface() = default;
  // Creates the surface and its context on window with the client size,
  // sample count and context version (major * 10 + minor); the context is
  // current on the calling thread afterwards.
  virtual bool create(WindowHandle window, std::int32_t width, std::int32_t height,
                      std::int32_t samples, std::int32_t versionCode) = 0;
};

// The first step of an own-kit demo thread: checks OpenCL when needed
// ("OpenCL is not supported on this system.\n\rBye..."), reads the client
// size into the slot, creates the surface (its failure text by version),
// writes the ready caption and sets ready. False (after the error box) on
// failure: the routine then returns.
bool PrepareDemoWindow(DemoSlot& slot, DemoGlSurface& surface, std::int32_t versionCode,
                       bool needsOpenCl);

// Ready caption "Orvanta - <title> - [ThreadID=<id>]" and ready = 1 (the
// engine-based demos call it after their own window set-up, lock released).
void MarkDemoReady(DemoSlot& slot);

// Reads the slot's window client size into clientWidth and clientHeight.
void ReadDemoClientSize(DemoSlot& slot);

// Sets the demo window's caption from the demo thread. Waits at most about a
// second for the interface thread; never call it while holding the engine lock.
void SetDemoCaption(const DemoSlot& slot, const char* text);

enum class DemoClock { PerformanceCounter, TickCount };

void StartDemoFrames(DemoSlot& slot, DemoClock clock);
inline bool DemoRunning(const DemoSlot& slot) {
  return slot.stopRequested.load(std::memory_order_acquire) == 0;
}
void BeginDemoFrame(DemoSlot& slot, DemoClock clock);
// Records the frame's time (present to present, from the stopwatch's
// counter) and runs UpdateFpsStats: true when a one-second window closed.
bool EndDemoFrame(DemoSlot& slot);
// The end of a run, on the demo thread after its routine: the frame-time
// statistics into slot.finalStats, the trace log and, with
// DemoHostLaunch().frameTimesFolder, a CSV and a JSON file there; frees the record.
void FinishDemoFrameTimes(DemoSlot& slot);

void SleepDemoFrame();

// The engine lock (DemoHostEngineLock()).
void LockEngine();
void UnlockEngine();
// An engine-based demo thread's first step, with the engine lock held:
// restricts the thread to EngineDemoAffinityMask(engineDemoStarts,
// processorCount) and counts the start. Returns the mask.
std::uint32_t ApplyEngineDemoAffinity();

// A message box formatted where it arises (possibly under the engine lock)
// and shown later, once no lock is held.
struct PendingDemoMessage {
  MessageKind kind = MessageKind::Info;
  bool pending = false;
  char text[kMessageBufferSize] = {};

  void Set(MessageKind messageKind, const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 3, 4)))
#endif
      ;
  // Shows the box (returns when the user closes it) and clears the message.
  void Show();
};
