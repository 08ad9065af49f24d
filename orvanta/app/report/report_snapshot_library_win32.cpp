// The library's part of the full report's snapshot, read once.
#include "orvanta/app/report/report_snapshot_library_win32.h"

#include <string>

using Karvexnm::Karvex;

namespace {

std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// Bound on level counts a driver reports.
constexpr std::int32_t kMaxLevels = 64;

// Takes the levels of one adapter only: an adapter whose read fails is passed over, and the first
// successful read ends the search, even if it gave no levels.
void readAtiLevels(Karvex& k, ReportSnapshot& s) {
  for (std::int32_t i = 0; i < kMaxLevels; ++i) {
    const Karvexnm::AdlAdapterRecord* record = k.getAdlAdapterRecord(i);
    if (record == nullptr) break;
    if (!k.readAdlAdapterPerfLevels(i)) continue;
    // Fetched again because the levels are wanted as they stand after the read, and the earlier
    // pointer was obtained before it.
    record = k.getAdlAdapterRecord(i);
    if (record == nullptr) break;
    s.atiPerfLevelsRead = true;
    std::int32_t count = record->perfLevelCount;
    // Limits the loop whatever count the driver reports; a negative count simply runs it zero
    // times.
    if (count > kMaxLevels) count = kMaxLevels;
    for (std::int32_t l = 0; l < count; ++l) {
      // Each level takes three entries, of which the first two are used: level 2 starts at 6 and
      // reads entries 6 and 7. The check below stops at a level whose two clocks are not both
      // present, so a vector of 7 entries yields levels 0 and 1 only.
      const std::size_t at = static_cast<std::size_t>(l) * 3;
      if (at + 1 >= record->perfLevels.size()) break;
      s.atiPerfLevels.push_back({record->perfLevels[at], record->perfLevels[at + 1]});
    }
    return;
  }
}

}  // namespace

// Expects a fresh snapshot: the lists are appended to and not cleared, so a second call on the
// same one would double the extensions, sample counts and clock levels.
void ReadLibrarySnapshot(Karvex& k, ReportSnapshot& s) {
  s.hasDriver = k.hasPrimaryAdapter();
  s.vendorKind = k.getMainVendorKind();
  s.gpuCount = k.getGpuCount();
  s.logicalGpuCount = k.getLogicalGpuCount();
  s.atiPhysicalAdapterCount = k.getAtiPhysicalAdapterCount();
  s.glRenderer = text(k.getGlRenderer());
  s.driverRenderer = text(k.getDriverRenderer());
  s.dbRenderer = text(k.getDbRenderer());
  s.deviceDescription = text(k.getDeviceDescription());
  s.adapterString = text(k.getAdapterString());
  s.glVendor = text(k.getGlVendor());
  s.modelName = text(k.getRendererName());
  s.vendorId = k.getVendorId();
  s.deviceId = k.getDeviceId();
  s.subDeviceId = k.getSubDeviceId();
  s.subVendorId = k.getSubVendorId();
  // Relies on vendorKind having been set above, as do the NVIDIA branches further down.
  if (s.vendorKind == 2) readAtiLevels(k, s);
  s.driverVersion = text(k.getDriverVersionString());
  const char* catalyst = k.getCatalystVersion();
  // The flag keeps a version the library did not give (null) apart from an empty one, since text()
  // turns both into an empty string.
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
        // A level that cannot be read is still added, with zero clocks, so that positions in the
        // list match the driver's level numbers. The reset also discards clocks written before the
        // failure.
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
    // The list ends at the first missing name, so extensions can hold fewer entries than
    // extensionCount says.
    if (name == nullptr) break;
    s.extensions.push_back(name);
  }
}
