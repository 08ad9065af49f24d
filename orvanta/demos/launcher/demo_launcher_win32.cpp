// The demo launcher on the interface thread: slots, starts, demo windows,
// stops. See demo_launcher.h.
#include <windows.h>

#include <windowsx.h>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/demos/launcher/opencl_demo_device.h"
#include "orvanta/resources/demo_launcher_ids.h"
#include "orvanta/shared/messages.h"
#include "orvanta/shared/stopwatch.h"
#include "tevrin/mv_kma.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

using Maravel_nsp::mvTraceMgr;

DemoSlot gSlots[kDemoSlotCount];

// Set while a start request runs (its options dialog or a box may be open
// and the interface thread handles messages meanwhile).
bool gLaunchInProgress = false;

struct LaunchScope {
  LaunchScope() { gLaunchInProgress = true; }
  ~LaunchScope() { gLaunchInProgress = false; }
  LaunchScope(const LaunchScope&) = delete;
  LaunchScope& operator=(const LaunchScope&) = delete;
};

// Timer of a demo window whose stop ran out of time: it frees the slot
// once the thread has ended.
constexpr UINT_PTR kReapTimer = 1;
constexpr UINT kReapPeriodMs = 250;

// The entry of the launch state (DemoHostLaunch().demoList, DemoHostLaunch().demoIndex), or null.
const DemoDescriptor* LaunchEntry() {
  const DemoDescriptor* list = DemoHostLaunch().demoList;
  const std::int32_t index = DemoHostLaunch().demoIndex;
  if (!list || index < 0) return nullptr;
  std::size_t size = 0;
  if (list == GlDemoList()) size = kGlDemoCount;
  else if (list == ClDemoList()) size = kClDemoCount;
  return static_cast<std::size_t>(index) < size ? &list[index] : nullptr;
}

DWORD WINAPI DemoThreadEntry(LPVOID param) {
  DemoSlot& slot = *static_cast<DemoSlot*>(param);
  try {
    slot.routine(slot);
  } catch (...) {
    try {
      mvTraceMgr::getInstance()->logTrace(Maravel_nsp::MV_TRACE_ERROR,
                                          "Demo \"%s\" ended by an unexpected exception.", slot.title);
    } catch (...) {
    }
  }
  FinishDemoFrameTimes(slot);
  ReleaseStopwatchThreadHandle();
  // The interface thread destroys the window and frees the slot once this
  // thread has ended; a posted request never waits for it.
  PostMessageA(static_cast<HWND>(slot.window), WM_CLOSE, 0, 0);
  return 0;
}

bool ThreadEnded(HANDLE thread) { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

// Asks the slot's thread to stop; the first request's time is kept for the
// log lines about a thread that takes long to see it.
void RequestStop(DemoSlot& slot) {
  if (slot.stopRequestedAtMs == 0) slot.stopRequestedAtMs = GetTickCount64();
  slot.stopRequested.store(1, std::memory_order_release);
}

unsigned MsSinceStopRequest(const DemoSlot& slot) {
  if (slot.stopRequestedAtMs == 0) return 0;
  return static_cast<unsigned>(GetTickCount64() - slot.stopRequestedAtMs);
}

// A start of an entry that is in use: a stopping one tells the user why
// nothing starts; a running one is simply there already.
void ExplainRefusal(DemoStartRefusal refusal, const DemoSlot* slot) {
  if (refusal != DemoStartRefusal::SlotStopping || !slot) return;
  char text[512];
  FormatDemoStillStoppingText(text, sizeof text, slot->title);
  ShowWarning("%s", text);
}

// Waits until every thread of the list has ended or waitMs has passed,
// handling the messages other threads send to this one meanwhile (a demo
// thread setting its caption must not block the wait for its own end).
bool WaitForThreads(const HANDLE* threads, std::size_t count, unsigned waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    HANDLE alive[MAXIMUM_WAIT_OBJECTS - 1];
    DWORD aliveCount = 0;
    for (std::size_t i = 0; i < count && aliveCount < MAXIMUM_WAIT_OBJECTS - 1; ++i) {
      if (!ThreadEnded(threads[i])) alive[aliveCount++] = threads[i];
    }
    if (aliveCount == 0) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    const DWORD r = MsgWaitForMultipleObjectsEx(aliveCount, alive, static_cast<DWORD>(deadline - now),
                                                QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (r == WAIT_OBJECT_0 + aliveCount) {
      MSG msg;
      // Handles the sent messages only; posted ones stay queued.
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } else if (r == WAIT_FAILED) {
      Sleep(1);
    }
  }
}

// The thread has ended: release its handle, destroy its window, free the slot.
void FinishDemo(DemoSlot& slot) {
  CloseHandle(static_cast<HANDLE>(slot.threadHandle));
  slot.threadHandle = nullptr;
  HWND window = static_cast<HWND>(slot.window);
  slot.window = nullptr;
  if (window && IsWindow(window)) DestroyWindow(window);
}

// Frees the slot when its thread has ended without having been stopped yet.
void ReapEndedDemo(DemoSlot& slot) {
  if (slot.threadHandle && !slot.stopping && ThreadEnded(static_cast<HANDLE>(slot.threadHandle))) {
    FinishDemo(slot);
  }
}

// The slot whose window this is (the slot given at creation, when its
// window is still this one).
DemoSlot* SlotOfWindow(HWND window) {
  auto* slot = reinterpret_cast<DemoSlot*>(GetWindowLongPtrA(window, DWLP_USER));
  return slot && static_cast<HWND>(slot->window) == window ? slot : nullptr;
}

// Close box, Escape or the demo thread's own request.
void CloseDemoWindow(HWND window) {
  DemoSlot* slot = SlotOfWindow(window);
  if (!slot || !slot->threadHandle) {
    if (slot) slot->window = nullptr;
    DestroyWindow(window);
    return;
  }
  // The window goes at once, whatever the thread's frame still takes.
  ShowWindow(window, SW_HIDE);
  if (StopDemo(*slot)) return;  // ended: the window is gone
  if (slot->stopping) return;   // an outer stop of this slot is waiting
  // Still running: destroyed when its thread has ended.
  SetTimer(window, kReapTimer, kReapPeriodMs, nullptr);
}

// Escape: the demo is asked to stop now and the window's close request
// (queued behind this message) waits for it and destroys the window, so the
// key's own answer still reaches a live window.
void RequestDemoClose(HWND window) {
  if (DemoSlot* slot = SlotOfWindow(window)) {
    if (slot->threadHandle) RequestStop(*slot);
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
}

// Display mode size of the primary display.
void DisplaySize(std::int32_t* width, std::int32_t* height) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0) {
    *width = static_cast<std::int32_t>(mode.dmPelsWidth);
    *height = static_cast<std::int32_t>(mode.dmPelsHeight);
  } else {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
  }
}

struct LaunchSize {
  std::int32_t width, height, samples;
};

// Runs the options dialog when asked; the size and samples to start with.
bool ChooseLaunchSize(HWND parent, bool showOptions, LaunchSize* out) {
  std::int32_t width = DemoHostSettings().demoWindowWidth;
  std::int32_t height = DemoHostSettings().demoWindowHeight;
  std::int32_t samples = DemoHostLaunch().launchSamples;
  if (showOptions) {
    if (!RunDemoOptionsDialog(parent)) return false;
    width = DemoHostLaunch().demoChosenWidth;
    height = DemoHostLaunch().demoChosenHeight;
    samples = DemoHostLaunch().demoChosenSamples;
  }
  const std::int32_t maxViewport = Karvexnm::Karvex::getInstance()->getMaxViewportWidth();
  out->width = ClampDemoWindowSize(width, maxViewport);
  out->height = ClampDemoWindowSize(height, maxViewport);
  out->samples = samples;
  return true;
}

// Steps shared by both launchers: fill the slot, create and place the
// window, create the thread suspended. The window, or null (nothing left).
HWND CreateDemoRun(HWND parent, DemoSlot& slot, const DemoDescriptor* entry, std::int32_t index,
                   std::int32_t deviceType, DemoThreadRoutine routine, const LaunchSize& size) {
  ResetDemoSlot(slot);
  slot.demoIndex = index;
  slot.deviceType = deviceType;
  Karvexnm::copyTruncated(slot.title, entry ? entry->title : "");
  slot.routine = routine;
  slot.samples = size.samples;
  slot.demoId = Maravel_nsp::mvKma::genId();
  slot.fpsMin.store(kFpsMinStart, std::memory_order_relaxed);
  slot.fpsMax.store(0, std::memory_order_relaxed);

  HWND window = CreateDialogParamA(static_cast<HINSTANCE>(DemoHostInstance()),
                                   MAKEINTRESOURCEA(IDD_DEMO_WINDOW), parent, DemoWindowProc,
                                   reinterpret_cast<LPARAM>(&slot));
  if (!window) return nullptr;
  slot.window = window;

  std::int32_t displayWidth = 0, displayHeight = 0;
  DisplaySize(&displayWidth, &displayHeight);
  const DemoWindowRect r = CentreDemoWindow(displayWidth, displayHeight, size.width, size.height);
  SetWindowPos(window, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);

  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, DemoThreadEntry, &slot, CREATE_SUSPENDED, &threadId);
  if (!thread) {
    slot.window = nullptr;
    DestroyWindow(window);
    return nullptr;
  }
  slot.threadId = threadId;
  slot.threadHandle = thread;
  return window;
}

void RunDemo(DemoSlot& slot) {
  ShowWindow(static_cast<HWND>(slot.window), SW_SHOW);
  ResumeThread(static_cast<HANDLE>(slot.threadHandle));
}

}  // namespace

DemoSlot& DemoSlotAt(std::size_t slotIndex) { return gSlots[slotIndex % kDemoSlotCount]; }
DemoSlot& GlDemoSlot(std::size_t glIndex) { return DemoSlotAt(GlDemoSlotIndex(glIndex)); }
DemoSlot& ClDemoSlot(ClDemoKind kind) { return DemoSlotAt(ClDemoSlotIndex(kind)); }

bool DemoLaunchInProgress() { return gLaunchInProgress; }

bool StartGlDemo(HWND parent, DemoSlot* slot, std::int32_t index, DemoThreadRoutine routine,
                 HWND* outWindow, bool showOptions) {
  if (slot) ReapEndedDemo(*slot);
  const DemoStartRefusal refusal =
      CheckDemoStart(slot, outWindow != nullptr, routine, gLaunchInProgress);
  if (refusal != DemoStartRefusal::None) {
    ExplainRefusal(refusal, slot);
    return false;
  }
  LaunchScope scope;
  DemoHostLaunch().demoIndex = index;
  const DemoDescriptor* entry = LaunchEntry();
  LaunchSize size{};
  if (!ChooseLaunchSize(parent, showOptions, &size)) return false;
  HWND window = CreateDemoRun(parent, *slot, entry, index, 0, routine, size);
  if (!window) {
    *outWindow = nullptr;
    return false;
  }
  RunDemo(*slot);
  *outWindow = window;
  return true;
}

bool StartClDemo(HWND parent, ClDemoKind demo, int deviceType, bool showOptions) {
  if (gLaunchInProgress) return false;
  LaunchScope scope;
  OpenClDemoDevice device;
  if (!FindOpenClDemoDevice(DemoHostCompute(), DemoHostSettings(), deviceType, &device)) {
    ShowError("%s", OpenClDeviceMissingText(deviceType));
    return false;
  }
  DemoSlot& slot = ClDemoSlot(demo);
  ReapEndedDemo(slot);
  const DemoThreadRoutine routine = ClDemoRoutine(demo);
  const DemoStartRefusal refusal = CheckDemoStart(&slot, true, routine, false);
  if (refusal != DemoStartRefusal::None) {
    ExplainRefusal(refusal, &slot);
    return false;
  }
  const std::int32_t index = ClDemoListIndex(demo, deviceType);
  DemoHostLaunch().demoIndex = index;
  const DemoDescriptor* entry = LaunchEntry();
  LaunchSize size{};
  if (!ChooseLaunchSize(parent, showOptions, &size)) return false;
  if (ShouldWarnGlInterop(demo, DemoHostSettings().clDemoGlInterop != 0, deviceType, device)) {
    ShowWarning("%s", kGlInteropUnavailableText);
  }
  if (!CreateDemoRun(parent, slot, entry, index, deviceType, routine, size)) return false;
  DemoHostSettings().openclDemoDeviceType = deviceType;
  RunDemo(slot);
  return true;
}

bool StopDemo(DemoSlot& slot, unsigned waitMs) {
  if (!slot.threadHandle) return false;
  RequestStop(slot);
  if (slot.stopping) return false;  // a stop of this slot is already waiting further out
  slot.stopping = 1;
  HANDLE thread = static_cast<HANDLE>(slot.threadHandle);
  const bool ended = WaitForThreads(&thread, 1, waitMs);
  slot.stopping = 0;
  if (!ended) {
    mvTraceMgr::getInstance()->logTrace(
        Maravel_nsp::MV_TRACE_WARNING,
        "Demo \"%s\" has not ended %u ms after its stop request; its window closes when it does.",
        slot.title, MsSinceStopRequest(slot));
    return false;
  }
  FinishDemo(slot);
  return true;
}

bool StopAllDemos(unsigned waitMs) {
  HANDLE threads[kDemoSlotCount];
  DemoSlot* waiting[kDemoSlotCount];
  std::size_t count = 0;
  for (DemoSlot& slot : gSlots) {
    if (!slot.threadHandle) continue;
    RequestStop(slot);
    // The windows go at once; the threads end behind them.
    HWND window = static_cast<HWND>(slot.window);
    if (window && IsWindow(window)) ShowWindow(window, SW_HIDE);
    if (slot.stopping) continue;
    slot.stopping = 1;
    waiting[count] = &slot;
    threads[count++] = static_cast<HANDLE>(slot.threadHandle);
  }
  WaitForThreads(threads, count, waitMs);
  for (std::size_t i = 0; i < count; ++i) {
    DemoSlot& slot = *waiting[i];
    slot.stopping = 0;
    if (ThreadEnded(threads[i])) FinishDemo(slot);
  }
  // A wait of 0 only collects the threads that have ended meanwhile.
  if (waitMs > 0) {
    for (DemoSlot& slot : gSlots) {
      if (slot.threadHandle) {
        mvTraceMgr::getInstance()->logTrace(
            Maravel_nsp::MV_TRACE_WARNING,
            "Demo \"%s\" has not ended %u ms after its stop request (still inside a frame).",
            slot.title, MsSinceStopRequest(slot));
      }
    }
  }
  return RunningDemoCount() == 0;
}

void LogDemosLeftRunning() {
  for (DemoSlot& slot : gSlots) {
    if (slot.threadHandle) {
      mvTraceMgr::getInstance()->logTrace(
          Maravel_nsp::MV_TRACE_WARNING,
          "Demo \"%s\" is still running %u ms after its stop request: it ends with the process.",
          slot.title, MsSinceStopRequest(slot));
    }
  }
}

std::size_t RunningDemoCount() {
  std::size_t n = 0;
  for (const DemoSlot& slot : gSlots) n += slot.threadHandle ? 1 : 0;
  return n;
}

INT_PTR CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* slot = reinterpret_cast<DemoSlot*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(slot));
      char caption[512];
      FormatDemoStartingCaption(caption, sizeof caption, slot ? slot->title : "");
      SetWindowTextA(window, caption);
      return TRUE;
    }
    case WM_CLOSE:
      CloseDemoWindow(window);
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
      return TRUE;
    case WM_CHAR:
      if (wParam != VK_ESCAPE) return FALSE;
      RequestDemoClose(window);
      SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_COMMAND:
      // Escape reaches a dialog as its cancel command too.
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      RequestDemoClose(window);
      return TRUE;
    case WM_TIMER:
      if (wParam == kReapTimer) {
        DemoSlot* slot = SlotOfWindow(window);
        if (!slot) {
          DestroyWindow(window);
        } else {
          ReapEndedDemo(*slot);
        }
        return TRUE;
      }
      return FALSE;
    case WM_ERASEBKGND: {
      // The OpenGL image would flicker under a cleared background.
      const DemoSlot* slot = SlotOfWindow(window);
      if (slot && slot->ready.load(std::memory_order_relaxed) == 1) {
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEMOVE:
      // One pair for every demo window, read by demo threads.
      __atomic_store_n(&DemoHostLaunch().demoMouseX, GET_X_LPARAM(lParam), __ATOMIC_RELAXED);
      __atomic_store_n(&DemoHostLaunch().demoMouseY, GET_Y_LPARAM(lParam), __ATOMIC_RELAXED);
      return FALSE;
    default:
      return FALSE;
  }
}
