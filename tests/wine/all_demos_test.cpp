// Every entry of the demo catalogue started in turn through the launcher
// under Wine on llvmpipe, each in a small window: the eleven OpenGL entries
// (kit and engine demos) show frames; in the 64-bit build, where PoCL gives
// a CPU OpenCL device, the "CL CPU" entries show frames and the "CL GPU"
// entries are refused with their error box. Frames are counted by the
// demos' in-process frame hooks (the engine demos' and the kit's, which the
// OpenCL demos use too) and by the slots' own statistics. This test's main
// thread plays the interface thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "compute/compute_queries.h"
#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "tests/support/box_closer.h"
#include "tests/support/cl_demo_settings.h"
#include "tests/support/demo_test_process.h"
#include "tests/support/message_pump.h"

namespace {

using testsupport::BoxCloser;
using testsupport::FindBox;
using testsupport::PumpFor;
using testsupport::PumpUntil;

// Outer window size: the client area is what is left inside the caption.
constexpr int kWindowW = 96, kWindowH = 72;
// Frames each entry must show, and how long it may take (the instancing
// demo's set-up builds its belt of 10000 rocks first).
constexpr int kFrames = 2;
constexpr unsigned kFramesTimeoutMs = 40000;

HWND gOwner = nullptr;

// Frames seen by the hooks, per slot.
std::atomic<int> gHookFrames[kDemoSlotCount] = {};

void ORVANTA_CDECL CountFrame(DemoSlot& slot) {
  for (std::size_t i = 0; i < kDemoSlotCount; ++i) {
    if (&DemoSlotAt(i) == &slot) {
      gHookFrames[i].fetch_add(1);
      return;
    }
  }
}

class AllDemosEnvironment : public testing::Environment {
 public:
  void SetUp() override { gOwner = testsupport::StartDemoTestProcess("all demos test owner"); }
  void TearDown() override {
    testsupport::EndDemoTestProcess(gOwner);
    ReleaseOpenCl(gApp.compute);
  }
};
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new AllDemosEnvironment);

class AllDemos : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& f : gHookFrames) f = 0;
    SetEngineDemoFrameHook(CountFrame);
    SetGl3DemoFrameHook(CountFrame);
  }
  void TearDown() override {
    StopAllDemos(kDemoShutdownWaitMs);
    PumpFor(100);
    SetEngineDemoFrameHook(nullptr);
    SetGl3DemoFrameHook(nullptr);
  }

  // The started demo in slot `slotIndex` shows kFrames frames through its
  // hook and its statistics, shows no error box, and stops: its thread ends
  // and its window goes.
  static void ExpectFramesThenStop(std::size_t slotIndex, HWND window, const std::string& title) {
    DemoSlot& slot = DemoSlotAt(slotIndex);
    const DWORD started = GetTickCount();
    std::string box;
    const bool drew = PumpUntil(
        [&] {
          return (gHookFrames[slotIndex].load() >= kFrames && slot.frameCount.load() >= kFrames) ||
                 FindBox("Orvanta Error", nullptr) != nullptr;
        },
        kFramesTimeoutMs);
    const bool boxShown = FindBox("Orvanta Error", &box) != nullptr;
    EXPECT_TRUE(drew && !boxShown) << title << ": hook frames " << gHookFrames[slotIndex].load()
                                   << ", slot frames " << slot.frameCount.load()
                                   << (boxShown ? ", error box: " + box : std::string());
    EXPECT_GE(slot.frameCount.load(), static_cast<std::uint32_t>(kFrames)) << title;
    std::printf("[ figures ] %s: %d frames in %lu ms (client %dx%d)\n", title.c_str(),
                gHookFrames[slotIndex].load(), GetTickCount() - started, slot.clientWidth,
                slot.clientHeight);
    EXPECT_TRUE(StopDemo(slot, 20000)) << title << ": the demo thread did not end";
    EXPECT_EQ(slot.threadHandle, nullptr) << title;
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 5000)) << title;
  }
};

TEST_F(AllDemos, OpenGlEntriesShowFrames) {
  gApp.demoSettings.demoWindowWidth = kWindowW;
  gApp.demoSettings.demoWindowHeight = kWindowH;
  for (std::size_t entry = 0; entry < kGlDemoCount; ++entry) {
    gApp.launch.demoList = GlDemoList();
    const std::string title = GlDemoList()[entry].title;
    HWND window = nullptr;
    ASSERT_TRUE(StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                            GlDemoRoutine(entry), &window, false))
        << title;
    ASSERT_NE(window, nullptr) << title;
    ExpectFramesThenStop(GlDemoSlotIndex(entry), window, title);
    ASSERT_FALSE(HasFailure()) << "stopped at " << title;
  }
  EXPECT_EQ(RunningDemoCount(), 0u);
}

// 64-bit build only (PoCL's CPU device): each OpenCL demo kind on the CPU
// shows frames; on the GPU it is refused, as there is no GPU device.
TEST_F(AllDemos, OpenClEntriesShowFramesOnTheCpuAndRefuseTheGpu) {
  if (ClPlatformCount(gApp.compute) == 0) QueryOpenCl(gApp.compute);
  ASSERT_GE(ClPlatformCount(gApp.compute), 1) << "no OpenCL platform (PoCL expected)";
  const std::size_t before = RunningDemoCount();
  for (std::size_t index = 0; index < kClDemoCount; ++index) {
    testsupport::ApplyClDemoTestSettings(kWindowW);
    gApp.demoSettings.demoWindowHeight = kWindowH;
    const std::string title = ClDemoList()[index].title;
    const auto kind = static_cast<ClDemoKind>(index / 2);
    const int deviceType = index % 2 == 0 ? 4 : 2;
    DemoSlot& slot = ClDemoSlot(kind);
    if (deviceType == 4) {
      BoxCloser closer("Orvanta Error");
      EXPECT_FALSE(StartClDemo(gOwner, kind, deviceType, false)) << title;
      EXPECT_EQ(closer.Take(), "OpenCL GPU is not supported on this platform.\n\rBye...") << title;
      EXPECT_EQ(slot.threadHandle, nullptr) << title;
      EXPECT_EQ(RunningDemoCount(), before) << title;
      continue;
    }
    ASSERT_TRUE(StartClDemo(gOwner, kind, deviceType, false)) << title;
    ExpectFramesThenStop(ClDemoSlotIndex(kind), static_cast<HWND>(slot.window), title);
    ASSERT_FALSE(HasFailure()) << "stopped at " << title;
  }
}

}  // namespace
