// karvexinfo with and without the NVIDIA doubles beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include "tests/support/win_process.h"

using testsupport::labelValue;
using testsupport::parseLabelLines;
using testsupport::programFolder;
using testsupport::runProcess;

namespace {

// Wine maps drive Z: to the root of the Unix file system by default, so prefixing it turns the
// build's scenario folder into a path a Windows program can open.
std::string scenario(const char* name) {
  return std::string("ORVANTA_SCENARIO=Z:") + NVIDIA_SCENARIO_DIR + "/" + name;
}

// The checks are EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so
// need a void function. After a failed run the output is still parsed, and the caller's own checks
// report as well.
std::map<std::string, std::string> run(const std::string& exe, const std::string& args,
                                       const std::vector<std::string>& env) {
  // The quotes keep a program path containing spaces together as one argument.
  const auto r = runProcess("\"" + exe + "\" " + args, env, 120000);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  return parseLabelLines(r.output);
}

TEST(NvidiaKarvexInfo, PrintsEveryRecordOfAnSliPairInBusOrder) {
  const auto m = run(programFolder() + "karvexinfo.exe", "--no-cpu-clock", {scenario("nvidia-sli.ini")});
  EXPECT_EQ(labelValue(m, "gpu.records"), "2");
  EXPECT_EQ(labelValue(m, "gpu.0.vendor_kind"), "1");
  EXPECT_EQ(labelValue(m, "gpu.0.bus_id"), "1");
  // The buses are 1 and 3, not consecutive numbers, so a record index printed in place of the bus
  // would be noticed.
  EXPECT_EQ(labelValue(m, "gpu.1.bus_id"), "3");
  EXPECT_EQ(labelValue(m, "gpu.0.vendor_id"), "0x10DE");
  EXPECT_EQ(labelValue(m, "gpu.0.device_id"), "0x05E1");
  EXPECT_EQ(labelValue(m, "gpu.0.sub_device_id"), "0x0585");
  EXPECT_EQ(labelValue(m, "gpu.0.bios"), "62.00.0E.00.03");
  EXPECT_EQ(labelValue(m, "gpu.0.memory_type"), "GDDR3");
  EXPECT_EQ(labelValue(m, "gpu.0.memory_bus_width"), "512");
  EXPECT_EQ(labelValue(m, "gpu.0.memory_location"), "GPU dedicated");
  EXPECT_EQ(labelValue(m, "gpu.0.shader_cores"), "240");
  EXPECT_EQ(labelValue(m, "gpu.0.tpc_count"), "10");
  // 0x03FF has ten bits set, in step with the TPC count of 10 expected for the other GPU of the
  // pair.
  EXPECT_EQ(labelValue(m, "gpu.1.tpc_mask"), "0x03FF");
  EXPECT_EQ(labelValue(m, "gpu.0.temperature.ok"), "yes");
  EXPECT_EQ(labelValue(m, "gpu.0.temperature.gpu"), "50.00");
  EXPECT_EQ(labelValue(m, "gpu.0.temperature.board"), "41.00");
  EXPECT_EQ(labelValue(m, "gpu.0.temperature.memory"), "47.00");
  EXPECT_EQ(labelValue(m, "gpu.1.temperature.board"), "0.00");
  // The lowest temperature equals the current 50.00 above, so the minimum must start from a real
  // reading and not from zero.
  EXPECT_EQ(labelValue(m, "gpu.0.temperature_min.gpu"), "50.00");
  EXPECT_EQ(labelValue(m, "gpu.1.temperature_max.gpu"), "70.00");
  EXPECT_EQ(labelValue(m, "gpu.1.level_count"), "3");
  // Levels are indexed from 0 but carry their own id: the third level, index 2, has id 3.
  EXPECT_EQ(labelValue(m, "gpu.1.level.2.id"), "3");
  EXPECT_EQ(labelValue(m, "gpu.1.level.2.gpu_mhz"), "602.00");
  EXPECT_EQ(labelValue(m, "gpu.1.level.2.memory_mhz"), "1107.00");
  EXPECT_EQ(labelValue(m, "gpu.1.level.2.shader_mhz"), "1296.00");
  EXPECT_EQ(labelValue(m, "gpu.1.level.2.volts"), "1.18");
  EXPECT_EQ(labelValue(m, "gpu.0.clocks.level"), "1");
  // The current clock equals the 602.00 listed for this GPU's level 2, while the first GPU reports
  // level 1. Current clocks are thus kept separately for each record.
  EXPECT_EQ(labelValue(m, "gpu.1.clocks.gpu_mhz"), "602.00");
  EXPECT_EQ(labelValue(m, "gpu.1.fan.percent"), "55.00");
  EXPECT_EQ(labelValue(m, "gpu.1.fan.rpm"), "2100.00");
  EXPECT_EQ(labelValue(m, "gpu.0.usage.gpu"), "78.00");
  EXPECT_EQ(labelValue(m, "gpu.0.usage.memory_controller"), "38.00");
  EXPECT_EQ(labelValue(m, "gpu.0.video_memory.ok"), "no");  // drives no display
  EXPECT_EQ(labelValue(m, "gpu.1.video_memory.ok"), "yes");
  // 1048576 KB is 1024 MB, so the size is printed in kilobytes here.
  EXPECT_EQ(labelValue(m, "gpu.1.video_memory.dedicated_kb"), "1048576");
  EXPECT_EQ(labelValue(m, "gpu.1.video_memory.usage_percent"), "75.00");
  EXPECT_EQ(labelValue(m, "nvidia.physical_gpus"), "2");
  EXPECT_EQ(labelValue(m, "nvidia.0.memory_type_code"), "5");
  EXPECT_EQ(labelValue(m, "nvidia.1.sm_count"), "30");
  EXPECT_EQ(labelValue(m, "nvidia.0.clock_level_count"), "3");
  // The nvidia lines give clocks in kHz where the gpu lines use MHz: 602000 here against 602.00
  // above.
  EXPECT_EQ(labelValue(m, "nvidia.0.level.2.gpu_khz"), "602000");
  // The Wine display adapter is not NVIDIA's: nvcpl.dll is not read.
  EXPECT_EQ(labelValue(m, "nvcpl.sli_mode"), "DISABLED");
  EXPECT_EQ(labelValue(m, "nvcpl.gpu_count"), "1");
}

TEST(NvidiaKarvexInfo, WithoutVendorLibrariesThereAreNoNvidiaRecords) {
  // The program in bin/ has no vendor library beside it.
  const auto m = run(programFolder() + "..\\bin\\karvexinfo.exe", "--no-cpu-clock", {});
  // The run helper also requires exit code 0, so having no vendor library counts as a normal
  // result and not as an error.
  EXPECT_EQ(labelValue(m, "gpu.records"), "0");
  EXPECT_EQ(labelValue(m, "nvidia.physical_gpus"), "0");
  // The nvcpl lines are still printed without the library, with fallback values.
  EXPECT_EQ(labelValue(m, "nvcpl.core_temperature"), "0.00");
  EXPECT_EQ(labelValue(m, "nvcpl.board_family"), "GeForce");
  EXPECT_EQ(labelValue(m, "nvcpl.bus_mode"), "n.a.");
  EXPECT_EQ(labelValue(m, "nvcpl.gpu_count"), "1");
  EXPECT_EQ(labelValue(m, "nvcpl.sli_gpu_count"), "0");
  EXPECT_EQ(labelValue(m, "nvcpl.sli_mode"), "DISABLED");
  EXPECT_EQ(labelValue(m, "nvcpl.adapter_name"), "");
}

TEST(NvidiaKarvexInfo, ARunOnANonAtiAdapterPrintsOnlyLabelledLines) {
  // Wine's adapter is not an ATI/AMD one: the ATI driver's linked-GPU escape
  // is not tried, so nothing reports its failure ("ERROR: Could Not Get
  // Primary Adapter Handle" before). The DirectX probe is left out: Wine's
  // sound back end writes its own lines to the standard error while it runs.
  for (const std::string& exe : {programFolder() + "karvexinfo.exe",
                                programFolder() + "..\\bin\\karvexinfo.exe"}) {
    // Both programs go through the same checks, so the trace names the one that failed.
    SCOPED_TRACE(exe);
    // This calls runProcess directly because the test needs the raw output, including any line
    // that a label parser would not turn into an entry.
    const auto r = runProcess("\"" + exe + "\" --no-cpu-clock --no-directx",
                              {scenario("nvidia-sli.ini")}, 120000);
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0u);
    // The output must begin with this line, so a message printed ahead of it fails the test.
    EXPECT_EQ(r.output.rfind("karvex.initialize: ok", 0), 0u) << r.output.substr(0, 200);
    // A label starts with a lower-case letter and ends in a colon and a space. "gpu.0.bus_id: 1"
    // passes, while a line starting with "ERROR:" fails on its capital.
    const std::regex labelled(R"(^[a-z][A-Za-z0-9_.]*: .*$)");
    std::size_t lines = 0, pos = 0;
    while (pos < r.output.size()) {
      std::size_t end = r.output.find('\n', pos);
      // The last line may lack a newline. It then ends at the end of the output, and the next
      // position lies beyond it, which stops the loop.
      if (end == std::string::npos) end = r.output.size();
      std::string line = r.output.substr(pos, end - pos);
      pos = end + 1;
      // The carriage return has to go before matching, because the dot in this regex syntax does
      // not match one. It also turns a blank CRLF line into an empty one, which is skipped.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      ++lines;
      EXPECT_TRUE(std::regex_match(line, labelled)) << "unlabelled line: " << line;
    }
    // Without a minimum, a program that stopped after its first line would pass the check above.
    EXPECT_GT(lines, 100u);
  }
}

TEST(NvidiaKarvexInfo, RefreshBenchmarkReportsItsFigures) {
  const auto m = run(programFolder() + "karvexinfo.exe", "--bench-refresh=20", {scenario("nvidia-sli.ini")});
  EXPECT_EQ(labelValue(m, "bench.gpus"), "2");
  EXPECT_EQ(labelValue(m, "bench.rounds"), "20");
  // atof gives 0.0 for text that is not a number, so an unreadable figure fails here just as a
  // zero does.
  EXPECT_GT(std::atof(labelValue(m, "bench.us_per_gpu").c_str()), 0.0);
  // The benchmark replaces the usual listing, so the record count line must not appear at all.
  EXPECT_EQ(m.count("gpu.records"), 0u);
}

}  // namespace
