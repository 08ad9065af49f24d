// The "OpenGL" page of orvanta, its extension list window and its detail
// dialog as a user sees them under Wine on Mesa llvmpipe, against
// karvexinfo's output of the same driver.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/browser_double.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"

namespace {

// Start-up scans the graphics hardware before the main window appears, so this wait is far longer
// than the later ones of 20 seconds at most.
constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000;
// Tab positions count from zero. Tab 0, the GPU / CPU page, is selected at start, so the tests
// have to switch to this one.
constexpr int kOpenGlTab = 1;
// Page 131
constexpr int kRenderer = 1133, kVersion = 1132, kGlsl = 1036,
              kTextureSize = 1027;
constexpr int kViewport = 1037, kMrt = 1032, kTessLevel = 1028,
              kExtensions = 1042;
constexpr int kGlLabel = 1234, kWglLabel = 1235, kCapabilities = 1239,
              kShowAll = 1041;
constexpr int kMainGroup = 1034, kExtGroup = 1043;
// List window 134
constexpr int kListRenderer = 1051, kListDrivers = 1052, kSupported = 1044,
              kAll = 1045;
constexpr int kList = 1047, kCount = 1046, kMakerButton = 1142;
// Detail dialog 136
constexpr int kDetailName = 1048, kRequirement = 1049, kJump = 1050;
// GPU page's driver field
constexpr int kGpuDrivers = 1003;

constexpr const char *kWebHost = "ORVANTA_WEB_HOST=127.0.0.1:9";
constexpr const char *kListTitle = "Orvanta OpenGL Extensions List";
// The list window's title begins with this whole text, so the detail dialog has to be looked up
// with titleIs. A match on the start of the title would also accept the list window.
constexpr const char *kDetailTitle = "Orvanta OpenGL Extension";

using Info = std::map<std::string, std::string>;

// The EXPECT checks record a failure but do not leave the function, so callers still get whatever
// was parsed and must assert that it is not empty before using it.
Info karvexinfo() {
  const auto r = testsupport::runProcess(
      "\"" + uidriver::programFolder() + "karvexinfo.exe\" --no-cpu-clock", {});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  return testsupport::parseLabelLines(r.output);
}

// A missing key reads as 0: operator[] inserts an empty string and atoi turns that into 0. This
// insertion is why the map is passed as a non-const reference here and in the callers.
int num(Info &info, const std::string &key) {
  return std::atoi(info[key].c_str());
}

// "<label><value>" with the value as "%d" or "%.1f".
std::string fmtInt(const std::string &label, int value) {
  return label + std::to_string(value);
}
// The page prints some limits with one decimal, so 16 must be compared as "16.0".
std::string oneDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}
std::string fmtFloat(const std::string &label, double value) {
  return label + oneDecimal(value);
}

// Reads gl.extension.0 up to gl.extension.<count - 1> and keeps that order, because the list
// window is compared line by line. A gap in the numbering gives an empty name, which then fails
// the comparison.
std::vector<std::string> driverExtensions(Info &info) {
  std::vector<std::string> names;
  const int count = num(info, "gl.extension_count");
  for (int i = 0; i < count; ++i)
    names.push_back(info["gl.extension." + std::to_string(i)]);
  return names;
}

// The capability list the page must show for karvexinfo's values.
std::vector<std::string> expectedCapabilities(Info &info) {
  // Flag 41 is the tessellation switch of both tests. It decides only whether the two uniform
  // component lines are expected; the tessellation texture unit lines are listed either way.
  const bool tess = info["gl.flag.41"] == "yes";
  // The result is compared as a whole with the list box, so the order, the headings and the empty
  // separator lines count as much as the values.
  std::vector<std::string> l = {
      ">>>>>>>>>>>>>>>>>>>>>>>>> Texture units",
      fmtInt("GL_MAX_TEXTURE_UNITS: ", num(info, "gl.max_texture_units")),
      fmtInt("GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS: ",
             num(info, "gl.max_vertex_texture_units")),
      fmtInt("GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS: ",
             num(info, "gl.max_tess_control_texture_units")),
      fmtInt("GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS: ",
             num(info, "gl.max_tess_evaluation_texture_units")),
      fmtInt("GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS: ",
             num(info, "gl.max_geometry_texture_units")),
      fmtInt("GL_MAX_TEXTURE_IMAGE_UNITS: ",
             num(info, "gl.max_pixel_texture_units")),
      "",
      ">>>>>>>>>>>>>>>>>>>>>>>>> GLSL",
      fmtInt("GL_MAX_VARYING_FLOATS: ", num(info, "gl.max_varying_floats")),
      fmtInt("GL_MAX_VERTEX_ATTRIBS: ", num(info, "gl.max_vertex_attribs")),
      fmtInt("GL_MAX_VERTEX_UNIFORM_COMPONENTS: ",
             num(info, "gl.max_vertex_uniform_components")),
  };
  if (tess) {
    l.push_back(fmtInt("GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS: ",
                       num(info, "gl.max_tess_control_uniform_components")));
    l.push_back(fmtInt("GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS: ",
                       num(info, "gl.max_tess_evaluation_uniform_components")));
  }
  l.push_back(fmtInt("GL_MAX_GEOMETRY_UNIFORM_COMPONENTS: ",
                     num(info, "gl.max_geometry_uniform_components")));
  l.push_back(fmtInt("GL_MAX_FRAGMENT_UNIFORM_COMPONENTS: ",
                     num(info, "gl.max_fragment_uniform_components")));
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Anti Aliasing");
  // The number of lines varies with the driver. A mode value of 4 gives "- AA: 4X MSAA", and a
  // count of 0 leaves the heading with nothing under it.
  const int modes = num(info, "gl.msaa_mode_count");
  for (int i = 0; i < modes; ++i)
    l.push_back(
        fmtInt("- AA: ", num(info, "gl.msaa_mode." + std::to_string(i))) +
        "X MSAA");
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Misc caps");
  l.push_back(
      fmtInt("GL_MAX_TEXTURE_SIZE: ", num(info, "gl.max_texture_size")));
  l.push_back(
      fmtFloat("GL_MAX_TEXTURE_MAX_ANISOTROPY: ",
               std::strtod(info["gl.max_anisotropy"].c_str(), nullptr)));
  l.push_back(fmtInt("GL_MAX_LIGHTS: ", num(info, "gl.max_lights")));
  l.push_back(
      fmtFloat("GL_POINT_SIZE_MAX (point sprite): ",
               std::strtod(info["gl.max_point_size"].c_str(), nullptr)));
  l.push_back(fmtInt("GL_MAX_ARRAY_TEXTURE_LAYERS: ",
                     num(info, "gl.max_array_texture_layers")));
  const int texels = num(info, "gl.max_texture_buffer_size");
  char line[160];
  // Shifting right by 20 divides by 1048576 and drops the remainder: 134217728 texels give "(128
  // MTexels)", while 65536 give "(0 MTexels)".
  std::snprintf(line, sizeof line,
                "GL_MAX_TEXTURE_BUFFER_SIZE: %d (%d MTexels)", texels,
                texels >> 20);
  l.push_back(line);
  // Only the exact text "yes" gives YES. A flag that karvexinfo did not print therefore counts as
  // NO.
  auto yn = [&](const char *label, int flag) {
    return std::string(label) +
           (info["gl.flag." + std::to_string(flag)] == "yes" ? "YES" : "NO");
  };
  l.push_back(yn("Hw Geometry Instancing: ", 29));
  l.push_back(yn("Geometry shader: ", 32));
  l.push_back(yn("GLSL - Shader Model 4.0: ", 36));
  l.push_back(yn("GLSL - Shader Model 5.0: ", 37));
  return l;
}

// The folder has to exist before a bitmap is saved into it. The result of the call is ignored
// because an earlier screenshot may already have created it.
std::string screenshotPath(const char *name) {
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(),
                   nullptr);
  return uidriver::programFolder() + "screenshots\\" + name;
}

// Reads the text as UTF-16, so that characters outside ASCII do not pass through a code page. At
// most 255 characters are returned, and a failed read gives an empty string.
std::wstring controlTextW(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// One run of the program. Call start, then waitForPage, and only then the other methods: they use
// window handles that stay null until waitForPage has found them.
struct OrvantaRun {
  uidriver::Program app;
  HWND main = nullptr;
  HWND page = nullptr;
  HWND gpuPage = nullptr;

  // True means only that the process was started; its windows come later. Each entry of env has
  // the form NAME=value.
  bool start(const std::vector<std::string> &env) {
    return app.start(uidriver::programFolder() + "orvanta.exe", "", env,
                     uidriver::makeWorkFolder("oglpage"));
  }
  // Finds the pages by the controls they hold rather than by their position among the child
  // dialogs. A missing OpenGL page is a failure here, but gpuPage may stay null, so a test must
  // check it before use.
  bool waitForPage() {
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"),
                             kStartTimeoutMs);
    if (main == nullptr)
      return false;
    HWND tabs = uidriver::control(main, kTabs);
    for (HWND p : uidriver::childDialogs(tabs)) {
      if (GetDlgItem(p, kShowAll) != nullptr &&
          GetDlgItem(p, kCapabilities) != nullptr)
        page = p;
      if (GetDlgItem(p, 1241) != nullptr)
        gpuPage = p;
    }
    if (page == nullptr)
      return false;
    return uidriver::selectTab(tabs, kOpenGlTab, 5000);
  }
  std::string field(int id) const { return uidriver::controlText(page, id); }
  // Serves the first opening and a later one alike, since it looks for the title and not for a new
  // handle. Null means that the click failed or that no such window came up within 20 seconds.
  HWND openList() {
    if (!uidriver::clickButton(page, kShowAll))
      return nullptr;
    return app.waitForWindow(uidriver::titleIs(kListTitle), 20000);
  }
  // Returns the exit code, or -1 when the click failed or the process was still running after 20
  // seconds. Comparing with 0 therefore covers a hang as well as a bad exit.
  long quit() {
    if (!uidriver::clickButton(main, IDOK))
      return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};

// Returns the first exact match, or -1. Trailing blanks count: searching for "GL_NV_point_sprite"
// does not find "GL_NV_point_sprite ".
int indexOf(const std::vector<std::string> &items, const std::string &name) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == name)
      return static_cast<int>(i);
  return -1;
}

// Double-clicks a line and waits for the detail dialog.
HWND openDetail(OrvantaRun &run, HWND list, int index) {
  // The index is a line of the list as it is filled now, so the same number names another
  // extension after a switch between supported and database mode.
  if (!uidriver::doubleClickListBoxItem(list, kList, index))
    return nullptr;
  return run.app.waitForWindow(uidriver::titleIs(kDetailTitle), 20000);
}

// IsWindowVisible is false for a hidden window and for a destroyed one, so either way of closing
// passes. The short search afterwards makes sure that no second window with this title is left.
bool closeDetail(OrvantaRun &run, HWND detail) {
  if (!uidriver::clickButton(detail, IDOK))
    return false;
  return uidriver::waitUntil([&] { return !IsWindowVisible(detail); }, 10000) &&
         run.app.waitForWindow(uidriver::titleIs(kDetailTitle), 1) == nullptr;
}

// The steps build on one another: they share one list window, whose mode carries over from step to
// step, and one growing record of opened addresses. Moving a step can change the line numbers and
// address counts that later steps rely on.
TEST(OpenGlPageWine, PageListAndDetailOnLlvmpipe) {
  Info info = karvexinfo();
  ASSERT_FALSE(info.empty());
  ASSERT_EQ(info["gl.flag.41"], "yes")
      << "llvmpipe should offer tessellation here";
  // Has to exist before orvanta starts, because its environment entry is handed to the new
  // process.
  testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
  ASSERT_TRUE(browser.registered());
  OrvantaRun run;
  ASSERT_TRUE(run.start({browser.environment(), kWebHost}));
  ASSERT_TRUE(run.waitForPage());
  Sleep(1500);
  uidriver::saveScreenshot(screenshotPath("opengl_page.bmp"));

  // Fields.
  EXPECT_EQ(run.field(kRenderer), info["gl.renderer"]);
  EXPECT_EQ(run.field(kVersion), info["gl.version"]);
  EXPECT_EQ(run.field(kGlsl), info["gl.glsl_version"]);
  EXPECT_EQ(run.field(kTextureSize), info["gl.max_texture_size"]);
  EXPECT_EQ(run.field(kViewport), info["gl.max_viewport_width"]);
  EXPECT_EQ(run.field(kMrt), info["gl.max_draw_buffers"]);
  // The limit is read as a whole number but shown with a decimal, so 64 is expected as "64.0".
  EXPECT_EQ(run.field(kTessLevel),
            fmtFloat("", num(info, "gl.max_tess_gen_level")));
  // Keeps the comparison above from passing on nothing: a label missing from karvexinfo's output
  // would also give "0.0".
  EXPECT_NE(run.field(kTessLevel), "0.0");
  EXPECT_TRUE(uidriver::isEnabled(run.page, kTessLevel));
  EXPECT_EQ(run.field(kExtensions), info["gl.extension_count"]);
  EXPECT_EQ(run.field(kGlLabel),
            "# of GL extensions: " + info["gl.gl_extension_count"]);
  EXPECT_EQ(run.field(kWglLabel),
            "# of WGL extensions: " + info["gl.wgl_extension_count"]);
  EXPECT_EQ(run.field(kMainGroup), "Main Caps");
  EXPECT_EQ(run.field(kExtGroup), "OpenGL extensions database");
  EXPECT_EQ(uidriver::listBoxItems(run.page, kCapabilities),
            expectedCapabilities(info));

  // The list window in supported mode: the driver's names in probe order.
  HWND list = run.openList();
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> driver = driverExtensions(info);
  // A lower bound, so that a nearly empty karvexinfo list cannot agree with an equally empty list
  // box.
  ASSERT_GT(driver.size(), 100u);
  EXPECT_TRUE(uidriver::isChecked(list, kSupported));
  EXPECT_FALSE(uidriver::isChecked(list, kAll));
  EXPECT_EQ(uidriver::listBoxItems(list, kList), driver);
  EXPECT_EQ(uidriver::listBoxSelection(list, kList), -1);
  EXPECT_EQ(uidriver::controlText(list, kCount),
            "Number of Extensions: " +
                std::to_string(uidriver::listBoxCount(list, kList)));
  EXPECT_EQ(uidriver::controlText(list, kListRenderer), info["gl.renderer"]);
  // waitForPage does not fail when the GPU page is not found, so the handle is checked here before
  // its driver field is read.
  ASSERT_NE(run.gpuPage, nullptr);
  EXPECT_EQ(uidriver::controlText(list, kListDrivers),
            "Drivers Version: " +
                uidriver::controlText(run.gpuPage, kGpuDrivers));
  Sleep(500);
  uidriver::saveScreenshot(screenshotPath("extension_list_supported.bmp"));

  // Database mode: 305 lines, repeated names and trailing blanks kept.
  ASSERT_TRUE(uidriver::clickButton(list, kAll));
  // The list is filled by another process, so its count is polled before any line is read. Lines
  // added to the old ones instead of replacing them would give 305 plus the driver's count, and
  // the wait would time out.
  ASSERT_TRUE(testsupport::waitUntil(
      "305 lines", [&] { return uidriver::listBoxCount(list, kList) == 305; },
      10000));
  EXPECT_EQ(uidriver::controlText(list, kCount), "Number of Extensions: 305");
  EXPECT_TRUE(uidriver::isChecked(list, kAll));
  EXPECT_FALSE(uidriver::isChecked(list, kSupported));
  const std::vector<std::string> all = uidriver::listBoxItems(list, kList);
  ASSERT_EQ(all.size(), 305u);
  // Indices count from zero: 169 is the 170th line and 304 the last of the 305. The blank at the
  // end of the name is part of the expected text.
  EXPECT_EQ(all[169], "GL_EXT_shared_texture_palette ");
  EXPECT_EQ(all[304], "WGL_NV_video_out");
  Sleep(500);
  uidriver::saveScreenshot(screenshotPath("extension_list_database.bmp"));
  // A name listed with a trailing blank still finds its row and address.
  {
    HWND detail = openDetail(run, list, 237); // "GL_NV_point_sprite "
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(uidriver::controlText(detail, kDetailName),
              "GL_NV_point_sprite ");
    EXPECT_TRUE(uidriver::isEnabled(detail, kJump));
    EXPECT_TRUE(closeDetail(run, detail));
  }
  // And back: the list is filled again from scratch.
  ASSERT_TRUE(uidriver::clickButton(list, kSupported));
  ASSERT_TRUE(testsupport::waitUntil(
      "driver lines",
      [&] {
        return uidriver::listBoxCount(list, kList) ==
               static_cast<int>(driver.size());
      },
      10000));
  EXPECT_EQ(uidriver::controlText(list, kCount),
            "Number of Extensions: " + std::to_string(driver.size()));

  // GL_ARB_instanced_arrays: the first of its two rows, and its address.
  const int instanced = indexOf(driver, "GL_ARB_instanced_arrays");
  ASSERT_GE(instanced, 0);
  HWND detail = openDetail(run, list, instanced);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(uidriver::controlText(detail, kDetailName),
            "GL_ARB_instanced_arrays");
  EXPECT_EQ(uidriver::controlText(detail, kRequirement), "OpenGL 3.3");
  EXPECT_TRUE(uidriver::isEnabled(detail, kJump));
  // The caption comes from the Windows-1252 resource: the registered sign
  // survives.
  EXPECT_EQ(controlTextW(detail, kJump),
            L"Jump to OpenGL\u00AE Extension Specification");
  Sleep(500);
  uidriver::saveScreenshot(screenshotPath("extension_detail.bmp"));
  ASSERT_TRUE(uidriver::clickButton(detail, kJump));
  // The argument is the total since the browser double was set up, not the number of new
  // addresses. The maker's page is therefore waited for later with 2 and read from opened[1].
  std::vector<std::string> opened = browser.waitForAddresses(1, 20000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://registry.khronos.org/OpenGL/extensions/ARB/"
                       "ARB_instanced_arrays.txt");
  EXPECT_TRUE(closeDetail(run, detail));

  // An extension llvmpipe has and the table lacks.
  const int absent = indexOf(driver, "GL_ARB_direct_state_access");
  ASSERT_GE(absent, 0);
  detail = openDetail(run, list, absent);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(uidriver::controlText(detail, kRequirement), "Requires: N.A.");
  // With the button disabled no address is opened in this step, so the count stays at one until
  // the maker's button is pressed.
  EXPECT_FALSE(uidriver::isEnabled(detail, kJump));
  Sleep(500);
  uidriver::saveScreenshot(screenshotPath("extension_detail_absent.bmp"));
  EXPECT_TRUE(closeDetail(run, detail));

  // The maker's extensions page.
  ASSERT_TRUE(uidriver::clickButton(list, kMakerButton));
  opened = browser.waitForAddresses(2, 20000);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "http://127.0.0.1:9/opengl-extensions/");

  // OK hides the window; "Show All" shows the same window, state kept.
  ASSERT_TRUE(uidriver::clickButton(list, kAll));
  ASSERT_TRUE(testsupport::waitUntil(
      "305 lines", [&] { return uidriver::listBoxCount(list, kList) == 305; },
      10000));
  ASSERT_TRUE(uidriver::clickButton(list, IDOK));
  ASSERT_TRUE(testsupport::waitUntil(
      "hidden", [&] { return !IsWindowVisible(list); }, 10000));
  // An equal handle shows that the window was hidden and not destroyed and made again.
  HWND again = run.openList();
  EXPECT_EQ(again, list);
  EXPECT_EQ(uidriver::listBoxCount(list, kList), 305);
  EXPECT_TRUE(uidriver::isChecked(list, kAll));
  // The list window is still open at this point, so this also checks that quitting works with it
  // up.
  EXPECT_EQ(run.quit(), 0);
}

// Mesa without GL_ARB_tessellation_shader (MESA_EXTENSION_OVERRIDE set on
// this test's entry).
TEST(OpenGlPageNoTessellation, FieldDisabledAndUniformLinesGone) {
  Info info = karvexinfo();
  ASSERT_FALSE(info.empty());
  // Checks that the override reached the driver karvexinfo sees. Without it, every expectation
  // below would describe a driver with tessellation.
  ASSERT_EQ(info["gl.flag.41"], "no")
      << "run with MESA_EXTENSION_OVERRIDE=-GL_ARB_tessellation_shader";
  OrvantaRun run;
  // No browser double is needed, since this test presses no button that opens a page.
  ASSERT_TRUE(run.start({kWebHost}));
  ASSERT_TRUE(run.waitForPage());
  Sleep(1500);
  uidriver::saveScreenshot(screenshotPath("opengl_page_no_tessellation.bmp"));
  // Without tessellation the field holds a plain "0", not the "0.0" that the one-decimal format
  // would give.
  EXPECT_EQ(run.field(kTessLevel), "0");
  EXPECT_FALSE(uidriver::isEnabled(run.page, kTessLevel));
  const std::vector<std::string> lines =
      uidriver::listBoxItems(run.page, kCapabilities);
  EXPECT_EQ(lines, expectedCapabilities(info));
  // The expected list depends on the same flag, so the absence of the lines is also checked
  // directly. rfind with position 0 returns 0 only when the line starts with the prefix, and
  // "UNIFORM" in the prefix leaves the texture unit lines out of it.
  for (const std::string &line : lines) {
    EXPECT_NE(line.rfind("GL_MAX_TESS_CONTROL_UNIFORM", 0), 0u) << line;
    EXPECT_NE(line.rfind("GL_MAX_TESS_EVALUATION_UNIFORM", 0), 0u) << line;
  }
  // The texture unit lines must stay in the list with the value 0; only the uniform lines
  // disappear.
  EXPECT_NE(indexOf(lines, "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS: 0"), -1);
  EXPECT_NE(indexOf(lines, "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS: 0"),
            -1);
  HWND list = run.openList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(indexOf(uidriver::listBoxItems(list, kList),
                    "GL_ARB_tessellation_shader"),
            -1);
  // Besides the missing name, the count must match karvexinfo's, so no other extension may be
  // dropped or added.
  EXPECT_EQ(uidriver::listBoxCount(list, kList),
            num(info, "gl.extension_count"));
  EXPECT_EQ(run.quit(), 0);
}

} // namespace
