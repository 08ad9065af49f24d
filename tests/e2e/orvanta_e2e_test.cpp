// orvanta as a user starts it, driven through its windows under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/wait.h"
#include "tests/wine/registry_sandbox.h"

namespace {

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000;
constexpr int kBuildText = 1127;
constexpr int kGlDemos = 1135;
constexpr int kClDemos = 1136;
constexpr int kStartGl = 1111;
constexpr int kSplashVersion = 1144;
constexpr int kSplashStatus = 1143;
constexpr int kGpuTemperatureField = 1015;
constexpr int kVulkanDetailList = 1626;
constexpr int kDemoMsaaList = 1134;  // MSAA list of the start-options dialog 161

// One run of orvanta.exe in a folder of its own (the trace log lands there).
struct OrvantaRun {
  uidriver::Program app;
  std::string folder;
  HWND main = nullptr;

  bool start(const std::string& tag, const std::vector<std::string>& env = {},
             const std::string& args = "") {
    folder = uidriver::makeWorkFolder(tag);
    return app.start(uidriver::programFolder() + "orvanta.exe", args, env, folder);
  }
  HWND waitForMain() {
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    return main;
  }
  std::string traceLog() const { return uidriver::readFile(folder + "Orvanta_trace.log"); }
  // Quits through the "Quit" button; the exit code, or -1 when it did not end.
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

std::string screenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

TEST(OrvantaE2E, DefaultStartShowsSplashThenMainWindowAndQuitsWithZero) {
  OrvantaRun run;
  ASSERT_TRUE(run.start("default"));

  // The splash is up while the hardware is scanned.
  HWND splash = run.app.waitForWindow(uidriver::hasControl(kSplashVersion), kStartTimeoutMs);
  ASSERT_NE(splash, nullptr) << "no splash window";
  EXPECT_EQ(uidriver::controlText(splash, kSplashVersion), "Orvanta 1.9.3");
  EXPECT_EQ(uidriver::controlText(splash, kSplashStatus),
            "Scanning graphics hardware in progress.\n\rPlease wait...");
  uidriver::saveScreenshot(screenshotPath("splash.bmp"));

  ASSERT_NE(run.waitForMain(), nullptr) << "no main window";
  EXPECT_EQ(uidriver::windowText(run.main), "Pelwick Orvanta");
  const std::string build = uidriver::controlText(run.main, kBuildText);
  EXPECT_EQ(build.rfind("Build: 1.9.3 [", 0), 0u) << build;
  EXPECT_EQ(build.back(), ']') << build;
  EXPECT_NE(build.find(" @ "), std::string::npos) << build;

  // The splash closes once the main dialog is up.
  EXPECT_TRUE(testsupport::waitUntil("the splash to close",
                                     [&] { return !IsWindow(splash) || !IsWindowVisible(splash); },
                                     5000));

  HWND tabs = uidriver::control(run.main, kTabs);
  ASSERT_NE(tabs, nullptr);
  const std::vector<std::string> expectedTabs = {"GPU / CPU", "OpenGL", "CUDA", "OpenCL",
                                                 "Vulkan",    "Tools",  "About"};
  EXPECT_EQ(uidriver::tabTexts(tabs), expectedTabs);
  EXPECT_EQ(uidriver::tabSelection(tabs), 0);

  const auto gl = uidriver::comboItems(run.main, kGlDemos);
  ASSERT_EQ(gl.size(), 11u);
  EXPECT_EQ(gl.front(), "GL 4.x - Tessellation");
  EXPECT_EQ(gl[3], "GL 2.1 - Furry Cube");
  EXPECT_EQ(gl.back(), "GL 1.2 - Simple Mesh");
  EXPECT_EQ(uidriver::comboSelection(run.main, kGlDemos), 0);
  const auto cl = uidriver::comboItems(run.main, kClDemos);
  ASSERT_EQ(cl.size(), 8u);
  EXPECT_EQ(cl.front(), "CL GPU - 4D Quaternion Julia Set");
  EXPECT_EQ(cl.back(), "CL CPU - Post FX");
  EXPECT_EQ(uidriver::comboSelection(run.main, kClDemos), 0);

  uidriver::saveScreenshot(screenshotPath("main.bmp"));
  // The CPU clock is measured on a worker beside start-up and logged when done.
  EXPECT_TRUE(testsupport::waitUntil(
      "the CPU clock in the trace log",
      [&] { return run.traceLog().find("[INFO] CPU clock: ") != std::string::npos; }, 10000));
  EXPECT_EQ(run.quit(), 0);

  const std::string log = run.traceLog();
  const std::size_t clock = log.find("[INFO] CPU clock: ");
  ASSERT_NE(clock, std::string::npos) << log;
  EXPECT_GT(std::atoi(log.c_str() + clock + std::strlen("[INFO] CPU clock: ")), 0) << log;
  EXPECT_EQ(log.find("[INFO] CPU clock: ", clock + 1), std::string::npos) << "measured twice";
  EXPECT_NE(log.find("[INFO] Orvanta 1.9.3 startup"), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Detected graphics cards and GPUs:"), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Orvanta shutdown ok."), std::string::npos) << log;
  // The banner is written again just before the library shuts down.
  const std::size_t first = log.find("Orvanta 1.9.3 startup");
  EXPECT_NE(log.find("Orvanta 1.9.3 startup", first + 1), std::string::npos) << log;
  EXPECT_LT(log.rfind("Orvanta 1.9.3 startup"), log.find("Orvanta shutdown ok.")) << log;
}

// The seven pages in the order the main dialog creates them (the tab control
// keeps its child windows in that order), with the tab that shows each and a
// control only that page has (0 where a page has none of its own yet).
struct PageCase {
  const char* page;
  int tab;
  int ownControl;
};
const PageCase kPagesInCreationOrder[] = {
    {"GPU / CPU", 0, kGpuTemperatureField}, {"OpenGL", 1, 0}, {"Tools", 5, 0},
    {"CUDA", 2, 0},                         {"OpenCL", 3, 0}, {"About", 6, 0},
    {"Vulkan", 4, kVulkanDetailList},
};

TEST(OrvantaE2E, EachTabShowsItsOwnPage) {
  OrvantaRun run;
  ASSERT_TRUE(run.start("tabs"));
  ASSERT_NE(run.waitForMain(), nullptr);
  HWND tabs = uidriver::control(run.main, kTabs);
  const std::vector<HWND> pages = uidriver::childDialogs(tabs);
  ASSERT_EQ(pages.size(), 7u);
  // A page's own control is on that page alone.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (const PageCase& other : kPagesInCreationOrder) {
      if (other.ownControl == 0 || &other == &kPagesInCreationOrder[i]) continue;
      EXPECT_EQ(GetDlgItem(pages[i], other.ownControl), nullptr)
          << kPagesInCreationOrder[i].page << " page holds control " << other.ownControl;
    }
  }

  auto visiblePages = [&] {
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (IsWindowVisible(pages[i])) v.push_back(i);
    return v;
  };
  auto names = [&](const std::vector<std::size_t>& v) {
    std::string out;
    for (std::size_t i : v) out += std::string(out.empty() ? "" : ", ") + kPagesInCreationOrder[i].page;
    return out.empty() ? std::string("none") : out;
  };
  // Every tab, the first one last (it is selected at start).
  for (std::size_t k = 1; k <= pages.size(); ++k) {
    const std::size_t expected = k % pages.size();
    const PageCase& c = kPagesInCreationOrder[expected];
    SCOPED_TRACE(std::string("tab ") + std::to_string(c.tab) + " (" + c.page + ")");
    ASSERT_TRUE(uidriver::selectTab(tabs, c.tab));
    std::vector<std::size_t> v;
    EXPECT_TRUE(testsupport::waitUntil(
        std::string("the ") + c.page + " page alone",
        [&] { return (v = visiblePages()) == std::vector<std::size_t>{expected}; }, 5000))
        << "shown: " << names(v);
    if (c.ownControl != 0) {
      EXPECT_NE(GetDlgItem(pages[expected], c.ownControl), nullptr)
          << "control " << c.ownControl << " is missing";
    }
  }

  // llvmpipe's OpenGL 4.5 has everything the demos need: no entry is
  // refused, each opens its start-options dialog (cancelled here).
  const std::vector<std::string> gl = uidriver::comboItems(run.main, kGlDemos);
  ASSERT_EQ(gl.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    ASSERT_TRUE(uidriver::selectComboItem(run.main, kGlDemos, i));
    ASSERT_TRUE(uidriver::clickButton(run.main, kStartGl));
    HWND options = run.app.waitForWindow(uidriver::hasControl(kDemoMsaaList), 10000);
    uidriver::MessageBoxInfo box;
    if (run.app.findMessageBox(&box)) {
      ADD_FAILURE() << "entry " << i << " refused: " << box.text;
      uidriver::closeMessageBox(box);
      uidriver::waitUntil([&] { return !run.app.findMessageBox(nullptr); }, 5000);
    }
    ASSERT_NE(options, nullptr) << "entry " << i << ": no start-options dialog";
    EXPECT_EQ(uidriver::windowText(options), gl[i]);
    ASSERT_TRUE(uidriver::clickButton(options, IDCANCEL));
    ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(options); }, 10000));
  }

  // No GPU temperature here: minimising leaves the title as it was, over
  // more than one tick of the one-second timer.
  ASSERT_TRUE(uidriver::minimize(run.main));
  EXPECT_TRUE(testsupport::holdsFor(
      "the title \"Pelwick Orvanta\"",
      [&] { return uidriver::windowText(run.main) == "Pelwick Orvanta"; }, 1500))
      << "title: " << uidriver::windowText(run.main);
  ASSERT_TRUE(uidriver::restore(run.main));
  EXPECT_EQ(uidriver::windowText(run.main), "Pelwick Orvanta");
  EXPECT_EQ(run.quit(), 0);
}

TEST(OrvantaResources, VersionIconManifestAndDialogs) {
  const std::string exe = uidriver::programFolder() + "orvanta.exe";
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 9u);
  EXPECT_EQ(fixed->dwFileVersionLS >> 16, 3u);
  char* text = nullptr;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904b0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &len));
  EXPECT_STREQ(text, "1.9.3");

  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(169), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */),
            nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */),
            nullptr);
  for (int dialog : {129, 130, 131, 133, 137, 160, 161, 172, 175, 179}) {
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(dialog), MAKEINTRESOURCEA(5) /* RT_DIALOG */),
              nullptr)
        << dialog;
  }
  FreeLibrary(module);
}

// "Start |>" refusals on drivers that lack what the demo needs.
struct RefusalCase {
  const char* name;
  const char* environment;
  int demoIndex;
  const char* refusal;
};

class OrvantaRefusal : public testing::TestWithParam<RefusalCase> {};

// Mesa reads its variables from the Linux environment, which a Windows
// process hands to the programs it starts unchanged: each case runs as its
// own test (e2e.orvanta.<name>) with the variable set for the whole run.
TEST_P(OrvantaRefusal, StartShowsTheRefusalAndStartsNothing) {
  const RefusalCase& c = GetParam();
  const char* driver = std::getenv("ORVANTA_E2E_DRIVER");
  if (!driver || c.name != std::string(driver)) {
    GTEST_SKIP() << "runs as e2e.orvanta." << c.name << " with " << c.environment;
  }
  OrvantaRun run;
  ASSERT_TRUE(run.start(c.name));
  ASSERT_NE(run.waitForMain(), nullptr);

  ASSERT_TRUE(uidriver::selectComboItem(run.main, kGlDemos, c.demoIndex));
  ASSERT_TRUE(uidriver::clickButton(run.main, kStartGl));
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(run.app.waitForMessageBox(10000, &box)) << "no refusal box";
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, c.refusal);
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  ASSERT_TRUE(testsupport::waitUntil("the refusal box to close",
                                     [&] { return !run.app.findMessageBox(nullptr); }, 5000));
  // Nothing else opened: only the main window is left.
  EXPECT_EQ(run.app.windows().size(), 1u);

  // An entry without requirement is not refused: its start-options dialog
  // opens (cancelled here).
  ASSERT_TRUE(uidriver::selectComboItem(run.main, kGlDemos, 10));
  ASSERT_TRUE(uidriver::clickButton(run.main, kStartGl));
  HWND options = run.app.waitForWindow(uidriver::hasControl(kDemoMsaaList), 10000);
  EXPECT_FALSE(run.app.findMessageBox(nullptr));
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(uidriver::clickButton(options, IDCANCEL));
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(options); }, 10000));

  EXPECT_EQ(run.quit(), 0);
  // Every message box is also in the trace log, as an error.
  EXPECT_NE(run.traceLog().find(std::string("[ERROR] ") + c.refusal), std::string::npos)
      << run.traceLog();
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, OrvantaRefusal,
    testing::Values(
        RefusalCase{"gl15", "MESA_GL_VERSION_OVERRIDE=1.5", 3,
                    "This demo requires the support of OpenGL 2.0."},
        RefusalCase{"nofbo", "MESA_EXTENSION_OVERRIDE=-GL_EXT_framebuffer_object", 6,
                    "This demo requires the support of OpenGL 2.0 and FBO."}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

#if defined(ORVANTA_HAVE_NVAPI_DOUBLE)
// One simulated GeForce 9500 GT at 57 degrees behind the NVAPI double, found
// through PATH (the doubles are not next to orvanta.exe).
bool StartWithSimulatedNvidiaGpu(OrvantaRun& run, const std::string& tag) {
  const std::string scenario = uidriver::makeWorkFolder(tag + "-scenario") + "nvidia.ini";
  FILE* f = std::fopen(scenario.c_str(), "w");
  if (f == nullptr) return false;
  std::fputs("[nvidia.gpu0]\nbus = 1\ndevice = 0x0640\nname = GeForce 9500 GT\n"
             "sensor_targets = 1\nsensor_temps = 57\n",
             f);
  std::fclose(f);
  // The doubles' folder, a Linux path seen through Wine's Z: drive.
  std::string doubles = "Z:" ORVANTA_NVIDIA_TEST_DIR;
  std::replace(doubles.begin(), doubles.end(), '/', '\\');
  char path[8192] = {};
  GetEnvironmentVariableA("PATH", path, sizeof path);
  return run.start(tag, {"ORVANTA_SCENARIO=" + scenario, "PATH=" + doubles + ";" + path});
}

TEST(OrvantaE2E, NvidiaGpusAreLoggedAndTheTitleFollowsThePrimaryAdapter) {
  OrvantaRun run;
  ASSERT_TRUE(StartWithSimulatedNvidiaGpu(run, "nvidia"));
  ASSERT_NE(run.waitForMain(), nullptr);
  // Wine's display adapter (vendor 0x0000) is the primary one, so the main
  // GPU temperature, which follows the primary adapter's vendor, reads 0:
  // the title keeps its start form and the temperature field shows the
  // not-available bar.
  // (A primary NVIDIA adapter would put "Pelwick Orvanta - GPU: 57°" "C" there.)
  // Over two ticks of the one-second timer:
  EXPECT_TRUE(testsupport::holdsFor(
      "the title \"Pelwick Orvanta\"",
      [&] { return uidriver::windowText(run.main) == "Pelwick Orvanta"; }, 2500))
      << "title: " << uidriver::windowText(run.main);
  for (HWND p : uidriver::childDialogs(uidriver::control(run.main, kTabs))) {
    if (GetDlgItem(p, kGpuTemperatureField) == nullptr) continue;
    EXPECT_EQ(uidriver::controlText(p, kGpuTemperatureField),
              "__________| not available :(  |__________");
  }
  EXPECT_EQ(run.quit(), 0);
  // The GPU list itself comes from NVAPI and is logged with its temperature.
  const std::string log = run.traceLog();
  const std::size_t gpu = log.find("[INFO] - GPU 1:  ");
  ASSERT_NE(gpu, std::string::npos) << log;
  EXPECT_NE(log.find("9500 GT", gpu), std::string::npos) << log;
  EXPECT_NE(log.find("----> GPU temperature: 57.000\xB0" "C", gpu), std::string::npos) << log;
  EXPECT_NE(log.find("----> Graphics driver: ", gpu), std::string::npos) << log;
}

// Runs only as e2e.orvanta.nvidia_primary, alone: it makes Wine's display
// adapter report an NVIDIA PCI ID to every process of the prefix for a while.
TEST(OrvantaNvidiaPrimary, TitleShowsTheMainGpuTemperatureWithinTwoSeconds) {
  const char* enabled = std::getenv("ORVANTA_E2E_NVIDIA_PRIMARY");
  if (!enabled || std::string(enabled) != "1") {
    GTEST_SKIP() << "changes the display adapter of the whole prefix (run as e2e.orvanta.nvidia_primary)";
  }
  // Wine reports the adapter's HardwareID as the primary display device's
  // DeviceID, which gives the main vendor: NVIDIA here.
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty()) << "no enumeration key for the primary display device";
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_10DE&DEV_0640&SUBSYS_00000000&REV_A1"));

  OrvantaRun run;
  ASSERT_TRUE(StartWithSimulatedNvidiaGpu(run, "nvidia-primary"));
  ASSERT_NE(run.waitForMain(), nullptr);
  const std::string expected = "Pelwick Orvanta - GPU: 57\xB0" "C";
  EXPECT_TRUE(testsupport::waitUntil("the temperature title",
                                     [&] { return uidriver::windowText(run.main) == expected; }, 2000))
      << "title: " << uidriver::windowText(run.main);
  // The GPU page's temperature field follows the same timer.
  std::string field;
  for (HWND p : uidriver::childDialogs(uidriver::control(run.main, kTabs))) {
    if (GetDlgItem(p, kGpuTemperatureField)) field = uidriver::controlText(p, kGpuTemperatureField);
  }
  EXPECT_NE(field.find("57"), std::string::npos) << field;
  // Minimised, the title loses the product name; restored, it has it again.
  ShowWindow(run.main, SW_MINIMIZE);
  EXPECT_TRUE(testsupport::waitUntil(
      "the minimised title",
      [&] { return uidriver::windowText(run.main) == "GPU: 57\xB0" "C"; }, 3000))
      << "minimised title: " << uidriver::windowText(run.main);
  ShowWindow(run.main, SW_RESTORE);
  EXPECT_TRUE(testsupport::waitUntil("the restored title",
                                     [&] { return uidriver::windowText(run.main) == expected; }, 3000))
      << "restored title: " << uidriver::windowText(run.main);
  EXPECT_EQ(run.quit(), 0);
}
#endif  // ORVANTA_HAVE_NVAPI_DOUBLE

// Runs only on a display without GLX (the e2e.orvanta.noglx test sets it up).
TEST(OrvantaNoGl, StartupErrorIsShownAndTheExitCodeIsZero) {
  const char* expect = std::getenv("ORVANTA_EXPECT_NO_GL");
  if (!expect || std::string(expect) != "1") {
    GTEST_SKIP() << "needs a display without GLX (run as e2e.orvanta.noglx)";
  }
  OrvantaRun run;
  ASSERT_TRUE(run.start("noglx"));
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(run.app.waitForMessageBox(kStartTimeoutMs, &box)) << "no error box";
  EXPECT_EQ(box.caption, "Orvanta Error");
  // The program's own text first, the library's reason below it.
  EXPECT_EQ(box.text.rfind("Could not initialize Karvex. Orvanta startup failed. Bye!\n\n"
                           "no OpenGL context of version ", 0),
            0u)
      << box.text;
  // The splash is gone and no main window was made.
  for (HWND w : run.app.windows()) {
    EXPECT_EQ(uidriver::windowText(w).rfind("Pelwick Orvanta", 0), std::string::npos);
    EXPECT_EQ(GetDlgItem(w, kSplashVersion), nullptr) << "splash still open";
  }
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  unsigned long code = 99;
  ASSERT_TRUE(run.app.waitForExit(20000, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_NE(run.traceLog().find("[ERROR] Could not initialize Karvex. Orvanta startup failed. Bye!"),
            std::string::npos)
      << run.traceLog();
}

}  // namespace
