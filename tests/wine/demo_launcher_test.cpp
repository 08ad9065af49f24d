// The demo launcher in process under Wine: the stand-in demo started through
// StartGlDemo in its own window and thread, its frames, statistics and
// pixels, its stop, and the slot's life across stops, set-up boxes, failures,
// restarts and many cycles. This test's main thread plays the interface
// thread: it handles the messages of the demo windows while it waits.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/demos/launcher/demo_stats.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/demos/launcher/stand_in_demo.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_process.h"
#include "tests/support/demo_test_process.h"
#include "tevrin/maravel.h"

namespace {

using testsupport::Caption;
using testsupport::FindBox;
using testsupport::OwnTopLevelWindows;
using testsupport::PumpFor;
using testsupport::PumpOnce;
using testsupport::PumpUntil;

constexpr std::int32_t kWindowSide = 96;  // small: the renderer runs on the processor
constexpr std::size_t kKitEntry = 2;      // "GL 3.x - Triangle of Death": own-kit form
constexpr std::size_t kEngineEntry = 10;  // "GL 1.2 - Simple Mesh": engine form of the stand-in

HWND gOwner = nullptr;

// The routine each entry runs in these tests: the stand-in's own-kit form in
// place of the kit's OpenGL 3/4 demos (entries 0 to 2), its engine form in
// place of the engine-based demos (3 to 10); the demos have tests of their
// own, these test the launcher.
DemoThreadRoutine RoutineFor(std::size_t entry) {
  return entry <= 2 ? StandInKitDemo : StandInEngineDemo;
}

// ---- Message handling while waiting ----


double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

HWND WaitForBox(const char* caption, std::string* text, unsigned timeoutMs) {
  HWND box = nullptr;
  PumpUntil([&] { return (box = FindBox(caption, text)) != nullptr; }, timeoutMs);
  return box;
}

void CloseBox(HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// ---- Test hooks of the stand-in ----

struct FrameProbe {
  std::atomic<int> frames{0};
  std::atomic<std::uint32_t> pixel{0};         // 0x00BBGGRR of the centre pixel
  std::atomic<std::uint32_t> affinity{0};      // the demo thread's affinity mask
};
FrameProbe gProbe;

void ORVANTA_CDECL ProbeFrame(DemoSlot& slot) {
  if (gProbe.frames.fetch_add(1) == 0) {
    // The demo thread's own affinity: setting a mask returns the one before.
    const DWORD_PTR current = SetThreadAffinityMask(GetCurrentThread(), 1);
    SetThreadAffinityMask(GetCurrentThread(), current);
    gProbe.affinity = static_cast<std::uint32_t>(current);
  }
  unsigned char rgba[4] = {};
  glReadPixels(slot.clientWidth / 2, slot.clientHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gProbe.pixel = rgba[0] | (rgba[1] << 8) | (rgba[2] << 16);
}

// Set-up hooks: a box during set-up (continuing afterwards), or a failure.
bool ORVANTA_CDECL SetUpWithBox(DemoSlot&, PendingDemoMessage& message) {
  message.Set(MessageKind::Info, "%s", "Stand-in set-up box");
  return true;
}
bool ORVANTA_CDECL SetUpFails(DemoSlot&, PendingDemoMessage& message) {
  message.Set(MessageKind::Error, "%s", "Stand-in set-up failed");
  return false;
}

// Own-kit routines whose surface cannot be made, for PrepareDemoWindow's failures.
class FailingSurface final : public DemoGlSurface {
 public:
  bool create(WindowHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    return false;
  }
};
void ORVANTA_CDECL Gl40SurfaceFails(DemoSlot& slot) {
  FailingSurface surface;
  if (PrepareDemoWindow(slot, surface, 40, false)) slot.finished = 1;
}
void ORVANTA_CDECL NeedsOpenCl(DemoSlot& slot) {
  FailingSurface surface;
  if (PrepareDemoWindow(slot, surface, 32, true)) slot.finished = 1;
}

// A routine that writes its caption without pause: the interface thread
// must handle those sends while it waits for the thread to end.
std::atomic<int> gCaptionsSent{0};
void ORVANTA_CDECL CaptionWriter(DemoSlot& slot) {
  while (DemoRunning(slot)) {
    SetDemoCaption(slot, "Orvanta - caption writer");
    gCaptionsSent.fetch_add(1);
  }
  slot.finished = 1;
}

// ---- Environment: the program's state as start-up leaves it ----

class LauncherEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // The demo windows' owner, as the main dialog is in the program.
    gOwner = testsupport::StartDemoTestProcess("demo launcher test owner", false);
    gApp.demoSettings.demoWindowWidth = kWindowSide;
    gApp.demoSettings.demoWindowHeight = kWindowSide;
    gApp.launch.demoList = GlDemoList();
  }
  void TearDown() override { testsupport::EndDemoTestProcess(gOwner); }
};
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new LauncherEnvironment);

class DemoLauncher : public testing::Test {
 protected:
  void SetUp() override {
    gProbe.frames = 0;
    gProbe.pixel = 0;
    gProbe.affinity = 0;
    SetStandInFrameHook(ProbeFrame);
    SetStandInSetupHook(nullptr);
    gApp.launch.demoList = GlDemoList();
    gApp.demoSettings.demoWindowWidth = kWindowSide;
    gApp.demoSettings.demoWindowHeight = kWindowSide;
  }
  void TearDown() override {
    SetStandInSetupHook(nullptr);
    SetStandInFrameHook(nullptr);
    for (std::size_t i = 0; i < kDemoSlotCount; ++i) {
      if (DemoSlotAt(i).threadHandle) ADD_FAILURE() << "slot " << i << " still in use";
    }
    StopAllDemos(kDemoShutdownWaitMs);
  }

  // Starts an OpenGL list entry with its program routine, without the dialog.
  HWND Start(std::size_t entry) {
    HWND window = nullptr;
    if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                     RoutineFor(entry), &window, false)) {
      return nullptr;
    }
    return window;
  }
  static bool HasFrames(const DemoSlot& slot, std::uint32_t n) {
    return slot.ready.load() == 1 && slot.frameCount.load() >= n;
  }
  // A duplicate of the slot's thread handle, to see the thread end after the
  // slot has released its own.
  static HANDLE ThreadOf(const DemoSlot& slot) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), static_cast<HANDLE>(slot.threadHandle), GetCurrentProcess(),
                    &copy, SYNCHRONIZE, FALSE, 0);
    return copy;
  }
};

// Notes when a thread ends, from a thread of its own (the test's main thread
// is inside StopDemo meanwhile).
struct ThreadEndWatch {
  HANDLE thread = nullptr;
  std::atomic<double> endedAtMs{0};
  HANDLE watcher = nullptr;

  static DWORD WINAPI Watch(void* p) {
    auto* self = static_cast<ThreadEndWatch*>(p);
    WaitForSingleObject(self->thread, INFINITE);
    self->endedAtMs = NowMs();
    return 0;
  }
  explicit ThreadEndWatch(HANDLE t) : thread(t) {
    watcher = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
  }
  // Milliseconds from `fromMs` to the thread's end; -1 when it has not ended.
  double EndedAfter(double fromMs) {
    if (WaitForSingleObject(watcher, 5000) != WAIT_OBJECT_0) return -1;
    return endedAtMs.load() - fromMs;
  }
  ~ThreadEndWatch() {
    if (watcher) {
      WaitForSingleObject(watcher, 5000);
      CloseHandle(watcher);
    }
    CloseHandle(thread);
  }
};

std::uint32_t Rgb(const std::uint8_t (&c)[3]) { return c[0] | (c[1] << 8) | (c[2] << 16); }

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 2 || d < -2) return false;
  }
  return true;
}

// A frame that lasts until the test lets it go (a demo inside a frame of many
// seconds, as a heavy scene on a software renderer has).
struct LongFrame {
  std::atomic<int> hold{0};
  std::atomic<int> inside{0};
  HANDLE release = nullptr;
};
LongFrame gLongFrame;

void ORVANTA_CDECL HoldFrame(DemoSlot&) {
  if (gLongFrame.hold.load() == 0) return;
  gLongFrame.inside = 1;
  WaitForSingleObject(gLongFrame.release, 30000);
  gLongFrame.inside = 0;
}

// Watches for a box of the caption from a thread of its own (a box opened on
// the test's thread runs its own message loop there), keeps its text and
// closes it.
struct BoxWatch {
  const char* caption;
  std::string text;
  std::atomic<int> seen{0};
  HANDLE thread = nullptr;

  static DWORD WINAPI Watch(void* p) {
    auto* self = static_cast<BoxWatch*>(p);
    for (int i = 0; i < 2000 && !self->seen.load(); ++i) {
      std::string text;
      if (HWND box = FindBox(self->caption, &text)) {
        self->text = text;
        self->seen = 1;
        CloseBox(box);
        break;
      }
      Sleep(5);
    }
    return 0;
  }
  explicit BoxWatch(const char* c) : caption(c) {
    thread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
  }
  ~BoxWatch() {
    seen = 1;
    WaitForSingleObject(thread, 15000);
    CloseHandle(thread);
  }
};

// ---- Tests ----

struct FormCase {
  const char* name;
  std::size_t entry;
  const std::uint8_t (*colour)[3];
  bool engine;
};

class StandInForms : public DemoLauncher, public testing::WithParamInterface<FormCase> {};

TEST_P(StandInForms, StartsDrawsKeepsStatisticsAndStops) {
  const FormCase& c = GetParam();
  DemoSlot& slot = GlDemoSlot(c.entry);
  const std::int32_t startsBefore = gApp.launch.engineDemoStarts;
  const double t0 = NowMs();
  HWND window = Start(c.entry);
  ASSERT_NE(window, nullptr);
  const std::string title = GlDemoList()[c.entry].title;

  // Started: the slot holds the run, the window shows the initialisation caption.
  EXPECT_EQ(slot.window, window);
  EXPECT_NE(slot.threadHandle, nullptr);
  EXPECT_NE(slot.threadId, 0u);
  EXPECT_NE(slot.demoId, 0u);
  EXPECT_EQ(slot.demoIndex, static_cast<std::int32_t>(c.entry));
  EXPECT_EQ(std::string(slot.title), title);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Caption(window), "Orvanta - " + title + " - Initialization in progress...");
  EXPECT_EQ(GetWindow(window, GW_OWNER), gOwner);
  // Outer size as chosen, centred on the display.
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, kWindowSide);
  EXPECT_EQ(r.bottom - r.top, kWindowSide);
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(r.left, static_cast<LONG>(mode.dmPelsWidth) / 2 - kWindowSide / 2);
  EXPECT_EQ(r.top, static_cast<LONG>(mode.dmPelsHeight) / 2 - kWindowSide / 2);

  ASSERT_TRUE(PumpUntil([&] { return HasFrames(slot, 1); }, 20000)) << "no first frame";
  const double firstFrameMs = NowMs() - t0;
  EXPECT_TRUE(PumpUntil([&] { return Caption(window).find("[ThreadID=") != std::string::npos ||
                                      Caption(window).find("FPS: ") != std::string::npos; },
                        5000));
  ASSERT_TRUE(PumpUntil([&] { return slot.fpsValid.load() == 1 && slot.frameCount.load() >= 5; },
                        20000))
      << "frames: " << slot.frameCount.load();
  ASSERT_TRUE(PumpUntil([&] { return Caption(window).find(" - FPS: ") != std::string::npos; }, 5000))
      << Caption(window);
  EXPECT_EQ(Caption(window).rfind("Orvanta - " + title + " - FPS: ", 0), 0u) << Caption(window);

  // Statistics of at least one closed one-second window.
  EXPECT_GE(slot.fpsSamples.load(), 1u);
  EXPECT_GE(slot.fpsMin.load(), 1u);
  EXPECT_NE(slot.fpsMin.load(), kFpsMinStart);
  EXPECT_LE(slot.fpsMin.load(), slot.fpsAvg.load());
  EXPECT_LE(slot.fpsAvg.load(), slot.fpsMax.load());
  EXPECT_LE(slot.fpsMin.load(), slot.fpsLast.load());
  EXPECT_LE(slot.fpsLast.load(), slot.fpsMax.load());
  EXPECT_GE(slot.totalMs, 1000u);
  // The viewport is the client area.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(slot.clientWidth, client.right);
  EXPECT_EQ(slot.clientHeight, client.bottom);
  EXPECT_GT(slot.clientWidth, 0);

  // Every frame is the stand-in's cleared colour.
  EXPECT_TRUE(Near(gProbe.pixel.load(), Rgb(*c.colour)))
      << std::hex << gProbe.pixel.load() << " expected " << Rgb(*c.colour);

  // Engine form: restricted to its affinity mask, counted; own-kit: untouched.
  DWORD_PTR processMask = 0, systemMask = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask);
  if (c.engine) {
    EXPECT_EQ(gApp.launch.engineDemoStarts, startsBefore + 1);
    // A mask outside the process's own leaves the thread as it was.
    const std::uint32_t mask = EngineDemoAffinityMask(startsBefore, gApp.processorCount);
    EXPECT_EQ(gProbe.affinity.load(),
              (mask & ~processMask) == 0 ? mask : static_cast<std::uint32_t>(processMask));
  } else {
    EXPECT_EQ(gApp.launch.engineDemoStarts, startsBefore);
    EXPECT_EQ(gProbe.affinity.load(), static_cast<std::uint32_t>(processMask));
  }

  // The mouse position over any demo window is kept for the demos.
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(12, 34));
  EXPECT_EQ(gApp.launch.demoMouseX, 12);
  EXPECT_EQ(gApp.launch.demoMouseY, 34);

  HANDLE thread = ThreadOf(slot);
  ASSERT_NE(thread, nullptr);
  ThreadEndWatch watch(thread);
  const double t1 = NowMs();
  EXPECT_TRUE(StopDemo(slot));
  const double stopMs = NowMs() - t1;
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "thread still running after the stop";
  const double threadEndMs = watch.EndedAfter(t1);
  EXPECT_EQ(slot.threadHandle, nullptr);
  EXPECT_EQ(slot.window, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(slot.finished.load(), 1);
  EXPECT_FALSE(StopDemo(slot)) << "a second stop finds no thread";

  // (StopDemo's own time adds the window's destruction, which on an X
  // display without a window manager waits for one.)
  std::printf("[ figures ] %s: start to first frame %.1f ms, stop to thread end %.1f ms, StopDemo "
              "%.1f ms, %u frames\n",
              c.name, firstFrameMs, threadEndMs, stopMs, slot.frameCount.load());
  RecordProperty("start_to_first_frame_ms", static_cast<int>(firstFrameMs));
  RecordProperty("stop_to_thread_end_ms", static_cast<int>(threadEndMs));
}

const std::uint8_t (*const kKitColourRef)[3] = &kStandInKitColour;
const std::uint8_t (*const kEngineColourRef)[3] = &kStandInEngineColour;

INSTANTIATE_TEST_SUITE_P(Forms, StandInForms,
                         testing::Values(FormCase{"own-kit", kKitEntry, kKitColourRef, false},
                                         FormCase{"engine", kEngineEntry, kEngineColourRef, true}),
                         [](const testing::TestParamInfo<FormCase>& i) {
                           return std::string(i.param.engine ? "Engine" : "OwnKit");
                         });

TEST_F(DemoLauncher, RefusedStartsCreateNothing) {
  const std::size_t windowsBefore = OwnTopLevelWindows().size();
  HWND out = nullptr;
  DemoSlot& slot = GlDemoSlot(kKitEntry);
  EXPECT_FALSE(StartGlDemo(gOwner, nullptr, 2, RoutineFor(2), &out, false));
  EXPECT_FALSE(StartGlDemo(gOwner, &slot, 2, RoutineFor(2), nullptr, false));
  EXPECT_FALSE(StartGlDemo(gOwner, &slot, 2, nullptr, &out, false));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(slot.threadHandle, nullptr);
  EXPECT_EQ(OwnTopLevelWindows().size(), windowsBefore);

  // A second start of a running entry does nothing to the run.
  HWND window = Start(kKitEntry);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return HasFrames(slot, 2); }, 20000));
  const void* thread = slot.threadHandle;
  const std::uint32_t id = slot.demoId;
  const std::size_t windowsRunning = OwnTopLevelWindows().size();
  HWND second = nullptr;
  EXPECT_FALSE(StartGlDemo(gOwner, &slot, 2, RoutineFor(2), &second, false));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(slot.threadHandle, thread);
  EXPECT_EQ(slot.demoId, id);
  EXPECT_EQ(slot.window, window);
  EXPECT_EQ(OwnTopLevelWindows().size(), windowsRunning);
  const std::uint32_t frames = slot.frameCount.load();
  EXPECT_TRUE(PumpUntil([&] { return slot.frameCount.load() > frames + 2; }, 10000))
      << "the run stopped drawing";
  EXPECT_TRUE(StopDemo(slot));
}

TEST_F(DemoLauncher, SizeBelowTheMinimumIsRaised) {
  gApp.demoSettings.demoWindowWidth = 0;  // what a non-numeric entry gives
  gApp.demoSettings.demoWindowHeight = -5;
  HWND window = Start(kKitEntry);
  ASSERT_NE(window, nullptr);
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, kMinDemoWindowSize);
  EXPECT_EQ(r.bottom - r.top, kMinDemoWindowSize);
  ASSERT_TRUE(PumpUntil([&] { return HasFrames(GlDemoSlot(kKitEntry), 1); }, 20000));
  EXPECT_GT(GlDemoSlot(kKitEntry).clientHeight, 0);
  EXPECT_TRUE(StopDemo(GlDemoSlot(kKitEntry)));
}

TEST_F(DemoLauncher, RestartRightAfterClosingTheWindowGetsAFreshRun) {
  DemoSlot& slot = GlDemoSlot(kEngineEntry);
  HWND first = Start(kEngineEntry);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return slot.fpsValid.load() == 1; }, 20000));
  const std::uint32_t firstThread = slot.threadId;

  // The close box: handled at once, the slot is free when it returns.
  SendMessageA(first, WM_CLOSE, 0, 0);
  EXPECT_EQ(slot.threadHandle, nullptr);
  EXPECT_FALSE(IsWindow(first));

  HWND second = Start(kEngineEntry);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(slot.threadId, firstThread);
  // Fresh statistics.
  EXPECT_EQ(slot.fpsMin.load(), kFpsMinStart);
  EXPECT_EQ(slot.fpsMax.load(), 0u);
  EXPECT_EQ(slot.fpsValid.load(), 0);
  EXPECT_EQ(slot.finished.load(), 0);
  ASSERT_TRUE(PumpUntil([&] { return HasFrames(slot, 5); }, 20000));
  // Nothing of the first run reaches the second: its window lives on and
  // keeps drawing.
  PumpFor(500);
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(slot.window, second);
  const std::uint32_t frames = slot.frameCount.load();
  EXPECT_TRUE(PumpUntil([&] { return slot.frameCount.load() > frames + 2; }, 10000));

  // Escape stops it too (the key message answers 1).
  EXPECT_EQ(SendMessageA(second, WM_CHAR, VK_ESCAPE, 0), 1);
  EXPECT_EQ(slot.stopRequested.load(), 1);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000));
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(slot.finished.load(), 1);
}

TEST_F(DemoLauncher, DemoThreadEndingByItselfClosesItsWindow) {
  // A set-up that fails reports its error; the thread ends, the window
  // closes and the slot is free, without any stop request.
  SetStandInSetupHook(SetUpFails);
  DemoSlot& slot = GlDemoSlot(kEngineEntry);
  HWND window = Start(kEngineEntry);
  ASSERT_NE(window, nullptr);
  std::string text;
  HWND box = WaitForBox("Orvanta Error", &text, 20000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(text, "Stand-in set-up failed");
  EXPECT_NE(slot.threadHandle, nullptr) << "in use while its box is open";
  CloseBox(box);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(slot.frameCount.load(), 0u);
  EXPECT_EQ(slot.finished.load(), 0);
}

struct PrepareFailure {
  DemoThreadRoutine routine;
  const char* text;
};

TEST_F(DemoLauncher, PrepareDemoWindowFailuresAreReported) {
  // No OpenCL platform here; a surface that cannot be made gives its
  // version's text.
  const PrepareFailure cases[] = {
      {Gl40SurfaceFails, "OpenGL 4.0 window creation failed!"},
      {NeedsOpenCl, "OpenCL is not supported on this system.\n\rBye..."},
  };
  DemoSlot& slot = GlDemoSlot(0);
  for (const PrepareFailure& c : cases) {
    HWND window = nullptr;
    ASSERT_TRUE(StartGlDemo(gOwner, &slot, 0, c.routine, &window, false));
    std::string text;
    HWND box = WaitForBox("Orvanta Error", &text, 20000);
    ASSERT_NE(box, nullptr) << c.text;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(slot.ready.load(), 0);
    CloseBox(box);
    EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000)) << c.text;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(slot.finished.load(), 0);
  }
}

TEST_F(DemoLauncher, StopHandlesTheCaptionsTheDemoSendsWhileItWaits) {
  DemoSlot& slot = GlDemoSlot(1);
  HWND window = nullptr;
  ASSERT_TRUE(StartGlDemo(gOwner, &slot, 1, CaptionWriter, &window, false));
  gCaptionsSent = 0;
  ASSERT_TRUE(PumpUntil([&] { return gCaptionsSent.load() > 10; }, 10000));
  // The thread is (almost always) inside a send to this thread now. A wait
  // that did not handle it would hold the thread for the send's own bound
  // (a second) and run out of time here.
  HANDLE thread = ThreadOf(slot);
  ThreadEndWatch watch(thread);
  const double t0 = NowMs();
  EXPECT_TRUE(StopDemo(slot, 800));
  const double endedMs = watch.EndedAfter(t0);
  EXPECT_GE(endedMs, 0);
  EXPECT_LT(endedMs, 800);
  EXPECT_EQ(slot.finished.load(), 1);
  EXPECT_FALSE(IsWindow(window));
}

class SetUpBox : public DemoLauncher, public testing::WithParamInterface<FormCase> {};

TEST_P(SetUpBox, StopWhileTheSetUpShowsABoxWaitsForTheThread) {
  const FormCase& c = GetParam();
  SetStandInSetupHook(SetUpWithBox);
  DemoSlot& slot = GlDemoSlot(c.entry);
  HWND window = Start(c.entry);
  ASSERT_NE(window, nullptr);
  std::string text;
  HWND box = WaitForBox("Orvanta Info", &text, 20000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(text, "Stand-in set-up box");
  // The box is shown with the engine lock free.
  ASSERT_TRUE(TryEnterCriticalSection(&gApp.engineLock)) << "box shown under the engine lock";
  LeaveCriticalSection(&gApp.engineLock);

  // The thread cannot end while its box is open: the stop runs out of time
  // and the slot stays in use, so no new start can take it.
  EXPECT_FALSE(StopDemo(slot, 300));
  EXPECT_NE(slot.threadHandle, nullptr);
  EXPECT_EQ(slot.window, window);
  EXPECT_TRUE(IsWindow(window));
  {
    // A start of the stopping entry is refused with a box that says so.
    BoxWatch watch("Orvanta Warning");
    HWND other = nullptr;
    EXPECT_FALSE(StartGlDemo(gOwner, &slot, static_cast<std::int32_t>(c.entry),
                             RoutineFor(c.entry), &other, false));
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return watch.seen.load() == 1; }, 10000));
  }

  // The user closes the demo window meanwhile: it hides and waits for its thread.
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); }, 10000));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_NE(slot.threadHandle, nullptr);

  CloseBox(box);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(slot.frameCount.load(), 0u) << "frames drawn after the stop request";
  EXPECT_EQ(slot.finished.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, SetUpBox,
                         testing::Values(FormCase{"own-kit", kKitEntry, kKitColourRef, false},
                                         FormCase{"engine", kEngineEntry, kEngineColourRef, true}),
                         [](const testing::TestParamInfo<FormCase>& i) {
                           return std::string(i.param.engine ? "Engine" : "OwnKit");
                         });

TEST_F(DemoLauncher, ADemoInsideALongFrameIsExplainedAndLeftBehindItsHiddenWindow) {
  gLongFrame.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(gLongFrame.release, nullptr);
  gLongFrame.hold = 0;
  // Whatever fails below, the frame ends and the thread with it, so no later
  // test finds the slot in use.
  struct Release {
    ~Release() {
      gLongFrame.hold = 0;
      SetEvent(gLongFrame.release);
      PumpUntil([] { return RunningDemoCount() == 0 || StopAllDemos(100); }, 15000);
      CloseHandle(gLongFrame.release);
      gLongFrame.release = nullptr;
    }
  } release;
  SetStandInFrameHook(HoldFrame);
  DemoSlot& slot = GlDemoSlot(kKitEntry);
  HWND window = Start(kKitEntry);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return HasFrames(slot, 2); }, 20000));
  gLongFrame.hold = 1;
  ASSERT_TRUE(PumpUntil([&] { return gLongFrame.inside.load() == 1; }, 10000));

  // The close box: the stop runs out of time, the window hides at once and
  // the slot stays in use until the frame ends.
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); }, 10000));
  EXPECT_NE(slot.threadHandle, nullptr);
  EXPECT_EQ(slot.stopRequested.load(), 1);

  // "Start |>" on the stopping entry says why nothing starts.
  {
    BoxWatch watch("Orvanta Warning");
    HWND other = nullptr;
    EXPECT_FALSE(StartGlDemo(gOwner, &slot, static_cast<std::int32_t>(kKitEntry),
                             RoutineFor(kKitEntry), &other, false));
    EXPECT_EQ(other, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return watch.seen.load() == 1; }, 10000))
        << "no box for a start of an entry that is still stopping";
    char expected[512];
    FormatDemoStillStoppingText(expected, sizeof expected, slot.title);
    EXPECT_EQ(watch.text, expected);
  }

  // Stopping every demo (as Quit does) waits only its bound and says so.
  const double before = NowMs();
  EXPECT_FALSE(StopAllDemos(300));
  const double waited = NowMs() - before;
  EXPECT_LT(waited, 2000.0);
  EXPECT_EQ(RunningDemoCount(), 1u);

  // Once the frame ends, the thread sees the request, the window goes and
  // the entry starts again.
  SetEvent(gLongFrame.release);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 15000));
  EXPECT_FALSE(IsWindow(window));
  gLongFrame.hold = 0;
  HWND again = Start(kKitEntry);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return HasFrames(slot, 2); }, 20000));
  EXPECT_TRUE(StopDemo(slot));
}

// One start-to-frames-to-stop cycle of the given entries at once.
bool Cycle(const std::vector<std::size_t>& entries) {
  for (std::size_t e : entries) {
    HWND window = nullptr;
    if (!StartGlDemo(gOwner, &GlDemoSlot(e), static_cast<std::int32_t>(e), RoutineFor(e),
                     &window, false)) {
      return false;
    }
  }
  const bool drew = PumpUntil(
      [&] {
        for (std::size_t e : entries) {
          if (GlDemoSlot(e).frameCount.load() < 3) return false;
        }
        return true;
      },
      20000);
  const bool stopped = entries.size() == 1 ? StopDemo(GlDemoSlot(entries[0]))
                                           : StopAllDemos(kDemoShutdownWaitMs);
  return drew && stopped;
}

struct Marks {
  unsigned long handles;
  std::size_t memory;
  std::size_t windows;
  DWORD userObjects, gdiObjects;
};

Marks TakeMarks() {
  PumpFor(100);  // let destroyed windows' last messages go
  return {testsupport::handleMark(), testsupport::memoryMark(), OwnTopLevelWindows().size(),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)};
}

TEST_F(DemoLauncher, TwentyCyclesLeaveHandlesWindowsAndMemoryFlat) {
  const std::vector<std::size_t> one = {kKitEntry};
  const std::vector<std::size_t> two = {kKitEntry, kEngineEntry};
  // Each pattern is warmed up right before it is measured: what its first
  // runs load once (driver, engine caps) stays loaded.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Cycle(one));
  const Marks before = TakeMarks();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Cycle(one)) << "one entry, cycle " << i;
  const Marks afterOne = TakeMarks();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Cycle(two));
  const Marks beforeTwo = TakeMarks();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Cycle(two)) << "two entries, cycle " << i;
  const Marks afterTwo = TakeMarks();

  std::printf("[ figures ] one entry x20: handles %lu -> %lu, memory %zu -> %zu KB, windows %zu -> %zu\n"
              "[ figures ] two entries x20: handles %lu -> %lu, memory %zu -> %zu KB, windows %zu -> "
              "%zu; user objects %lu -> %lu, GDI objects %lu -> %lu\n",
              before.handles, afterOne.handles, before.memory / 1024, afterOne.memory / 1024,
              before.windows, afterOne.windows, beforeTwo.handles, afterTwo.handles,
              beforeTwo.memory / 1024, afterTwo.memory / 1024, beforeTwo.windows, afterTwo.windows,
              before.userObjects, afterTwo.userObjects, before.gdiObjects, afterTwo.gdiObjects);
  // One handle or window left per run would show as 20 or 40. A context left
  // behind costs about 2.5 MB here, 50 MB over twenty runs; the heap's own
  // growth steps (up to about 4 MB at times, then flat for good) stay below
  // the slack.
  EXPECT_LE(afterOne.handles, before.handles + 4);
  EXPECT_LE(afterTwo.handles, before.handles + 4);
  EXPECT_EQ(afterOne.windows, before.windows);
  EXPECT_EQ(afterTwo.windows, before.windows);
  EXPECT_LE(afterTwo.userObjects, before.userObjects + 4);
  EXPECT_LE(afterTwo.gdiObjects, before.gdiObjects + 4);
  ASSERT_GT(before.memory, 0u);
  constexpr std::size_t kSlack = 12 * 1024 * 1024;
  EXPECT_LE(afterOne.memory, before.memory + kSlack)
      << "one entry: memory grew by " << (afterOne.memory - before.memory) / 1024 << " KB";
  EXPECT_LE(afterTwo.memory, beforeTwo.memory + kSlack)
      << "two entries: memory grew by " << (afterTwo.memory - beforeTwo.memory) / 1024 << " KB";
}

TEST_F(DemoLauncher, TwoDemosAtOnceKeepSeparateFrameTimeRecords) {
  // A kit-form and an engine-form demo run side by side; each run's record,
  // statistics and files hold its own frames only.
  char temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
  const std::string folder = std::string(temp) + "orvanta_frametimes_" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  std::snprintf(gApp.launch.frameTimesFolder, sizeof gApp.launch.frameTimesFolder, "%s",
                folder.c_str());
  const std::size_t entries[2] = {kKitEntry, 10};
  DemoSlot* slots[2] = {&GlDemoSlot(entries[0]), &GlDemoSlot(entries[1])};
  ASSERT_NE(Start(entries[0]), nullptr);
  ASSERT_NE(Start(entries[1]), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return HasFrames(*slots[0], 30) && HasFrames(*slots[1], 30); }, 30000));
  // Stopped one after the other: the first ends while the second still draws.
  ASSERT_TRUE(StopDemo(*slots[0]));
  PumpFor(200);
  ASSERT_TRUE(StopDemo(*slots[1]));
  gApp.launch.frameTimesFolder[0] = '\0';
  for (int i = 0; i < 2; ++i) {
    const DemoSlot& slot = *slots[i];
    ASSERT_EQ(slot.statsValid.load(), 1) << i;
    EXPECT_EQ(slot.finalStats.frames, slot.frameCount.load()) << i;
    EXPECT_FALSE(slot.finalStats.approximate);
    EXPECT_NEAR(slot.finalStats.seconds, slot.totalMs / 1000.0, 0.05 + slot.frameCount.load() * 0.001) << i;
    const std::string stem =
        folder + "\\" + FrameTimesFileStem(slot.title, GetCurrentProcessId(), slot.demoId);
    std::FILE* csv = std::fopen((stem + ".csv").c_str(), "rb");
    ASSERT_NE(csv, nullptr) << stem;
    char line[512];
    std::size_t rows = 0, own = 0;
    const std::string title = std::string(",\"") + slot.title + "\",";
    while (std::fgets(line, sizeof line, csv)) {
      ++rows;
      if (std::string(line).find(title) != std::string::npos) ++own;
    }
    std::fclose(csv);
    EXPECT_EQ(rows, slot.frameCount.load() + 1) << stem;  // and the header
    EXPECT_EQ(own, slot.frameCount.load()) << stem;
    std::FILE* json = std::fopen((stem + ".json").c_str(), "rb");
    EXPECT_NE(json, nullptr) << stem;
    if (json) std::fclose(json);
    DeleteFileA((stem + ".csv").c_str());
    DeleteFileA((stem + ".json").c_str());
  }
  EXPECT_NE(slots[0]->demoId, slots[1]->demoId);
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
