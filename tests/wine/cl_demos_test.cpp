// The OpenCL demos started through the launcher under Wine: on PoCL (64-bit
// build: CPU entries run, GPU entries are refused), without any OpenCL
// platform (32-bit build: both refused), and against the OpenCL double with
// OpenCL/OpenGL sharing (the acquire/finish/release order, a failed frame,
// sizes beyond the device). Pictures are read through the kit demos' frame
// hook with glReadPixels before each frame is presented. This test's main
// thread plays the interface thread.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compute/cl_api.h"
#include "compute/compute_queries.h"
#include "compute/compute_traits.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/cldemos/cl_demos_rules.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "tests/support/box_closer.h"
#include "tests/support/cl_demo_settings.h"
#include "tests/support/demo_test_process.h"
#include "tests/support/frame_picture.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_process.h"
#include "tevrin/maravel.h"

namespace {

using testsupport::BoxCloser;
using testsupport::Caption;
using testsupport::FindBox;
using testsupport::OwnTopLevelWindows;
using testsupport::PumpFor;
using testsupport::PumpUntil;
using testsupport::ApplyClDemoTestSettings;

// Starts the demos in real windows from the test's thread and judges them by their pictures,
// titles, error boxes and OpenCL calls. While a demo draws, AnalyseFrame reduces each picture to
// numbers in gFrame, and the tests pump messages until enough frames were counted. They stop the
// demo before they judge a picture, so that no later frame replaces it. The sharing cases read the
// call log of the OpenCL double as text and look for sequences in it. Settings travel through the
// global gApp and must be made before a start, except the mouse position, which one case moves
// while the demo runs.
constexpr int kMaxSide = 512;
// Created by the environment before the first test and passed as the owner to every demo start.
HWND gOwner = nullptr;

// ---- The frame hook ----

struct FrameAnalysis {
  // Raised as the last step of AnalyseFrame, so a test that sees a new count also sees the results
  // of that frame or a later one.
  std::atomic<int> frames{0};
  std::atomic<int> lit{0};              // lit pixels outside the logo corner
  std::atomic<unsigned> checksum{0};    // of the scene outside the logo corner
  // Counts changes from one frame to the next, not different pictures: the sequence A, B, A counts
  // 2.
  std::atomic<int> distinctChecksums{0};
  // Not atomic: the hook uses it while a demo draws, and ResetFrames only while none does.
  unsigned lastChecksum = 0;
  // Lit pixels near a probe point and the centroid of all lit pixels (scene only).
  std::atomic<int> probeX{0}, probeY{0};  // client pixels, y from the top (as the mouse)
  std::atomic<int> litNearProbe{0};     // within 60 pixels of the probe
  std::atomic<int> litWithin200{0};     // within 200 pixels of the probe
  // Both stay -1 while no pixel is lit.
  std::atomic<int> centroidX{-1}, centroidY{-1};
  std::atomic<int> offGrey{0};          // scene pixels away from the grey (77, 77, 77)
  std::atomic<int> centre{0};           // the centre pixel, 0xRRGGBB
  std::atomic<int> corner{0};           // the top-left pixel
  // Plain values, read by SaveShot once the demo has stopped.
  int width = 0, height = 0;
};
FrameAnalysis gFrame;
// The last picture as RGBA, 4 bytes per pixel with the bottom row first. Its fixed size is why
// AnalyseFrame limits both sides to kMaxSide.
unsigned char gPixels[kMaxSide * kMaxSide * 4];

// Called for each frame before it is presented. It reads the picture, gathers the figures in local
// variables and publishes them at the end, with the frame count last.
void ORVANTA_CDECL AnalyseFrame(DemoSlot& slot) {
  const int w = std::min(slot.clientWidth, kMaxSide);
  const int h = std::min(slot.clientHeight, kMaxSide);
  // A window too small to analyse still counts its frame, so a wait for frames does not hang; the
  // other figures keep their former values.
  if (w < 8 || h < 8) {
    gFrame.frames.fetch_add(1);
    return;
  }
  // The index 4 * (y * w + x) needs rows without padding. With an alignment of 8, a row of 203
  // pixels would grow from 812 to 816 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gPixels);
  gFrame.width = w;
  gFrame.height = h;
  // The probe in OpenGL's upward y.
  const int mx = gFrame.probeX.load(), my = slot.clientHeight - gFrame.probeY.load();
  int lit = 0, nearProbe = 0, within200 = 0, offGrey = 0;
  long long sx = 0, sy = 0;
  unsigned sum = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = gPixels + 4 * (y * w + x);
      // The logo covers 128 x 128 pixels at the bottom right. It is skipped before any counting,
      // so it affects neither the checksum nor the other totals.
      if (x >= w - 128 && y < 128) continue;  // the logo
      // Multiplying by 31 makes the sum depend on the order of the pixels, so a shape that only
      // moves changes it too. Unsigned overflow simply wraps.
      sum = sum * 31u + static_cast<unsigned>(p[0] + 7 * p[1] + 13 * p[2]);
      // The three channel differences are added: (85, 85, 85) gives 24 and still counts as grey,
      // (86, 86, 86) gives 27 and does not.
      if (std::abs(p[0] - 77) + std::abs(p[1] - 77) + std::abs(p[2] - 77) > 24) ++offGrey;
      // Dark pixels leave here, after the checksum and the grey test, which must cover them too.
      if (p[0] + p[1] + p[2] < 40) continue;
      ++lit;
      sx += x;
      sy += y;
      const int dx = x - mx, dy = y - my;
      // Squared distances avoid a root. A pixel within 60 is also counted within 200.
      if (dx * dx + dy * dy <= 60 * 60) ++nearProbe;
      if (dx * dx + dy * dy <= 200 * 200) ++within200;
    }
  }
  auto rgb = [&](int x, int y) {
    const unsigned char* p = gPixels + 4 * (y * w + x);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  gFrame.centre = rgb(w / 2, h / 2);
  // Two pixels in from the left and the top edge; the top row is h - 1 because y runs upward.
  gFrame.corner = rgb(2, h - 3);
  gFrame.lit = lit;
  gFrame.offGrey = offGrey;
  gFrame.litNearProbe = nearProbe;
  gFrame.litWithin200 = within200;
  // The test for lit pixels also avoids a division by zero on a black picture.
  gFrame.centroidX = lit > 0 ? static_cast<int>(sx / lit) : -1;
  gFrame.centroidY = lit > 0 ? static_cast<int>(sy / lit) : -1;
  gFrame.checksum = sum;
  // The first frame after a reset has no predecessor. The count is still that of the earlier
  // frames here, so it tells the first frame apart.
  if (gFrame.frames.load() > 0 && sum != gFrame.lastChecksum) gFrame.distinctChecksums.fetch_add(1);
  gFrame.lastChecksum = sum;
  gFrame.frames.fetch_add(1);
}

// Call this only while no demo draws. The checksum, the grey count, the centre and the corner are
// left alone, because the next analysed frame overwrites them; the probe keeps its place until a
// test moves it.
void ResetFrames() {
  gFrame.frames = 0;
  gFrame.lit = 0;
  gFrame.distinctChecksums = 0;
  gFrame.lastChecksum = 0;
  gFrame.litNearProbe = 0;
  gFrame.litWithin200 = 0;
  gFrame.centroidX = gFrame.centroidY = -1;
}

// Writes the last analysed frame as a PPM when ORVANTA_CL_SHOT_DIR names a
// folder: pictures for a person to look at.
void SaveShot(const char* name) {
  testsupport::saveFramePicture("ORVANTA_CL_SHOT_DIR", name, gPixels, gFrame.width, gFrame.height);
}

class ClDemoEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    gOwner = testsupport::StartDemoTestProcess("cl demos test owner", false);
    gApp.launch.demoList = ClDemoList();
  }
  void TearDown() override {
    StopAllDemos(kDemoShutdownWaitMs);
    ReleaseOpenCl(gApp.compute);  // before the engine and the owner go
    testsupport::EndDemoTestProcess(gOwner);
  }
};
// Registered before main runs, so that RUN_ALL_TESTS finds it. GoogleTest takes ownership and
// deletes it.
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new ClDemoEnvironment);

class ClDemoCase : public testing::Test {
 protected:
  void SetUp() override {
    ResetFrames();
    SetGl3DemoFrameHook(AnalyseFrame);
    ApplyClDemoTestSettings(200);
  }
  void TearDown() override {
    SetGl3DemoFrameHook(nullptr);
    StopAllDemos(kDemoShutdownWaitMs);
    PumpFor(100);
  }
  static void UseRuntime(const char* scenario) {
    ReleaseOpenCl(gApp.compute);
    if (scenario != nullptr) {
      char folder[MAX_PATH] = {};
      GetModuleFileNameA(nullptr, folder, MAX_PATH);
      std::string path(folder);
      path = path.substr(0, path.find_last_of('\\') + 1) + "scenarios\\" + scenario;
      SetEnvironmentVariableA("ORVANTA_SCENARIO", path.c_str());
    }
    QueryOpenCl(gApp.compute);
  }
  // Starts the kind on the device type; the window, or null.
  HWND Start(ClDemoKind kind, int deviceType) {
    if (!StartClDemo(gOwner, kind, deviceType, false)) return nullptr;
    return static_cast<HWND>(ClDemoSlot(kind).window);
  }
  // Frames advance and a one-second window closes with the demo's title.
  void RunUntilTitled(ClDemoKind kind, HWND window, const std::string& marker, int frames) {
    DemoSlot& slot = ClDemoSlot(kind);
    std::string box;
    ASSERT_TRUE(PumpUntil(
        [&] { return slot.fpsValid.load() == 1 && gFrame.frames.load() >= frames; }, 120000))
        << "frames " << gFrame.frames.load()
        << (FindBox("Orvanta Error", &box) ? " box: " + box : std::string());
    ASSERT_TRUE(PumpUntil([&] { return Caption(window).find(marker) != std::string::npos; }, 5000))
        << Caption(window);
  }
  void Stop(ClDemoKind kind) {
    DemoSlot& slot = ClDemoSlot(kind);
    EXPECT_TRUE(StopDemo(slot));
    PumpFor(50);
    EXPECT_EQ(slot.finished.load(), 1);
  }
  // The demo thread's error box: its text (closed), once the demo has ended.
  std::string DemoError(ClDemoKind kind) {
    std::string body;
    HWND box = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return (box = FindBox("Orvanta Error", &body)) != nullptr; }, 60000));
    if (box != nullptr) PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(PumpUntil([&] { return ClDemoSlot(kind).threadHandle == nullptr; }, 20000));
    return body;
  }
};

// ---- PoCL (64-bit build) ----

class ClDemosPocl : public ClDemoCase {
 protected:
  void SetUp() override {
    ClDemoCase::SetUp();
    if (ClPlatformCount(gApp.compute) == 0) UseRuntime(nullptr);
    ASSERT_GE(ClPlatformCount(gApp.compute), 1) << "no OpenCL platform (PoCL expected)";
  }
};

// The cursor at (x, y) of the demo's client area: the pointer of the display
// is moved there too, so a mouse move the window manager or the window's
// showing brings reports the same place.
void PutCursor(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  SetCursorPos(p.x, p.y);
  PumpFor(100);
  gApp.launch.demoMouseX = x;
  gApp.launch.demoMouseY = y;
}

TEST_F(ClDemosPocl, ParticlesGatherAroundTheMouseAndTitleTheirRate) {
  // Pulled to the window centre, pushed from the cursor within 200 pixels:
  // with the cursor at the centre they settle in a ring around it, about
  // 145 to 200 pixels out. A window that holds the ring.
  ApplyClDemoTestSettings(520);
  HWND window = Start(ClDemoKind::Particles, 2);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = ClDemoSlot(ClDemoKind::Particles);
  ASSERT_TRUE(PumpUntil([&] { return slot.ready.load() == 1; }, 30000));
  PutCursor(window, slot.clientWidth / 2, slot.clientHeight / 2);
  gFrame.probeX = slot.clientWidth / 2;
  gFrame.probeY = slot.clientHeight / 2;
  RunUntilTitled(ClDemoKind::Particles, window, " - OpenCL CPU - Particles - FPS=", 30);
  EXPECT_EQ(Caption(window).rfind("Orvanta - OpenGL ", 0), 0u) << Caption(window);
  Stop(ClDemoKind::Particles);
  SaveShot("particles");
  const int lit = gFrame.lit.load();
  std::printf("[ figures ] particles: %d lit, %d within 60 and %d within 200 pixels of the cursor\n",
              lit, gFrame.litNearProbe.load(), gFrame.litWithin200.load());
  EXPECT_GT(lit, 2000);
  // The cursor's neighbourhood is empty; most particles are close around it.
  EXPECT_LT(gFrame.litNearProbe.load(), lit / 20);
  EXPECT_GT(gFrame.litWithin200.load(), lit / 2);
  EXPECT_GE(gFrame.distinctChecksums.load(), 2) << "the particles did not move";
}

TEST_F(ClDemosPocl, ParticlesFillTheCentreOnceTheMouseLeavesIt) {
  ApplyClDemoTestSettings(520);
  HWND window = Start(ClDemoKind::Particles, 2);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = ClDemoSlot(ClDemoKind::Particles);
  ASSERT_TRUE(PumpUntil([&] { return slot.ready.load() == 1; }, 30000));
  PutCursor(window, slot.clientWidth / 2, slot.clientHeight / 2);
  gFrame.probeX = slot.clientWidth / 2;
  gFrame.probeY = slot.clientHeight / 2;
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 30; }, 60000));
  const int before = gFrame.litNearProbe.load();
  // The cursor moves 160 pixels to the left: the pull to the centre is no
  // longer opposed there, and the cursor's own neighbourhood empties.
  PutCursor(window, slot.clientWidth / 2 - 160, slot.clientHeight / 2);
  const int seen = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= seen + 30; }, 60000));
  const int centreAfter = gFrame.litNearProbe.load();
  gFrame.probeX = slot.clientWidth / 2 - 160;
  const int seenAgain = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= seenAgain + 2; }, 60000));
  const int atCursor = gFrame.litNearProbe.load();
  Stop(ClDemoKind::Particles);
  SaveShot("particles-moved");
  std::printf("[ figures ] centre: %d lit before, %d after the cursor left; %d at the cursor\n",
              before, centreAfter, atCursor);
  EXPECT_GT(centreAfter, 3 * (before + 10));
  EXPECT_LT(atCursor, centreAfter / 10);
}

TEST_F(ClDemosPocl, JuliaStillFramesAreEqualAndTheCentreIsLit) {
  gApp.demoSettings.clJuliaAnimated = 0;
  HWND window = Start(ClDemoKind::JuliaSet, 2);
  ASSERT_NE(window, nullptr);
  RunUntilTitled(ClDemoKind::JuliaSet, window, " - OpenCL CPU - 4D Quaternion Julia - FPS=", 5);
  Stop(ClDemoKind::JuliaSet);
  SaveShot("julia");
  const int centre = gFrame.centre.load();
  EXPECT_GT(((centre >> 16) & 0xFF) + ((centre >> 8) & 0xFF) + (centre & 0xFF), 60) << std::hex << centre;
  EXPECT_EQ(gFrame.corner.load(), 0);
  EXPECT_EQ(gFrame.distinctChecksums.load(), 0) << "a still Julia set changed between frames";
}

TEST_F(ClDemosPocl, JuliaAnimatedFramesChange) {
  HWND window = Start(ClDemoKind::JuliaSet, 2);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 8; }, 60000));
  Stop(ClDemoKind::JuliaSet);
  EXPECT_GE(gFrame.distinctChecksums.load(), 3);
}

// The lit torus, blurred, on the grey background; the global and the
// local-memory kernel (with a client width that is not a multiple of 16).
class PostFxKernels : public ClDemosPocl, public testing::WithParamInterface<int> {};

TEST_P(PostFxKernels, TheBlurredTorusOnGrey) {
  gApp.demoSettings.clDemoUseLocalMem = static_cast<std::uint8_t>(GetParam());
  ApplyClDemoTestSettings(GetParam() != 0 ? 203 : 200);
  HWND window = Start(ClDemoKind::PostFx, 2);
  ASSERT_NE(window, nullptr);
  RunUntilTitled(ClDemoKind::PostFx, window, " - OpenCL CPU - PostFX - FPS=", 4);
  const int seen = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= seen + 2; }, 60000));
  Stop(ClDemoKind::PostFx);
  gApp.demoSettings.clDemoUseLocalMem = 0;
  SaveShot(GetParam() != 0 ? "postfx-local" : "postfx");
  if (GetParam() != 0) {
    EXPECT_NE(ClDemoSlot(ClDemoKind::PostFx).clientWidth % 16, 0);
  }
  // Grey 0.3 is 76 or 77 per channel, under the highlight threshold: unchanged.
  const int corner = gFrame.corner.load();
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR((corner >> shift) & 0xFF, 76.5, 1.0) << std::hex << corner;
  }
  EXPECT_GT(gFrame.offGrey.load(), 500) << "no torus";
  EXPECT_GE(gFrame.distinctChecksums.load(), 1) << "the torus does not turn";
}

INSTANTIATE_TEST_SUITE_P(GlobalAndLocal, PostFxKernels, testing::Values(0, 1));

TEST_F(ClDemosPocl, DeformerDrawsAMovingSurfaceOnGrey) {
  HWND window = Start(ClDemoKind::SurfaceDeformer, 2);
  ASSERT_NE(window, nullptr);
  RunUntilTitled(ClDemoKind::SurfaceDeformer, window, " - OpenCL CPU - Surface Deformer - FPS=", 4);
  const int seen = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= seen + 3; }, 60000));
  Stop(ClDemoKind::SurfaceDeformer);
  SaveShot("deformer");
  const int corner = gFrame.corner.load();
  for (int shift : {0, 8, 16}) EXPECT_NEAR((corner >> shift) & 0xFF, 76.5, 1.0) << std::hex << corner;
  EXPECT_GT(gFrame.offGrey.load(), 1000) << "no surface";
  EXPECT_GE(gFrame.distinctChecksums.load(), 2) << "the surface does not move";
}

TEST_F(ClDemosPocl, DeformerWithoutDrawingShowsOnlyGreyTheLogoAndTheRate) {
  gApp.demoSettings.glRenderInClDemos = 0;
  HWND window = Start(ClDemoKind::SurfaceDeformer, 2);
  ASSERT_NE(window, nullptr);
  RunUntilTitled(ClDemoKind::SurfaceDeformer, window, " - OpenCL CPU - Surface Deformer - FPS=", 4);
  Stop(ClDemoKind::SurfaceDeformer);
  gApp.demoSettings.glRenderInClDemos = 1;
  EXPECT_EQ(gFrame.offGrey.load(), 0) << "something besides the logo was drawn";
  EXPECT_EQ(gFrame.distinctChecksums.load(), 0);
}

TEST_F(ClDemosPocl, GpuEntriesAreRefusedOnACpuOnlyPlatform) {
  for (ClDemoKind kind : {ClDemoKind::Particles, ClDemoKind::JuliaSet, ClDemoKind::PostFx,
                          ClDemoKind::SurfaceDeformer}) {
    // The closer must exist before Start, whose refusal box would otherwise wait for an answer.
    BoxCloser closer("Orvanta Error");
    EXPECT_EQ(Start(kind, 4), nullptr);
    EXPECT_EQ(closer.Take(), "OpenCL GPU is not supported on this platform.\n\rBye...");
    EXPECT_EQ(ClDemoSlot(kind).threadHandle, nullptr);
  }
}

// One start, three frames and one stop. The waits for the window and the thread count to go back
// do not affect the result; what stays behind shows in the caller's measurements.
bool Cycle(ClDemoKind kind) {
  const int before = gFrame.frames.load();
  const std::size_t threads = testsupport::threadCount();
  HWND window = nullptr;
  if (!StartClDemo(gOwner, kind, 2, false)) return false;
  window = static_cast<HWND>(ClDemoSlot(kind).window);
  const bool drew = PumpUntil([&] { return gFrame.frames.load() >= before + 3; }, 60000);
  const bool stopped = StopDemo(ClDemoSlot(kind));
  PumpUntil([&] { return !IsWindow(window); }, 5000);
  PumpUntil([&] { return testsupport::threadCount() <= threads; }, 10000);
  return drew && stopped;
}

TEST_F(ClDemosPocl, SoakStartStopLeavesHandlesWindowsAndMemoryFlat) {
  // The policy of the kit demos' soak: memory leaks only when it rose by
  // more than 1 MB in over a quarter of the cycles and settled more than 4 MB
  // above the first sample; handles are compared outright.
  const int cycles = 8;
  for (ClDemoKind kind : {ClDemoKind::Particles, ClDemoKind::JuliaSet, ClDemoKind::PostFx,
                          ClDemoKind::SurfaceDeformer}) {
    // The first runs may load libraries and fill caches that stay, so they come before the
    // baseline.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Cycle(kind)) << "warm-up";
    PumpFor(100);
    const unsigned long handles = testsupport::handleMark();
    const std::size_t windows = OwnTopLevelWindows().size();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::size_t previous = testsupport::memoryMark();
    const std::size_t first = previous;
    int rises = 0;
    std::vector<std::size_t> samples;
    for (int i = 0; i < cycles; ++i) {
      ASSERT_TRUE(Cycle(kind)) << "cycle " << i;
      PumpFor(200);
      const std::size_t memory = testsupport::memoryMark();
      // Each sample is compared with the one before, so a single jump that then stays counts as
      // one rise.
      if (memory > previous + 1024 * 1024) ++rises;
      previous = memory;
      samples.push_back(memory);
    }
    PumpFor(100);
    const unsigned long handlesAfter = testsupport::handleMark();
    std::printf("[ figures ] kind %d x%d: handles %lu -> %lu, memory %zu -> %zu KB (%d rises)\n",
                static_cast<int>(kind), cycles, handles, handlesAfter, first / 1024,
                previous / 1024, rises);
    // A few handles may come and go without the demo, hence the margin of 3.
    EXPECT_LE(handlesAfter, handles + 3);
    EXPECT_EQ(OwnTopLevelWindows().size(), windows);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 3);
    // The lowest of the last three samples hides a short peak at the end. This needs at least
    // three cycles.
    const std::size_t settled = *std::min_element(samples.end() - 3, samples.end());
    // Both signs are needed: with 8 cycles at least 3 must rise, and the settled memory must be
    // over 4 MB above the first sample.
    EXPECT_FALSE(rises > cycles / 4 && settled > first + 4 * 1024 * 1024)
        << "memory rose in " << rises << " of " << cycles << " cycles, " << first / 1024 << " -> "
        << settled / 1024 << " KB";
  }
}

// Frame rates at 640 x 480 with the default sizes (not a ctest entry).
TEST_F(ClDemosPocl, FiguresFrameRatesAt640x480) {
  ApplyDefaultValues(gApp);
  gApp.instance = GetModuleHandleA(nullptr);
  ApplyClDemoTestSettings(640);
  gApp.demoSettings.demoWindowHeight = 480;
  gApp.demoSettings.clParticlesCpu = 1000000;
  gApp.demoSettings.clJuliaRttSize = 512;
  gApp.demoSettings.clSurfaceSegsX = 511;
  gApp.demoSettings.clSurfaceSegsZ = 511;
  UseRuntime(nullptr);
  for (ClDemoKind kind : {ClDemoKind::Particles, ClDemoKind::JuliaSet, ClDemoKind::PostFx,
                          ClDemoKind::SurfaceDeformer}) {
    SetGl3DemoFrameHook(nullptr);
    HWND window = Start(kind, 2);
    ASSERT_NE(window, nullptr);
    DemoSlot& slot = ClDemoSlot(kind);
    ASSERT_TRUE(PumpUntil([&] { return slot.fpsSamples.load() >= 5; }, 180000));
    std::printf("[ figures ] kind %d at 640x480: fps last %u, min %u, max %u, avg %u (%s)\n",
                static_cast<int>(kind), slot.fpsLast.load(), slot.fpsMin.load(), slot.fpsMax.load(),
                slot.fpsAvg.load(), Caption(window).c_str());
    Stop(kind);
  }
}

// ---- No OpenCL platform (32-bit build) ----

class ClDemosNoPlatform : public ClDemoCase {};

TEST_F(ClDemosNoPlatform, EveryEntryIsRefused) {
  UseRuntime(nullptr);
  ASSERT_EQ(ClPlatformCount(gApp.compute), 0);
  for (ClDemoKind kind : {ClDemoKind::Particles, ClDemoKind::JuliaSet, ClDemoKind::PostFx,
                          ClDemoKind::SurfaceDeformer}) {
    for (int type : {4, 2}) {
      BoxCloser closer("Orvanta Error");
      EXPECT_EQ(Start(kind, type), nullptr);
      EXPECT_EQ(closer.Take(), type == 4 ? "OpenCL GPU is not supported on this platform.\n\rBye..."
                                         : "OpenCL CPU is not supported on this platform.\n\rBye...");
      EXPECT_EQ(ClDemoSlot(kind).threadHandle, nullptr);
    }
  }
}

// ---- The OpenCL double: sharing with OpenGL ----

using TakeEventsFn = int(CL_CALL*)(char*, int);
using QueryFn = int(CL_CALL*)(const char*);

// Reads the double's call log. Cases call it once before Start and drop the text, so that the
// second call returns the events of their own run. With another OpenCL.dll the export is not
// found, and the text returned matches no expected event.
std::string TakeEvents() {
  HMODULE double_ = GetModuleHandleA("OpenCL.dll");
  auto take = double_ ? reinterpret_cast<TakeEventsFn>(reinterpret_cast<void*>(GetProcAddress(double_, "OpenClDouble_TakeEvents"))) : nullptr;
  if (take == nullptr) return "(not the double)";
  static char events[65536];
  take(events, sizeof events);
  return events;
}

int DoubleQuery(const char* what) {
  HMODULE double_ = GetModuleHandleA("OpenCL.dll");
  auto query = double_ ? reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(double_, "OpenClDouble_Query"))) : nullptr;
  // -99 is none of the counts the cases expect, so they fail if the double is not loaded.
  return query ? query(what) : -99;
}

// Matches do not overlap: "read read" is found once in "read read read". The word must not be
// empty, or the search would never advance.
std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

class ClDemosSharing : public ClDemoCase {
 protected:
  void SetUp() override {
    ClDemoCase::SetUp();
    gApp.demoSettings.clDemoGlInterop = 1;
  }
};

TEST_F(ClDemosSharing, ParticlesAcquireRunFinishAndReleaseEveryFrame) {
  UseRuntime("opencl-gl-sharing.ini");
  ASSERT_EQ(ClPlatformCount(gApp.compute), 1);
  TakeEvents();
  HWND window = Start(ClDemoKind::Particles, 2);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 5; }, 60000));
  Stop(ClDemoKind::Particles);
  const std::string events = TakeEvents();
  // The positions are the shared vertex buffer: no read-back.
  EXPECT_NE(events.find("from_gl_buffer"), std::string::npos) << events;
  EXPECT_EQ(events.find(" read"), std::string::npos) << events;
  // Every frame: acquire, kernel, finish, release, finish; the first frame's
  // sequence starts right after the buffers.
  const std::string frame = "acquire enqueue_kernel finish release_gl finish";
  const std::size_t frames = Count(events, frame);
  EXPECT_GE(frames, 5u) << events;
  EXPECT_EQ(Count(events, "acquire"), frames) << events;
  EXPECT_EQ(Count(events, "release_gl"), frames) << events;
  // Everything released: the two buffers, kernel, program, queue, context.
  EXPECT_NE(events.find("release_mem release_mem release_kernel release_program release_queue "
                        "release_context"),
            std::string::npos)
      << events;
  EXPECT_EQ(DoubleQuery("live_mems"), 0);
  EXPECT_EQ(DoubleQuery("live_contexts"), 0);
}

TEST_F(ClDemosSharing, WithoutInteropTheParticlesTravelThroughHostMemory) {
  UseRuntime("opencl-gl-sharing.ini");
  gApp.demoSettings.clDemoGlInterop = 0;
  TakeEvents();
  HWND window = Start(ClDemoKind::Particles, 2);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 3; }, 60000));
  Stop(ClDemoKind::Particles);
  const std::string events = TakeEvents();
  EXPECT_EQ(events.find("acquire"), std::string::npos) << events;
  EXPECT_EQ(events.find("from_gl_buffer"), std::string::npos) << events;
  EXPECT_GE(Count(events, "enqueue_kernel read"), 3u) << events;
  // The double's kernel moves nothing: the start positions are drawn.
  EXPECT_GT(gFrame.lit.load(), 100);
}

TEST_F(ClDemosSharing, AFailedEnqueueReleasesWhatItAcquiredAndEndsTheDemoOnce) {
  UseRuntime("opencl-gl-sharing-enqueue-fails.ini");
  TakeEvents();
  HWND window = Start(ClDemoKind::Particles, 2);
  // The start itself succeeds, and the failure comes only with the first frame.
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(DemoError(ClDemoKind::Particles),
            "OpenCL particle kernel failed during a frame (CL error = -5). Bye...");
  const std::string events = TakeEvents();
  // A single enqueue shows that the demo did not try again after the failure.
  EXPECT_EQ(Count(events, "enqueue_kernel"), 1u) << events;
  EXPECT_NE(events.find("acquire enqueue_kernel finish release_gl finish"), std::string::npos) << events;
  // The frame was not shown nor counted; no second box.
  EXPECT_EQ(gFrame.frames.load(), 0);
  EXPECT_EQ(ClDemoSlot(ClDemoKind::Particles).frameCount.load(), 0u);
  EXPECT_EQ(ClDemoSlot(ClDemoKind::Particles).finished.load(), 0);
  EXPECT_EQ(FindBox("Orvanta Error", nullptr), nullptr);
  EXPECT_EQ(DoubleQuery("live_mems"), 0);
  EXPECT_EQ(DoubleQuery("live_contexts"), 0);
}

TEST_F(ClDemosSharing, JuliaCopiesIntoTheSharedTextureBetweenAcquireAndRelease) {
  UseRuntime("opencl-gl-sharing.ini");
  TakeEvents();
  HWND window = Start(ClDemoKind::JuliaSet, 4);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 3; }, 60000));
  Stop(ClDemoKind::JuliaSet);
  const std::string events = TakeEvents();
  EXPECT_NE(events.find("from_gl_texture"), std::string::npos) << events;
  // The kernel runs before the acquire because only the copy touches the shared texture.
  EXPECT_GE(Count(events, "enqueue_kernel acquire copy_to_image finish release_gl finish"), 3u) << events;
  EXPECT_EQ(events.find(" read"), std::string::npos) << events;
  EXPECT_EQ(DoubleQuery("live_mems"), 0);
}

TEST_F(ClDemosSharing, DeformerCheckKernelReadsOneFloatPerVertexWhenASineWorkloadIsSet) {
  UseRuntime("opencl-gl-sharing.ini");
  gApp.demoSettings.clKernelWorkloadSinCheck = 1;
  gApp.demoSettings.clKernelWorkload = 2;
  for (int workload : {2, 0}) {
    gApp.demoSettings.clKernelWorkload = workload;
    TakeEvents();
    ResetFrames();
    HWND window = Start(ClDemoKind::SurfaceDeformer, 2);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= 3; }, 60000));
    Stop(ClDemoKind::SurfaceDeformer);
    const std::string events = TakeEvents();
    // Three buffers (positions, normals, check); every frame reads both
    // arrays back, and the check values when a sine workload is set.
    EXPECT_EQ(Count(events, "buffer"), 3u) << events;
    EXPECT_GE(Count(events, "enqueue_kernel read read"), 4u) << events;
    if (workload != 0) {
      EXPECT_GE(Count(events, "enqueue_kernel read read read"), 3u) << events;
    } else {
      EXPECT_EQ(Count(events, "read read read"), 0u) << events;
    }
    EXPECT_EQ(DoubleQuery("live_mems"), 0);
  }
}

TEST_F(ClDemosSharing, AFailedDeformerRunEndsTheDemoBeforeAnyReadBack) {
  UseRuntime("opencl-gl-sharing-enqueue-fails.ini");
  TakeEvents();
  ASSERT_NE(Start(ClDemoKind::SurfaceDeformer, 2), nullptr);
  EXPECT_EQ(DemoError(ClDemoKind::SurfaceDeformer),
            "OpenCL surface deformer kernel failed during a frame (CL error = -5). Bye...");
  const std::string events = TakeEvents();
  EXPECT_EQ(Count(events, "enqueue_kernel"), 1u) << events;
  // After the failed kernel its output must not be fetched, so the log holds no read at all.
  EXPECT_EQ(events.find(" read"), std::string::npos) << events;
  EXPECT_EQ(gFrame.frames.load(), 0);
  EXPECT_EQ(DoubleQuery("live_mems"), 0);
}

TEST_F(ClDemosSharing, SizesBeyondTheDeviceAreRefusedWithTheirNumbers) {
  UseRuntime("opencl-small-device.ini");
  gApp.demoSettings.clDemoGlInterop = 0;
  gApp.demoSettings.clParticlesCpu = 1000000;
  ASSERT_NE(Start(ClDemoKind::Particles, 2), nullptr);
  EXPECT_EQ(DemoError(ClDemoKind::Particles),
            "The OpenCL particle state buffer of 32000000 bytes is larger than the OpenCL CPU "
            "device allows (1048576 bytes).\n\rBye...");
  gApp.demoSettings.clJuliaRttSize = 1024;  // 4 MB: within the host, beyond the device
  ASSERT_NE(Start(ClDemoKind::JuliaSet, 2), nullptr);
  EXPECT_EQ(DemoError(ClDemoKind::JuliaSet),
            "The OpenCL Julia image buffer of 4194304 bytes is larger than the OpenCL CPU "
            "device allows (1048576 bytes).\n\rBye...");
  // 4096 x 4096 segments: 16785409 vertices of 16 bytes.
  gApp.demoSettings.clSurfaceSegsX = 4096;
  gApp.demoSettings.clSurfaceSegsZ = 4096;
  ASSERT_NE(Start(ClDemoKind::SurfaceDeformer, 2), nullptr);
  EXPECT_EQ(DemoError(ClDemoKind::SurfaceDeformer),
            "The OpenCL surface vertex buffer of 268566544 bytes is larger than the OpenCL CPU "
            "device allows (1048576 bytes).\n\rBye...");
  EXPECT_EQ(gFrame.frames.load(), 0);
  EXPECT_EQ(DoubleQuery("live_contexts"), 0);
}

}  // namespace
