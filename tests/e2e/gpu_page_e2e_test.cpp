// The "GPU / CPU" page of orvanta as a user sees it under Wine: the fields of
// Wine's own display adapter against karvexinfo's output of the same run,
// the check boxes that cannot be changed, the monitor button with and
// without gpu.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/driver/ui_driver.h"
#include "tests/support/browser_double.h"
#include "tests/support/vendor_environment.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"
#include "tests/wine/registry_sandbox.h"

namespace {

// Runs the real orvanta.exe and reads its dialog controls, checking them against the label lines
// karvexinfo.exe prints and against fixed strings. A test starts the program through OrvantaRun,
// and waitForPage must succeed next, because it fills the window handles that field, the click
// helpers and quit work on. The posing tests write a HardwareID to the registry before either
// program starts and give both the same vendor doubles and scenario, so that their outputs can be
// compared. A browser double records the address the page opens, and the monitor tests watch for a
// separate gpu.exe window by its title.
constexpr unsigned kStartTimeoutMs = 60000;
// The numbers from here to kGetLatest are dialog control ids, looked up at run time in the
// program's windows. A changed id in the dialogs shows up here as a failed lookup or a wrong text,
// not as a build error.
constexpr int kTabs = 1000;
constexpr int kCardGroup = 1007;
constexpr int kRenderer = 1001;
constexpr int kDrivers = 1003;
constexpr int kSmSimd = 1012, kSmSimdLabel = 1135;
constexpr int kTpc = 1034, kTpcLabel = 1231;
constexpr int kShaderClock = 1139, kShaderLabel = 1230;
constexpr int kGpuClock = 1137, kMemoryClock = 1138, kMaxVddc = 1129;
constexpr int kTemperature = 1015;
constexpr int kOpenGl = 1035, kGlExtensions = 1037;
constexpr int kOpenCl = 1038, kClDevices = 1039, kCuda = 1040;
constexpr int kCpu = 1026, kSystemMemory = 1030, kOs = 1029;
constexpr int kOpenClBox = 1151, kCudaBox = 1152, kPhysxBox = 1153;
constexpr int kMonitorButton = 1236;
constexpr int kGetLatest = 1241;

// One run of the program. Both handles stay null until waitForPage has found them, so field and
// quit have nothing to work on before that.
struct OrvantaRun {
  uidriver::Program app;
  HWND main = nullptr;
  HWND page = nullptr;

  bool start(const std::string& exe, const std::string& workFolder,
             const std::vector<std::string>& env = {}) {
    return app.start(exe, "", env, workFolder);
  }
  // The title is matched by its start only, because it may already carry a temperature, as in the
  // NVIDIA test. False means that no such window came within the timeout or that none of the tab
  // control's child dialogs holds the kGetLatest button.
  bool waitForPage() {
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    if (main == nullptr) return false;
    for (HWND p : uidriver::childDialogs(uidriver::control(main, kTabs))) {
      // Control 1236 is on the OpenCL page too; ">Get latest" only here.
      if (GetDlgItem(p, kGetLatest) != nullptr) page = p;
    }
    return page != nullptr;
  }
  std::string field(int id) const { return uidriver::controlText(page, id); }
  // Ends the program through its OK button and returns its exit code. A failed click and a program
  // still running after 20 seconds both give -1, so comparing the result with 0 covers these cases
  // too.
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

// CreateDirectoryA fails when the folder is there already, which is the normal case after the
// first screenshot, so its result is not looked at.
std::string screenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

// Uses EXPECT, not ASSERT, since a gtest ASSERT needs a function returning void. After a failure
// the map may therefore be empty or incomplete, and callers have to check for that themselves.
std::map<std::string, std::string> karvexinfo(const std::vector<std::string>& env = {}) {
  const auto r = testsupport::runProcess(
      "\"" + uidriver::programFolder() + "karvexinfo.exe\" --no-cpu-clock", env);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  return testsupport::parseLabelLines(r.output);
}

// Rebuilds the page's OpenGL text from three labels: major "4", minor "6" and GLSL "4.60" give
// "Core: 4.6 - GLSL: 4.60". The map is not const because operator[] adds a missing label as an
// empty string, which then counts as 0.
std::string expectedOpenGlLine(std::map<std::string, std::string>& info) {
  char line[128];
  std::snprintf(line, sizeof line, "Core: %d.%d - GLSL: %.2f", std::atoi(info["gl.major"].c_str()),
                std::atoi(info["gl.minor"].c_str()), std::strtod(info["gl.glsl_version"].c_str(), nullptr));
  return line;
}

// The addresses expected in the three page tests begin with this host and port, so they have to
// change together.
constexpr const char* kWebHost = "ORVANTA_WEB_HOST=127.0.0.1:9";

// ">Get latest" hands the maker's driver page to the browser.
void ExpectGetLatestOpens(OrvantaRun& run, const testsupport::BrowserDouble& browser,
                          const std::string& address) {
  // An ASSERT that fails here leaves only this helper; the calling test goes on and still quits
  // the program. The size check below keeps opened[0] from being read when nothing was opened.
  ASSERT_TRUE(uidriver::clickButton(run.page, kGetLatest));
  const std::vector<std::string> opened = browser.waitForAddresses(1, 20000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], address);
}

// Wine's own adapter: the "other vendor" page.
TEST(GpuPageWine, FieldsOfWinesAdapterMatchKarvexinfo) {
  std::map<std::string, std::string> info = karvexinfo();
  ASSERT_FALSE(info.empty());
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  OrvantaRun run;
  ASSERT_TRUE(run.start(uidriver::programFolder() + "orvanta.exe", uidriver::makeWorkFolder("gpupage"),
                        {browser.environment(), kWebHost}));
  ASSERT_TRUE(run.waitForPage());
  // Let the page paint before the picture.
  Sleep(1500);
  uidriver::saveScreenshot(screenshotPath("gpu_page_wine.bmp"));

  EXPECT_EQ(run.field(kCardGroup), "Main video card");
  EXPECT_EQ(run.field(kRenderer), info["adapter.renderer_name"]);
  EXPECT_EQ(run.field(kDrivers), info["adapter.driver_version"]);
  EXPECT_EQ(run.field(kOpenGl), expectedOpenGlLine(info));
  EXPECT_EQ(run.field(kGlExtensions), info["gl.extension_count"]);
  for (int id : {kGpuClock, kMemoryClock, kShaderClock, kMaxVddc}) EXPECT_EQ(run.field(id), "N/A") << id;
  EXPECT_EQ(run.field(kTemperature), "__________| not available :(  |__________");
  EXPECT_EQ(run.field(kSmSimd), "");
  EXPECT_EQ(run.field(kTpc), "");
  // The labels are greyed together with their values, so both ids of each pair are checked.
  for (int id : {kSmSimd, kSmSimdLabel, kTpc, kTpcLabel, kShaderClock, kShaderLabel}) {
    EXPECT_FALSE(uidriver::isEnabled(run.page, id)) << id;
  }
  EXPECT_FALSE(run.field(kCpu).empty());
  EXPECT_NE(run.field(kSystemMemory).find(" MB"), std::string::npos);
  EXPECT_FALSE(run.field(kOs).empty());
  // 32-bit OpenCL has no platform here and Wine has no CUDA; the 64-bit
  // build sees PoCL's CPU device.
  if (sizeof(void*) == 4) {
    // The branch follows the pointer size of the test program itself, so it fits only when
    // orvanta.exe is built for the same width.
    EXPECT_EQ(run.field(kOpenCl), "No OpenCL support  :(");
    EXPECT_EQ(run.field(kClDevices), "0");
  } else {
    EXPECT_NE(run.field(kOpenCl).find("(CPU)"), std::string::npos) << run.field(kOpenCl);
  }
  EXPECT_EQ(run.field(kCuda), "No CUDA support");
  EXPECT_EQ(run.field(kPhysxBox), "PhysX(n.a.)");
  EXPECT_FALSE(uidriver::isChecked(run.page, kPhysxBox));
  EXPECT_FALSE(uidriver::isChecked(run.page, kCudaBox));
  // The title keeps its start form: no temperature.
  EXPECT_EQ(uidriver::windowText(run.main), "Pelwick Orvanta");

  // Clicks on the boxes leave them as computed.
  const bool openclTicked = uidriver::isChecked(run.page, kOpenClBox);
  // What the OpenCL box shows depends on the build and the platform found, so its tick and caption
  // are remembered before the clicks. The other two boxes were already checked above to be
  // unticked.
  const std::string openclCaption = run.field(kOpenClBox);
  for (int id : {kOpenClBox, kCudaBox, kPhysxBox}) ASSERT_TRUE(uidriver::clickCheckBox(run.page, id));
  EXPECT_TRUE(testsupport::holdsFor("the boxes as computed", [&] {
    return uidriver::isChecked(run.page, kOpenClBox) == openclTicked &&
           !uidriver::isChecked(run.page, kCudaBox) && !uidriver::isChecked(run.page, kPhysxBox) &&
           run.field(kOpenClBox) == openclCaption && run.field(kPhysxBox) == "PhysX(n.a.)";
  }, 1500));
  // Tab and mnemonics reach the pages' controls.
  EXPECT_NE(GetWindowLongA(uidriver::control(run.main, kTabs), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
  // The id in the address goes with the adapter's vendor: 22 here, 20 in the NVIDIA test and 21 in
  // the ATI one.
  ExpectGetLatestOpens(run, browser, "http://127.0.0.1:9/redirect.php?id=22");
  EXPECT_EQ(run.quit(), 0);
}

// Looks for the exact title, version included, among the top-level windows of all processes, so it
// also finds a monitor that no test started.
HWND findMonitorWindow() { return FindWindowA(nullptr, "Brontide v0.3.1"); }

// The monitor is a process of its own, so quitting orvanta is not relied on to end it. WM_CLOSE is
// only posted; the process then gets 10 seconds to end before it is terminated. With no monitor
// window the function does nothing.
void closeMonitor() {
  HWND w = findMonitorWindow();
  if (w == nullptr) return;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  PostMessageA(w, WM_CLOSE, 0, 0);
  // Waiting needs SYNCHRONIZE and the fallback needs PROCESS_TERMINATE. A null handle, for
  // instance when the process has already gone, skips both.
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  if (process != nullptr) {
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
    CloseHandle(process);
  }
}

// Started from another current folder, orvanta finds gpu.exe beside itself.
TEST(GpuPageMonitor, StartsTheMonitorBesideTheProgramFromAnotherFolder) {
  // A monitor left open by something else would satisfy the wait below at once, whether or not the
  // button worked.
  ASSERT_EQ(findMonitorWindow(), nullptr) << "a monitor runs already";
  OrvantaRun run;
  ASSERT_TRUE(run.start(uidriver::programFolder() + "orvanta.exe", uidriver::makeWorkFolder("monitor")));
  ASSERT_TRUE(run.waitForPage());
  ASSERT_TRUE(uidriver::clickButton(run.page, kMonitorButton));
  EXPECT_TRUE(testsupport::waitUntil("the monitor window", [] { return findMonitorWindow() != nullptr; },
                                     60000));
  uidriver::MessageBoxInfo box;
  // A missing gpu.exe is reported in a message box, so none may be open here.
  EXPECT_FALSE(run.app.findMessageBox(&box)) << box.text;
  // A monitor left running would make the next test's check for no monitor window fail.
  closeMonitor();
  EXPECT_EQ(run.quit(), 0);
}

// A copy of orvanta.exe alone in a folder, started from there: no gpu.exe.
TEST(GpuPageMonitor, MissingMonitorShowsTheError) {
  const std::string folder = uidriver::makeWorkFolder("nomonitor");
  const std::string copy = folder + "orvanta.exe";
  // FALSE lets the copy replace one that is already in the folder.
  ASSERT_TRUE(CopyFileA((uidriver::programFolder() + "orvanta.exe").c_str(), copy.c_str(), FALSE));
  OrvantaRun run;
  ASSERT_TRUE(run.start(copy, folder));
  ASSERT_TRUE(run.waitForPage());
  ASSERT_TRUE(uidriver::clickButton(run.page, kMonitorButton));
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(run.app.waitForMessageBox(10000, &box));
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text, "GPU monitoring tool not found (gpu.exe).");
  EXPECT_TRUE(uidriver::closeMessageBox(box));
  EXPECT_EQ(findMonitorWindow(), nullptr);
  EXPECT_EQ(run.quit(), 0);
}

// ---- Wine's adapter posing as an NVIDIA or ATI/AMD one ----
// These run alone (e2e.orvanta.gpu_page.nvidia and .ati): the adapter's
// HardwareID changes for every process of the prefix while they run.

// Environment of a run with the vendor doubles of `folder` and a scenario.
std::vector<std::string> vendorEnvironment(const char* folder, const char* scenario) {
  return testsupport::VendorDoubleEnvironment(folder,
                                              std::string(ORVANTA_SCENARIO_DIR) + "/" + scenario);
}

// The page's renderer, driver and OpenGL fields against karvexinfo's output
// of the same run.
void ExpectSameAsKarvexinfo(const OrvantaRun& run, std::map<std::string, std::string>& info) {
  // A label missing from the output reads as an empty string and would match an empty field, so
  // the name must hold something before the comparisons mean anything.
  EXPECT_FALSE(info["adapter.renderer_name"].empty());
  EXPECT_EQ(run.field(kRenderer), info["adapter.renderer_name"]);
  EXPECT_EQ(run.field(kDrivers), info["adapter.driver_version"]);
  EXPECT_EQ(run.field(kOpenGl), expectedOpenGlLine(info));
  EXPECT_EQ(run.field(kGlExtensions), info["gl.extension_count"]);
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. "576.0MHz" with "MHz" compares from position 5.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GpuPagePosing, NvidiaFields) {
  // Declared first and so destroyed last, after the program's run object.
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_10DE&DEV_0191&SUBSYS_82311043&REV_A2"));
  auto env = vendorEnvironment(ORVANTA_NVIDIA_TEST_DIR, "nvidia-one.ini");
  std::map<std::string, std::string> info = karvexinfo(env);
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  env.push_back(browser.environment());
  env.push_back(kWebHost);
  OrvantaRun run;
  ASSERT_TRUE(run.start(uidriver::programFolder() + "orvanta.exe", uidriver::makeWorkFolder("gpupage-nv"), env));
  ASSERT_TRUE(run.waitForPage());
  // The title has the temperature as soon as the page is filled, before the
  // first timer tick.
  EXPECT_EQ(uidriver::windowText(run.main).rfind("Pelwick Orvanta - GPU: ", 0), 0u)
      << uidriver::windowText(run.main);
  Sleep(1500);
  uidriver::saveScreenshot(screenshotPath("gpu_page_nvidia.bmp"));

  ExpectSameAsKarvexinfo(run, info);
  EXPECT_EQ(run.field(kCardGroup), "Main video card - 1 GPU");
  // The SUBSYS digits 82311043 are shown in two halves with the last four first: 1043, then 8231.
  EXPECT_EQ(run.field(1009), "ASUS (1043 - 8231)");
  EXPECT_EQ(run.field(1008), "10DE - 0191");
  EXPECT_EQ(run.field(1136), "GDDR3");
  EXPECT_EQ(run.field(kTpc), "8");
  EXPECT_EQ(run.field(kSmSimd), "16");
  for (int id : {kTpc, kTpcLabel, kShaderClock, kShaderLabel, kSmSimd}) {
    EXPECT_TRUE(uidriver::isEnabled(run.page, id)) << id;
  }
  // The clocks are not compared with exact values; they need the unit and must not be zero.
  for (int id : {kGpuClock, kMemoryClock, kShaderClock}) {
    EXPECT_TRUE(endsWith(run.field(id), "MHz")) << id << ": " << run.field(id);
    EXPECT_NE(run.field(id), "0.0MHz") << id;
  }
  EXPECT_TRUE(endsWith(run.field(kMaxVddc), "V")) << run.field(kMaxVddc);
  // The literal is split because C is a hex digit: written together, the escape would run on as
  // \xB0C. Byte B0 is the degree sign in the Windows Western code page.
  EXPECT_NE(run.field(kTemperature).find("\xB0" "C / "), std::string::npos) << run.field(kTemperature);
  ExpectGetLatestOpens(run, browser, "http://127.0.0.1:9/redirect.php?id=20");
  EXPECT_EQ(run.quit(), 0);
}

TEST(GpuPagePosing, AtiFields) {
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00"));
  auto env = vendorEnvironment(ORVANTA_ATI_TEST_DIR, "ati-crossfire.ini");
  std::map<std::string, std::string> info = karvexinfo(env);
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  env.push_back(browser.environment());
  env.push_back(kWebHost);
  OrvantaRun run;
  ASSERT_TRUE(run.start(uidriver::programFolder() + "orvanta.exe", uidriver::makeWorkFolder("gpupage-ati"), env));
  ASSERT_TRUE(run.waitForPage());
  Sleep(1500);
  uidriver::saveScreenshot(screenshotPath("gpu_page_ati.bmp"));

  ExpectSameAsKarvexinfo(run, info);
  // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
  // the rest of the caption open.
  EXPECT_EQ(run.field(kCardGroup).rfind("Main video card - CrossFire ", 0), 0u) << run.field(kCardGroup);
  EXPECT_EQ(run.field(1008), "1002 - 6898");
  EXPECT_EQ(run.field(kTpc), "");
  EXPECT_FALSE(uidriver::isEnabled(run.page, kTpc));
  EXPECT_FALSE(uidriver::isEnabled(run.page, kTpcLabel));
  // The shader clock keeps the dialog's own text.
  EXPECT_EQ(run.field(kShaderClock), "N/A");
  EXPECT_FALSE(uidriver::isEnabled(run.page, kShaderClock));
  EXPECT_TRUE(endsWith(run.field(kGpuClock), "MHz")) << run.field(kGpuClock);
  EXPECT_TRUE(endsWith(run.field(kMaxVddc), "V")) << run.field(kMaxVddc);
  ExpectGetLatestOpens(run, browser, "http://127.0.0.1:9/redirect.php?id=21");
  EXPECT_EQ(run.quit(), 0);
}

// Current GPUs, named by the database's current-chip rows or, for a chip they
// do not list, by the PCI ID repository. No vendor library answers: every
// field comes from the identifier and the one database lookup.
struct PosingCase {
  const char* hardwareId;
  const char* name;
  const char* codename;
  const char* cores;  // the page's "Cores" text and karvexinfo's db.unified_shaders
  const char* rops;
  const char* tdp;    // karvexinfo's db.tdp_watts; the page shows "<n>W" or "N/A"
  const char* screenshot;
  const char* source;  // karvexinfo's db.source
  const char* board;   // karvexinfo's db.board
};

const PosingCase kCurrentChips[] = {
    {"PCI\\VEN_10DE&DEV_2684&SUBSYS_889D1043&REV_A1", "NVIDIA GeForce RTX 4090", "AD102", "16384",
     "176", "450", "gpu_page_rtx4090.bmp", "current chips", "n.a."},
    // One device ID, two models: the revision names the XTX.
    {"PCI\\VEN_1002&DEV_744C&SUBSYS_E4711DA2&REV_C8", "AMD Radeon RX 7900 XTX", "Navi 31", "6144",
     "192", "355", "gpu_page_rx7900xtx.bmp", "current chips",
     "Sapphire Technology Limited NITRO+ RX 7900 XTX Vapor-X"},
    {"PCI\\VEN_8086&DEV_56A0&SUBSYS_10208086&REV_08", "Intel Arc A770", "DG2", "4096", "128", "225",
     "gpu_page_arc_a770.bmp", "current chips", "n.a."},
    // Only the repository lists it: its name and codename, no counts.
    {"PCI\\VEN_10DE&DEV_26B1&SUBSYS_16A110DE&REV_A1", "L6000 / RTX 6000 Ada Generation",
     "AD102GL", "0", "-1", "0", "gpu_page_rtx6000ada.bmp", "PCI ID repository 2023.04.10",
     "n.a."},
};

TEST(GpuPagePosing, CurrentChipsNamedOnThePageAndInKarvexinfo) {
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  for (const PosingCase& c : kCurrentChips) {
    SCOPED_TRACE(c.hardwareId);
    testregistry::RegistrySandbox registry;
    ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID", c.hardwareId));
    std::map<std::string, std::string> info = karvexinfo();
    EXPECT_EQ(info["adapter.pci_identifier"].rfind(c.hardwareId, 0), 0u)
        << info["adapter.pci_identifier"];
    EXPECT_NE(info["db.row"], "-1");
    EXPECT_EQ(info["db.name"], c.name);
    EXPECT_EQ(info["db.codename"], c.codename);
    EXPECT_EQ(info["db.unified_shaders"], c.cores);
    EXPECT_EQ(info["db.vertex_shaders"], "0");
    EXPECT_EQ(info["db.pixel_shaders"], "0");
    EXPECT_EQ(info["db.rops"], c.rops);
    EXPECT_EQ(info["db.tdp_watts"], c.tdp);
    EXPECT_EQ(info["adapter.renderer_name"], c.name);
    EXPECT_EQ(info["db.source"], c.source);
    EXPECT_EQ(info["db.board"], c.board);

    testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
    OrvantaRun run;
    ASSERT_TRUE(run.start(uidriver::programFolder() + "orvanta.exe",
                          uidriver::makeWorkFolder("gpupage-current"),
                          {browser.environment(), kWebHost}));
    ASSERT_TRUE(run.waitForPage());
    Sleep(1500);
    uidriver::saveScreenshot(screenshotPath(c.screenshot));
    EXPECT_EQ(run.field(kRenderer), c.name);
    EXPECT_EQ(run.field(1005), c.codename);
    // A chip without a known count shows the page's "0vp,0pp" for no units.
    EXPECT_EQ(run.field(1011), std::string(c.cores) == "0" ? "0vp,0pp" : c.cores);
    EXPECT_EQ(run.field(1036), std::string(c.tdp) == "0" ? "N/A" : std::string(c.tdp) + "W");
    EXPECT_EQ(run.quit(), 0);
  }
}

}  // namespace
