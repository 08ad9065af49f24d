// The "Vulkan" page of orvanta as a user sees it under Wine on lavapipe,
// against karvexinfo's Vulkan lines of the same device, and without the
// Vulkan loader.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"

namespace {

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000;
constexpr int kVulkanTab = 4;
constexpr int kDeviceCount = 1600, kInstanceVersion = 1602, kDevices = 1604, kType = 1607,
              kApiVersion = 1609, kDriverVersion = 1611, kIds = 1613, kExtensionCount = 1623,
              kBelow = 1625, kList = 1626;

using Info = std::map<std::string, std::string>;

Info karvexinfo(const std::vector<std::string>& env) {
  const auto r = testsupport::runProcess(
      "\"" + uidriver::programFolder() + "karvexinfo.exe\" --no-cpu-clock --no-directx", env);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  return testsupport::parseLabelLines(r.output);
}

std::string screenshotPath(const char* name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

struct OrvantaRun {
  uidriver::Program app;
  HWND main = nullptr;
  HWND page = nullptr;

  bool start(const std::vector<std::string>& env, const char* tag) {
    return app.start(uidriver::programFolder() + "orvanta.exe", "", env,
                     uidriver::makeWorkFolder(tag));
  }
  bool waitForPage() {
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    if (main == nullptr) return false;
    HWND tabs = uidriver::control(main, kTabs);
    for (HWND p : uidriver::childDialogs(tabs)) {
      if (GetDlgItem(p, kList) != nullptr) page = p;
    }
    return page != nullptr && uidriver::selectTab(tabs, kVulkanTab, 5000);
  }
  std::string field(int id) const { return uidriver::controlText(page, id); }
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

// "  name\tvalue[  << below required: ...]" split into name and value.
bool splitRow(const std::string& row, std::string* name, std::string* value) {
  if (row.compare(0, 2, "  ") != 0) return false;
  const std::size_t tab = row.find('\t');
  if (tab == std::string::npos) return false;
  *name = row.substr(2, tab - 2);
  *value = row.substr(tab + 1);
  const std::size_t mark = value->find("  << below required: ");
  if (mark != std::string::npos) value->resize(mark);
  return true;
}

TEST(VulkanPageWine, ShowsWhatKarvexinfoReportsForLavapipe) {
  Info info = karvexinfo({});
  ASSERT_EQ(info["vulkan.device_count"], "1") << info["vulkan.status"];
  OrvantaRun run;
  ASSERT_TRUE(run.start({}, "vkpage"));
  ASSERT_TRUE(run.waitForPage());

  EXPECT_EQ(run.field(kDeviceCount), "Vulkan devices: 1");
  EXPECT_EQ(run.field(kInstanceVersion), info["vulkan.instance_version"]);
  const std::vector<std::string> devices = uidriver::comboItems(run.page, kDevices);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0], "1: " + info["vulkan.device0.name"]);
  EXPECT_EQ(uidriver::comboSelection(run.page, kDevices), 0);
  EXPECT_EQ(run.field(kType), info["vulkan.device0.type"]);
  EXPECT_EQ(run.field(kApiVersion), info["vulkan.device0.api_version"]);
  EXPECT_EQ(run.field(kDriverVersion), info["vulkan.device0.driver_version"]);
  EXPECT_EQ(run.field(kIds), info["vulkan.device0.vendor_id"] + " / " + info["vulkan.device0.device_id"]);
  EXPECT_EQ(run.field(kBelow), "none");

  std::istringstream names(info["vulkan.device0.extensions"]);
  std::set<std::string> extensions;
  for (std::string n; names >> n;) extensions.insert(n);
  EXPECT_EQ(run.field(kExtensionCount), std::to_string(extensions.size()));

  // Every limit and feature row against karvexinfo's line of the same member,
  // and the extension rows against its list.
  const std::vector<std::string> rows = uidriver::listBoxItems(run.page, kList);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "Limits");
  std::string section;
  int limits = 0, features = 0;
  std::set<std::string> shownExtensions;
  for (const std::string& row : rows) {
    if (row.compare(0, 2, "  ") != 0) {
      section = row.substr(0, row.find(' '));
      continue;
    }
    std::string name, value;
    if (section == "Extensions") {
      name = row.substr(2, row.find(' ', 2) - 2);
      shownExtensions.insert(name);
      continue;
    }
    ASSERT_TRUE(splitRow(row, &name, &value)) << row;
    if (section == "Limits") {
      EXPECT_EQ(value, info["vulkan.device0.limits." + name]) << name;
      ++limits;
    } else if (section == "Features") {
      const std::string& flag = info["vulkan.device0.features." + name];
      EXPECT_EQ(value, flag == "1" ? "YES" : flag == "0" ? "NO" : "?") << name;
      ++features;
    }
  }
  EXPECT_EQ(limits, 106);
  EXPECT_EQ(features, 55 + 12 + 47 + 15);  // lavapipe reads every 1.0-1.3 structure
  EXPECT_EQ(shownExtensions, extensions);

  // The keyboard reaches the device choice and the list (both tab stops, enabled).
  for (int id : {kDevices, kList}) {
    HWND c = uidriver::control(run.page, id);
    EXPECT_NE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP, 0) << id;
    EXPECT_TRUE(IsWindowEnabled(c)) << id;
  }
  // Tab from the main dialog's controls into the page: focus reaches the
  // device choice and the list, where the arrow keys move the selection.
  SetForegroundWindow(run.main);
  const DWORD thread = GetWindowThreadProcessId(run.main, nullptr);
  auto focused = [&] {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    return GetGUIThreadInfo(thread, &gti) ? gti.hwndFocus : nullptr;
  };
  // The keys go to the program's focused control through its own message
  // loop (where the dialog manager moves the focus on Tab), not through the
  // display's keyboard: other tests' windows on the same display may be in
  // the foreground.
  auto press = [&](WORD vk) {
    HWND target = focused();
    if (target == nullptr) target = run.main;
    const UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
    Sleep(60);
  };
  bool reachedCombo = false, reachedList = false;
  for (int i = 0; i < 30 && !reachedList; ++i) {
    press(VK_TAB);
    HWND f = focused();
    reachedCombo = reachedCombo || f == uidriver::control(run.page, kDevices);
    reachedList = f == uidriver::control(run.page, kList);
  }
  EXPECT_TRUE(reachedCombo);
  ASSERT_TRUE(reachedList);
  press(VK_DOWN);
  press(VK_DOWN);
  EXPECT_GE(uidriver::listBoxSelection(run.page, kList), 1);
  uidriver::saveScreenshot(screenshotPath("vulkan_page.bmp"));
  EXPECT_EQ(run.quit(), 0);
}

// vulkan-1 disabled for orvanta.exe and karvexinfo.exe by Wine's per-program
// DLL overrides (an environment's WINEDLLOVERRIDES does not reach the
// processes a Windows program starts); removed again at the end.
class VulkanPageNoLoader : public ::testing::Test {
 protected:
  static constexpr const char* kPrograms[] = {"orvanta.exe", "karvexinfo.exe"};
  void SetUp() override {
    for (const char* exe : kPrograms) {
      HKEY key = nullptr;
      const std::string path = std::string("Software\\Wine\\AppDefaults\\") + exe + "\\DllOverrides";
      ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                nullptr, &key, nullptr),
                ERROR_SUCCESS);
      // An empty override is "disabled".
      RegSetValueExA(key, "vulkan-1", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
      RegCloseKey(key);
    }
  }
  void TearDown() override {
    for (const char* exe : kPrograms) {
      const std::string path = std::string("Software\\Wine\\AppDefaults\\") + exe + "\\DllOverrides";
      HKEY key = nullptr;
      if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "vulkan-1");
        RegCloseKey(key);
      }
    }
  }
};

TEST_F(VulkanPageNoLoader, SaysNoVulkanSupport) {
  Info info = karvexinfo({});
  ASSERT_EQ(info["vulkan.device_count"], "0");
  EXPECT_EQ(info["vulkan.status"], "vulkan-1.dll not found");
  OrvantaRun run;
  ASSERT_TRUE(run.start({}, "vkpage-none"));
  ASSERT_TRUE(run.waitForPage());
  EXPECT_EQ(run.field(kDeviceCount), "No Vulkan support");
  EXPECT_TRUE(uidriver::comboItems(run.page, kDevices).empty());
  EXPECT_FALSE(uidriver::isEnabled(run.page, kDevices));
  EXPECT_EQ(uidriver::listBoxCount(run.page, kList), 0);
  for (int id : {kInstanceVersion, kType, kApiVersion, kDriverVersion, kIds, kExtensionCount})
    EXPECT_EQ(run.field(id), "") << id;
  // The rest of the dialog is as with Vulkan: the same seven tabs.
  const std::vector<std::string> tabs = uidriver::tabTexts(uidriver::control(run.main, kTabs));
  EXPECT_EQ(tabs.size(), 7u);
  uidriver::saveScreenshot(screenshotPath("vulkan_page_none.bmp"));
  EXPECT_EQ(run.quit(), 0);
}

}  // namespace
