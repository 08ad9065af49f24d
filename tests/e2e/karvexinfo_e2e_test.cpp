// karvexinfo as a user runs it: what it prints must match what Linux itself reports.
#include <windows.h>
#include <x86intrin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/win_process.h"

using testsupport::parseLabelLines;
using testsupport::programFolder;
using testsupport::runProcess;

namespace {

// The first "key : value" number of a /proc file, -1 when missing.
double procValue(const std::string& text, const std::string& key) {
  std::size_t pos = 0;
  while ((pos = text.find(key, pos)) != std::string::npos) {
    if (pos == 0 || text[pos - 1] == '\n') {
      const std::size_t colon = text.find(':', pos);
      if (colon != std::string::npos) return std::atof(text.c_str() + colon + 1);
    }
    pos += key.size();
  }
  return -1.0;
}

long long number(const std::map<std::string, std::string>& m, const char* label) {
  auto it = m.find(label);
  return it == m.end() ? -1 : std::atoll(it->second.c_str());
}

std::string text(const std::map<std::string, std::string>& m, const char* label) {
  auto it = m.find(label);
  return it == m.end() ? std::string("<missing>") : it->second;
}

// The time-stamp counter's rate in MHz, measured here: its ticks over half a
// second of the performance counter (Linux's monotonic clock under Wine),
// read on one processor while this thread sleeps.
double measuredTscMHz() {
  HANDLE thread = GetCurrentThread();
  const DWORD_PTR previous = SetThreadAffinityMask(thread, 1);
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const unsigned long long tscStart = __rdtsc();
  Sleep(500);
  QueryPerformanceCounter(&end);
  const unsigned long long tscEnd = __rdtsc();
  if (previous != 0) SetThreadAffinityMask(thread, previous);
  const double seconds =
      static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  return static_cast<double>(tscEnd - tscStart) / seconds / 1e6;
}

// The bitness of the Windows this runs on, which is what karvexinfo names: a
// 32-bit program on 64-bit Windows (WoW64) still reports "64-bit". Read from
// the native processor architecture, not from this program's word size.
std::string windowsBitness() {
  SYSTEM_INFO native;
  GetNativeSystemInfo(&native);
  const WORD arch = native.wProcessorArchitecture;
  return arch == PROCESSOR_ARCHITECTURE_AMD64 || arch == PROCESSOR_ARCHITECTURE_IA64 ||
                 arch == PROCESSOR_ARCHITECTURE_ARM64
             ? "64-bit"
             : "32-bit";
}

TEST(KarvexInfo, ReportsCpuMemoryAndSystemAsLinuxSeesThem) {
  // The clock is the time-stamp counter's rate. A core's current "cpu MHz"
  // is no reference: frequency scaling moves it far from that rate. The
  // reference is the rate measured here just before and just after the run.
  const double before = measuredTscMHz();
  const auto r = runProcess("\"" + programFolder() + "karvexinfo.exe\"");
  const double after = measuredTscMHz();
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  EXPECT_EQ(text(m, "karvex.initialize"), "ok");

  const std::string cpuinfo = testsupport::readWholeFile("Z:\\proc\\cpuinfo");
  const std::string meminfo = testsupport::readWholeFile("Z:\\proc\\meminfo");
  ASSERT_FALSE(cpuinfo.empty());
  ASSERT_FALSE(meminfo.empty());

  const std::string cpuName = text(m, "cpu.name");
  EXPECT_FALSE(cpuName.empty());
  EXPECT_NE(cpuName, "n.a");
  EXPECT_EQ(cpuName.find_first_of("\r\n"), std::string::npos);
  EXPECT_GE(number(m, "cpu.cores"), 1);

  // With an invariant counter ("constant_tsc": every x86 processor of the
  // last fifteen years, and the virtual machines that offer one) the rate
  // does not move, and two measurements differ only in when the counters
  // were read: a thread put aside between its two reads (a few milliseconds
  // on a loaded machine) is off by that time over the 0.5 s or 1 s
  // interval, well within 5%. A counter that follows the core clock moves
  // with frequency scaling, between the runs and during them: 25%.
  const bool invariant = cpuinfo.find(" constant_tsc") != std::string::npos;
  const double margin = invariant ? 0.05 : 0.25;
  const double low = std::min(before, after) * (1.0 - margin);
  const double high = std::max(before, after) * (1.0 + margin);
  const double mhz = static_cast<double>(number(m, "cpu.clock_mhz"));
  EXPECT_GE(mhz, low) << "measured here: " << before << " and " << after << " MHz";
  EXPECT_LE(mhz, high) << "measured here: " << before << " and " << after << " MHz";
  RecordProperty("reference_mhz", static_cast<int>(before));

  const double memTotalKB = procValue(meminfo, "MemTotal");
  ASSERT_GT(memTotalKB, 0.0);
  const double kb = static_cast<double>(number(m, "memory.physical_kb"));
  EXPECT_LT(std::fabs(kb - memTotalKB) / memTotalKB, 0.01) << kb << " KB against " << memTotalKB;

  EXPECT_FALSE(text(m, "os.name").empty());
  EXPECT_NE(text(m, "os.name"), "<missing>");
  EXPECT_NE(text(m, "os.description").find(" build "), std::string::npos);
}

// Windows versions chosen through Wine's per-program setting.
struct VersionCase {
  const char* wineVersion;
  const char* osNamePrefix;
  const char* osDescriptionPrefix;
};

class KarvexInfoOnWindowsVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(KarvexInfoOnWindowsVersion, NamesTheSystem) {
  const VersionCase& c = GetParam();
  const std::string exe = std::string("karvexinfo_") + c.wineVersion + ".exe";
  const std::string copy = programFolder() + exe;
  ASSERT_TRUE(CopyFileA((programFolder() + "karvexinfo.exe").c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(testsupport::setWineAppVersion(exe, c.wineVersion));
  const auto r = runProcess("\"" + copy + "\" --no-cpu-clock --no-directx");
  testsupport::setWineAppVersion(exe, nullptr);
  DeleteFileA(copy.c_str());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const auto m = parseLabelLines(r.output);
  const std::string bits = windowsBitness();
  EXPECT_EQ(text(m, "os.name").rfind(std::string(c.osNamePrefix) + " ", 0), 0u) << text(m, "os.name");
  EXPECT_NE(text(m, "os.name").find(bits), std::string::npos) << text(m, "os.name");
  EXPECT_EQ(text(m, "os.description").rfind(c.osDescriptionPrefix, 0), 0u)
      << text(m, "os.description");
  EXPECT_EQ(m.count("cpu.clock_mhz"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, KarvexInfoOnWindowsVersion,
    ::testing::Values(VersionCase{"winxp", "Windows XP", "Windows XP "},
                      // The manifest declares Windows 10, so the real version shows.
                      VersionCase{"win10", "Windows post-Win7", "Windows post-Win7 "}),
    [](const ::testing::TestParamInfo<VersionCase>& p) { return std::string(p.param.wineVersion); });

TEST(KarvexInfo, RejectsUnknownOptions) {
  const auto r = runProcess("\"" + programFolder() + "karvexinfo.exe\" --frobnicate");
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_NE(r.output.find("usage:"), std::string::npos);
}

}  // namespace
