// The GPU monitor as a user runs it: window, menus, sizes, tools and exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/e2e/gpu_window_reader_protocol.h"
#include "tests/support/win_process.h"

using testsupport::programFolder;
using uidriver::controlText;
using uidriver::windowText;

namespace {

constexpr UINT kExit = 105;
constexpr UINT kAbout = 104;
constexpr UINT kViewMode = 32771;
constexpr UINT kVersions = 32772;
constexpr UINT kMemoryInfo = 32777;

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

// The size after a toggle, once the window has taken it.
SIZE toggleAndWait(HWND main, SIZE previous) {
  SendMessageA(main, WM_COMMAND, kViewMode, 0);
  SIZE s = windowSize(main);
  for (int i = 0; i < 40 && s.cx == previous.cx && s.cy == previous.cy; ++i) {
    Sleep(50);
    s = windowSize(main);
  }
  return s;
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

// The window's client area as the screen shows it, saved as a BMP next to the
// test program; returns the pixels (0x00RRGGBB) row by row, top down.
std::vector<std::uint32_t> captureClient(HWND hwnd, const std::string& name, int* width,
                                         int* height) {
  RECT rc = {};
  GetClientRect(hwnd, &rc);
  const int w = rc.right, h = rc.bottom;
  *width = w;
  *height = h;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  if (w <= 0 || h <= 0) return pixels;
  // From the window's own device context, not the screen: windows of tests
  // running beside this one may lie over the monitor.
  HDC client = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(client);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, client, 0, 0, SRCCOPY);
  GdiFlush();
  std::memcpy(pixels.data(), bits, pixels.size() * 4);
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
  HANDLE f = CreateFileA((programFolder() + "gpu_screen_" + name + ".bmp").c_str(), GENERIC_WRITE,
                         0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD n = 0;
    WriteFile(f, &fh, sizeof fh, &n, nullptr);
    WriteFile(f, &bi.bmiHeader, sizeof bi.bmiHeader, &n, nullptr);
    WriteFile(f, bits, static_cast<DWORD>(pixels.size() * 4), &n, nullptr);
    CloseHandle(f);
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(hwnd, client);
  return pixels;
}

int countColour(const std::vector<std::uint32_t>& pixels, int width, std::uint32_t rgb, int left,
                int top, int right, int bottom) {
  int n = 0;
  const int height = static_cast<int>(pixels.size()) / (width > 0 ? width : 1);
  for (int y = top; y < bottom && y < height; ++y) {
    for (int x = left; x < right && x < width; ++x) n += pixels[y * width + x] == rgb ? 1 : 0;
  }
  return n;
}

TEST(GpuMonitor, NoGpuReportIsPaintedEverySecond) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Sleep(2500);  // two ticks of the elapsed-time timer
  int w = 0, h = 0;
  const std::vector<std::uint32_t> pixels = captureClient(main, "fallback", &w, &h);
  ASSERT_GT(w, 300);
  ASSERT_GT(h, 150);
  const std::uint32_t background = 0x335176, dim = 0x969696, bright = 0xFAFAFA, black = 0;
  EXPECT_GT(countColour(pixels, w, background, 0, 0, w, h), w * h / 2) << "dark blue background";
  EXPECT_GT(countColour(pixels, w, black, 10, 5, 200, 20), 20) << "elapsed time";
  EXPECT_GT(countColour(pixels, w, dim, 10, 20, 300, 50), 50) << "the two grey lines";
  EXPECT_GT(countColour(pixels, w, bright, 10, 60, 300, 75), 30) << "the adapter summary";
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
  SIZE s = windowSize(main);
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 250);
  s = toggleAndWait(main, s);
  EXPECT_EQ(viewMenuText(m), "Simplified mode");
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 250);
  s = toggleAndWait(main, s);
  EXPECT_EQ(viewMenuText(m), "Detailed mode");
  EXPECT_EQ(s.cx, 370);
  EXPECT_EQ(s.cy, 250);
}

TEST(GpuMonitor, DetailedViewOptionStartsInDetailedMode) {
  Monitor m("/detailed_view");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(viewMenuText(m), "Simplified mode");
  SIZE s = windowSize(main);
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 250);
  s = toggleAndWait(main, s);
  EXPECT_EQ(viewMenuText(m), "Detailed mode");
  EXPECT_EQ(s.cx, 370);
  EXPECT_EQ(s.cy, 250);
}

TEST(GpuMonitor, ScrollingStopsAtTheRangeEnd) {
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // The window is visible before its first size message has been handled.
  auto info = m.inspect();
  for (int i = 0; i < 100 && info["scroll.page"] == "0"; ++i) {
    Sleep(100);
    info = m.inspect();
  }
  ASSERT_EQ(info["window"], "found");
  EXPECT_EQ(info["scroll.min"], "0");
  EXPECT_EQ(info["scroll.max"], "99");
  EXPECT_EQ(info["scroll.pos"], "0");
  EXPECT_GT(std::atoi(info["scroll.page"].c_str()), 0) << "client height / line height";
  for (int i = 0; i < 3; ++i) SendMessageA(main, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(m.inspect()["scroll.pos"], "3");
  SendMessageA(main, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(m.inspect()["scroll.pos"], "2");
  for (int i = 0; i < 150; ++i) SendMessageA(main, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_LE(std::atoi(m.inspect()["scroll.pos"].c_str()), 99);
  EXPECT_GT(std::atoi(m.inspect()["scroll.pos"].c_str()), 50);
  SendMessageA(main, WM_VSCROLL, SB_TOP, 0);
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
  Sleep(2300);
  EXPECT_EQ(controlText(window, 1005), expected);
  PostMessageA(window, WM_CLOSE, 0, 0);
  for (int i = 0; i < 200 && IsWindow(window); ++i) Sleep(50);

  EXPECT_FALSE(IsWindow(window));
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
  for (int i = 0; i < 200 && IsWindow(about); ++i) Sleep(50);
  ASSERT_FALSE(IsWindow(about));

  // Alt+"/" opens it as well: typed on the keyboard of the monitor's window
  // (made the foreground window first; other tests' windows share the desktop).
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  for (int i = 0; i < 20 && GetForegroundWindow() != main; ++i) {
    SetForegroundWindow(main);
    Sleep(50);
  }
  EXPECT_EQ(GetForegroundWindow(), main);
  INPUT keys[4] = {};
  const WORD vks[4] = {VK_MENU, VK_OEM_2, VK_OEM_2, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = vks[i];
    keys[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  about = m.waitForWindow("#32770", "About", 5000);
  ASSERT_NE(about, nullptr) << "Alt+/ did not open the About box";
  PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
}

TEST(GpuMonitor, ExitEndsTheProcessWithinTwoAndAHalfSeconds) {
  Monitor m("/detailed_view");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  Sleep(1500);  // the timers and the refresh thread are running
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

// Run as e2e.gpu.no_opengl on a display without GLX: no OpenGL context, so
// the library cannot initialise.
TEST(GpuMonitor, KarvexErrorWhenTheLibraryCannotInitialise) {
  if (std::getenv("BRONTIDE_E2E_NO_GLX") == nullptr) GTEST_SKIP() << "needs a display without GLX";
  Monitor m("");
  ASSERT_TRUE(m.started());
  HWND box = m.waitForWindow("#32770", "Brontide");
  ASSERT_NE(box, nullptr) << "no message box captioned Brontide";
  EXPECT_EQ(messageBoxText(box), "Karvex Error!");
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

struct Shot {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  int count(std::uint32_t rgb, int left, int top, int right, int bottom) const {
    return countColour(pixels, w, rgb, left, top, right, bottom);
  }
};

Shot shoot(HWND main, const std::string& name) {
  Shot s;
  // Other tests' windows share the screen: keep this one above them.
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(main);
  Sleep(1500);  // a paint of the elapsed-time timer after the last change
  s.pixels = captureClient(main, name, &s.w, &s.h);
  return s;
}

SIZE waitForReady(Monitor& m) {
  (void)m;
  Sleep(2500);  // the refresh thread's static pass and first live pass
  return windowSize(m.mainWindow());
}

TEST(GpuMonitor, SimulatedNvidiaGpuInBothModes) {
  Monitor m("", "gpu-nvidia-one.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  SIZE s = waitForReady(m);
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 250);
  Shot simple = shoot(main, "nvidia_simplified");
  // Header bar at (10, 28)-(310, 48), its shadow below and right of it.
  EXPECT_GT(simple.count(kScreenBar, 250, 28, 310, 48), 1000);
  EXPECT_GT(simple.count(kScreenShadow, 310, 32, 314, 52), 40);
  EXPECT_GT(simple.count(kScreenWhite, 10, 30, 250, 45), 30) << "header text";
  EXPECT_GT(simple.count(kScreenHot, 10, 55, 340, 250), 100) << "temperatures and current clocks";

  s = toggleAndWait(main, s);
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 720);
  Shot detailed = shoot(main, "nvidia_detailed");
  EXPECT_GT(detailed.count(kScreenBar, 250, 43, 310, 63), 1000) << "detailed column starts at 45";
  EXPECT_GT(detailed.count(kScreenStateClock, 10, 60, 340, detailed.h), 100)
      << "clocks of the performance-state list";
}

TEST(GpuMonitor, SimulatedAtiGpuInBothModes) {
  Monitor m("/detailed_view", "gpu-ati-one.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  SIZE s = waitForReady(m);
  EXPECT_EQ(s.cx, 350);
  EXPECT_EQ(s.cy, 700);
  Shot detailed = shoot(main, "ati_detailed");
  EXPECT_GT(detailed.count(kScreenBar, 250, 43, 310, 63), 1000);
  EXPECT_GT(detailed.count(kScreenStateClock, 10, 60, 340, detailed.h), 100);
  s = toggleAndWait(main, s);
  EXPECT_EQ(s.cx, 370);
  EXPECT_EQ(s.cy, 250);
  Shot simple = shoot(main, "ati_simplified");
  EXPECT_GT(simple.count(kScreenBar, 250, 28, 310, 48), 1000);
  EXPECT_GT(simple.count(kScreenHot, 10, 55, 340, simple.h), 100) << "maximum state clocks";
  EXPECT_EQ(simple.count(kScreenStateClock, 0, 0, simple.w, simple.h), 0)
      << "no state list in simplified mode";
}

TEST(GpuMonitor, SimulatedTwoGpusSideBySideAndStacked) {
  Monitor m("/detailed_view", "gpu-two.ini");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  SIZE s = waitForReady(m);
  EXPECT_EQ(s.cx, 700);
  EXPECT_EQ(s.cy, 700);
  Shot detailed = shoot(main, "two_detailed");
  EXPECT_GT(detailed.count(kScreenBar, 250, 43, 310, 63), 1000) << "first column";
  EXPECT_GT(detailed.count(kScreenBar, 600, 43, 660, 63), 1000) << "second column at x = 360";
  s = toggleAndWait(main, s);
  EXPECT_EQ(s.cx, 370);
  EXPECT_EQ(s.cy, 500);
  Shot simple = shoot(main, "two_simplified");
  // Two header bars in the one column.
  int bars = 0;
  for (int y = 0; y < simple.h; ++y) {
    const bool bar = simple.pixels[y * simple.w + 300] == kScreenBar;
    const bool above = y > 0 && simple.pixels[(y - 1) * simple.w + 300] == kScreenBar;
    bars += bar && !above ? 1 : 0;
  }
  EXPECT_EQ(bars, 2);

  const DWORD start = GetTickCount();
  PostMessageA(main, WM_COMMAND, kExit, 0);
  ASSERT_TRUE(m.waitForExit(2500, nullptr)) << "still running 2.5 s after Exit with two GPUs";
  RecordProperty("exit_ms", static_cast<int>(GetTickCount() - start));
}

}  // namespace
