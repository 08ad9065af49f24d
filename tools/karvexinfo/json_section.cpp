// karvexinfo --json: the report document orvanta's /export_json= writes,
// on standard output. The snapshot is filled from the library here (the
// program's own reader also waits for its measured CPU clock and reads
// settings karvexinfo has not got).
#include <windows.h>

#include <cstdio>
#include <string>

#include "karvex/Karvex.h"
#include "orvanta/app/report/report_json_win32.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

constexpr std::int32_t kMaxLevels = 64;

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
  s.hasDriver = k.hasPrimaryAdapter();
  s.vendorKind = k.getMainVendorKind();
  s.gpuCount = k.getGpuCount();
  s.logicalGpuCount = k.getLogicalGpuCount();
  s.glRenderer = text(k.getGlRenderer());
  s.driverRenderer = text(k.getDriverRenderer());
  s.deviceDescription = text(k.getDeviceDescription());
  s.adapterString = text(k.getAdapterString());
  s.glVendor = text(k.getGlVendor());
  s.modelName = text(k.getRendererName());
  s.vendorId = k.getVendorId();
  s.deviceId = k.getDeviceId();
  s.subDeviceId = k.getSubDeviceId();
  s.subVendorId = k.getSubVendorId();
  s.driverVersion = text(k.getDriverVersionString());
  const char* catalyst = k.getCatalystVersion();
  s.hasCatalystVersion = catalyst != nullptr;
  s.catalystVersion = text(catalyst);
  const char* release = k.getCatalystReleaseVersion();
  s.hasCatalystReleaseVersion = release != nullptr;
  s.catalystReleaseVersion = text(release);
  s.codename = text(k.getCodename());
  s.unifiedShaders = k.getUnifiedShaders();
  s.vertexShaders = k.getVertexShaders();
  s.pixelShaders = k.getPixelShaders();
  s.nvSmCount = k.getNvSmCount(0);
  s.amdSimdCount = static_cast<std::int32_t>(k.getAmdSimdCount());
  s.nvTpcCount = k.getNvTpcCount(0);
  s.tdpWatts = k.getTdpWatts();
  s.videoMemoryMB = k.getVideoMemoryMB();
  s.memoryTypeCode = s.vendorKind == 1 ? k.getNvMemoryTypeCode(0) : 0;
  if (s.vendorKind == 1) {
    std::int32_t levels = k.getNvClockLevelCount(0);
    if (levels > kMaxLevels) levels = kMaxLevels;
    for (std::int32_t l = 0; l < levels; ++l) {
      ReportNvClockLevel level;
      if (!k.readNvLevelClocks(0, l, &level.gpuKHz, &level.memoryKHz, &level.shaderKHz)) {
        level = ReportNvClockLevel{};
      }
      s.nvClockLevels.push_back(level);
    }
  }
  s.bios = text(k.getBiosVersion());
  s.displayWidth = k.getDisplayWidth();
  s.displayHeight = k.getDisplayHeight();
  s.displayRefresh = k.getDisplayRefreshRate();
  s.displayBpp = k.getDisplayBitsPerPixel();
  s.glVersionText = text(k.getGlVersionText());
  s.glslVersionText = text(k.getGlslVersionText());
  s.gl = k.getOpenGlCaps();
  const std::int32_t modes = k.getMsaaModeCount();
  for (std::int32_t i = 0; i < modes; ++i) s.msaaSamples.push_back(k.getMsaaModeSamples(i));
  s.extensionCount = k.getExtensionCount();
  s.glExtensionCount = k.getGlExtensionCount();
  s.wglExtensionCount = k.getWglExtensionCount();
  for (std::int32_t i = 0; i < s.extensionCount; ++i) {
    const char* name = k.getExtensionName(i);
    if (name == nullptr) break;
    s.extensions.push_back(name);
  }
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
