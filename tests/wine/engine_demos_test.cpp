// The engine-based demos (fur, cel shading, simple mesh) started through the
// launcher under Wine on llvmpipe: what each draws (read through the frame
// hook with glReadPixels), frames, refusals, a missing fur colour file, two
// demos at once and a start/stop soak with engine object counts, handles and
// memory. This test's main thread plays the interface thread.
//
// The instancing, point-sprite and vertex displacement demos alike (their
// own fixture, EngineEffects).
//
// Knobs: ORVANTA_ENGINE_WINDOW=WxH (outer window size, default 320x260),
// ORVANTA_ENGINE_SOAK_CYCLES (default 20), ORVANTA_ENGINE_EFFECTS_SOAK_CYCLES
// (default 3), ORVANTA_ENGINE_SHOT_DIR (PPM shots).
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_effects_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "tests/support/message_pump.h"
#include "tests/support/frame_picture.h"
#include "tests/support/win_process.h"
#include "tests/support/demo_test_process.h"
#include "tevrin/maravel.h"

namespace {

using testsupport::Caption;
using testsupport::FindBox;
using testsupport::OwnTopLevelWindows;
using testsupport::PumpFor;
using testsupport::PumpUntil;

constexpr std::size_t kFurEntry = 3, kCelEntry = 9, kMeshEntry = 10;
constexpr int kMaxW = 1024, kMaxH = 768;

HWND gOwner = nullptr;
int gOuterW = 320, gOuterH = 260;

struct Rgb {
  int r, g, b;
};

bool Near(const Rgb& a, const Rgb& b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string Text(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// ---- The frame hook: reads each frame before it is presented ----

struct FrameAnalysis {
  std::atomic<int> frames{0};
  std::atomic<int> framesBySlot[kDemoSlotCount] = {};
  // Of the latest analysed frame (written by the demo thread under the engine lock).
  Rgb topLeft{}, topRight{}, bottomLeft{}, centre{};
  int width = 0, height = 0;
  int black = 0;            // near-black pixels in the middle region
  int saturated = 0;        // coloured (not grey) pixels in the middle region
  int distinctMiddle = 0;   // distinct colours in the middle region
  unsigned checksum = 0;
  std::atomic<int> distinctChecksums{0};
  unsigned lastChecksum = 0;
  std::atomic<int> analyseSlot{-1};  // only this slot's frames are read (-1 none)
  int bright = 0;  // near-white pixels in the middle region
  int green = 0;   // pixels of the green HUD text (0.4, 0.8, 0.2) in the top 80 rows
  // Per analysed frame: the slot's milliseconds and the bright pixels.
  static constexpr int kHistory = 256;
  std::uint32_t historyMs[kHistory] = {};
  int historyBright[kHistory] = {};
  std::atomic<int> historyCount{0};
};
FrameAnalysis gFrame;
unsigned char gPixels[kMaxW * kMaxH * 4];

Rgb At(int x, int y, int w) {
  const unsigned char* p = gPixels + 4 * (y * w + x);
  return {p[0], p[1], p[2]};
}

void ORVANTA_CDECL AnalyseFrame(DemoSlot& slot) {
  const std::size_t index = static_cast<std::size_t>(slot.demoIndex);
  if (gFrame.analyseSlot.load() == static_cast<int>(index)) {
    const int w = std::min<int>(slot.clientWidth, kMaxW), h = std::min<int>(slot.clientHeight, kMaxH);
    if (w >= 16 && h >= 16) {
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gPixels);
      gFrame.width = w;
      gFrame.height = h;
      gFrame.topLeft = At(2, h - 3, w);
      gFrame.topRight = At(w - 3, h - 3, w);
      gFrame.bottomLeft = At(2, 2, w);
      // The centre: the mean of a 9 x 9 patch (one pixel may sit on an edge).
      int cr = 0, cg = 0, cb = 0;
      for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
          const Rgb p = At(w / 2 + dx, h / 2 + dy, w);
          cr += p.r;
          cg += p.g;
          cb += p.b;
        }
      }
      gFrame.centre = {cr / 81, cg / 81, cb / 81};
      // The middle region: clear of the HUD lines (top 100 rows: up to six
      // lines 15 rows apart from row 10) and of the logo (lower right
      // 128 x 128).
      int black = 0, saturated = 0, bright = 0, green = 0;
      std::set<unsigned> colours;
      unsigned sum = 0;
      for (int y = h / 4; y < h - 100 && y < 3 * h / 4; ++y) {
        for (int x = w / 4; x < 3 * w / 4 && x < w - 128; ++x) {
          const Rgb p = At(x, y, w);
          black += (p.r + p.g + p.b) < 30 ? 1 : 0;
          const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
          saturated += hi - lo > 40 ? 1 : 0;
          bright += p.r > 200 && p.g > 200 && p.b > 180 ? 1 : 0;
          colours.insert(static_cast<unsigned>(p.r << 16 | p.g << 8 | p.b));
        }
      }
      for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; x += 2) {
          const Rgb p = At(x, y, w);
          sum = sum * 31u + static_cast<unsigned>(p.r + 7 * p.g + 13 * p.b);
        }
      }
      for (int y = std::max(0, h - 80); y < h; ++y) {
        for (int x = 0; x < w; ++x) green += Near(At(x, y, w), {102, 204, 51}, 30) ? 1 : 0;
      }
      gFrame.bright = bright;
      gFrame.green = green;
      const int k = gFrame.historyCount.load();
      if (k < FrameAnalysis::kHistory) {
        gFrame.historyMs[k] = slot.totalMs;
        gFrame.historyBright[k] = bright;
        gFrame.historyCount.store(k + 1);
      }
      gFrame.black = black;
      gFrame.saturated = saturated;
      gFrame.distinctMiddle = static_cast<int>(colours.size());
      if (sum != gFrame.lastChecksum) gFrame.distinctChecksums.fetch_add(1);
      gFrame.lastChecksum = sum;
      gFrame.checksum = sum;
    }
  }
  if (index < kDemoSlotCount) gFrame.framesBySlot[index].fetch_add(1);
  gFrame.frames.fetch_add(1);
}

void SaveShot(const char* name) {
  testsupport::saveFramePicture("ORVANTA_ENGINE_SHOT_DIR", name, gPixels, gFrame.width, gFrame.height);
}

Maravel_nsp::mvLiveObjects gBaseline{};

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (const char* size = std::getenv("ORVANTA_ENGINE_WINDOW")) {
      int w = 0, h = 0;
      if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64) {
        gOuterW = w;
        gOuterH = h;
      }
    }
    // The library's feature flags decide what the demos use (OpenGL 2.0, 1.2).
    gOwner = testsupport::StartDemoTestProcess("engine demos test owner");
    gApp.demoSettings.demoWindowWidth = gOuterW;
    gApp.demoSettings.demoWindowHeight = gOuterH;
    gApp.launch.demoList = GlDemoList();
    gBaseline = Maravel_nsp::mvCountLiveObjects();
  }
  void TearDown() override { testsupport::EndDemoTestProcess(gOwner); }
};
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Everything a run made is given back (the engine's counts as before any run).
void ExpectNothingLeftAlive(const char* what) {
  EnterCriticalSection(&gApp.engineLock);
  const Maravel_nsp::mvLiveObjects now = Maravel_nsp::mvCountLiveObjects();
  LeaveCriticalSection(&gApp.engineLock);
  EXPECT_EQ(now.textures, gBaseline.textures) << what;
  EXPECT_EQ(now.programs, gBaseline.programs) << what;
  EXPECT_EQ(now.shaders, gBaseline.shaders) << what;
  EXPECT_EQ(now.materials, gBaseline.materials) << what;
  EXPECT_EQ(now.meshes, gBaseline.meshes) << what;
  EXPECT_EQ(now.scenes, gBaseline.scenes) << what;
  EXPECT_EQ(now.cameras, gBaseline.cameras) << what;
  EXPECT_EQ(now.lights, gBaseline.lights) << what;
  EXPECT_EQ(now.fonts, gBaseline.fonts) << what;
  EXPECT_EQ(now.renderWindows, gBaseline.renderWindows) << what;
}

Maravel_nsp::mvLiveObjects LiveNow() {
  EnterCriticalSection(&gApp.engineLock);
  const Maravel_nsp::mvLiveObjects now = Maravel_nsp::mvCountLiveObjects();
  LeaveCriticalSection(&gApp.engineLock);
  return now;
}

class EngineDemos : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    SetEngineDemoFrameHook(AnalyseFrame);
  }
  void TearDown() override {
    StopAllDemos(kDemoShutdownWaitMs);
    PumpFor(100);
    SetEngineDemoFrameHook(nullptr);
  }
  static void Reset() {
    gFrame.frames = 0;
    for (auto& f : gFrame.framesBySlot) f = 0;
    gFrame.width = gFrame.height = 0;
    gFrame.distinctChecksums = 0;
    gFrame.lastChecksum = 0;
    gFrame.analyseSlot = -1;
    gFrame.historyCount = 0;
  }
  static HWND Start(std::size_t entry) {
    HWND window = nullptr;
    if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                     GlDemoRoutine(entry), &window, false)) {
      return nullptr;
    }
    return window;
  }
  // Frames of this entry advance by n (error box text in the failure).
  static void RunFrames(std::size_t entry, int n, unsigned timeoutMs) {
    const int target = gFrame.framesBySlot[entry].load() + n;
    std::string box;
    ASSERT_TRUE(PumpUntil([&] { return gFrame.framesBySlot[entry].load() >= target; }, timeoutMs))
        << "entry " << entry << ": frames " << gFrame.framesBySlot[entry].load()
        << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
  }
  static void Stop(std::size_t entry, HWND window) {
    DemoSlot& slot = GlDemoSlot(entry);
    EXPECT_TRUE(StopDemo(slot));
    EXPECT_EQ(slot.finished.load(), 1);
    PumpUntil([&] { return !IsWindow(window); }, 5000);
    EXPECT_FALSE(IsWindow(window));
  }
  // Runs the entry until a one-second statistics window closed and n more
  // frames were analysed; prints its frame rate.
  static void RunAnalysed(std::size_t entry, HWND window, const char* name, int frames) {
    DemoSlot& slot = GlDemoSlot(entry);
    gFrame.analyseSlot = static_cast<int>(entry);
    std::string box;
    // An error box ends the wait at once.
    ASSERT_TRUE(PumpUntil([&] { return slot.fpsValid.load() == 1 || FindBox("Orvanta Error", nullptr); }, 120000) &&
                slot.fpsValid.load() == 1)
        << name << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
    RunFrames(entry, frames, 60000);
    ASSERT_FALSE(HasFailure());
    const std::string caption = Caption(window);
    EXPECT_EQ(caption.rfind(std::string("Orvanta - ") + slot.title + " - [ThreadID=", 0), 0u) << caption;
    std::printf("[ figures ] %s at %dx%d client: %u fps (frames %u)\n", name, slot.clientWidth,
                slot.clientHeight, slot.fpsLast.load(), slot.frameCount.load());
  }
};

TEST_F(EngineDemos, SimpleMeshDrawsATexturedTorusWithDarkCorners) {
  HWND window = Start(kMeshEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kMeshEntry, window, "simple mesh", 4);
  // While it runs: one scene, a torus and a grid, the torus texture and the logo's.
  const Maravel_nsp::mvLiveObjects live = LiveNow();
  EXPECT_EQ(live.meshes, gBaseline.meshes + 2);
  EXPECT_EQ(live.textures, gBaseline.textures + 2);
  EXPECT_EQ(live.programs, gBaseline.programs);  // no shaders
  Stop(kMeshEntry, window);
  SaveShot("simple_mesh");
  EXPECT_TRUE(Near(gFrame.topLeft, {0, 0, 0}, 2)) << Text(gFrame.topLeft);
  EXPECT_TRUE(Near(gFrame.topRight, {0, 0, 0}, 2)) << Text(gFrame.topRight);
  // The textured torus: coloured stripes fill much of the middle (the grid is grey).
  const int middle = (gFrame.width / 2) * (gFrame.height / 2);
  EXPECT_GT(gFrame.saturated, middle / 8) << "coloured pixels " << gFrame.saturated;
  EXPECT_GT(gFrame.distinctMiddle, 50);
  // The camera circles: frames differ.
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);
  ExpectNothingLeftAlive("simple mesh");
}

TEST_F(EngineDemos, CelShadingDrawsFlatBandsWithABlackSilhouette) {
  HWND window = Start(kCelEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kCelEntry, window, "cel shading", 4);
  EXPECT_EQ(LiveNow().programs, gBaseline.programs + 1);  // the toon shader
  Stop(kCelEntry, window);
  SaveShot("cel_shading");
  const Rgb background{51, 102, 153};  // (0.2, 0.4, 0.6)
  EXPECT_TRUE(Near(gFrame.topLeft, background, 2)) << Text(gFrame.topLeft);
  EXPECT_TRUE(Near(gFrame.topRight, background, 2)) << Text(gFrame.topRight);
  EXPECT_TRUE(Near(gFrame.bottomLeft, background, 2)) << Text(gFrame.bottomLeft);
  EXPECT_GT(gFrame.black, 30) << "no silhouette";
  // Bands, not gradients: a handful of colours in the middle.
  EXPECT_LE(gFrame.distinctMiddle, 12);
  EXPECT_GE(gFrame.distinctMiddle, 3);
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);
  ExpectNothingLeftAlive("cel shading");
}

TEST_F(EngineDemos, FurShowsItsBackgroundPictureAroundTheFurryBox) {
  HWND window = Start(kFurEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kFurEntry, window, "fur", 3);
  const Maravel_nsp::mvLiveObjects live = LiveNow();
  // Ten hair layers, the colour file, the background and the logo; one program.
  EXPECT_EQ(live.textures, gBaseline.textures + 13);
  EXPECT_EQ(live.programs, gBaseline.programs + 1);
  std::printf("[ figures ] fur hair textures: %u ms\n", LastFurTextureSetupMs());
  Stop(kFurEntry, window);
  SaveShot("fur");
  // The background picture: blue at its top, warmer at its bottom (a
  // flipped or missing picture fails).
  EXPECT_TRUE(Near(gFrame.topLeft, {60, 90, 200}, 24)) << Text(gFrame.topLeft);
  EXPECT_TRUE(Near(gFrame.topRight, {60, 90, 200}, 24)) << Text(gFrame.topRight);
  EXPECT_TRUE(Near(gFrame.bottomLeft, {180, 130, 160}, 24)) << Text(gFrame.bottomLeft);
  // The furry box in the middle: orange-brown, not the picture.
  EXPECT_FALSE(Near(gFrame.centre, {120, 110, 180}, 40)) << Text(gFrame.centre);
  EXPECT_GT(gFrame.centre.r, gFrame.centre.b) << Text(gFrame.centre);
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);  // it turns
  ExpectNothingLeftAlive("fur");
}

// Without media/textures/fur_color.jpg the fur demo says so, closes its
// window and leaves nothing behind.
TEST_F(EngineDemos, FurWithoutItsColourFileEndsWithItsMessage) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  char file[MAX_PATH + 64], moved[MAX_PATH + 64];
  ASSERT_TRUE(ProgramRelativePath(file, sizeof file, program, "media\\textures\\fur_color.jpg"));
  std::snprintf(moved, sizeof moved, "%s.away", file);
  ASSERT_TRUE(MoveFileA(file, moved)) << file;
  const unsigned long handles = testsupport::handleMark();
  HWND window = Start(kFurEntry);
  std::string body;
  HWND box = nullptr;
  const bool shown = PumpUntil([&] { return (box = FindBox("Orvanta Error", &body)) != nullptr; }, 60000);
  if (box) PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  const bool ended = PumpUntil([&] { return GlDemoSlot(kFurEntry).threadHandle == nullptr; }, 20000);
  MoveFileA(moved, file);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(shown);
  EXPECT_EQ(body, kFurColourMissingText);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(gFrame.frames.load(), 0);
  ExpectNothingLeftAlive("fur without its colour file");
  PumpFor(200);
  EXPECT_LE(testsupport::handleMark(), handles + 3);
}

// Two engine demos at once: the lock is held per frame, so both keep
// advancing while the other runs.
TEST_F(EngineDemos, TwoDemosAtOnceBothAdvance) {
  HWND cel = Start(kCelEntry);
  HWND mesh = Start(kMeshEntry);
  ASSERT_NE(cel, nullptr);
  ASSERT_NE(mesh, nullptr);
  RunFrames(kCelEntry, 3, 120000);
  RunFrames(kMeshEntry, 3, 120000);
  const int cel0 = gFrame.framesBySlot[kCelEntry].load(), mesh0 = gFrame.framesBySlot[kMeshEntry].load();
  ASSERT_TRUE(PumpUntil([&] {
    return gFrame.framesBySlot[kCelEntry].load() >= cel0 + 20 &&
           gFrame.framesBySlot[kMeshEntry].load() >= mesh0 + 20;
  }, 120000)) << "cel +" << gFrame.framesBySlot[kCelEntry].load() - cel0 << ", mesh +"
              << gFrame.framesBySlot[kMeshEntry].load() - mesh0;
  // Each run's objects have their own names: two scenes live.
  EXPECT_EQ(LiveNow().scenes, gBaseline.scenes + 2);
  Stop(kCelEntry, cel);
  Stop(kMeshEntry, mesh);
  ExpectNothingLeftAlive("two demos");
}

// ---- Refusals under MESA_GL_VERSION_OVERRIDE (separate test entries) ----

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
  EXPECT_EQ(slot.finished.load(), 0);
  ExpectNothingLeftAlive(text);
}

// OpenGL 1.5: the fur refuses; the cel demo draws its torus through the
// fixed pipeline with the same material (lit shades, no program).
TEST_F(EngineDemos, Override15FurRefusesCelUsesTheFixedPipeline) {
  ASSERT_EQ(Karvexnm::Karvex::getInstance()->getGlMajor(), 1);
  ExpectRefusal(kFurEntry, kFurNeedsGl20Text);
  HWND window = Start(kCelEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kCelEntry, window, "cel shading (fixed pipeline)", 3);
  EXPECT_EQ(LiveNow().programs, gBaseline.programs);
  EXPECT_EQ(LiveNow().shaders, gBaseline.shaders);
  Stop(kCelEntry, window);
  SaveShot("cel_fixed");
  EXPECT_TRUE(Near(gFrame.topLeft, {51, 102, 153}, 2)) << Text(gFrame.topLeft);
  // Smoothly lit: many shades, no black silhouette band.
  EXPECT_GT(gFrame.distinctMiddle, 12);
  EXPECT_LT(gFrame.black, 30);
  std::string body;
  EXPECT_EQ(FindBox("Orvanta Error", &body), nullptr) << body;
  ExpectNothingLeftAlive("cel fixed pipeline");
}

TEST_F(EngineDemos, Override11SimpleMeshRefuses) {
  ASSERT_EQ(Karvexnm::Karvex::getInstance()->getGlMajor(), 1);
  ASSERT_LT(Karvexnm::Karvex::getInstance()->getGlMinor(), 2);
  ExpectRefusal(kMeshEntry, kSimpleMeshNeedsGl12Text);
}

// ---- Start/stop soak ----

// One start, `frames` frames and a stop (waiting up to stopWaitMs for the
// thread: a frame of the heaviest demos takes seconds on llvmpipe).
bool Cycle(std::size_t entry, int frames = 2, unsigned stopWaitMs = kDemoStopWaitMs) {
  HWND window = nullptr;
  const int before = gFrame.framesBySlot[entry].load();
  const std::size_t threads = testsupport::threadCount();
  if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                   GlDemoRoutine(entry), &window, false)) {
    return false;
  }
  const bool drew = PumpUntil([&] { return gFrame.framesBySlot[entry].load() >= before + frames; }, 60000);
  const bool stopped = StopDemo(GlDemoSlot(entry), stopWaitMs);
  PumpUntil([&] { return !IsWindow(window); }, 5000);
  PumpUntil([&] { return testsupport::threadCount() <= threads; }, 10000);
  if (!drew || !stopped) {
    std::string box;
    std::printf("entry %zu: %s%s%s\n", entry, drew ? "" : "no frames ", stopped ? "" : "did not stop ",
                FindBox("Orvanta Error", &box) ? box.c_str() : "");
  }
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

// Start/stop cycles of one entry: engine objects are compared outright
// after every cycle; handles and GDI objects after all; memory by the floors
// (lowest samples) of three stretches of cycles.
struct SoakPace {
  int warmUps = 2;
  int frames = 2;
  unsigned stopWaitMs = kDemoStopWaitMs;
};
void SoakEntry(std::size_t entry, int cycles, bool verbose, SoakPace pace = SoakPace()) {
  for (int i = 0; i < pace.warmUps; ++i) {
    ASSERT_TRUE(Cycle(entry, pace.frames, pace.stopWaitMs)) << "warm-up " << entry;
  }
  PumpFor(100);
  const unsigned long handles = testsupport::handleMark();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const std::size_t windows = OwnTopLevelWindows().size();
  std::vector<std::size_t> samples;
  for (int i = 0; i < cycles; ++i) {
    ASSERT_TRUE(Cycle(entry, pace.frames, pace.stopWaitMs)) << "entry " << entry << " cycle " << i;
    ExpectNothingLeftAlive("soak cycle");
    samples.push_back(SettledMemory());
    if (verbose) {
      std::printf("entry %zu cycle %d: handles %lu, memory %zu KB\n", entry, i,
                  testsupport::handleMark(), samples.back() / 1024);
    }
  }
  const std::size_t third = samples.size() / 3;
  const auto floorOf = [&](std::size_t from, std::size_t count) {
    return *std::min_element(samples.begin() + static_cast<std::ptrdiff_t>(from),
                             samples.begin() + static_cast<std::ptrdiff_t>(from + count));
  };
  const std::size_t floors[3] = {floorOf(0, third), floorOf(third, third),
                                 floorOf(2 * third, samples.size() - 2 * third)};
  std::printf("[ figures ] engine entry %zu x%d: handles %lu -> %lu, GDI %lu -> %lu, memory "
              "floors %zu, %zu, %zu KB\n",
              entry, cycles, handles, testsupport::handleMark(), gdi,
              GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), floors[0] / 1024,
              floors[1] / 1024, floors[2] / 1024);
  EXPECT_LE(testsupport::handleMark(), handles + 3) << "entry " << entry;
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 3) << "entry " << entry;
  EXPECT_EQ(OwnTopLevelWindows().size(), windows) << "entry " << entry;
  // A leak raises the floor with every stretch; the allocators' one-off
  // steps (up to ~12 MB here) do not repeat. The fur's layers kept per
  // run would add 10 MB a run.
  constexpr std::size_t kStep = 3 * 1024 * 1024;
  const bool leaking = floors[1] > floors[0] + kStep && floors[2] > floors[1] + kStep;
  EXPECT_FALSE(leaking) << "entry " << entry << ": the memory floor rose in every stretch: "
                        << floors[0] / 1024 << " -> " << floors[1] / 1024 << " -> "
                        << floors[2] / 1024 << " KB";
}

// Cycles from the environment knob (at least 3), else the default.
int SoakCycles(const char* knob, int fallback) {
  const char* text = std::getenv(knob);
  return text && std::atoi(text) >= 3 ? std::atoi(text) : fallback;
}

TEST_F(EngineDemos, SoakStartStopLeavesObjectsHandlesAndMemoryFlat) {
  const int cycles = SoakCycles("ORVANTA_ENGINE_SOAK_CYCLES", 20);
  const std::size_t entries[3] = {kMeshEntry, kCelEntry, kFurEntry};
  const bool verbose = std::getenv("ORVANTA_ENGINE_SOAK_VERBOSE") != nullptr;
  // ORVANTA_ENGINE_SOAK_ENTRY picks one entry when looking into one demo.
  const char* onlyText = std::getenv("ORVANTA_ENGINE_SOAK_ENTRY");
  for (std::size_t entry : entries) {
    if (onlyText && std::strtoul(onlyText, nullptr, 10) != entry) continue;
    SoakEntry(entry, cycles, verbose);
    if (HasFatalFailure()) return;
  }
}

// ---- Instancing, point sprites and vertex displacement ----
// Their own fixture (entries of their own); ORVANTA_ENGINE_EFFECTS_SOAK_CYCLES
// sets their soak's cycles (default 3).

constexpr std::size_t kInstancingEntry = 5, kSpriteEntry = 7, kVtfEntry = 8;

class EngineEffects : public EngineDemos {};

TEST_F(EngineEffects, VertexDisplacementDrawsAMovingReliefWithGreenText) {
  HWND window = Start(kVtfEntry);
  ASSERT_NE(window, nullptr);
  RunAnalysed(kVtfEntry, window, "vertex displacement", 3);
  // The relief mesh, the displacement and colour maps and the logo; one program.
  const Maravel_nsp::mvLiveObjects live = LiveNow();
  EXPECT_EQ(live.meshes, gBaseline.meshes + 1);
  EXPECT_EQ(live.textures, gBaseline.textures + 3);
  EXPECT_EQ(live.programs, gBaseline.programs + 1);
  Stop(kVtfEntry, window);
  SaveShot("vertex_displacement");
  // Five lines of green text (white would not count).
  EXPECT_GT(gFrame.green, 300) << "green text pixels";
  EXPECT_TRUE(Near(gFrame.bottomLeft, {0, 0, 0}, 2)) << Text(gFrame.bottomLeft);
  // The relief's colours fill the middle: the colour map is read (a missing
  // unit 1 binding leaves it black or flat).
  EXPECT_GT(gFrame.distinctMiddle, 50);
  EXPECT_LT(gFrame.black, (gFrame.width / 2) * (gFrame.height / 2) / 2) << "mostly black middle";
  // The surface moves (it turns and its peaks wobble): frames differ.
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);
  ExpectNothingLeftAlive("vertex displacement");
}

// The fountain starts empty and fills: the bright pixels of the sprites
// grow during the first second.
TEST_F(EngineEffects, PointSpritesBrightPixelsGrowDuringTheFirstSecond) {
  gFrame.analyseSlot = static_cast<int>(kSpriteEntry);
  HWND window = Start(kSpriteEntry);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = GlDemoSlot(kSpriteEntry);
  std::string box;
  ASSERT_TRUE(PumpUntil([&] {
    const int k = gFrame.historyCount.load();
    return k >= 4 && gFrame.historyMs[k - 1] >= 1200;
  }, 120000)) << "frames " << gFrame.historyCount.load() << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
  const Maravel_nsp::mvLiveObjects live = LiveNow();
  EXPECT_EQ(live.meshes, gBaseline.meshes + 1);       // the ground
  EXPECT_EQ(live.textures, gBaseline.textures + 3);   // ground, sprite, logo
  EXPECT_EQ(live.programs, gBaseline.programs + 1);
  std::printf("[ figures ] point sprites at %dx%d client: %u fps (frames %u)\n", slot.clientWidth,
              slot.clientHeight, slot.fpsLast.load(), slot.frameCount.load());
  Stop(kSpriteEntry, window);
  SaveShot("point_sprites");
  const int k = gFrame.historyCount.load();
  int firstBright = -1, lastBright = -1, framesInSecond = 0;
  for (int i = 0; i < k; ++i) {
    if (gFrame.historyMs[i] > 1000) break;
    if (firstBright < 0) firstBright = gFrame.historyBright[i];
    lastBright = gFrame.historyBright[i];
    ++framesInSecond;
  }
  std::string trace;
  for (int i = 0; i < k && i < 24; ++i) {
    trace += std::to_string(gFrame.historyMs[i]) + "ms:" + std::to_string(gFrame.historyBright[i]) + " ";
  }
  ASSERT_GE(framesInSecond, 2) << trace;
  EXPECT_LT(firstBright, 20) << trace;  // nothing emitted yet
  EXPECT_GT(lastBright, firstBright + 40) << trace;
  ExpectNothingLeftAlive("point sprites");
}

TEST_F(EngineEffects, InstancingDrawsTheBeltInBatchesInsideTheSkyBox) {
  // Two analysed frames (a frame takes seconds on llvmpipe: no statistics window).
  gFrame.analyseSlot = static_cast<int>(kInstancingEntry);
  HWND window = Start(kInstancingEntry);
  ASSERT_NE(window, nullptr);
  RunFrames(kInstancingEntry, 1, 120000);
  ASSERT_FALSE(HasFailure());
  // Frames keep coming (the belt's queued drawing stays bounded; a 32-bit
  // process whose driver queued several belts ran out of address space and
  // stalled after a few frames).
  const ULONGLONG from = GetTickCount64();
  RunFrames(kInstancingEntry, 3, 120000);
  ASSERT_FALSE(HasFailure());
  const DemoSlot& running = GlDemoSlot(kInstancingEntry);
  const std::size_t memory = testsupport::memoryMark();
  std::printf("[ figures ] instancing at %dx%d client: 3 frames in %llu ms, %zu MB committed\n",
              running.clientWidth, running.clientHeight,
              static_cast<unsigned long long>(GetTickCount64() - from), memory >> 20);
  EXPECT_LT(memory, std::size_t{800} << 20) << "the belt's drawing piles up in the driver";
  // Six sky faces, three rock and ring pictures, the logo; three programs;
  // planet, asteroid and ring meshes.
  const Maravel_nsp::mvLiveObjects live = LiveNow();
  EXPECT_EQ(live.textures, gBaseline.textures + 10);
  EXPECT_EQ(live.programs, gBaseline.programs + 3);
  EXPECT_EQ(live.meshes, gBaseline.meshes + 3);
  DemoSlot& slot = GlDemoSlot(kInstancingEntry);
  EXPECT_TRUE(StopDemo(slot, 30000));
  EXPECT_EQ(slot.finished.load(), 1);
  PumpUntil([&] { return !IsWindow(window); }, 5000);
  EXPECT_FALSE(IsWindow(window));
  SaveShot("instancing");
  // The sky box covers the grey clear colour: dark space in the corners.
  EXPECT_LT(gFrame.topLeft.r + gFrame.topLeft.g + gFrame.topLeft.b, 200) << Text(gFrame.topLeft);
  EXPECT_FALSE(Near(gFrame.bottomLeft, {102, 102, 102}, 6)) << Text(gFrame.bottomLeft);
  EXPECT_GT(gFrame.distinctMiddle, 50);
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);  // the camera circles
  ExpectNothingLeftAlive("instancing");
}

// MESA_EXTENSION_OVERRIDE takes the instancing extensions away.
TEST_F(EngineEffects, NoInstancingRefuses) {
  ASSERT_FALSE(Karvexnm::Karvex::getInstance()->hasFeature(29));
  ExpectRefusal(kInstancingEntry, kInstancingNeedsHardwareText);
}

TEST_F(EngineEffects, SoakStartStopLeavesObjectsHandlesAndMemoryFlat) {
  const int cycles = SoakCycles("ORVANTA_ENGINE_EFFECTS_SOAK_CYCLES", 3);
  const bool verbose = std::getenv("ORVANTA_ENGINE_SOAK_VERBOSE") != nullptr;
  // The instancing demo's frames take seconds here: one warm-up, one frame a
  // cycle and a long stop wait.
  SoakPace light;
  SoakPace heavy;
  heavy.warmUps = 1;
  heavy.frames = 1;
  heavy.stopWaitMs = 30000;
  const std::vector<std::size_t> entries = {kVtfEntry, kSpriteEntry, kInstancingEntry};
  for (std::size_t entry : entries) {
    SoakEntry(entry, cycles, verbose, entry == kInstancingEntry ? heavy : light);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
