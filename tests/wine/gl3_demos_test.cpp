// The kit's OpenGL 3/4 demos started through the launcher under Wine on
// llvmpipe: what each draws (read through the frame hook with glReadPixels,
// never from the screen), titles, frames, the version refusals under
// MESA_GL_VERSION_OVERRIDE, allocations in the frame loop and a start/stop
// soak. This test's main thread plays the interface thread.
#include <windows.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/gl3kit/gl_window.h"
#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/resources/demo_launcher_ids.h"
#include "tests/support/message_pump.h"
#include "tests/support/frame_picture.h"
#include "tests/support/win_process.h"
#include "tests/support/demo_test_process.h"
#include "tevrin/maravel.h"

// ---- Allocation count on one thread (the demo thread while measured) ----

namespace {
std::atomic<DWORD> gCountedThread{0};
std::atomic<long> gAllocations{0};
void NoteAllocation() {
  const DWORD counted = gCountedThread.load(std::memory_order_relaxed);
  if (counted != 0 && counted == GetCurrentThreadId()) gAllocations.fetch_add(1);
}
}  // namespace

void* operator new(std::size_t n) {
  NoteAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  NoteAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  NoteAllocation();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  NoteAllocation();
  return std::malloc(n ? n : 1);
}
// These replace the global operators, so malloc/free is the matching pair;
// GCC cannot see that where a delete is inlined into its caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using testsupport::Caption;
using testsupport::FindBox;
using testsupport::OwnTopLevelWindows;
using testsupport::PumpFor;
using testsupport::PumpOnce;
using testsupport::PumpUntil;

constexpr std::int32_t kWindowSide = 200;  // outer size; the logo takes 128 x 128 of it
constexpr std::size_t kTessEntry = 0, kTorusEntry = 1, kTriangleEntry = 2;
constexpr int kMaxSide = 256;

HWND gOwner = nullptr;


// ---- The frame hook: reads each frame before it is presented ----

struct Rgb {
  int r, g, b;
};

struct FrameAnalysis {
  std::atomic<int> frames{0};
  // Of the latest frame (written by the demo thread, read once it has ended
  // or through the atomics).
  Rgb topLeft{}, topRight{}, bottomLeft{}, centre{};
  std::atomic<int> logoLit{0};     // lit pixels in the logo corner
  std::atomic<int> sceneLit{0};    // lit pixels outside the logo corner
  std::atomic<unsigned> checksum{0};
  // Distinct scene counts and checksums over the run.
  std::atomic<int> distinctSceneCounts{0};
  std::atomic<int> distinctChecksums{0};
  int lastSceneLit = -1;
  unsigned lastChecksum = 0;
  int width = 0, height = 0;
  // Counted window: allocations between two frame numbers.
  std::atomic<int> countFrom{-1}, countTo{-1};
  std::atomic<long> countedAllocations{-1};
  std::atomic<int> samples{-1};  // GL_SAMPLES of the demo's framebuffer
};
FrameAnalysis gFrame;
unsigned char gPixels[kMaxSide * kMaxSide * 4];
Rgb gBackground{0, 0, 0};

Rgb At(int x, int y, int w) {
  const unsigned char* p = gPixels + 4 * (y * w + x);
  return {p[0], p[1], p[2]};
}

bool Differs(const Rgb& a, const Rgb& b, int tol) {
  return std::abs(a.r - b.r) > tol || std::abs(a.g - b.g) > tol || std::abs(a.b - b.b) > tol;
}

void ORVANTA_CDECL AnalyseFrame(DemoSlot& slot) {
  const int frame = gFrame.frames.load();
  if (frame == gFrame.countFrom.load()) {
    gAllocations = 0;
    gCountedThread = GetCurrentThreadId();
  } else if (frame == gFrame.countTo.load()) {
    gCountedThread = 0;
    gFrame.countedAllocations = gAllocations.load();
  }
  const int w = slot.clientWidth < kMaxSide ? slot.clientWidth : kMaxSide;
  const int h = slot.clientHeight < kMaxSide ? slot.clientHeight : kMaxSide;
  if (w < 8 || h < 8) {
    gFrame.frames.fetch_add(1);
    return;
  }
  GLint samples = -1;
  glGetIntegerv(0x80A9 /* GL_SAMPLES */, &samples);
  gFrame.samples = samples;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, gPixels);
  gFrame.width = w;
  gFrame.height = h;
  gFrame.topLeft = At(2, h - 3, w);
  gFrame.topRight = At(w - 3, h - 3, w);
  gFrame.bottomLeft = At(2, 2, w);
  gFrame.centre = At(w / 2, h / 2, w);
  int logo = 0, scene = 0;
  unsigned sum = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb p = At(x, y, w);
      const bool lit = Differs(p, gBackground, 24);
      if (x >= w - 128 && y < 128) {
        logo += lit;
      } else {
        scene += lit;
        sum = sum * 31u + static_cast<unsigned>(p.r + 7 * p.g + 13 * p.b);
      }
    }
  }
  gFrame.logoLit = logo;
  gFrame.sceneLit = scene;
  gFrame.checksum = sum;
  if (scene != gFrame.lastSceneLit) gFrame.distinctSceneCounts.fetch_add(1);
  if (sum != gFrame.lastChecksum) gFrame.distinctChecksums.fetch_add(1);
  gFrame.lastSceneLit = scene;
  gFrame.lastChecksum = sum;
  gFrame.frames.fetch_add(1);
}

// Writes the last analysed frame as a PPM (top row first) when
// ORVANTA_GL3_SHOT_DIR names a folder: screenshots for a person to look at.
void SaveShot(const char* name) {
  testsupport::saveFramePicture("ORVANTA_GL3_SHOT_DIR", name, gPixels, gFrame.width, gFrame.height);
}

class Gl3Environment : public testing::Environment {
 public:
  void SetUp() override {
    gOwner = testsupport::StartDemoTestProcess("gl3 demos test owner", false);
    gApp.demoSettings.demoWindowWidth = kWindowSide;
    gApp.demoSettings.demoWindowHeight = kWindowSide;
    gApp.launch.demoList = GlDemoList();
  }
  void TearDown() override { testsupport::EndDemoTestProcess(gOwner); }
};
const auto* const gEnvironment = testing::AddGlobalTestEnvironment(new Gl3Environment);

class Gl3Demos : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    SetGl3DemoFrameHook(AnalyseFrame);
    gApp.launch.demoList = GlDemoList();
  }
  void TearDown() override {
    SetGl3DemoFrameHook(nullptr);
    gCountedThread = 0;
    StopAllDemos(kDemoShutdownWaitMs);
    PumpFor(100);
  }
  static void Reset() {
    gFrame.frames = 0;
    gFrame.logoLit = 0;
    gFrame.sceneLit = 0;
    gFrame.distinctSceneCounts = 0;
    gFrame.distinctChecksums = 0;
    gFrame.lastSceneLit = -1;
    gFrame.lastChecksum = 0;
    gFrame.width = gFrame.height = 0;
    gFrame.countFrom = -1;
    gFrame.countTo = -1;
    gFrame.countedAllocations = -1;
  }
  HWND Start(std::size_t entry) {
    HWND window = nullptr;
    if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                     GlDemoRoutine(entry), &window, false)) {
      return nullptr;
    }
    return window;
  }
  // Frames advance and a one-second window closes; then the title is the demo's.
  void RunUntilTitled(std::size_t entry, HWND window, const std::string& marker) {
    DemoSlot& slot = GlDemoSlot(entry);
    std::string box;
    ASSERT_TRUE(PumpUntil([&] { return slot.fpsValid.load() == 1 && gFrame.frames.load() >= 5; },
                          60000))
        << "frames " << gFrame.frames.load() << (FindBox("Orvanta Error", &box) ? " box: " + box : "");
    ASSERT_TRUE(PumpUntil([&] { return Caption(window).find(marker) != std::string::npos; }, 5000))
        << Caption(window);
  }
  void Stop(std::size_t entry) {
    DemoSlot& slot = GlDemoSlot(entry);
    EXPECT_TRUE(StopDemo(slot));
    PumpFor(50);
    EXPECT_EQ(slot.finished.load(), 1);
  }
};

std::string ThreadPart(const DemoSlot& slot) { return "ThreadID=" + std::to_string(slot.threadId); }

TEST_F(Gl3Demos, TriangleDrawsAColouredTriangleWithTheLogoAndItsTitle) {
  gBackground = {0, 0, 0};
  HWND window = Start(kTriangleEntry);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = GlDemoSlot(kTriangleEntry);
  // The rate title (the starting one names the entry too).
  RunUntilTitled(kTriangleEntry, window, " - FPS=");
  const std::string caption = Caption(window);
  EXPECT_EQ(caption.rfind("Orvanta - OpenGL 4.", 0) == 0 || caption.rfind("Orvanta - OpenGL 3.", 0) == 0, true)
      << caption;
  EXPECT_NE(caption.find(ThreadPart(slot) + " - FPS="), std::string::npos) << caption;
  EXPECT_EQ(caption.find("FPS=" + std::to_string(slot.fpsLast.load())) != std::string::npos ||
                slot.fpsSamples.load() > 1,
            true)
      << caption;
  const int framesSeen = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= framesSeen + 3; }, 10000));
  Stop(kTriangleEntry);
  SaveShot("triangle");
  // Dark corners; a centre that mixes red, green and blue.
  EXPECT_FALSE(Differs(gFrame.topLeft, {0, 0, 0}, 2));
  EXPECT_FALSE(Differs(gFrame.topRight, {0, 0, 0}, 2));
  EXPECT_FALSE(Differs(gFrame.bottomLeft, {0, 0, 0}, 2));
  const Rgb c = gFrame.centre;
  EXPECT_GT(c.r, 30) << c.r << "," << c.g << "," << c.b;
  EXPECT_GT(c.g, 30) << c.r << "," << c.g << "," << c.b;
  EXPECT_GT(c.b, 30) << c.r << "," << c.g << "," << c.b;
  // The triangle fills the middle; the logo corner is not background.
  // (outside the logo corner, where the rest of its lower right part lies).
  EXPECT_GT(gFrame.sceneLit.load(), (gFrame.width * gFrame.height - 128 * 128) / 10);
  EXPECT_GT(gFrame.logoLit.load(), 2000);
}

TEST_F(Gl3Demos, TorusIsLitOnItsBackgroundAndMoves) {
  gBackground = {0, 0, 26};  // clear colour (0, 0, 0.1)
  HWND window = Start(kTorusEntry);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = GlDemoSlot(kTorusEntry);
  RunUntilTitled(kTorusEntry, window, " - FPS=");  // the rate title, not the starting one
  EXPECT_NE(Caption(window).find(ThreadPart(slot) + " - FPS="), std::string::npos) << Caption(window);
  const int framesSeen = gFrame.frames.load();
  ASSERT_TRUE(PumpUntil([&] { return gFrame.frames.load() >= framesSeen + 3; }, 20000));
  Stop(kTorusEntry);
  SaveShot("torus");
  EXPECT_FALSE(Differs(gFrame.topLeft, {0, 0, 26}, 2));
  EXPECT_FALSE(Differs(gFrame.topRight, {0, 0, 26}, 2));
  EXPECT_FALSE(Differs(gFrame.bottomLeft, {0, 0, 26}, 2));
  EXPECT_GT(gFrame.sceneLit.load(), 200) << "no lit torus pixels";
  EXPECT_GT(gFrame.logoLit.load(), 2000);
  // The torus turns with time: frames differ.
  EXPECT_GE(gFrame.distinctChecksums.load(), 2);
}

TEST_F(Gl3Demos, TessellationDrawsAnimatedLines) {
  gBackground = {0, 0, 0};
  HWND window = Start(kTessEntry);
  ASSERT_NE(window, nullptr);
  DemoSlot& slot = GlDemoSlot(kTessEntry);
  RunUntilTitled(kTessEntry, window, " - FPS=");  // the rate title, not the starting one
  const std::string caption = Caption(window);
  EXPECT_EQ(caption.rfind("Orvanta - FPS=", 0), 0u) << caption;
  EXPECT_NE(caption.find(" - OpenGL 4."), std::string::npos) << caption;
  EXPECT_NE(caption.find(ThreadPart(slot)), std::string::npos) << caption;
  // The levels follow time: keep going for at least another second.
  const std::uint32_t t0 = slot.totalMs;
  ASSERT_TRUE(PumpUntil([&] { return slot.totalMs >= t0 + 1500 && gFrame.frames.load() >= 10; }, 30000));
  Stop(kTessEntry);
  SaveShot("tessellation");
  // Wireframe: line pixels inside the patch, far fewer than a filled triangle.
  const int scene = gFrame.sceneLit.load();
  EXPECT_GT(scene, 100);
  EXPECT_LT(scene, gFrame.width * gFrame.height / 2);
  EXPECT_FALSE(Differs(gFrame.topLeft, {0, 0, 0}, 2));
  EXPECT_GT(gFrame.logoLit.load(), 2000);
  EXPECT_GE(gFrame.distinctSceneCounts.load(), 2) << "the line count did not change";
}

// The frame loop allocates nothing: new/new[] on the demo thread over 1000 frames.
TEST_F(Gl3Demos, FrameLoopsAllocateNothing) {
  const std::size_t entries[3] = {kTriangleEntry, kTorusEntry, kTessEntry};
  for (std::size_t entry : entries) {
    Reset();
    gFrame.countFrom = 5;
    gFrame.countTo = 1005;
    HWND window = Start(entry);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return gFrame.countedAllocations.load() >= 0; }, 240000))
        << "entry " << entry << ": frames " << gFrame.frames.load();
    EXPECT_EQ(gFrame.countedAllocations.load(), 0) << "entry " << entry;
    std::printf("[ figures ] entry %zu: %ld allocations over 1000 frames\n", entry,
                gFrame.countedAllocations.load());
    Stop(entry);
  }
}

// The multisample search from several demo threads at once finds what it
// finds alone (its window class is registered once, never pulled away under
// another thread).
struct SearchRun {
  int requested;
  int results[6];
};
DWORD WINAPI SearchThread(void* p) {
  auto* run = static_cast<SearchRun*>(p);
  for (int& r : run->results) r = FindMultisampleFormat(run->requested);
  return 0;
}

TEST_F(Gl3Demos, MultisampleSearchFromConcurrentThreads) {
  const int alone = FindMultisampleFormat(4);
  ASSERT_GT(alone, 0) << "this display offers no 4-sample format";
  SearchRun runs[4];
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i) {
    runs[i].requested = 4;
    threads[i] = CreateThread(nullptr, 0, SearchThread, &runs[i], 0, nullptr);
    ASSERT_NE(threads[i], nullptr);
  }
  ASSERT_EQ(WaitForMultipleObjects(4, threads, TRUE, 60000), WAIT_OBJECT_0);
  for (int i = 0; i < 4; ++i) {
    CloseHandle(threads[i]);
    for (int r : runs[i].results) EXPECT_EQ(r, alone) << "thread " << i;
  }
  // The chosen format is multisampled with the requested count.
  HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(probe);
  PIXELFORMATDESCRIPTOR pfd{};
  EXPECT_GT(DescribePixelFormat(dc, alone, sizeof pfd, &pfd), 0);
  EXPECT_EQ(pfd.cDepthBits, 24);
  EXPECT_EQ(pfd.cStencilBits, 8);
  ReleaseDC(probe, dc);
  DestroyWindow(probe);
}

// Picks the "4X" item of the options dialog once it shows, then presses OK.
DWORD WINAPI ChooseFourSamples(LPVOID result) {
  auto* chosen = static_cast<std::atomic<int>*>(result);
  for (int i = 0; i < 600; ++i) {
    Sleep(50);
    HWND dlg = nullptr;
    for (HWND w : OwnTopLevelWindows()) {
      if (GetDlgItem(w, IDC_DEMO_MSAA)) dlg = w;
    }
    if (!dlg) continue;
    HWND combo = GetDlgItem(dlg, IDC_DEMO_MSAA);
    const LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>("4X"));
    chosen->store(item == CB_ERR ? 0 : 1);
    if (item != CB_ERR) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(item != CB_ERR ? IDOK : IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return 1;
}

// Started through the options dialog with 4 samples, the triangle demo draws
// into a multisampled framebuffer and still shows its triangle and logo.
TEST_F(Gl3Demos, TriangleRunsMultisampledWhenChosenInTheOptions) {
  gBackground = {0, 0, 0};
  // The kit searches first, then the library probes (it registers and
  // unregisters a window class of the same name): the kit's next search
  // must still work.
  ASSERT_GT(FindMultisampleFormat(4), 0);
  // The dialog offers the modes the library's multisample probe found, as
  // it does in the program once the library is up.
  ASSERT_TRUE(Karvexnm::Karvex::getInstance()->initialize(0, 0, 64, 64, 2, 0));
  EXPECT_GT(FindMultisampleFormat(4), 0);
  std::atomic<int> chosen{-1};
  HANDLE chooser = CreateThread(nullptr, 0, ChooseFourSamples, &chosen, 0, nullptr);
  ASSERT_NE(chooser, nullptr);
  HWND window = nullptr;
  DemoSlot& slot = GlDemoSlot(kTriangleEntry);
  const bool started = StartGlDemo(gOwner, &slot, static_cast<std::int32_t>(kTriangleEntry),
                                   GlDemoRoutine(kTriangleEntry), &window, true);
  WaitForSingleObject(chooser, 30000);
  CloseHandle(chooser);
  ASSERT_EQ(chosen.load(), 1) << "the options dialog offered no 4X item";
  ASSERT_TRUE(started);
  EXPECT_EQ(slot.samples, 4);
  // The rate title (the starting one names the entry too).
  RunUntilTitled(kTriangleEntry, window, " - FPS=");
  Stop(kTriangleEntry);
  EXPECT_EQ(gFrame.samples.load(), 4);
  EXPECT_FALSE(Differs(gFrame.topLeft, {0, 0, 0}, 2));
  const Rgb c = gFrame.centre;
  EXPECT_GT(c.r + c.g + c.b, 90) << c.r << "," << c.g << "," << c.b;
  EXPECT_GT(gFrame.logoLit.load(), 2000);
}

// A mesh released and built again on a live context draws its new shape
// from new buffer objects, never from the old ones.
TEST_F(Gl3Demos, MeshBuiltAgainDrawsItsNewShape) {
  HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  {
    GlWindow window;
    ASSERT_TRUE(window.Create(host, 64, 64, 0, 3));
    window.MakeCurrent();
    GlslProgram program;
    const char* vs = FlatColourVertexSource(GlslVariant::V150);
    const char* fs = FlatColourFragmentSource(GlslVariant::V150);
    ASSERT_TRUE(program.SetVertexSource(vs, std::strlen(vs) + 1)) << program.LastLog();
    ASSERT_TRUE(program.SetPixelSource(fs, std::strlen(fs) + 1)) << program.LastLog();
    ASSERT_TRUE(program.Bind()) << program.LastLog();
    program.SetMat4("WorldViewProjectionMatrix", Mat4::Identity());
    VertexMesh mesh;
    DrawSwitches switches{};
    switches.useColors = 1;
    const auto drawAndRead = [&](int x, int y) {
      glViewport(0, 0, 64, 64);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      mesh.SetPositionLocation(program.AttribLocation("In_Position"));
      mesh.SetColorLocation(program.AttribLocation("In_Color"));
      mesh.SetNormalLocation(-1);
      mesh.SetTexCoordLocation(-1);
      mesh.Draw(switches);
      glFinish();
      unsigned char rgba[4] = {0, 0, 0, 0};
      glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      return rgba[0] + rgba[1] + rgba[2];
    };
    // The triangle (-1,-1), (1,-1), (0,1) leaves the upper right corner dark.
    ASSERT_TRUE(mesh.BuildTriangle());
    EXPECT_EQ(drawAndRead(60, 60), 0);
    EXPECT_GT(drawAndRead(32, 20), 0);
    // The quad (0,0)-(1,1) in white covers it.
    mesh.Release();
    ASSERT_TRUE(mesh.BuildQuad());
    mesh.SetColor(1, 1, 1, 1);
    EXPECT_EQ(drawAndRead(60, 60), 3 * 255);
    EXPECT_EQ(drawAndRead(20, 20), 0);
    mesh.Release();
    program.Release();
  }
  DestroyWindow(host);
}

// Refusals under MESA_GL_VERSION_OVERRIDE (separate test entries set it).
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
  // The window was set up with the best context the driver gave.
  EXPECT_EQ(slot.ready.load(), 1);
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(PumpUntil([&] { return slot.threadHandle == nullptr; }, 10000));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(slot.finished.load(), 0);
  EXPECT_EQ(gFrame.frames.load(), 0);
}

TEST_F(Gl3Demos, Override30RefusesTriangleAndTorus) {
  ExpectRefusal(kTriangleEntry, kNeedsGl31Text);
  ExpectRefusal(kTorusEntry, kNeedsGl31Text);
}

TEST_F(Gl3Demos, Override33RefusesTessellationAndRunsTriangle) {
  ExpectRefusal(kTessEntry, kNeedsGl40Text);
  HWND window = Start(kTriangleEntry);
  ASSERT_NE(window, nullptr);
  gBackground = {0, 0, 0};
  RunUntilTitled(kTriangleEntry, window, "Orvanta - OpenGL 3.3 - Triangle of Death - ");
  Stop(kTriangleEntry);
  EXPECT_GT(gFrame.centre.r, 30);
}

// Start/stop soak of each demo: handles, windows and memory stay flat.
bool Cycle(std::size_t entry) {
  HWND window = nullptr;
  const int before = gFrame.frames.load();
  const std::size_t threads = testsupport::threadCount();
  if (!StartGlDemo(gOwner, &GlDemoSlot(entry), static_cast<std::int32_t>(entry),
                   GlDemoRoutine(entry), &window, false)) {
    return false;
  }
  const bool drew = PumpUntil([&] { return gFrame.frames.load() >= before + 3; }, 60000);
  const bool stopped = StopDemo(GlDemoSlot(entry));
  PumpUntil([&] { return !IsWindow(window); }, 5000);
  PumpUntil([&] { return testsupport::threadCount() <= threads; }, 10000);
  return drew && stopped;
}

// Memory after a run, once the threads a run leaves behind (the driver's
// rasteriser threads end a little after the context) have given theirs back:
// the lowest of five readings 100 ms apart.
std::size_t SettledMemory() {
  std::size_t low = testsupport::memoryMark();
  for (int i = 0; i < 4; ++i) {
    PumpFor(100);
    low = std::min(low, testsupport::memoryMark());
  }
  return low;
}

// The floor of one stretch of samples.
std::size_t Floor(const std::vector<std::size_t>& samples, std::size_t from, std::size_t count) {
  return *std::min_element(samples.begin() + static_cast<std::ptrdiff_t>(from),
                           samples.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST_F(Gl3Demos, SoakStartStopLeavesHandlesWindowsAndMemoryFlat) {
  // Memory is sampled after every cycle. Even settled, a sample can sit tens
  // of MB above the rest, and the allocators (Wine's heap and, in the 32-bit
  // build, the driver's) take one-off steps of 10-20 MB now and then. A leak
  // instead raises the floor with every run. So the cycles are split into
  // three stretches and memory counts as leaking when the floor (lowest
  // sample) of each stretch is more than 3 MB above the one before: a
  // context (~2.5 MB) or a torus mesh (~0.9 MB) left per run does that,
  // a single step does not. Handles are compared outright.
  const char* cyclesText = std::getenv("ORVANTA_GL3_SOAK_CYCLES");
  const int cycles = cyclesText && std::atoi(cyclesText) >= 6 ? std::atoi(cyclesText) : 12;
  const bool verbose = std::getenv("ORVANTA_GL3_SOAK_VERBOSE") != nullptr;
  const std::size_t entries[3] = {kTriangleEntry, kTorusEntry, kTessEntry};
  // ORVANTA_GL3_SOAK_ENTRY picks one entry when looking into one demo.
  const char* onlyText = std::getenv("ORVANTA_GL3_SOAK_ENTRY");
  for (std::size_t entry : entries) {
    if (onlyText && std::strtoul(onlyText, nullptr, 10) != entry) continue;
    // Warm-up: the first runs of a demo make the allocators take the steps a
    // run needs; the measured cycles see only what a run keeps.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Cycle(entry)) << "warm-up " << entry;
    PumpFor(100);
    const unsigned long handles = testsupport::handleMark();
    const std::size_t windows = OwnTopLevelWindows().size();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    std::vector<std::size_t> samples;
    for (int i = 0; i < cycles; ++i) {
      ASSERT_TRUE(Cycle(entry)) << "entry " << entry << " cycle " << i;
      samples.push_back(SettledMemory());
      if (verbose) {
        std::printf("entry %zu cycle %d: handles %lu, threads %zu, memory %zu KB\n", entry, i,
                    testsupport::handleMark(), testsupport::threadCount(),
                    samples.back() / 1024);
      }
    }
    const std::size_t third = samples.size() / 3;
    const std::size_t floors[3] = {Floor(samples, 0, third), Floor(samples, third, third),
                                   Floor(samples, 2 * third, samples.size() - 2 * third)};
    const unsigned long handlesAfter = testsupport::handleMark();
    std::printf("[ figures ] entry %zu x%d: handles %lu -> %lu, memory floors %zu, %zu, %zu KB, "
                "GDI %lu -> %lu, user %lu -> %lu\n",
                entry, cycles, handles, handlesAfter, floors[0] / 1024, floors[1] / 1024,
                floors[2] / 1024, gdi, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), user,
                GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    // A thread, event or device context handle left per run shows as one per cycle.
    EXPECT_LE(handlesAfter, handles + 3) << "entry " << entry;
    EXPECT_EQ(OwnTopLevelWindows().size(), windows) << "entry " << entry;
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 3) << "entry " << entry;
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user + 3) << "entry " << entry;
    ASSERT_GT(floors[0], 0u);
    constexpr std::size_t kStep = 3 * 1024 * 1024;
    const bool leaking = floors[1] > floors[0] + kStep && floors[2] > floors[1] + kStep;
    EXPECT_FALSE(leaking) << "entry " << entry << ": the memory floor rose in every stretch of "
                          << third << " runs: " << floors[0] / 1024 << " -> " << floors[1] / 1024
                          << " -> " << floors[2] / 1024 << " KB";
  }
}

}  // namespace
