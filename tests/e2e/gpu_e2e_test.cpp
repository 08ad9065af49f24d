// The GPU monitor as a user runs it: window, menus, sizes, tools and exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/e2e/gpu_window_reader_protocol.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"

using testsupport::holdsFor;
using testsupport::programFolder;
using testsupport::waitUntil;
using uidriver::controlText;
using uidriver::windowText;

namespace {

constexpr UINT kExit = 105;
constexpr UINT kAbout = 104;
constexpr UINT kViewMode = 32771;
constexpr UINT kVersions = 32772;
constexpr UINT kMemoryInfo = 32777;

// Key data of a keystroke message: one repeat, the "/" key's scan code, and
// the context bit that says Alt is held.
constexpr LPARAM kAltKeyData = 1 | (0x35 << 16) | (1 << 29);
// Added to it for the key's release: it was down and goes up.
constexpr LPARAM kKeyReleasedBits = static_cast<LPARAM>(3u << 30);

// One running gpu.exe; ended (politely, then by force) when the test ends.
class Monitor {
 public:
  // The program in bin/, or with a scenario name the copy that sits next to
  // the vendor-library doubles, which then simulate the scenario's GPUs.
  explicit Monitor(const std::string& arguments, const std::string& scenario = "") {
    std::string exe = programFolder() + "gpu.exe";
    std::string scenarioSetting = "ORVANTA_SCENARIO=";
    if (!scenario.empty()) {
      exe = programFolder() + "..\\tests-gpu\\gpu.exe";
      scenarioSetting += std::string("Z:") + GPU_SCENARIO_DIR + "/" + scenario;
    }
    started_ = app_.start(exe, arguments, {scenarioSetting});
  }
  ~Monitor() {
    reader_.detach();
    if (started_ && app_.running()) {
      if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
      if (!app_.waitForExit(5000, nullptr)) app_.kill();
    }
  }

  bool started() const { return started_; }
  bool running() const { return app_.running(); }
  // Waits up to timeoutMs for the program to end; its exit code goes to *code.
  bool waitForExit(DWORD timeoutMs, unsigned long* code) { return app_.waitForExit(timeoutMs, code); }

  // The process's visible top-level window of class className with this
  // title, waiting up to timeoutMs.
  HWND waitForWindow(const char* className, const std::string& title, DWORD timeoutMs = 30000) {
    return app_.waitForWindow(
        [&](HWND hwnd) {
          char cls[64] = {};
          GetClassNameA(hwnd, cls, sizeof cls);
          return lstrcmpiA(cls, className) == 0 && uidriver::windowText(hwnd) == title;
        },
        timeoutMs);
  }

  HWND waitForMainWindow() {
    window_ = waitForWindow("GPUV", "Brontide v0.3.1");
    return window_;
  }

  HWND mainWindow() const { return window_; }

  // Menus and scroll bars as the process itself sees them (see the inspector DLL).
  std::map<std::string, std::string> inspect() {
    if (!reader_.attached()) {
      HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                       PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                       SYNCHRONIZE,
                                   FALSE, app_.processId());
      if (process == nullptr) return {};
      const bool attached =
          reader_.attach(process, app_.processId(), programFolder() + windowreader::kDllName);
      CloseHandle(process);
      if (!attached) return {};
    }
    std::string report;
    if (!reader_.requestReport(15000, &report)) return {};
    return testsupport::parseLabelLines(report);
  }

 private:
  uidriver::Program app_;
  windowreader::Client reader_;
  bool started_ = false;
  HWND window_ = nullptr;
};

std::string viewMenuText(Monitor& m) {
  auto info = m.inspect();
  auto it = info.find("view");
  return it != info.end() ? it->second : std::string("<not inspected>");
}

SIZE windowSize(HWND hwnd) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string sizeText(SIZE s) { return std::to_string(s.cx) + " x " + std::to_string(s.cy); }

// Waits for the window to be at least this wide and this tall: the mode's
// size, widened and made taller when the report's texts need more in the
// system's font.
::testing::AssertionResult sizeReaches(HWND main, LONG cx, LONG cy, unsigned timeoutMs = 10000) {
  SIZE s = {};
  ::testing::AssertionResult r = waitUntil(
      "the window at least " + std::to_string(cx) + " wide and " + std::to_string(cy) + " tall",
      [&] {
        s = windowSize(main);
        return s.cx >= cx && s.cy >= cy;
      },
      timeoutMs);
  if (!r) r << " (it is " << sizeText(s) << ")";
  return r;
}

// The client area is wide enough for a line drawn at x = 10 in the font the
// monitor draws with at 96 DPI (the system font of a window's context); the
// digits of the system font are all of one width.
::testing::AssertionResult lineFits(HWND main, const std::string& line) {
  HDC dc = GetDC(main);
  if (dc == nullptr) return ::testing::AssertionFailure() << "no context of the window";
  const HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE extent = {};
  GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(main, dc);
  RECT client = {};
  GetClientRect(main, &client);
  if (extent.cx > 0 && 10 + extent.cx <= client.right) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << line << "\" is " << extent.cx
                                       << " pixels wide, the client area " << client.right;
}

// The simplified view's temperature line with its minimum and maximum.
const char kTemperatureLine[] = "- GPU temp.: 00.0\xB0" "C (min:00.0\xB0" "C - max:00.0\xB0" "C)";

// The View menu's mode command, as a click on it posts it.
void toggleMode(HWND main) { PostMessageA(main, WM_COMMAND, kViewMode, 0); }

::testing::AssertionResult viewMenuBecomes(Monitor& m, const std::string& text) {
  std::string seen;
  ::testing::AssertionResult r = waitUntil(
      "the View menu's mode item \"" + text + "\"",
      [&] { return (seen = viewMenuText(m)) == text; }, 10000);
  if (!r) r << " (it says \"" << seen << "\")";
  return r;
}

::testing::AssertionResult windowCloses(HWND window) {
  return waitUntil("the window to close", [&] { return !IsWindow(window); }, 10000);
}

// Texts of the static controls of a message box, the icon's excepted.
std::string messageBoxText(HWND box) {
  std::string all;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0) all += windowText(child);
  }
  return all;
}

std::vector<std::string> splitLines(const std::string& text, const std::string& separator) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return lines;
    start = at + separator.size();
  }
}

// The window's client area as the program painted it: pixels (0x00RRGGBB)
// row by row, top down.
struct Shot {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  int count(std::uint32_t rgb, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom && y < h; ++y) {
      for (int x = left; x < right && x < w; ++x) n += pixels[y * w + x] == rgb ? 1 : 0;
    }
    return n;
  }
  std::vector<std::uint32_t> area(const RECT& r) const {
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom && y < h; ++y) {
      for (int x = r.left; x < r.right && x < w; ++x) out.push_back(pixels[y * w + x]);
    }
    return out;
  }
};

Shot capture(HWND hwnd) {
  Shot shot;
  RECT rc = {};
  GetClientRect(hwnd, &rc);
  shot.w = rc.right;
  shot.h = rc.bottom;
  if (shot.w <= 0 || shot.h <= 0) return shot;
  shot.pixels = uidriver::clientPixels(hwnd, 0, 0, shot.w, shot.h);
  return shot;
}

// Saves a shot as a BMP file next to the test program.
void save(const Shot& shot, const std::string& name) {
  BITMAPINFOHEADER bh = {};
  bh.biSize = sizeof bh;
  bh.biWidth = shot.w;
  bh.biHeight = -shot.h;
  bh.biPlanes = 1;
  bh.biBitCount = 32;
  bh.biCompression = BI_RGB;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bh;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(shot.pixels.size() * 4);
  HANDLE f = CreateFileA((programFolder() + "gpu_screen_" + name + ".bmp").c_str(), GENERIC_WRITE,
                         0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD n = 0;
    WriteFile(f, &fh, sizeof fh, &n, nullptr);
    WriteFile(f, &bh, sizeof bh, &n, nullptr);
    WriteFile(f, shot.pixels.data(), static_cast<DWORD>(shot.pixels.size() * 4), &n, nullptr);
    CloseHandle(f);
  }
}

// One expectation on a picture: a measure (usually how many pixels of a
// colour an area holds) within [atLeast, atMost].
struct PixelRule {
  std::string what;
  std::function<int(const Shot&)> measure;
  int atLeast;
  int atMost;
};

constexpr int kToEdge = INT_MAX / 2;  // right or bottom: to the client area's edge

PixelRule moreThan(const std::string& what, int n, std::uint32_t rgb, int left, int top, int right,
                   int bottom) {
  return {what, [=](const Shot& s) { return s.count(rgb, left, top, right, bottom); }, n + 1,
          INT_MAX};
}

PixelRule none(const std::string& what, std::uint32_t rgb) {
  return {what, [=](const Shot& s) { return s.count(rgb, 0, 0, s.w, s.h); }, 0, 0};
}

// The rules a shot breaks, one per line with what was measured; empty when none.
std::string broken(const Shot& shot, const std::vector<PixelRule>& rules) {
  std::string out;
  for (const PixelRule& rule : rules) {
    const int n = rule.measure(shot);
    if (n < rule.atLeast || n > rule.atMost) {
      out += "\n  " + rule.what + ": measured " + std::to_string(n) + ", expected " +
             std::to_string(rule.atLeast) +
             (rule.atMost == INT_MAX ? std::string(" or more") : " to " + std::to_string(rule.atMost));
    }
  }
  return out;
}

// Takes pictures of the window until one keeps every rule (the program
// paints once a second and after each change), saves the last one and
// names the rules it breaks when none did in time.
::testing::AssertionResult pictureShows(HWND main, const std::string& name,
                                        const std::vector<PixelRule>& rules, Shot* last = nullptr) {
  // Other tests' windows share the screen: keep this one above them.
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Shot shot;
  ::testing::AssertionResult r = waitUntil(
      "the " + name + " picture",
      [&] {
        shot = capture(main);
        return broken(shot, rules).empty();
      },
      10000);
  save(shot, name);
  if (!r) r << " (gpu_screen_" << name << ".bmp):" << broken(shot, rules);
  if (last != nullptr) *last = shot;
  return r;
}

// Where the monitor shows the time it has been running.
constexpr RECT kElapsedArea = {10, 5, 200, 20};

// Waits for the elapsed time to be painted anew: the one-second timer ticks.
::testing::AssertionResult elapsedTimeChanges(HWND main, unsigned timeoutMs = 5000) {
  const std::vector<std::uint32_t> before = capture(main).area(kElapsedArea);
  return waitUntil("the elapsed time to change (the one-second timer)",
                   [&] { return capture(main).area(kElapsedArea) != before; }, timeoutMs);
}

TEST(GpuMonitor, NoGpuReportIsPaintedEverySecond) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  RECT rc = {};
  GetClientRect(main, &rc);
  ASSERT_GT(rc.right, 300);
  ASSERT_GT(rc.bottom, 150);
  const std::uint32_t background = 0x335176, dim = 0x969696, bright = 0xFAFAFA, black = 0;
  EXPECT_TRUE(pictureShows(
      main, "fallback",
      {moreThan("dark blue background", rc.right * rc.bottom / 2, background, 0, 0, kToEdge, kToEdge),
       moreThan("elapsed time", 20, black, 10, 5, 200, 20),
       moreThan("the two grey lines", 50, dim, 10, 20, 300, 50),
       moreThan("the adapter summary", 30, bright, 10, 60, 300, 75)}));
  // Every second: the elapsed time is painted anew, twice in a row.
  EXPECT_TRUE(elapsedTimeChanges(main, 2500));
  EXPECT_TRUE(elapsedTimeChanges(main, 2500));
}

TEST(GpuMonitor, TitleMenusAndSizesInSimplifiedMode) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr) << "no window titled \"Brontide v0.3.1\"";
  EXPECT_EQ(viewMenuText(m), "Detailed mode");
  auto info = m.inspect();
  EXPECT_EQ(info["popups"], "5");
  const char* popups[] = {"&File", "View", "Tools", "&Help", "Links"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(info["popup" + std::to_string(i)], popups[i]);
  EXPECT_EQ(info["item0.0"], "E&xit #105");
  EXPECT_EQ(info["item2.0"], "OpenGL/OpenCL Versions #32772");
  EXPECT_EQ(info["item2.1"], "NVIDIA - GPU Memory Info #32777");
  EXPECT_EQ(info["item3.0"], "&About ... #104");
  EXPECT_EQ(info["item4.0"], "3D News #32773");
  EXPECT_EQ(info["item4.1"], "Brontide homepage #32775");
  EXPECT_EQ(info["item4.2"], "Karvex homepage #32778");
  EXPECT_EQ(info["item4.7"], "Orvanta #32782");
  // This machine's library serves no GPU: N is 0.
  EXPECT_TRUE(sizeReaches(main, 350, 250));
  toggleMode(main);
  ASSERT_TRUE(viewMenuBecomes(m, "Simplified mode"));
  EXPECT_TRUE(sizeReaches(main, 350, 250));
  toggleMode(main);
  ASSERT_TRUE(viewMenuBecomes(m, "Detailed mode"));
  EXPECT_TRUE(sizeReaches(main, 370, 250));
}

TEST(GpuMonitor, DetailedViewOptionStartsInDetailedMode) {
  Monitor m("/detailed_view");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(viewMenuText(m), "Simplified mode");
  EXPECT_TRUE(sizeReaches(main, 350, 250));
  toggleMode(main);
  ASSERT_TRUE(viewMenuBecomes(m, "Detailed mode"));
  EXPECT_TRUE(sizeReaches(main, 370, 250));
}

TEST(GpuMonitor, ScrollingStopsAtTheRangeEnd) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // The window is visible before its first size message has been handled.
  auto info = m.inspect();
  ASSERT_TRUE(waitUntil("a scroll page set from the client size", [&] {
    info = m.inspect();
    return info["window"] == "found" && info["scroll.page"] != "0";
  }, 10000)) << "window " << info["window"] << ", page " << info["scroll.page"];
  EXPECT_EQ(info["scroll.min"], "0");
  EXPECT_EQ(info["scroll.max"], "99");
  EXPECT_EQ(info["scroll.pos"], "0");
  EXPECT_GT(std::atoi(info["scroll.page"].c_str()), 0) << "client height / line height";
  // Every scroll request is answered in time (0 from the window procedure;
  // -1 when it is not answered).
  const auto scroll = [main](WPARAM request) {
    return uidriver::sendA(main, WM_VSCROLL, request, 0, -1) == 0;
  };
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(scroll(SB_LINEDOWN)) << "line down " << i;
  EXPECT_EQ(m.inspect()["scroll.pos"], "3");
  ASSERT_TRUE(scroll(SB_LINEUP));
  EXPECT_EQ(m.inspect()["scroll.pos"], "2");
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(scroll(SB_LINEDOWN)) << "line down " << i;
  EXPECT_LE(std::atoi(m.inspect()["scroll.pos"].c_str()), 99);
  EXPECT_GT(std::atoi(m.inspect()["scroll.pos"].c_str()), 50);
  ASSERT_TRUE(scroll(SB_TOP));
  EXPECT_EQ(m.inspect()["scroll.pos"], "0");
  EXPECT_TRUE(m.running());
}

TEST(GpuMonitor, VersionsBoxNamesOpenGlGlslAndOpenCl) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageA(main, WM_COMMAND, kVersions, 0);
  HWND box = m.waitForWindow("#32770", "Brontide");
  ASSERT_NE(box, nullptr) << "no message box captioned Brontide";
  const std::string text = messageBoxText(box);
  const std::vector<std::string> lines = splitLines(text, "\n\r");
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0].rfind("- OpenGL 4.5 (Compatibility Profile) Mesa", 0), 0u) << lines[0];
  EXPECT_TRUE(std::regex_search(lines[0], std::regex(" with [0-9]+ extensions$"))) << lines[0];
  EXPECT_EQ(lines[1].rfind("- GLSL ", 0), 0u) << lines[1];
#if defined(_WIN64)
  // PoCL: the platform version begins with "OpenCL" itself, then the profile.
  EXPECT_EQ(lines[2].rfind("- OpenCL OpenCL ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("PoCL"), std::string::npos) << lines[2];
  EXPECT_TRUE(std::regex_search(lines[2], std::regex(" (FULL|EMBEDDED)_PROFILE$"))) << lines[2];
#else
  // The set-up installs PoCL for 64-bit programs only: no OpenCL platform here.
  EXPECT_EQ(lines[2], "- - OpenCL not supported.") << lines[2];
#endif
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(GpuMonitor, MemoryWindowOnMesaSaysTheExtensionIsMissing) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageA(main, WM_COMMAND, kMemoryInfo, 0);
  HWND window = m.waitForWindow("#32770", "Brontide - OpenGL GPU Memory Info");
  ASSERT_NE(window, nullptr);
  const std::string expected =
      "OpenGL - GPU Memory Information - NVIDIA\n\r\n\r- GL_NVX_gpu_memory_info is not supported!";
  EXPECT_EQ(controlText(window, 1005), expected);
  // It keeps its text over a refresh of its 2-second timer.
  EXPECT_TRUE(holdsFor("the memory window's text",
                       [&] { return controlText(window, 1005) == expected; }, 2300))
      << controlText(window, 1005);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(windowCloses(window));
  EXPECT_TRUE(m.running());
}

TEST(GpuMonitor, AboutBoxTextsAndAccelerator) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageA(main, WM_COMMAND, kAbout, 0);
  HWND about = m.waitForWindow("#32770", "About");
  ASSERT_NE(about, nullptr);
  const std::string version = controlText(about, 1002);
  EXPECT_TRUE(std::regex_match(
      version, std::regex(R"(Brontide v0\.3\.1 \[[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}@[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\])")))
      << version;
  EXPECT_FALSE(controlText(about, 1003).empty());
  const std::string greeting = controlText(about, 1004);
  ASSERT_GE(greeting.size(), 3u);
  EXPECT_EQ(greeting.front(), '"');
  EXPECT_EQ(greeting.back(), '"');
  EXPECT_EQ(controlText(about, 1000), "Brontide homepage");
  EXPECT_EQ(controlText(about, 1001), "Karvex homepage");
  EXPECT_EQ(controlText(about, IDOK), "Close");
  bool tagline = false;
  for (HWND c = GetWindow(about, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (windowText(c) == "Simple GPU monitoring utility.") tagline = (GetDlgCtrlID(c) & 0xFFFF) == 0xFFFF;
  }
  EXPECT_TRUE(tagline);
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(windowCloses(about));

  // Alt+"/" opens it as well. The keystroke goes to the monitor's window as
  // a message, not through the shared keyboard (other tests' windows take
  // the focus at any time): a key-down with the Alt bit of the key data, as
  // the message loop's accelerator translation reads it.
  ASSERT_TRUE(PostMessageA(main, WM_SYSKEYDOWN, '/', kAltKeyData));
  PostMessageA(main, WM_SYSKEYUP, '/', kAltKeyData | kKeyReleasedBits);
  about = m.waitForWindow("#32770", "About", 10000);
  ASSERT_NE(about, nullptr) << "Alt+/ did not open the About box";
  PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(windowCloses(about));
}

TEST(GpuMonitor, ExitEndsTheProcessWithinTwoAndAHalfSeconds) {
  Monitor m("/detailed_view");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // The timers run and the refresh thread was started before the first tick.
  ASSERT_TRUE(elapsedTimeChanges(main));
  const DWORD start = GetTickCount();
  PostMessageA(main, WM_COMMAND, kExit, 0);
  unsigned long code = 1;
  const bool ended = m.waitForExit(2500, &code);
  const DWORD elapsed = GetTickCount() - start;
  ASSERT_TRUE(ended) << "still running after 2.5 s";
  EXPECT_EQ(code, 0u);
  RecordProperty("exit_ms", static_cast<int>(elapsed));
}

TEST(GpuMonitor, CloseBoxEndsTheProcessWithCodeZero) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  PostMessageA(main, WM_CLOSE, 0, 0);
  unsigned long code = 1;
  ASSERT_TRUE(m.waitForExit(2500, &code));
  EXPECT_EQ(code, 0u);
}

// Runs only as e2e.gpu.no_opengl, on a display without GLX: no OpenGL
// context, so the library cannot initialise.
TEST(GpuMonitor, KarvexErrorWhenTheLibraryCannotInitialise) {
  if (std::getenv("BRONTIDE_E2E_NO_GLX") == nullptr) GTEST_SKIP() << "needs a display without GLX";
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND box = m.waitForWindow("#32770", "Brontide");
  ASSERT_NE(box, nullptr) << "no message box captioned Brontide";
  const std::string text = messageBoxText(box);
  // The program's own text first, the library's reason below it.
  EXPECT_EQ(text.rfind("Karvex Error!\n\nno OpenGL context of version 2.0 could be created: ", 0),
            0u)
      << text;
  EXPECT_EQ(m.waitForWindow("GPUV", "Brontide v0.3.1", 200), nullptr) << "no main window";
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  unsigned long code = 1;
  ASSERT_TRUE(m.waitForExit(10000, &code));
  EXPECT_EQ(code, 0u);
}

// ---- With simulated GPUs ------------------------------------------------------

// Screen colours as 0x00RRGGBB.
constexpr std::uint32_t kScreenBar = 0x7878BE;
constexpr std::uint32_t kScreenShadow = 0x282828;
constexpr std::uint32_t kScreenHot = 0xFFB41E;
constexpr std::uint32_t kScreenStateClock = 0xD26E1C;
constexpr std::uint32_t kScreenWhite = 0xFFFFFF;

// Header bars in the column at x = 300: rows where a bar begins.
int headerBarsAtX300(const Shot& s) {
  int bars = 0;
  for (int y = 0; y < s.h && s.w > 300; ++y) {
    const bool bar = s.pixels[y * s.w + 300] == kScreenBar;
    const bool above = y > 0 && s.pixels[(y - 1) * s.w + 300] == kScreenBar;
    bars += bar && !above ? 1 : 0;
  }
  return bars;
}

TEST(GpuMonitor, SimulatedNvidiaGpuInBothModes) {
  Monitor m("", "gpu-nvidia-one.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(sizeReaches(main, 350, 250));
  // The temperature line is seen in full, its maximum too.
  EXPECT_TRUE(waitUntil("the temperature line to fit", [&] {
    return static_cast<bool>(lineFits(main, kTemperatureLine));
  }, 10000)) << lineFits(main, kTemperatureLine).message();
  // Header bar at (10, 28)-(310, 48), its shadow below and right of it.
  EXPECT_TRUE(pictureShows(main, "nvidia_simplified",
                           {moreThan("header bar", 1000, kScreenBar, 250, 28, 310, 48),
                            moreThan("its shadow", 40, kScreenShadow, 310, 32, 314, 52),
                            moreThan("header text", 30, kScreenWhite, 10, 30, 250, 45),
                            moreThan("temperatures and current clocks", 100, kScreenHot, 10, 55,
                                     340, 250)}));

  toggleMode(main);
  ASSERT_TRUE(sizeReaches(main, 350, 720));
  // The detailed view of this GPU is longer than the mode's 720 pixels: the
  // window grows until its last line (GPU memory controller usage) is seen.
  EXPECT_TRUE(waitUntil("the window to grow for the detailed view's lines",
                        [&] { return windowSize(main).cy > 720; }, 10000))
      << sizeText(windowSize(main));
  EXPECT_TRUE(lineFits(main, kTemperatureLine));
  EXPECT_TRUE(pictureShows(
      main, "nvidia_detailed",
      {moreThan("detailed column starts at 45", 1000, kScreenBar, 250, 43, 310, 63),
       moreThan("clocks of the performance-state list", 100, kScreenStateClock, 10, 60, 340,
                kToEdge)}));
}

TEST(GpuMonitor, SimulatedAtiGpuInBothModes) {
  Monitor m("/detailed_view", "gpu-ati-one.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(sizeReaches(main, 350, 700));
  EXPECT_TRUE(pictureShows(
      main, "ati_detailed",
      {moreThan("header bar", 1000, kScreenBar, 250, 43, 310, 63),
       moreThan("clocks of the performance-state list", 100, kScreenStateClock, 10, 60, 340,
                kToEdge)}));
  toggleMode(main);
  ASSERT_TRUE(sizeReaches(main, 370, 250));
  EXPECT_TRUE(lineFits(main, kTemperatureLine));
  EXPECT_TRUE(pictureShows(main, "ati_simplified",
                           {moreThan("header bar", 1000, kScreenBar, 250, 28, 310, 48),
                            moreThan("maximum state clocks", 100, kScreenHot, 10, 55, 340, kToEdge),
                            none("no state list in simplified mode", kScreenStateClock)}));
}

TEST(GpuMonitor, SimulatedTwoGpusSideBySideAndStacked) {
  Monitor m("/detailed_view", "gpu-two.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(sizeReaches(main, 700, 700));
  EXPECT_TRUE(pictureShows(
      main, "two_detailed",
      {moreThan("first column", 1000, kScreenBar, 250, 43, 310, 63),
       moreThan("second column at x = 360", 1000, kScreenBar, 600, 43, 660, 63)}));
  toggleMode(main);
  ASSERT_TRUE(sizeReaches(main, 370, 500));
  EXPECT_TRUE(lineFits(main, kTemperatureLine));
  EXPECT_TRUE(pictureShows(main, "two_simplified",
                           {{"header bars in the one column", headerBarsAtX300, 2, 2}}));

  const DWORD start = GetTickCount();
  PostMessageA(main, WM_COMMAND, kExit, 0);
  ASSERT_TRUE(m.waitForExit(2500, nullptr)) << "still running 2.5 s after Exit with two GPUs";
  RecordProperty("exit_ms", static_cast<int>(GetTickCount() - start));
}

// The display at 144 DPI for the programs started while it lives: Wine reads
// LogPixels under HKCU\Control Panel\Desktop when a process starts. The old
// value (or its absence) comes back when the guard goes.
class DisplayDpi {
 public:
  explicit DisplayDpi(DWORD dpi) {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof old_;
    DWORD type = 0;
    hadOld_ = RegQueryValueExA(key_, "LogPixels", nullptr, &type,
                               reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS &&
              type == REG_DWORD;
    set_ = RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                          sizeof dpi) == ERROR_SUCCESS;
  }
  ~DisplayDpi() {
    if (key_ == nullptr) return;
    if (set_) {
      if (hadOld_) {
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                       sizeof old_);
      } else {
        RegDeleteValueA(key_, "LogPixels");
      }
    }
    RegCloseKey(key_);
  }
  bool set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  bool hadOld_ = false;
  bool set_ = false;
  DWORD old_ = 0;
};

// A window at least this wide whose height is the wanted one or the most the
// screen allows (a window is never made taller than the screen's track size).
::testing::AssertionResult widthBecomes(HWND main, LONG cx, unsigned timeoutMs = 10000) {
  SIZE s = {};
  ::testing::AssertionResult r = waitUntil(
      "the window " + std::to_string(cx) + " wide",
      [&] {
        s = windowSize(main);
        return s.cx == cx;
      },
      timeoutMs);
  if (!r) r << " (it is " << sizeText(s) << ")";
  return r;
}

// Runs in its own entry (the prefix's DPI is changed for its time).
TEST(GpuMonitorDpi, WindowSizesAreOneAndAHalfTimesAt144Dpi) {
  DisplayDpi dpi(144);
  ASSERT_TRUE(dpi.set());
  Monitor m("", "gpu-two.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // 350 x 500 at 96 DPI.
  ASSERT_TRUE(sizeReaches(main, 525, 750));
  // The first header bar at 1.5 x (10 .. 310, 28 .. 48).
  EXPECT_TRUE(pictureShows(main, "two_simplified_144dpi",
                           {moreThan("first header bar", 1500, kScreenBar, 375, 45, 465, 70)}));
  toggleMode(main);
  // 700 x 720 at 96 DPI; 1080 is taller than the 1024-line screen allows.
  ASSERT_TRUE(widthBecomes(main, 1050));
  EXPECT_GE(windowSize(main).cy, 750);
  EXPECT_LE(windowSize(main).cy, 1080);
  // The whole window, its bottom edge and scroll arrow too, is inside the
  // screen's work area: the report scrolls instead.
  RECT work = {};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  RECT frame = {};
  GetWindowRect(main, &frame);
  EXPECT_GE(frame.top, work.top);
  EXPECT_GE(frame.left, work.left);
  EXPECT_LE(frame.bottom, work.bottom) << "window " << frame.top << ".." << frame.bottom
                                       << ", work area " << work.top << ".." << work.bottom;
  EXPECT_LE(frame.right, work.right);
  // The second column's header bar at 1.5 x (360 .. 660, 43 .. 63).
  EXPECT_TRUE(pictureShows(
      main, "two_detailed_144dpi",
      {moreThan("first column", 1500, kScreenBar, 375, 66, 465, 93),
       moreThan("second column at x = 540", 1500, kScreenBar, 900, 66, 990, 93)}));
  toggleMode(main);
  // 370 x 500 at 96 DPI.
  ASSERT_TRUE(sizeReaches(main, 555, 750));
}

}  // namespace
