// The monitor's temperature alert and karvexinfo's watch mode, both against
// the vendor-library doubles: a GPU whose temperature climbs and falls raises
// and clears the alert; the watch writes the scenario's values per sample.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"

using testsupport::programFolder;
using testsupport::runProcess;
using testsupport::waitUntil;

namespace {

// The monitor's exact title without an alert; a raised alert puts "(!) " in front of it. The tests
// compare the whole text, so this must change together with the monitor's title.
const char kTitle[] = "Brontide v0.3.1";

// Wine maps drive Z: to the root of the Linux file system, so the Linux path in GPU_SCENARIO_DIR
// works after "Z:" with its forward slashes.
std::string scenario(const char* name) {
  return std::string("ORVANTA_SCENARIO=Z:") + GPU_SCENARIO_DIR + "/" + name;
}

// Runs the monitor for the lifetime of the object, so a test that leaves early through a failed
// ASSERT still ends the program. A constructor cannot report failure, so tests check started()
// first.
class Monitor {
 public:
  Monitor(const char* scenarioName, const std::string& arguments) {
    started_ = app_.start(programFolder() + "..\\tests-gpu\\gpu.exe", arguments,
                          {scenario(scenarioName)});
  }
  ~Monitor() {
    if (started_ && app_.running()) {
      // Asks the window to close first, so the monitor can finish in its normal way, and kills it
      // only after five seconds. Without a window found earlier nothing is posted, and the wait
      // simply runs before the kill.
      if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
      if (!app_.waitForExit(5000, nullptr)) app_.kill();
    }
  }
  bool started() const { return started_; }
  uidriver::Program& program() { return app_; }
  HWND waitForMainWindow() {
    // Looks for the window class and not the title, because the title changes while an alert is
    // raised. The handle is kept for the destructor, which closes the monitor through it.
    window_ = app_.waitForWindow(
        [](HWND hwnd) {
          char cls[64] = {};
          GetClassNameA(hwnd, cls, sizeof cls);
          return lstrcmpiA(cls, "GPUV") == 0;
        },
        30000);
    return window_;
  }

 private:
  uidriver::Program app_;
  bool started_ = false;
  HWND window_ = nullptr;
};

// Pixels of the alert's red (255, 40, 40) in the client area.
std::size_t alertRedPixels(HWND main) {
  // If the size cannot be read the rectangle stays empty, and the count is then 0.
  RECT rc = {};
  GetClientRect(main, &rc);
  std::size_t n = 0;
  for (std::uint32_t p : uidriver::clientPixels(main, 0, 0, rc.right, rc.bottom)) {
    if ((p & 0xFFFFFF) == 0xFF2828) ++n;  // BGRA in memory: R in bits 16-23
  }
  return n;
}

// Accepts LF and CR LF line ends and drops empty lines, so the counts in the tests are of lines
// with content: "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t at = text.find('\n', start);
    // A last line without a line end is kept; start then becomes size + 1 and ends the loop.
    if (at == std::string::npos) at = text.size();
    std::string line = text.substr(start, at - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    start = at + 1;
  }
  return out;
}

// The raw text of a key's value in a flat JSON object ("null", "62.0", "\"x\"").
std::string jsonValue(const std::string& object, const std::string& key) {
  // The closing quote and the colon belong to the search text, so "gpu" does not match
  // "gpu_temp_c".
  const std::string k = "\"" + key + "\":";
  const std::size_t at = object.find(k);
  // Distinct from "null", so a key that is absent cannot pass for a value reported as unknown.
  if (at == std::string::npos) return "<missing>";
  std::size_t end = at + k.size();
  if (end < object.size() && object[end] == '"') {
    // A string value is returned with both its quotes, which is why the tests compare with
    // "\"NVIDIA\"". Other values run up to the next comma or closing brace.
    end = object.find('"', end + 1) + 1;
  } else {
    while (end < object.size() && object[end] != ',' && object[end] != '}') ++end;
  }
  // For {"gpu":1,...} the key text starts at 1 and is 6 long, the value ends at 8, and 8 - 1 - 6 =
  // 1 character is returned: "1".
  return object.substr(at + k.size(), end - at - k.size());
}

}  // namespace

TEST(TemperatureAlert, ClimbingTemperatureRaisesAndClearsTheAlert) {
  Monitor m("gpu-nvidia-climb.ini", "/alert_temp=85");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // Kept above other windows while its pixels are read. The flags leave position, size and
  // activation alone, so the zeros are ignored.
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const std::string raised = std::string("(!) ") + kTitle;
  // A cycle is 12 passes of a second; the alert rises within one.
  ASSERT_TRUE(waitUntil("the alert's title",
                        [&] { return uidriver::windowText(main) == raised; }, 20000))
      << uidriver::windowText(main);
  // Polled separately from the title, as the two need not change at the same moment. More than 20
  // pixels are asked for, so a few stray ones do not count as drawn lines.
  EXPECT_TRUE(waitUntil("red temperature lines", [&] { return alertRedPixels(main) > 20; }, 3000));
  ASSERT_TRUE(waitUntil("the plain title again",
                        [&] { return uidriver::windowText(main) == kTitle; }, 15000))
      << uidriver::windowText(main);
  EXPECT_TRUE(waitUntil("no red line", [&] { return alertRedPixels(main) == 0; }, 3000));
  // And it rises again on the next climb.
  EXPECT_TRUE(waitUntil("the alert's title once more",
                        [&] { return uidriver::windowText(main) == raised; }, 20000));
}

// The sensor log of the climbing GPU: the driver's reasons and the alert's
// threshold while it is raised, in the rows of the passes that had them.
TEST(TemperatureAlert, LogNamesThePerfLimitAndTheAlert) {
  const std::string folder = uidriver::makeWorkFolder("alert_log");
  const std::string path = folder + "climb.csv";
  DeleteFileA(path.c_str());
  {
    // The inner block matters: its end destroys the Monitor and so ends the program before the log
    // is read. The quotes enclose the whole option, so a path with spaces stays one argument.
    Monitor m("gpu-nvidia-climb.ini", "/alert_temp=85 \"/log_csv=" + path + "\"");
    ASSERT_TRUE(m.started());
    HWND main = m.waitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(waitUntil("the alert's title",
                          [&] { return uidriver::windowText(main) == std::string("(!) ") + kTitle; },
                          20000));
    ASSERT_TRUE(waitUntil("the plain title", [&] { return uidriver::windowText(main) == kTitle; },
                          15000));
  }
  const std::vector<std::string> lines = splitLines(testsupport::readWholeFile(path));
  ASSERT_GE(lines.size(), 8u);
  EXPECT_NE(lines[0].find(",perf_limit,alert"), std::string::npos) << lines[0];
  // The first counts rows that name the alert, the second rows at exactly 85.0 that do not yet.
  std::size_t alerted = 0, hotWithoutAlert = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& row = lines[i];
    // The value holds a comma itself, so the CSV field is quoted. The commas around it make sure
    // that the whole field matches.
    EXPECT_NE(row.find(",\"thermal, power\","), std::string::npos) << row;
    const std::string tail = ",gpu_temp>=85";
    // Tests whether the row ends with the alert, its last column. The size is compared first
    // because the subtraction would wrap round for a shorter row and compare would throw.
    const bool alert =
        row.size() > tail.size() && row.compare(row.size() - tail.size(), tail.size(), tail) == 0;
    if (alert) ++alerted;
    // The first hot passes come before the alert.
    if (!alert && row.find(",85.0,") != std::string::npos) ++hotWithoutAlert;
  }
  EXPECT_GE(alerted, 1u) << testsupport::readWholeFile(path);
  // The threshold is reached at 85.0, yet at least one such row must come without the alert: it is
  // not raised on the first hot reading.
  EXPECT_GE(hotWithoutAlert, 1u);
}

TEST(TemperatureAlert, NoAlertBelowTheThreshold) {
  // The scenario is the same as above, so only the threshold differs; 91 has to stay above the
  // highest temperature the scenario reaches.
  Monitor m("gpu-nvidia-climb.ini", "/alert_temp=91");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  // Fourteen seconds cover a full cycle of 12 one-second passes, so the hottest pass is included.
  EXPECT_TRUE(testsupport::holdsFor("the plain title",
                                    [&] { return uidriver::windowText(main) == kTitle; }, 14000))
      << uidriver::windowText(main);
  EXPECT_EQ(alertRedPixels(main), 0u);
}

TEST(TemperatureAlert, BadValueGivesOneBoxAndTheMonitorGoesOn) {
  Monitor m("gpu-nvidia-climb.ini", "/alert_temp=hot");
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(m.program().waitForMessageBox(15000, &box));
  EXPECT_EQ(box.caption, "Brontide");
  EXPECT_NE(box.text.find("/alert_temp=hot"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("The monitor goes on without alerts."), std::string::npos) << box.text;
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  // The box must be gone before the next check, which would otherwise take it for a second one.
  ASSERT_TRUE(waitUntil("the box to close", [&] { return !IsWindow(box.window); }, 5000));
  // Twelve seconds are one cycle of the scenario, so the GPU gets hot once in this time and still
  // no alert may appear.
  EXPECT_TRUE(testsupport::holdsFor(
      "no second box and no alert",
      [&] { return !m.program().findMessageBox(nullptr) && uidriver::windowText(main) == kTitle; },
      12000));
  EXPECT_TRUE(m.program().running());
}

TEST(KarvexinfoWatch, JsonLinesGiveFiveObjectsPerGpuWithTheScenariosValues) {
  const std::string exe = programFolder() + "..\\tests-gpu\\karvexinfo.exe";
  const auto r = runProcess("\"" + exe + "\" --watch=5 --interval=200 --format=jsonl",
                            {scenario("gpu-two.ini")}, 120000);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const std::vector<std::string> lines = splitLines(r.output);
  // Five samples of two GPUs give ten lines.
  ASSERT_EQ(lines.size(), 10u) << r.output;
  // The NVIDIA sensor cycles through 62 + (0, 4, -3, 1), the ATI one through 50, 60, 55.
  const std::vector<std::string> nvidiaTemps = {"62.0", "66.0", "59.0", "63.0"};
  // Any value of the cycle is accepted, so the test does not depend on where in it the first
  // sample falls.
  const std::vector<std::string> atiTemps = {"50.0", "60.0", "55.0"};
  // Negative means that there is no earlier sample to compare with.
  double lastElapsed = -1.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& o = lines[i];
    ASSERT_TRUE(o.front() == '{' && o.back() == '}') << o;
    // Each sample writes GPU 1 and then GPU 2, so the even indexes are the NVIDIA lines.
    const bool nv = i % 2 == 0;
    EXPECT_EQ(jsonValue(o, "gpu"), nv ? "1" : "2") << o;
    const std::string temp = jsonValue(o, "gpu_temp_c");
    const auto& temps = nv ? nvidiaTemps : atiTemps;
    EXPECT_NE(std::find(temps.begin(), temps.end(), temp), temps.end()) << o;
    if (nv) {
      EXPECT_EQ(jsonValue(o, "vendor"), "\"NVIDIA\"") << o;
      EXPECT_EQ(jsonValue(o, "name"), "\"NVIDIA GeForce 8800 GTX\"") << o;
      EXPECT_EQ(jsonValue(o, "gpu_clock_mhz"), "576.0") << o;
      EXPECT_EQ(jsonValue(o, "shader_clock_mhz"), "1350.0") << o;
      EXPECT_EQ(jsonValue(o, "perf_state"), "3") << o;
      EXPECT_EQ(jsonValue(o, "fan_rpm"), "1750") << o;
      EXPECT_EQ(jsonValue(o, "gpu_usage_percent"), "37.0") << o;
      // The closing brace in the pattern also checks that "thermal" is the only reason and that
      // the key comes last.
      EXPECT_NE(o.find("\"perf_limit\":[\"thermal\"]}"), std::string::npos) << o;
      const double elapsed = std::atof(jsonValue(o, "elapsed_s").c_str());
      // Samples are at least the interval apart.
      if (lastElapsed >= 0.0) {
        // The interval is 0.2 s; 10 ms are allowed for timer and rounding differences. Only the
        // NVIDIA lines are compared, one per sample.
        EXPECT_GE(elapsed - lastElapsed, 0.19) << o;
      }
      lastElapsed = elapsed;
    } else {
      EXPECT_EQ(jsonValue(o, "vendor"), "\"AMD/ATI\"") << o;
      EXPECT_EQ(jsonValue(o, "gpu_clock_mhz"), "850.0") << o;
      // What an ATI GPU does not report is null, not 0.
      EXPECT_EQ(jsonValue(o, "perf_state"), "null") << o;
      EXPECT_EQ(jsonValue(o, "shader_clock_mhz"), "null") << o;
      EXPECT_EQ(jsonValue(o, "gpu_usage_percent"), "null") << o;
      EXPECT_EQ(jsonValue(o, "perf_limit"), "null") << o;
    }
    EXPECT_EQ(jsonValue(o, "memory_temp_c"), "null") << o;
  }
}

TEST(KarvexinfoWatch, CsvHasTheSensorLogHeaderAndRows) {
  const std::string exe = programFolder() + "..\\tests-gpu\\karvexinfo.exe";
  // Without --format the watch writes CSV.
  const auto r = runProcess("\"" + exe + "\" --watch=2 --interval=100", {scenario("gpu-two.ini")},
                            120000);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  // Rows end in CR LF exactly, never CR CR LF.
  EXPECT_EQ(r.output.find("\r\r"), std::string::npos);
  // splitLines removes a CR from each line end, so the check for doubled ones had to look at the
  // raw output.
  const std::vector<std::string> lines = splitLines(r.output);
  // One header and two samples of two GPUs.
  ASSERT_EQ(lines.size(), 5u) << r.output;
  EXPECT_EQ(lines[0].rfind("time,elapsed_s,gpu,vendor,name,gpu_temp_c,", 0), 0u) << lines[0];
  // A row starts with date and time to the millisecond, the elapsed seconds with three decimals
  // and the GPU number 1 or 2. regex_match has to cover the whole line, hence the open end.
  const std::regex row(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3},\d+\.\d{3},[12],.*)");
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], row)) << lines[i];
}

TEST(KarvexinfoWatch, BadOptionsAreRefused) {
  const std::string exe = programFolder() + "..\\tests-gpu\\karvexinfo.exe";
  // Three kinds of refusal: an interval that is too short (the test above runs with 100), an
  // unknown format, and an interval without --watch.
  for (const char* args : {"--watch --interval=50", "--watch --format=xml", "--interval=500"}) {
    const auto r = runProcess("\"" + exe + "\" " + args, {scenario("gpu-two.ini")}, 60000);
    EXPECT_EQ(r.exitCode, 2u) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("karvexinfo: "), std::string::npos) << args << "\n" << r.output;
  }
}
