// karvexinfo's ATI/AMD section and the ADL log channel, run as separate
// processes: the copy of karvexinfo next to the ADL doubles (tests-ati/) and
// the one in bin/, which finds no vendor library.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win_process.h"

using testsupport::labelValue;
using testsupport::parseLabelLines;
using testsupport::programFolder;
using testsupport::runProcess;

namespace {

// Builds one NAME=value entry for the child's environment. The path starts at the test program's
// own folder, so it doesn't depend on the current directory.
std::string scenarioEnv(const char* name) {
  return "ORVANTA_SCENARIO=" + programFolder() + "scenarios\\" + name;
}

// Returns a unique path in the user's temp folder. With 0 as the number, GetTempFileNameA picks an
// unused name and also creates an empty file there, so callers that want to see the child create
// the log must delete that file first.
std::string tempFile(const char* prefix) {
  char dir[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  GetTempFileNameA(dir, prefix, 0, path);
  return path;
}

// The message parts of the log file's lines (after the time prefix).
std::vector<std::string> logMessages(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline still counts: end becomes text.size(), pos then becomes one
    // more than that, and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // text-mode file
    // The first " >> " ends the prefix, and 4 is that mark's length, so a later " >> " inside the
    // message is kept. Lines without the mark are dropped.
    const std::size_t mark = line.find(" >> ");
    if (mark != std::string::npos) out.push_back(line.substr(mark + 4));
    pos = end + 1;
  }
  return out;
}

// Compares whole lines, not parts of lines, so "- numberOfPerformanceLevels 3" is not satisfied by
// "- numberOfPerformanceLevels 32". Neither position nor repetition is checked.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(AtiKarvexInfo, PrintsTheAdlAdaptersAndWritesTheAdlLogWhenEnabled) {
  const std::string log = tempFile("adl");
  DeleteFileA(log.c_str());
  // The quotes keep a program folder with spaces in it together as one command-line argument.
  const auto r = runProcess("\"" + programFolder() + "karvexinfo.exe\" --no-cpu-clock",
                            {scenarioEnv("ati-crossfire.ini"), "KARVEX_ADL_LOG=" + log});
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  EXPECT_EQ(labelValue(m, "gpu.records"), "2");
  EXPECT_EQ(labelValue(m, "ati.physical_adapters"), "2");
  EXPECT_EQ(labelValue(m, "ati.linked_gpus"), "1");
  EXPECT_EQ(labelValue(m, "ati.adl_loaded"), "yes");
  // ADL lists four adapters but only two physical ones are counted, because adapters on the same
  // bus belong to one card.
  EXPECT_EQ(labelValue(m, "ati.adl_adapters"), "4");
  EXPECT_EQ(labelValue(m, "ati.adl.0.adapter_index"), "10");
  EXPECT_EQ(labelValue(m, "ati.adl.1.temperature"), "51.00");
  EXPECT_EQ(labelValue(m, "ati.adl.0.perf_levels"), "3");
  // The labels print ADL's raw integers: engine and memory clocks in units of 10 kHz, voltage in
  // millivolts. The log lines expected below show the same level converted: 15700 becomes
  // 157.0MHz, 30000 becomes 300.0MHz and 950 becomes 0.950V.
  EXPECT_EQ(labelValue(m, "ati.adl.0.level.0"), "engine=15700 memory=30000 vddc=950");
  EXPECT_EQ(labelValue(m, "ati.adl.0.level.2"), "engine=85000 memory=120000 vddc=1263");
  EXPECT_EQ(labelValue(m, "ati.adl.3.adapter_index"), "13");
  EXPECT_EQ(labelValue(m, "ati.adl.3.level.1"), "engine=60000 memory=100000 vddc=1150");
  // Wine's primary adapter is not an ATI/AMD one: the ATI driver's linked-GPU
  // escape is not tried (nor its failure reported), the count stays 1.
  EXPECT_EQ(r.output.find("ERROR:"), std::string::npos) << r.output;

  const std::vector<std::string> lines = logMessages(testsupport::readWholeFile(log));
  // The text is already in memory, so the file goes before the checks; a failing ASSERT_FALSE
  // would otherwise return and leave it behind.
  DeleteFileA(log.c_str());
  ASSERT_FALSE(lines.empty());
  // The degree sign is the single byte 0xB0. Its literal is split before "C" because C is a hex
  // digit and would otherwise be read as part of the escape. The "GPU n" lines count from 1, while
  // the "Adapter n" headings count from 0.
  const char* const expected[] = {
      "AtiMultiGPUAdapters = 1",
      "AMD_Display_Library_Init",
      "ATI/AMD - Found: 4 adapters",
      "ATI/AMD - GPU 1 - Bus ID:5 - Adapter index:10 - name=ATI Radeon HD 5870 - GPU temp: 50.00\xB0" "C",
      "ATI/AMD - GPU 1 - Bus ID:5 - Adapter index:10 - name=ATI Radeon HD 5870 - Fan speed:40.000000",
      "ATI/AMD - GPU 1 - Bus ID:5 - Adapter index:10 - name=ATI Radeon HD 5870 - Perf levels:3",
      "AMD_Display_Library_ReadPerfLevels( CURRENT ) - ATI Radeon HD 5870",
      "--> gpu clock=157.0MHz - mem clock=300.0MHz - vddc=0.950V",
      "--> gpu clock=850.0MHz - mem clock=1200.0MHz - vddc=1.263V",
      "ATI/AMD - memory info: size:1073741824, bandwidth:153600, memoryInfo.strMemoryType:GDDR5",
      "ATI/AMD - GPU 2 - Bus ID:2 - Adapter index:12 - name=ATI Radeon HD 5870 - Perf levels:2",
      "ATI/AMD - Found 2 ATI card(s)",
      "Adapter 3:",
      "- strAdapterName ATI Radeon HD 5800 Series",
      "- iVendorID 1002",
      "- iAdapterIndex 13",
      "- strDisplayName \\\\.\\DISPLAY4",
      "- iExist 1",
      "- iPresent 1",
      "- strUDID PCI_VEN_1002&DEV_6898&SUBSYS_0B001002&REV_00_4&5E6F7A8B&0&0020B",
      "- iBusNumber 2",
      "- iDeviceNumber 0",
      "- temperature: 51.000000",
      "mAtiAdlAdaptersEnabled 4",
      "Adapter 0",
      "- memory: size=1024 - type=GDDR5",
      "- temperature[1]: 51.000000\xB0" "C",
      "- numberOfPerformanceLevels 3",
  };
  // EXPECT rather than ASSERT, so one run reports every missing line.
  for (const char* e : expected) EXPECT_TRUE(contains(lines, e)) << "missing log line: " << e;
}

TEST(AtiKarvexInfo, AdlLogReportsFailingCallsAndClampedCounts) {
  const std::string log = tempFile("adl");
  DeleteFileA(log.c_str());
  const auto r = runProcess("\"" + programFolder() + "karvexinfo.exe\" --no-cpu-clock",
                            {scenarioEnv("ati-malformed.ini"), "KARVEX_ADL_LOG=" + log});
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  EXPECT_EQ(labelValue(m, "ati.physical_adapters"), "2");
  // A billion levels cut to 32: the driver refuses a record of that size, so
  // none is read.
  EXPECT_EQ(labelValue(m, "ati.adl.0.perf_levels"), "32");
  EXPECT_EQ(labelValue(m, "ati.adl.0.level.2"), "engine=0 memory=0 vddc=0");
  // 31 is the last index after the cut to 32; the levels exist but keep their zeros.
  EXPECT_EQ(labelValue(m, "ati.adl.0.level.31"), "engine=0 memory=0 vddc=0");
  EXPECT_EQ(labelValue(m, "ati.adl.1.perf_levels"), "0");
  const std::vector<std::string> lines = logMessages(testsupport::readWholeFile(log));
  DeleteFileA(log.c_str());
  // The log shows the adapter count as the driver reported it, a billion, while the enabled count
  // further down is 2. The second adapter's failing temperature and memory calls each leave an
  // error line, and the run still exits with 0.
  const char* const expected[] = {
      "ATI/AMD - Found: 1000000000 adapters",
      "ATI/AMD - GPU 2 - Bus ID:2 - Adapter index:1 - name=ATI Radeon HD 5870 - GPU temp: ERROR!!!!",
      "ATI/AMD - ADL_Adapter_MemoryInfo_Get() error: -1.",
      "ATI/AMD - GPU 2 - Bus ID:2 - Adapter index:1 - name=ATI Radeon HD 5870 - Perf levels:0",
      "ATI/AMD - Found 2 ATI card(s)",
      "mAtiAdlAdaptersEnabled 2",
      "- numberOfPerformanceLevels 32",
      "- numberOfPerformanceLevels 0",
      "- temperature[1]: 0.000000\xB0" "C",
  };
  for (const char* e : expected) EXPECT_TRUE(contains(lines, e)) << "missing log line: " << e;
  // The unterminated adapter name is logged cut at its field's end.
  const std::string prefix = "- strAdapterName Endless adapter name";
  bool found = false;
  // Each line with this prefix must have the cut length: 17 characters of label plus 255 of name,
  // 272 in all. The found flag keeps the test from passing when no such line was logged.
  for (const auto& l : lines) {
    if (l.compare(0, prefix.size(), prefix) == 0) {
      found = true;
      EXPECT_EQ(l.size(), std::string("- strAdapterName ").size() + 255) << l;
    }
  }
  EXPECT_TRUE(found);
}

TEST(AtiKarvexInfo, AdlLogStaysOffByDefault) {
  // Removes a log left in the current directory by an earlier run, which the check below would
  // otherwise take for a new one.
  DeleteFileA("adl.log");
  const auto r = runProcess("\"" + programFolder() + "karvexinfo.exe\" --no-cpu-clock",
                            {scenarioEnv("ati-crossfire.ini"), "KARVEX_ADL_LOG="});
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_EQ(GetFileAttributesA("adl.log"), INVALID_FILE_ATTRIBUTES);
  // Shows that the ATI part did run, so the absent log is not just the result of nothing having
  // been detected.
  EXPECT_EQ(labelValue(parseLabelLines(r.output), "ati.physical_adapters"), "2");
}

TEST(AtiKarvexInfo, WithoutAnyVendorLibraryTheAtiSectionIsEmpty) {
  // bin/ holds no vendor library: the scenario is ignored.
  const std::string bin = programFolder() + "..\\bin\\karvexinfo.exe";
  const auto r = runProcess("\"" + bin + "\" --no-cpu-clock", {scenarioEnv("ati-crossfire.ini")});
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  // A missing vendor library is not an error: initialization succeeds and the counts are 0. The
  // linked GPU count is still 1, its value when no linked GPUs are found.
  EXPECT_EQ(labelValue(m, "karvex.initialize"), "ok");
  EXPECT_EQ(labelValue(m, "gpu.records"), "0");
  EXPECT_EQ(labelValue(m, "ati.physical_adapters"), "0");
  EXPECT_EQ(labelValue(m, "ati.adl_loaded"), "no");
  EXPECT_EQ(labelValue(m, "ati.adl_adapters"), "0");
  EXPECT_EQ(labelValue(m, "ati.linked_gpus"), "1");
}

TEST(AtiKarvexInfo, BeforeVistaTheExtendedEscapeGivesOneLinkedGpuWithoutErrors) {
  // A copy under its own name so its Windows version setting is its own.
  const std::string name = "karvexinfo-xp-" + std::to_string(GetCurrentProcessId()) + ".exe";
  // The copy stays in the same folder because Windows looks for DLLs beside the executable first,
  // and that is where the ADL doubles are. The process id in the name keeps test processes running
  // at the same time apart.
  const std::string copy = programFolder() + name;
  ASSERT_TRUE(CopyFileA((programFolder() + "karvexinfo.exe").c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(testsupport::setWineAppVersion(name, "winxp"));
  const auto r = runProcess("\"" + copy + "\" --no-cpu-clock", {scenarioEnv("ati-crossfire.ini")});
  // The version setting and the copy are dealt with before the first check on the result, since a
  // failing ASSERT_EQ returns at once and would skip them.
  testsupport::setWineAppVersion(name, nullptr);
  DeleteFileA(copy.c_str());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  // Proves that the version setting reached the child. Without this the test could pass under the
  // default Windows version, where the linked GPU count is 1 as well.
  EXPECT_NE(labelValue(m, "os.name").find("XP"), std::string::npos) << labelValue(m, "os.name");
  EXPECT_EQ(labelValue(m, "ati.linked_gpus"), "1");
  EXPECT_EQ(labelValue(m, "ati.physical_adapters"), "2");
  EXPECT_EQ(r.output.find("ERROR: "), std::string::npos) << r.output;
}

}  // namespace
