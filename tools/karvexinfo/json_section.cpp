// karvexinfo --json: the report document orvanta's /export_json= writes,
// on standard output. The library's part of the snapshot is read as orvanta
// reads it; the rest comes from the library here (orvanta's own reader also
// waits for its measured CPU clock and reads settings karvexinfo has not got).
#include <windows.h>

#include <cstdio>
#include <string>

#include "karvex/Karvex.h"
#include "orvanta/app/report/report_json_win32.h"
#include "orvanta/app/report/report_snapshot_library_win32.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

ReportSnapshot librarySnapshot(Karvexnm::Karvex& k, bool measureCpuClock) {
  ReportSnapshot s;
  s.cpuName = text(k.getCpuName());
  if (measureCpuClock) s.cpuSpeedMhz = k.getCpuSpeedMHz();
  s.cpuCores = k.getCpuCores();
  s.cpuFamily = k.getCpuFamily();
  s.cpuModel = k.getCpuModel();
  s.cpuStepping = k.getCpuStepping();
  s.physicalMemoryKB = k.getPhysicalMemoryKB();
  s.osDescription = text(k.getOsDescription());
  ReadLibrarySnapshot(k, s);
  return s;
}

}  // namespace

void printJsonReport(Karvexnm::Karvex& k, bool measureCpuClock, bool detectDirectX, bool timings) {
  ReportSnapshot s = librarySnapshot(k, measureCpuClock);
  if (detectDirectX) s.directXVersion = text(k.getDirectXVersion());
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  const std::string document = ReportJsonDocument(s, "karvexinfo");
  QueryPerformanceCounter(&after);
  std::fwrite(document.data(), 1, document.size(), stdout);
  if (timings) {
    std::fprintf(stderr, "timing.json_ms: %.3f\njson.bytes: %u\n",
                 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                     static_cast<double>(frequency.QuadPart),
                 static_cast<unsigned>(document.size()));
  }
}

}  // namespace karvexinfo
