// What demo threads use from the launcher: see demo_frame.h.
#include <windows.h>

#include <cstdarg>

#include "karvex/safe_text.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/demos/launcher/demo_stats.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/demos/launcher/opencl_demo_device.h"

namespace {

// Longest a demo thread waits for the interface thread to take its caption.
constexpr UINT kCaptionWaitMs = 1000;

// StartDemoFrames and BeginDemoFrame both read through here, so a demo has to pass the same clock
// to each. With two different clocks the first frame time would be the difference of unrelated
// readings.
std::uint32_t ReadClock(DemoSlot& slot, DemoClock clock) {
  return clock == DemoClock::TickCount ? slot.stopwatch.TickElapsedMs()
                                       : static_cast<std::uint32_t>(slot.stopwatch.ElapsedMs());
}

}  // namespace

void ReadDemoClientSize(DemoSlot& slot) {
  RECT client{};
  GetClientRect(static_cast<HWND>(slot.window), &client);
  slot.clientWidth = client.right - client.left;
  slot.clientHeight = client.bottom - client.top;
}

bool PrepareDemoWindow(DemoSlot& slot, DemoGlSurface& surface, std::int32_t versionCode,
                       bool needsOpenCl) {
  // Device type 0 with a null result asks only whether a device can be found; nothing about it is
  // kept.
  if (needsOpenCl && !FindOpenClDemoDevice(gApp, 0, nullptr)) {
    ShowError("%s", kOpenClNotSupportedText);
    return false;
  }
  // The size has to be read first, because create takes clientWidth and clientHeight from the
  // slot.
  ReadDemoClientSize(slot);
  if (!surface.create(slot.window, slot.clientWidth, slot.clientHeight, slot.samples, versionCode)) {
    ShowError("%s", KitWindowFailureText(versionCode));
    return false;
  }
  MarkDemoReady(slot);
  return true;
}

void MarkDemoReady(DemoSlot& slot) {
  char caption[512];
  FormatDemoReadyCaption(caption, sizeof caption, slot.title, GetCurrentThreadId());
  // The caption goes out before ready is set. Once ready is 1, DemoWindowProc stops the background
  // from being erased, as the demo's own image then covers the window.
  SetDemoCaption(slot, caption);
  slot.ready.store(1, std::memory_order_release);
}

void SetDemoCaption(const DemoSlot& slot, const char* text) {
  // Sent with a bound: the interface thread handles it even while it waits
  // for demo threads, and a busy interface thread only delays a caption.
  DWORD_PTR result = 0;
  // WaitForThreads handles sent messages while it waits, so a demo thread inside this call can
  // still finish during its own stop. The outcome is ignored: after a timeout the demo simply goes
  // on.
  SendMessageTimeoutA(static_cast<HWND>(slot.window), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(text), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                      kCaptionWaitMs, &result);
}

void StartDemoFrames(DemoSlot& slot, DemoClock clock) {
  if (clock == DemoClock::TickCount) {
    slot.stopwatch.Restart();
  } else {
    slot.stopwatch.Start();
  }
  BeginFrameTime(slot, ReadClock(slot, clock));
}

void BeginDemoFrame(DemoSlot& slot, DemoClock clock) { AdvanceFrameTime(slot, ReadClock(slot, clock)); }

bool EndDemoFrame(DemoSlot& slot) { return UpdateFpsStats(slot); }

void SleepDemoFrame() {
  // 0 yields the processor; 50 while the main window is minimised.
  Sleep(static_cast<DWORD>(__atomic_load_n(&gApp.demoFrameDelayMs, __ATOMIC_RELAXED)));
}

// A critical section belongs to the thread that entered it. The same thread may enter again, but
// must then leave as many times.
void LockEngine() { EnterCriticalSection(&gApp.engineLock); }
void UnlockEngine() { LeaveCriticalSection(&gApp.engineLock); }

std::uint32_t ApplyEngineDemoAffinity() {
  // The mask uses the count before this start is added, so with 2 earlier starts it is computed
  // from 2 and the count becomes 3. The engine lock keeps two starting threads from reading the
  // same count.
  const std::uint32_t mask = EngineDemoAffinityMask(gApp.engineDemoStarts, gApp.processorCount);
  SetThreadAffinityMask(GetCurrentThread(), mask);
  ++gApp.engineDemoStarts;
  return mask;
}

void PendingDemoMessage::Set(MessageKind messageKind, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  // The text is formatted into the message's own buffer at once, so the arguments need not outlive
  // this call. Longer text is cut, and a second Set before Show replaces the first.
  Karvexnm::formatTruncatedV(text, sizeof text, fmt, args);
  va_end(args);
  kind = messageKind;
  pending = true;
}

void PendingDemoMessage::Show() {
  if (!pending) return;
  pending = false;
  switch (kind) {
    case MessageKind::Info:
      // The text goes through "%s" because it is already formatted; a percent sign in it, as in
      // "50% done", must not be read as a new format.
      ShowInfo("%s", text);
      break;
    case MessageKind::Warning:
      ShowWarning("%s", text);
      break;
    case MessageKind::Error:
      ShowError("%s", text);
      break;
  }
}
