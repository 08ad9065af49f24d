// The monitor's sensor log (/log_csv, /log_interval) with two simulated GPUs:
// the rows it writes, and what it does with paths it cannot use.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"

using testsupport::holdsFor;
using testsupport::programFolder;
using testsupport::waitUntil;

namespace {

const char kHeader[] =
    "time,elapsed_s,gpu,vendor,name,gpu_temp_c,memory_temp_c,board_temp_c,vrm_temp_c,"
    "gpu_clock_mhz,memory_clock_mhz,shader_clock_mhz,perf_state,fan_percent,fan_rpm,"
    "gpu_usage_percent,used_video_memory_mb,perf_limit,alert";

// gpu.exe next to the vendor-library doubles, simulating gpu-two.ini.
class LoggingMonitor {
 public:
  explicit LoggingMonitor(const std::string& arguments) {
    const std::string scenario =
        std::string("ORVANTA_SCENARIO=Z:") + GPU_SCENARIO_DIR + "/gpu-two.ini";
    started_ = app_.start(programFolder() + "..\\tests-gpu\\gpu.exe", arguments, {scenario});
  }
  ~LoggingMonitor() {
    if (started_ && app_.running()) {
      if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
      if (!app_.waitForExit(5000, nullptr)) app_.kill();
    }
  }
  bool started() const { return started_; }
  uidriver::Program& program() { return app_; }

  HWND waitForMainWindow() {
    window_ = app_.waitForWindow(
        [](HWND hwnd) {
          char cls[64] = {};
          GetClassNameA(hwnd, cls, sizeof cls);
          return lstrcmpiA(cls, "GPUV") == 0 && uidriver::windowText(hwnd) == "Brontide v0.3.1";
        },
        30000);
    return window_;
  }

  // Closes the main window as its close box does; true when the process ended.
  bool close() {
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    unsigned long code = 1;
    return app_.waitForExit(10000, &code) && code == 0;
  }

 private:
  uidriver::Program app_;
  bool started_ = false;
  HWND window_ = nullptr;
};

std::string quoted(const std::string& path) { return "\"/log_csv=" + path + "\""; }

void writeFile(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
  DWORD n = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(f);
  ASSERT_EQ(n, bytes.size());
}

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

// Lines of a log file: every line ends in CR LF, the last one included.
std::vector<std::string> logLines(const std::string& text) {
  std::vector<std::string> lines = splitAt(text, "\r\n");
  EXPECT_EQ(lines.back(), "") << "the file does not end with a line end";
  lines.pop_back();
  return lines;
}

// The value steps places after value in a cycle, or "" when value is not in it.
std::string successor(const std::vector<std::string>& cycle, const std::string& value,
                      std::size_t steps = 1) {
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    if (cycle[i] == value) return cycle[(i + steps) % cycle.size()];
  }
  return "";
}

std::size_t lineEnds(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

// Checks the data rows of a run of gpu-two.ini (pairs of rows, NVIDIA GPU
// first, every interval-th pass) and returns the elapsed seconds of each pass.
std::vector<double> checkTwoGpuRows(const std::vector<std::string>& rows,
                                    std::size_t interval = 1) {
  std::vector<double> passes;
  EXPECT_EQ(rows.size() % 2, 0u);
  const std::regex isoTime(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3})");
  // The NVIDIA sensors move by the scenario's temp_sequence (0, 4, -3, 1)
  // from 62 and 45 °C, the ATI one through its list 50, 60, 55, one step a pass.
  const std::vector<std::string> nvidiaCycle = {"62.0", "66.0", "59.0", "63.0"};
  const std::vector<std::string> atiCycle = {"50.0", "60.0", "55.0"};
  std::string lastNvidia, lastAti;
  for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
    const std::vector<std::string> nv = splitAt(rows[i], ",");
    const std::vector<std::string> ati = splitAt(rows[i + 1], ",");
    if (nv.size() != 19 || ati.size() != 19) {
      ADD_FAILURE() << "rows of another width:\n" << rows[i] << "\n" << rows[i + 1];
      return passes;
    }
    EXPECT_TRUE(std::regex_match(nv[0], isoTime)) << nv[0];
    // Both rows of a pass carry the same time.
    EXPECT_EQ(ati[0], nv[0]);
    EXPECT_EQ(ati[1], nv[1]);
    passes.push_back(std::atof(nv[1].c_str()));

    const std::string nvGpuTemp = nv[5];
    const std::vector<std::string> nvFixed = {nv[2], nv[3], nv[4], nv[6], nv[8], nv[9], nv[10],
                                              nv[11], nv[12], nv[13], nv[14], nv[15], nv[16],
                                              nv[17]};
    EXPECT_EQ(nvFixed, (std::vector<std::string>{"1", "NVIDIA", "NVIDIA GeForce 8800 GTX", "",
                                                 "", "576.0", "900.0", "1350.0", "3", "45.0",
                                                 "1750", "37.0", "", "thermal"}))
        << rows[i];
    EXPECT_NE(successor(nvidiaCycle, nvGpuTemp), "") << "GPU temperature " << rows[i];
    // The board sensor moves with the GPU sensor, 17 degrees below it.
    EXPECT_DOUBLE_EQ(std::atof(nv[7].c_str()), std::atof(nvGpuTemp.c_str()) - 17.0) << rows[i];
    if (!lastNvidia.empty()) {
      EXPECT_EQ(nvGpuTemp, successor(nvidiaCycle, lastNvidia, interval)) << "after " << lastNvidia;
    }
    lastNvidia = nvGpuTemp;

    const std::vector<std::string> atiFixed = {ati[2],  ati[3],  ati[4],  ati[6],  ati[7],
                                               ati[8],  ati[9],  ati[10], ati[11], ati[12],
                                               ati[15], ati[16]};
    EXPECT_EQ(atiFixed, (std::vector<std::string>{"2", "AMD/ATI", "ATI Radeon HD 5870", "", "",
                                                  "", "850.0", "1200.0", "", "", "", ""}))
        << rows[i + 1];
    // The fan's two lists are handed out in turn too.
    const std::string fan = ati[13] + " " + ati[14];
    EXPECT_TRUE(fan == "40.0 1800" || fan == "45.0 2000") << rows[i + 1];
    EXPECT_NE(successor(atiCycle, ati[5]), "") << "GPU temperature " << rows[i + 1];
    if (!lastAti.empty()) {
      EXPECT_EQ(ati[5], successor(atiCycle, lastAti, interval)) << "after " << lastAti;
    }
    lastAti = ati[5];
  }
  return passes;
}

struct RunCase {
  const char* name;
  const char* interval;  // "" for none
  std::size_t passes;    // passes between logged ones
  std::size_t minRows, maxRows;
};

class SensorLogRun : public ::testing::TestWithParam<RunCase> {};

// Five seconds with two GPUs, every pass or every second pass.
TEST_P(SensorLogRun, RowsHoldTheScenarioValues) {
  const RunCase& c = GetParam();
  const std::string folder = uidriver::makeWorkFolder(std::string("sensorlog_") + c.name);
  const std::string path = folder + "gpu log.csv";
  std::string arguments = quoted(path);
  if (*c.interval != '\0') arguments += std::string(" /log_interval=") + c.interval;
  LoggingMonitor m(arguments);
  ASSERT_TRUE(m.started());
  ASSERT_NE(m.waitForMainWindow(), nullptr);
  // Five seconds from the first logged pass (the test sees it a little late).
  ASSERT_TRUE(waitUntil("the first rows",
                        [&] { return lineEnds(testsupport::readWholeFile(path)) >= 3; }, 15000));
  Sleep(4900);
  ASSERT_TRUE(m.close()) << "the monitor did not end with code 0";
  EXPECT_FALSE(m.program().findMessageBox(nullptr));

  const std::vector<std::string> lines = logLines(testsupport::readWholeFile(path));
  ASSERT_FALSE(lines.empty()) << "no log at " << path;
  EXPECT_EQ(lines[0], kHeader);
  const std::vector<std::string> rows(lines.begin() + 1, lines.end());
  std::string all;
  for (const std::string& row : rows) all += "\n" + row;
  EXPECT_GE(rows.size(), c.minRows) << all;
  EXPECT_LE(rows.size(), c.maxRows) << all;
  const std::vector<double> passes = checkTwoGpuRows(rows, c.passes);
  // A pass takes its reading time plus a one-second pause.
  const double step = static_cast<double>(c.passes);
  for (std::size_t i = 1; i < passes.size(); ++i) {
    EXPECT_GT(passes[i] - passes[i - 1], step - 0.2) << "passes " << i - 1 << " and " << i;
    EXPECT_LT(passes[i] - passes[i - 1], step + 1.5) << "passes " << i - 1 << " and " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, SensorLogRun,
                         ::testing::Values(RunCase{"every_pass", "", 1, 8, 14},
                                           RunCase{"every_second_pass", "2", 2, 4, 8}),
                         [](const ::testing::TestParamInfo<RunCase>& p) {
                           return std::string(p.param.name);
                         });

// Rows go after those of an earlier run, whose last row was cut short.
TEST(SensorLog, AppendsToAFileWithTheSameHeader) {
  const std::string folder = uidriver::makeWorkFolder("sensorlog_append");
  const std::string path = folder + "gpu.csv";
  const std::string earlier = std::string(kHeader) + "\r\n" +
                              "2026-01-01T00:00:00.000,1.000,1,NVIDIA,Old,50.0,,,,,,,,,,,,,\r\n" +
                              "2026-01-01T00:00:01.000,2.0";
  writeFile(path, earlier);
  LoggingMonitor m(quoted(path));
  ASSERT_TRUE(m.started());
  ASSERT_NE(m.waitForMainWindow(), nullptr);
  // Header, the earlier row, the cut one (ended now) and two passes.
  ASSERT_TRUE(waitUntil("four new rows",
                        [&] { return lineEnds(testsupport::readWholeFile(path)) >= 7; }, 15000));
  ASSERT_TRUE(m.close());
  const std::string text = testsupport::readWholeFile(path);
  ASSERT_EQ(text.compare(0, earlier.size(), earlier), 0) << "the earlier rows changed:\n" << text;
  const std::vector<std::string> lines = logLines(text);
  EXPECT_EQ(lines[2], "2026-01-01T00:00:01.000,2.0") << "the cut row got no line end";
  checkTwoGpuRows(std::vector<std::string>(lines.begin() + 3, lines.end()));
}

// The monitor's box about the log: its text, once it has come.
::testing::AssertionResult logBox(LoggingMonitor& m, uidriver::MessageBoxInfo* box) {
  if (!m.program().waitForMessageBox(15000, box)) {
    return ::testing::AssertionFailure() << "no message box within 15 s";
  }
  if (box->caption != "Brontide") {
    return ::testing::AssertionFailure() << "a box captioned \"" << box->caption << "\": " << box->text;
  }
  return ::testing::AssertionSuccess();
}

// Where the monitor paints its elapsed time (client coordinates).
std::vector<std::uint32_t> elapsedTimePixels(HWND main) {
  return uidriver::clientPixels(main, 10, 5, 190, 15);
}

struct FailureCase {
  const char* name;
  const char* path;  // relative to the test's folder, or absolute with a drive
  const char* reason;
};

class SensorLogFailure : public ::testing::TestWithParam<FailureCase> {};

// A path the monitor cannot open or write: one box, and the window goes on
// refreshing while it is open and after it is closed.
TEST_P(SensorLogFailure, OneBoxAndTheWindowStillRefreshes) {
  const FailureCase& c = GetParam();
  const std::string folder = uidriver::makeWorkFolder(std::string("sensorlog_") + c.name);
  const std::string path = std::strchr(c.path, ':') != nullptr ? c.path : folder + c.path;
  LoggingMonitor m(quoted(path));
  ASSERT_TRUE(m.started());
  HWND main = m.waitForMainWindow();
  ASSERT_NE(main, nullptr);
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(logBox(m, &box));
  EXPECT_NE(box.text.find("\"" + path + "\""), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("The monitor goes on without logging."), std::string::npos) << box.text;

  // Other tests' windows share the screen: keep the monitor above them.
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const std::vector<std::uint32_t> before = elapsedTimePixels(main);
  EXPECT_TRUE(waitUntil("the elapsed time to change behind the box",
                        [&] { return elapsedTimePixels(main) != before; }, 5000));
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  ASSERT_TRUE(waitUntil("the box to close", [&] { return !IsWindow(box.window); }, 5000));
  EXPECT_TRUE(holdsFor("no second box", [&] { return !m.program().findMessageBox(nullptr); },
                       3000));
  EXPECT_TRUE(m.program().running());
  EXPECT_TRUE(m.close());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SensorLogFailure,
    ::testing::Values(
        FailureCase{"missing_folder", "no such folder\\gpu.csv", "The file cannot be opened: "},
        // Opens like an empty file; every write fails for want of space.
        FailureCase{"full_device", "Z:\\dev\\full", "Writing failed: "}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST(SensorLog, AFileWithAnotherHeaderIsLeftAsItWas) {
  const std::string folder = uidriver::makeWorkFolder("sensorlog_other");
  const std::string path = folder + "gpu.csv";
  const std::string before = "when,temperature\r\n2026-01-01 10:00,55\r\n";
  writeFile(path, before);
  LoggingMonitor m(quoted(path));
  ASSERT_TRUE(m.started());
  ASSERT_NE(m.waitForMainWindow(), nullptr);
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(logBox(m, &box));
  EXPECT_NE(box.text.find("other columns"), std::string::npos) << box.text;
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  // Passes go on; none of them may reach the file.
  Sleep(3000);
  ASSERT_TRUE(m.close());
  EXPECT_EQ(testsupport::readWholeFile(path), before);
}

TEST(SensorLog, AWrongIntervalIsSaidAndNothingIsLogged) {
  const std::string folder = uidriver::makeWorkFolder("sensorlog_interval");
  const std::string path = folder + "gpu.csv";
  LoggingMonitor m(quoted(path) + " /log_interval=0");
  ASSERT_TRUE(m.started());
  ASSERT_NE(m.waitForMainWindow(), nullptr);
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(logBox(m, &box));
  EXPECT_NE(box.text.find("/log_interval=0"), std::string::npos) << box.text;
  ASSERT_TRUE(uidriver::closeMessageBox(box));
  Sleep(2000);
  ASSERT_TRUE(m.close());
  EXPECT_FALSE(fileExists(path));
}

}  // namespace
