// orvanta's demo launcher as a user drives it under Wine: "Start |>", the
// start-options dialog 161, the demo window with its frames, Escape and the
// close box, a restart, and Quit while demos run. Input is posted to the
// windows (no focus needed on a shared display). Windows are kept small: the
// renderer runs on the processor.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "karvex/web_host.h"
#include "orvanta/demos/demo_catalogue.h"
#include "tests/driver/ui_driver.h"

namespace {

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kGlDemos = 1135;
constexpr int kClDemos = 1136;
constexpr int kStartGl = 1111;
constexpr int kStartCl = 1112;
// Start-options dialog 161.
constexpr int kWidth = 1108;
constexpr int kHeight = 1109;
constexpr int kBenchmarkUrl = 1124;
constexpr int kBenchmarkText = 1125;
constexpr int kOpenBenchmark = 1126;
constexpr int kDescription = 1128;
constexpr int kMsaa = 1134;

std::string ScreenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

// Types into an edit control of another process.
bool SetText(HWND dialog, int id, const char* text) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(uidriver::control(dialog, id), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &result) &&
         uidriver::controlText(dialog, id) == text;
}

// The frame rate of a demo's caption ("FPS: n" of the stand-in, "FPS=n" of
// the kit's demos); -1 before its first second.
int CaptionFps(HWND window) {
  const std::string caption = uidriver::windowText(window);
  std::size_t at = caption.rfind(" - FPS: ");
  if (at != std::string::npos) return std::atoi(caption.c_str() + at + 8);
  at = caption.find("FPS=");
  return at == std::string::npos ? -1 : std::atoi(caption.c_str() + at + 4);
}

struct OrvantaRun {
  uidriver::Program app;
  std::string folder;
  HWND main = nullptr;

  bool start(const std::string& tag) {
    folder = uidriver::makeWorkFolder(tag);
    if (!app.start(uidriver::programFolder() + "orvanta.exe", "", {}, folder)) return false;
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    return main != nullptr;
  }
  std::string traceLog() const { return uidriver::readFile(folder + "Orvanta_trace.log"); }
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(30000, &code) ? static_cast<long>(code) : -1;
  }

  // "Start |>" of an OpenGL entry; the start-options dialog it opens.
  HWND openOptions(int entry) {
    if (!uidriver::selectComboItem(main, kGlDemos, entry) || !uidriver::clickButton(main, kStartGl)) {
      return nullptr;
    }
    return app.waitForWindow(uidriver::hasControl(kMsaa), 15000);
  }
  // Fills the size, presses "Go!" and waits for the demo window.
  HWND go(HWND options, int entry, const char* width, const char* height) {
    if (!SetText(options, kWidth, width) || !SetText(options, kHeight, height) ||
        !uidriver::clickButton(options, IDOK)) {
      return nullptr;
    }
    return app.waitForWindow(
        uidriver::titleStartsWith(std::string("Orvanta - ") + GlDemoList()[entry].title), 15000);
  }
  // Waits for the demo window's caption to show a frame rate (frames counted
  // over at least one second).
  static bool hasFrames(HWND demo) {
    return uidriver::waitUntil([&] { return CaptionFps(demo) >= 1; }, 20000);
  }
  bool gone(HWND demo) {
    return uidriver::waitUntil([&] { return !IsWindow(demo); }, 15000);
  }
};

std::vector<int> OuterSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

TEST(OrvantaDemos, OptionsDialogGoShowsFramesAndEscapeAndTheCloseBoxStopTheDemo) {
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos"));
  // "GL 3.x - Triangle of Death": a kit entry, whose caption shows the frame
  // rate (the engine demos write theirs into the picture, which a process
  // outside cannot read under Wine; their frames are checked in-process).
  constexpr int entry = 2;

  HWND options = run.openOptions(entry);
  ASSERT_NE(options, nullptr) << "no start-options dialog";
  EXPECT_EQ(uidriver::windowText(options), GlDemoList()[entry].title);
  EXPECT_EQ(uidriver::controlText(options, kDescription), GlDemoList()[entry].description);
  EXPECT_EQ(uidriver::controlText(options, kBenchmarkText), "No benchmark is available for this demo.");
  EXPECT_EQ(uidriver::controlText(options, kBenchmarkUrl), "");
  EXPECT_FALSE(IsWindowEnabled(uidriver::control(options, kOpenBenchmark)));
  // The proposed size is the default one; the MSAA list holds "NONE" and the
  // probe's modes as "<n>X".
  EXPECT_EQ(uidriver::controlText(options, kWidth), "600");
  EXPECT_EQ(uidriver::controlText(options, kHeight), "600");
  const std::vector<std::string> msaa = uidriver::comboItems(options, kMsaa);
  ASSERT_FALSE(msaa.empty());
  EXPECT_EQ(msaa[0], "NONE");
  for (std::size_t i = 1; i < msaa.size(); ++i) {
    EXPECT_EQ(msaa[i].back(), 'X') << msaa[i];
    EXPECT_GE(std::atoi(msaa[i].c_str()), 2) << msaa[i];
  }
  EXPECT_EQ(uidriver::comboSelection(options, kMsaa), 0);
  // The probe's first multisample mode when there is one.
  if (msaa.size() > 1) {
    ASSERT_TRUE(uidriver::selectComboItem(options, kMsaa, 1));
  }
  ASSERT_TRUE(SetText(options, kWidth, "160"));
  ASSERT_TRUE(SetText(options, kHeight, "120"));
  uidriver::saveScreenshot(ScreenshotPath("demo_options.bmp"));

  HWND demo = run.go(options, entry, "160", "120");
  ASSERT_NE(demo, nullptr) << "no demo window";
  EXPECT_FALSE(IsWindow(options));
  EXPECT_EQ(OuterSize(demo), (std::vector<int>{160, 120}));
  ASSERT_TRUE(OrvantaRun::hasFrames(demo)) << uidriver::windowText(demo);
  uidriver::saveScreenshot(ScreenshotPath("demo_running.bmp"));
  // The main window stays usable meanwhile.
  EXPECT_TRUE(IsWindowEnabled(run.main));

  // Escape ends the demo and its window (the key as the keyboard sends it;
  // the program's message loop makes the character of it).
  DWORD start = GetTickCount();
  ASSERT_TRUE(PostMessageA(demo, WM_KEYDOWN, VK_ESCAPE, 0x00010001));
  ASSERT_TRUE(PostMessageA(demo, WM_KEYUP, VK_ESCAPE, 0xC0010001));
  ASSERT_TRUE(run.gone(demo)) << "Escape left the demo window open";
  RecordProperty("escape_stop_ms", static_cast<int>(GetTickCount() - start));
  std::printf("stop: Escape to the window's end %lu ms\n", GetTickCount() - start);

  // The same entry starts again at once; a non-numeric width gives the
  // smallest window.
  options = run.openOptions(entry);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(uidriver::controlText(options, kWidth), "600") << "the default is proposed every time";
  demo = run.go(options, entry, "abc", "100");
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(OuterSize(demo), (std::vector<int>{64, 100}));
  ASSERT_TRUE(OrvantaRun::hasFrames(demo));
  // The close box.
  start = GetTickCount();
  ASSERT_TRUE(PostMessageA(demo, WM_SYSCOMMAND, SC_CLOSE, 0));
  ASSERT_TRUE(run.gone(demo)) << "the close box left the demo window open";
  RecordProperty("close_stop_ms", static_cast<int>(GetTickCount() - start));
  std::printf("stop: close box to the window's end %lu ms\n", GetTickCount() - start);

  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  EXPECT_NE(log.find("[INFO] Orvanta shutdown ok."), std::string::npos) << log;
  EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
}

TEST(OrvantaDemos, QuitWhileThreeDemosRunEndsCleanly) {
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos-quit"));
  std::vector<HWND> demos;
  // A kit entry and two engine entries (the simple mesh, the cel shading).
  for (int entry : {2, 10, 9}) {
    HWND options = run.openOptions(entry);
    ASSERT_NE(options, nullptr) << entry;
    HWND demo = run.go(options, entry, "128", "96");
    ASSERT_NE(demo, nullptr) << entry;
    demos.push_back(demo);
  }
  // The kit's demo shows its frame rate in the caption; the engine's demo
  // draws its own into the picture, so it is only seen to stay up meanwhile.
  EXPECT_TRUE(OrvantaRun::hasFrames(demos[0])) << uidriver::windowText(demos[0]);
  EXPECT_TRUE(IsWindow(demos[1]) && IsWindowVisible(demos[1]));

  const DWORD start = GetTickCount();
  EXPECT_EQ(run.quit(), 0);
  RecordProperty("quit_ms", static_cast<int>(GetTickCount() - start));
  std::printf("stop: Quit with %u demos to the process's end %lu ms\n",
              static_cast<unsigned>(demos.size()), GetTickCount() - start);
  const std::string log = run.traceLog();
  EXPECT_NE(log.find("[INFO] Orvanta shutdown ok."), std::string::npos) << log;
  EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
  EXPECT_EQ(log.find("still running"), std::string::npos) << log;
}

// The instancing demo draws thousands of objects per frame: on the
// processor a frame at this size takes seconds. Quit while it is inside one:
// the windows go at once, the process ends within the launcher's bound, and
// the log says what was left running.
TEST(OrvantaDemos, QuitDuringALongFrameHidesAtOnceAndEndsWithinItsBound) {
  constexpr int kInstancing = 5;
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos-quit-long-frame"));
  HWND options = run.openOptions(kInstancing);
  ASSERT_NE(options, nullptr);
  HWND demo = run.go(options, kInstancing, "600", "600");
  ASSERT_NE(demo, nullptr);
  // Into its frames (its caption leaves the set-up text once it draws).
  ASSERT_TRUE(uidriver::waitUntil(
      [&] { return uidriver::windowText(demo).find("Initialization") == std::string::npos; },
      kStartTimeoutMs))
      << uidriver::windowText(demo);
  Sleep(1500);
  uidriver::saveScreenshot(ScreenshotPath("demo_instancing.bmp"));

  const DWORD start = GetTickCount();
  ASSERT_TRUE(uidriver::clickButton(run.main, IDOK));
  EXPECT_TRUE(uidriver::waitUntil(
      [&] { return !IsWindowVisible(run.main) && !IsWindowVisible(demo); }, 1000))
      << "the main window or the demo window is still shown 1 s after Quit";
  RecordProperty("hidden_ms", static_cast<int>(GetTickCount() - start));
  unsigned long code = 0;
  // The launcher's bound (5 s for all demos together) and the process's exit.
  EXPECT_TRUE(run.app.waitForExit(8000, &code)) << "still running 8 s after Quit";
  const DWORD ended = GetTickCount() - start;
  RecordProperty("exit_ms", static_cast<int>(ended));
  std::printf("quit: windows hidden, process ended after %lu ms\n", ended);
  const std::string log = run.traceLog();
  EXPECT_EQ(log.find("after 0 ms"), std::string::npos) << log;
  if (log.find("[INFO] Orvanta shutdown ok.") == std::string::npos) {
    // Left running: named with the time since its stop request, and the
    // shutdown's early end is the log's last word.
    EXPECT_NE(log.find("Demo \"GL 2.1 - HW Geometry Instancing\" is still running "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ms after its stop request: it ends with the process."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Orvanta shutdown ended early"), std::string::npos) << log;
  }
}

TEST(OrvantaDemos, FurryCubeOffersItsBenchmarkAndCancelStartsNothing) {
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos-fur"));
  HWND options = run.openOptions(3);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(uidriver::windowText(options), "GL 2.1 - Furry Cube");
  EXPECT_EQ(uidriver::controlText(options, kBenchmarkText),
            "A full-featured benchmark of this demo is available here:");
  EXPECT_EQ(uidriver::controlText(options, kBenchmarkUrl),
            Karvexnm::webAddress(Karvexnm::webHostSetting(), GlDemoList()[3].benchmarkUrl));
  EXPECT_TRUE(IsWindowEnabled(uidriver::control(options, kOpenBenchmark)));
  ASSERT_TRUE(uidriver::clickButton(options, IDCANCEL));
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(options); }, 15000));

  // The close box of the dialog cancels as well; then the next entry's dialog.
  options = run.openOptions(8);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(uidriver::windowText(options), "GL 2.1 - Vertex Displacement Mapping");
  EXPECT_EQ(uidriver::controlText(options, kDescription), GlDemoList()[8].description);
  ASSERT_TRUE(PostMessageA(options, WM_SYSCOMMAND, SC_CLOSE, 0));
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(options); }, 15000));
  Sleep(500);
  EXPECT_EQ(run.app.windows().size(), 1u) << "a cancelled start left a window";
  EXPECT_EQ(run.quit(), 0);
}

TEST(OrvantaDemos, OpenClGpuEntryWithoutAGpuDeviceIsRefused) {
  // No OpenCL GPU device here (no platform in the 32-bit build, PoCL's CPU
  // device only in the 64-bit one).
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos-cl"));
  ASSERT_TRUE(uidriver::selectComboItem(run.main, kClDemos, 0));
  ASSERT_TRUE(uidriver::clickButton(run.main, kStartCl));
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(run.app.waitForMessageBox(15000, &box)) << "no refusal box";
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "OpenCL GPU is not supported on this platform.\n\rBye...");
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  ASSERT_TRUE(uidriver::waitUntil([&] { return !run.app.findMessageBox(nullptr); }, 5000));
  EXPECT_EQ(run.app.windows().size(), 1u);
  EXPECT_EQ(run.quit(), 0);
  EXPECT_NE(run.traceLog().find("[ERROR] OpenCL GPU is not supported on this platform."),
            std::string::npos);
}

// The kit's demos refuse a context below their version, through the UI:
// the test entries run orvanta with MESA_GL_VERSION_OVERRIDE and name it in
// ORVANTA_E2E_GL_OVERRIDE ("3.0": triangle and torus need 3.1; "3.3":
// tessellation needs 4.0). The window opens with the best context the driver
// gives, the box follows, the window closes.
TEST(OrvantaDemos, KitDemosRefuseTheOverriddenVersion) {
  const char* override = std::getenv("ORVANTA_E2E_GL_OVERRIDE");
  ASSERT_NE(override, nullptr) << "run through its test entries (ORVANTA_E2E_GL_OVERRIDE)";
  struct Case {
    int entry;
    const char* text;
  };
  std::vector<Case> cases;
  if (std::string(override) == "3.0") {
    cases = {{2, "Ouch! This demo requires at least an OpenGL 3.1 support.\n\rBye..."},
             {1, "Ouch! This demo requires at least an OpenGL 3.1 support.\n\rBye..."}};
  } else {
    ASSERT_EQ(std::string(override), "3.3");
    cases = {{0, "Ouch! This demo requires at least an OpenGL 4.0 support.\n\rBye..."}};
  }
  OrvantaRun run;
  ASSERT_TRUE(run.start("demos-gl3-refusal"));
  for (const Case& c : cases) {
    HWND options = run.openOptions(c.entry);
    ASSERT_NE(options, nullptr) << c.entry;
    HWND demo = run.go(options, c.entry, "160", "120");
    ASSERT_NE(demo, nullptr) << c.entry;
    uidriver::MessageBoxInfo box;
    ASSERT_TRUE(run.app.waitForMessageBox(30000, &box)) << "no refusal box for entry " << c.entry;
    EXPECT_EQ(box.caption, "Orvanta Error");
    EXPECT_EQ(box.text, c.text);
    ASSERT_TRUE(uidriver::closeMessageBox(box));
    EXPECT_TRUE(run.gone(demo)) << "entry " << c.entry << " left its window open";
  }
  EXPECT_EQ(run.quit(), 0);
}

}  // namespace
