// The render-target demos (soft shadows; HDR, depth of field and radial
// blur) started through the launcher under Wine on llvmpipe: frames advance,
// the soft shadows fall where the geometry says, the HDR picture is not flat
// and runs without its knot model, refusals without frame-buffer objects or
// several draw buffers, and a start/stop soak with engine object counts,
// handles and memory. This test's main thread plays the interface thread.
//
// Knobs: ORVANTA_RT_SOAK_CYCLES (default 6), ORVANTA_ENGINE_SHOT_DIR (PPM shots),
// ORVANTA_ENGINE_WINDOW=WxH (outer window size, default 320x260).
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/rt_demo_rules.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "tests/support/demo_test_process.h"
#include "tests/support/frame_picture.h"
#include "tests/support/message_pump.h"
#include "tests/support/win_process.h"
#include "tevrin/maravel.h"
#include "tevrin/mv_cube_map.h"
#include "tevrin/mv_math.h"
#include "tevrin/mv_render_target.h"

namespace {

using testsupport::FindBox;
using testsupport::PumpFor;
using testsupport::PumpUntil;

constexpr std::size_t kHdrEntry = 4, kShadowsEntry = 6;
constexpr int kMaxW = 1024, kMaxH = 768;
int gOuterW = 320, gOuterH = 260;

struct Rgb {
  int r, g, b;
};
std::string Text(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// ---- The frame hook: keeps the latest frame of the analysed slot ----

std::atomic<int> gFramesBySlot[kDemoSlotCount] = {};
std::atomic<int> gAnalyseSlot{-1};
std::atomic<int> gDistinctFrames{0};
unsigned gLastChecksum = 0;
int gWidth = 0, gHeight = 0;
unsigned char gPixels[kMaxW * kMaxH * 4];

void ORVANTA_CDECL KeepFrame(DemoSlot& slot) {
  const std::size_t index = static_cast<std::size_t>(slot.demoIndex);
  if (gAnalyseSlot.load() == static_cast<int>(index)) {
    const int w = std::min<int>(slot.clientWidth, kMaxW), h = std::min<int>(slot.clientHeight, kMaxH);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gPixels);
    gWidth = w;
    gHeight = h;
    unsigned sum = 0;
    for (int i = 0; i < w * h * 4; i += 8) sum = sum * 31u + gPixels[i] + 7u * gPixels[i + 1];
    if (sum != gLastChecksum) gDistinctFrames.fetch_add(1);
    gLastChecksum = sum;
  }
  if (index < kDemoSlotCount) gFramesBySlot[index].fetch_add(1);
}

// Mean colour of the (2r+1)^2 patch around pixel (x, y), y from the bottom.
Rgb Patch(int x, int y, int r) {
  int n = 0, sr = 0, sg = 0, sb = 0;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const int px = std::clamp(x + dx, 0, gWidth - 1), py = std::clamp(y + dy, 0, gHeight - 1);
      const unsigned char* p = gPixels + 4 * (py * gWidth + px);
      sr += p[0];
      sg += p[1];
      sb += p[2];
      ++n;
    }
  }
  return {sr / n, sg / n, sb / n};
}

void SaveShot(const char* name) {
  testsupport::saveFramePicture("ORVANTA_ENGINE_SHOT_DIR", name, gPixels, gWidth, gHeight);
}

HWND gOwner = nullptr;

struct Live {
  Maravel_nsp::mvLiveObjects engine;
  std::size_t targets, cubeMaps;
};
Live gBaseline{};

Live LiveNow() {
  EnterCriticalSection(&gApp.engineLock);
  const Live now{Maravel_nsp::mvCountLiveObjects(),
                 Maravel_nsp::mvRenderTargetMgr::getInstance()->getLiveCount(),
                 Maravel_nsp::mvCubeMapMgr::getInstance()->getLiveCount()};
  LeaveCriticalSection(&gApp.engineLock);
  return now;
}

void ExpectNothingLeftAlive(const char* what) {
  const Live now = LiveNow();
  EXPECT_EQ(now.engine.textures, gBaseline.engine.textures) << what;
  EXPECT_EQ(now.engine.programs, gBaseline.engine.programs) << what;
  EXPECT_EQ(now.engine.shaders, gBaseline.engine.shaders) << what;
  EXPECT_EQ(now.engine.materials, gBaseline.engine.materials) << what;
  EXPECT_EQ(now.engine.meshes, gBaseline.engine.meshes) << what;
  EXPECT_EQ(now.engine.scenes, gBaseline.engine.scenes) << what;
  EXPECT_EQ(now.engine.cameras, gBaseline.engine.cameras) << what;
  EXPECT_EQ(now.engine.lights, gBaseline.engine.lights) << what;
  EXPECT_EQ(now.engine.fonts, gBaseline.engine.fonts) << what;
  EXPECT_EQ(now.engine.renderWindows, gBaseline.engine.renderWindows) << what;
  EXPECT_EQ(now.targets, gBaseline.targets) << what;
  EXPECT_EQ(now.cubeMaps, gBaseline.cubeMaps) << what;
}

class RtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (const char* size = std::getenv("ORVANTA_ENGINE_WINDOW")) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64) {
        gOuterW = w;
        gOuterH = h;
      }
    }
    gOwner = testsupport::StartDemoTestProcess("render target demos test owner");
    gApp.demoSettings.demoWindowWidth = gOuterW;
    gApp.demoSettings.demoWindowHeight = gOuterH;
    gApp.launch.demoList = GlDemoList();
    gBaseline = LiveNow();
  }
  void TearDown() override { testsupport::EndDemoTestProcess(gOwner); }
};
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new RtEnvironment);

class RtDemos : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& f : gFramesBySlot) f = 0;
    gAnalyseSlot = -1;
    gDistinctFrames = 0;
    gWidth = gHeight = 0;
    SetEngineDemoFrameHook(KeepFrame);
  }
  void TearDown() override {
    StopAllDemos(kDemoShutdownWaitMs);
    PumpFor(100);
    SetEngineDemoFrameHook(nullptr);
    SetSoftShadowsFixedAngles(-1, 0);
  }
  static HWND Start(std::size_t entry) {
    HWND window = nullptr;
    if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                     GlDemoRoutine(entry), &window, false)) {
      return nullptr;
    }
    return window;
  }
  static void RunFrames(std::size_t entry, int n, unsigned timeoutMs) {
    const int target = gFramesBySlot[entry].load() + n;
    std::string box;
    ASSERT_TRUE(PumpUntil([&] { return gFramesBySlot[entry].load() >= target; }, timeoutMs))
        << "entry " << entry << ": frames " << gFramesBySlot[entry].load()
        << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
  }
  // Until a one-second statistics window closed and n more frames were kept; prints the rate.
  static void RunAnalysed(std::size_t entry, const char* name, int frames) {
    DemoSlot& slot = GlDemoSlot(entry);
    gAnalyseSlot = static_cast<int>(entry);
    std::string box;
    ASSERT_TRUE(PumpUntil([&] { return slot.fpsValid.load() == 1; }, 120000))
        << name << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
    RunFrames(entry, frames, 60000);
    std::printf("[ figures ] %s at %dx%d client: %u fps (frames %u)\n", name, slot.clientWidth,
                slot.clientHeight, slot.fpsLast.load(), slot.frameCount.load());
  }
  static void Stop(std::size_t entry, HWND window) {
    DemoSlot& slot = GlDemoSlot(entry);
    EXPECT_TRUE(StopDemo(slot));
    EXPECT_EQ(slot.finished.load(), 1);
    PumpUntil([&] { return !IsWindow(window); }, 5000);
    EXPECT_FALSE(IsWindow(window));
  }
};

// Screen pixel (x from the left, y from the bottom) of a world point seen by
// the soft shadows' camera at `cameraDegrees`.
void ShadowsScreen(float cameraDegrees, const float world[3], int w, int h, int* x, int* y) {
  float eye[3];
  SoftShadowsEye(cameraDegrees, eye);
  const float target[3] = {0, 50, 0}, up[3] = {0, 1, 0};
  const Maravel_nsp::mvMat4 m = Maravel_nsp::mvPerspective(60, Maravel_nsp::mvAspect(w, h), 1, 4000) *
                                Maravel_nsp::mvLookAt(eye, target, up);
  float clip[4];
  m.transform(world, clip);
  *x = static_cast<int>((clip[0] / clip[3] + 1) * 0.5f * static_cast<float>(w));
  *y = static_cast<int>((clip[1] / clip[3] + 1) * 0.5f * static_cast<float>(h));
}

// With the orbits held (camera at 0, lights at 90 degrees: the orange light
// at (0, 200, 400), the blue one at (400, 200, 0)), the ground point
// (260, 5, 140) lies in the shadow the orange light casts behind the sphere
// at (200, 55, 200): the ray from the light passes about 4 units from
// the sphere's centre (radius 50). The point (160, 5, 100) beside it is lit by
// both lights (every ray from a light or the camera to either point clears
// every sphere by more than 25 units and the tori's bounding sphere), and
// the blue light reaches both. So the shadowed point has far less red, and
// still its blue.
TEST_F(RtDemos, SoftShadowsFallBehindTheSpheres) {
  SetSoftShadowsFixedAngles(0, 90);
  HWND window = Start(kShadowsEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kShadowsEntry, "soft shadows", 3);
  ASSERT_FALSE(HasFailure());
  const Live live = LiveNow();
  EXPECT_EQ(live.targets, gBaseline.targets + 1);                 // the shadow map
  EXPECT_EQ(live.engine.programs, gBaseline.engine.programs + 2);  // ambient and lighting passes
  EXPECT_EQ(live.engine.meshes, gBaseline.engine.meshes + 7);      // four spheres, two tori, ground
  EXPECT_EQ(live.engine.lights, gBaseline.engine.lights + 2);
  Stop(kShadowsEntry, window);
  SaveShot("soft_shadows");
  ASSERT_GT(gWidth, 100);
  const float shadowed[3] = {260, 5, 140}, beside[3] = {160, 5, 100};
  int sx, sy, bx, by;
  ShadowsScreen(0, shadowed, gWidth, gHeight, &sx, &sy);
  ShadowsScreen(0, beside, gWidth, gHeight, &bx, &by);
  ASSERT_TRUE(sx > 2 && sx < gWidth - 2 && sy > 2 && sy < gHeight - 2) << sx << "," << sy;
  ASSERT_TRUE(bx > 2 && bx < gWidth - 2 && by > 2 && by < gHeight - 2) << bx << "," << by;
  const Rgb s = Patch(sx, sy, 1), b = Patch(bx, by, 1);
  EXPECT_LT(s.r * 10, b.r * 7) << "shadowed " << Text(s) << " beside " << Text(b);
  EXPECT_GT(s.b * 10, b.b * 5) << "shadowed " << Text(s) << " beside " << Text(b);
  EXPECT_GT(b.r + b.g + b.b, 120) << "the lit ground is dark: " << Text(b);
  ExpectNothingLeftAlive("soft shadows");
}

void ExpectHdrPictureNotFlat(const char* what) {
  ASSERT_GT(gWidth, 100);
  std::set<unsigned> colours;
  int lo = 255 * 3, hi = 0;
  for (int y = gHeight / 4; y < gHeight - 80; ++y) {
    for (int x = gWidth / 4; x < 3 * gWidth / 4; ++x) {
      const unsigned char* p = gPixels + 4 * (y * gWidth + x);
      colours.insert(static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]));
      lo = std::min(lo, p[0] + p[1] + p[2]);
      hi = std::max(hi, p[0] + p[1] + p[2]);
    }
  }
  EXPECT_GT(colours.size(), 200u) << what;
  EXPECT_GT(hi - lo, 150) << what;
  // The sky box: the camera looks level, so the bottom-left corner (about
  // 25 degrees below the horizon, clear of the knot and the logo) shows the
  // sky's brown ground, where the plain clear colour would be grey.
  const Rgb ground = Patch(8, 8, 3);
  EXPECT_GT(ground.r, ground.b + 8) << what << ": bottom-left corner " << Text(ground);
}

TEST_F(RtDemos, HdrDrawsAKnotThatIsNotFlatAndAdvances) {
  HWND window = Start(kHdrEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kHdrEntry, "HDR DoF", 3);
  ASSERT_FALSE(HasFailure());
  const Live live = LiveNow();
  EXPECT_EQ(live.targets, gBaseline.targets + 8);
  EXPECT_EQ(live.cubeMaps, gBaseline.cubeMaps + 1);
  EXPECT_EQ(live.engine.programs, gBaseline.engine.programs + 6);
  Stop(kHdrEntry, window);
  SaveShot("hdr_dof");
  ExpectHdrPictureNotFlat("hdr");
  EXPECT_GE(gDistinctFrames.load(), 2);  // the camera circles
  ExpectNothingLeftAlive("hdr");
}

// Without media/models/knot.3DS a torus stands in and the demo runs.
TEST_F(RtDemos, HdrRunsWithoutItsKnotModel) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  char file[MAX_PATH + 64], moved[MAX_PATH + 64];
  ASSERT_TRUE(ProgramRelativePath(file, sizeof file, program, "media\\models\\knot.3DS"));
  std::snprintf(moved, sizeof moved, "%s.away", file);
  ASSERT_TRUE(MoveFileA(file, moved)) << file;
  HWND window = Start(kHdrEntry);
  if (window != nullptr) RunAnalysed(kHdrEntry, "HDR DoF (torus)", 2);
  std::string box;
  const bool boxShown = FindBox("Orvanta Error", &box) != nullptr;
  if (window != nullptr) Stop(kHdrEntry, window);
  MoveFileA(moved, file);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(boxShown) << box;
  SaveShot("hdr_dof_torus");
  ExpectHdrPictureNotFlat("hdr torus");
  ExpectNothingLeftAlive("hdr without the knot");
}

// The engine's render targets on the dummy window's context: the kinds the
// demos use are complete; one the driver cannot make (wider than any
// texture) is refused with a reason, and nothing of it stays alive.
TEST_F(RtDemos, RenderTargetsAreCheckedWhenMade) {
  using namespace Maravel_nsp;
  EnterCriticalSection(&gApp.engineLock);
  Maravel* engine = Maravel::getInstance();
  mvRenderWindow* previous = engine->getCurrentRenderWindow();
  mvRenderWindow* dummy = engine->getDummyRenderWindow();
  if (dummy == nullptr) {
    LeaveCriticalSection(&gApp.engineLock);
    FAIL() << "no dummy render window";
  }
  engine->setCurrentRenderWindow(dummy);
  mvRenderTargetMgr* mgr = mvRenderTargetMgr::getInstance();
  const std::size_t before = mgr->getLiveCount();
  std::string error;
  const int two[2] = {MV_RT_RGBA16F, MV_RT_RGBA32F}, one[1] = {MV_RT_RGBA8};
  mvRenderTarget* depth = mgr->createDepthTarget("t_depth", 256, 256, &error);
  EXPECT_NE(depth, nullptr) << error;
  mvRenderTarget* mrt = mgr->createColorTarget("t_mrt", 128, 64, two, 2, true, &error);
  EXPECT_NE(mrt, nullptr) << error;
  if (mrt != nullptr) {
    EXPECT_EQ(mrt->getColorCount(), 2);
    EXPECT_EQ(mrt->getWidth(), 128);
    EXPECT_FALSE(mrt->hasDepthTexture());
  }
  if (depth != nullptr) {
    EXPECT_TRUE(depth->hasDepthTexture());
  }
  EXPECT_EQ(mgr->getLiveCount(), before + 2);
  error.clear();
  EXPECT_EQ(mgr->createColorTarget("t_huge", 1 << 20, 4, one, 1, false, &error), nullptr);
  EXPECT_NE(error.find("t_huge"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(mgr->createColorTarget("t_none", 16, 16, nullptr, 0, false, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(mgr->getLiveCount(), before + 2);
  mgr->killRenderTarget(depth);
  mgr->killRenderTarget(mrt);
  EXPECT_EQ(mgr->getLiveCount(), before);
  if (previous != nullptr) engine->setCurrentRenderWindow(previous);
  LeaveCriticalSection(&gApp.engineLock);
}

// Frame rates of both demos in 640 x 480 windows, over five statistics
// windows after the first (not a ctest entry: figures for a person).
TEST_F(RtDemos, FiguresFrameRatesAt640x480) {
  gApp.demoSettings.demoWindowWidth = 640;
  gApp.demoSettings.demoWindowHeight = 480;
  for (std::size_t entry : {kShadowsEntry, kHdrEntry}) {
    HWND window = Start(entry);
    ASSERT_NE(window, nullptr);
    DemoSlot& slot = GlDemoSlot(entry);
    ASSERT_TRUE(PumpUntil([&] { return slot.fpsSamples.load() >= 6; }, 180000)) << entry;
    std::printf("[ figures ] entry %zu at 640x480 (client %dx%d): fps last %u, min %u, max %u, "
                "avg %u over %u windows\n",
                entry, slot.clientWidth, slot.clientHeight, slot.fpsLast.load(), slot.fpsMin.load(),
                slot.fpsMax.load(), slot.fpsAvg.load(), slot.fpsSamples.load());
    Stop(entry, window);
  }
  gApp.demoSettings.demoWindowWidth = gOuterW;
  gApp.demoSettings.demoWindowHeight = gOuterH;
}

// ---- Refusals under MESA_EXTENSION_OVERRIDE (separate test entries) ----

void ExpectRefusal(std::size_t entry, const char* text) {
  HWND window = nullptr;
  DemoSlot& slot = GlDemoSlot(entry);
  ASSERT_TRUE(StartGlDemo(gOwner, &slot, static_cast<std::int32_t>(entry), GlDemoRoutine(entry),
                          &window, false));
  std::string body;
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = FindBox("Orvanta Error", &body)) != nullptr; }, 30000))
      << "entry " << entry;
  EXPECT_EQ(body, text);
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(gFramesBySlot[entry].load(), 0);
  ExpectNothingLeftAlive(text);
}

TEST_F(RtDemos, OverrideNoFboSoftShadowsRefuses) {
  ASSERT_FALSE(Karvexnm::Karvex::getInstance()->hasFeature(20));
  ASSERT_TRUE(Karvexnm::Karvex::getInstance()->hasFeature(25));  // OpenGL 2.0 stays
  ExpectRefusal(kShadowsEntry, kSoftShadowsNeedsFboText);
}

TEST_F(RtDemos, OverrideNoDrawBuffersHdrRefuses) {
  ASSERT_TRUE(Karvexnm::Karvex::getInstance()->hasFeature(25));
  ExpectRefusal(kHdrEntry, kHdrNeedsDrawBuffersText);
}

// ---- Start/stop soak ----

bool Cycle(std::size_t entry) {
  HWND window = nullptr;
  const int before = gFramesBySlot[entry].load();
  const std::size_t threads = testsupport::threadCount();
  if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                   GlDemoRoutine(entry), &window, false)) {
    return false;
  }
  const bool drew = PumpUntil([&] { return gFramesBySlot[entry].load() >= before + 2; }, 60000);
  const bool stopped = StopDemo(GlDemoSlot(entry));
  PumpUntil([&] { return !IsWindow(window); }, 5000);
  PumpUntil([&] { return testsupport::threadCount() <= threads; }, 10000);
  return drew && stopped;
}

std::size_t SettledMemory() {
  std::size_t low = testsupport::memoryMark();
  for (int i = 0; i < 3; ++i) {
    PumpFor(100);
    low = std::min(low, testsupport::memoryMark());
  }
  return low;
}

TEST_F(RtDemos, SoakStartStopLeavesObjectsHandlesAndMemoryFlat) {
  const char* cyclesText = std::getenv("ORVANTA_RT_SOAK_CYCLES");
  const int cycles = cyclesText && std::atoi(cyclesText) >= 3 ? std::atoi(cyclesText) : 6;
  for (std::size_t entry : {kShadowsEntry, kHdrEntry}) {
    ASSERT_TRUE(Cycle(entry)) << "warm-up " << entry;
    PumpFor(100);
    const unsigned long handles = testsupport::handleMark();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<std::size_t> samples;
    for (int i = 0; i < cycles; ++i) {
      ASSERT_TRUE(Cycle(entry)) << "entry " << entry << " cycle " << i;
      ExpectNothingLeftAlive("soak cycle");
      samples.push_back(SettledMemory());
    }
    const std::size_t third = samples.size() / 3;
    const auto floorOf = [&](std::size_t from, std::size_t count) {
      return *std::min_element(samples.begin() + static_cast<std::ptrdiff_t>(from),
                               samples.begin() + static_cast<std::ptrdiff_t>(from + count));
    };
    const std::size_t floors[3] = {floorOf(0, third), floorOf(third, third),
                                   floorOf(2 * third, samples.size() - 2 * third)};
    std::printf("[ figures ] render-target entry %zu x%d: handles %lu -> %lu, memory floors %zu, "
                "%zu, %zu KB\n",
                entry, cycles, handles, testsupport::handleMark(), floors[0] / 1024,
                floors[1] / 1024, floors[2] / 1024);
    EXPECT_LE(testsupport::handleMark(), handles + 3) << "entry " << entry;
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 3) << "entry " << entry;
    // A leak raises the floor in every stretch (the HDR targets alone are
    // over 40 MB a run).
    constexpr std::size_t kStep = 3 * 1024 * 1024;
    const bool leaking = floors[1] > floors[0] + kStep && floors[2] > floors[1] + kStep;
    EXPECT_FALSE(leaking) << "entry " << entry << ": " << floors[0] / 1024 << " -> "
                          << floors[1] / 1024 << " -> " << floors[2] / 1024 << " KB";
  }
}

}  // namespace
