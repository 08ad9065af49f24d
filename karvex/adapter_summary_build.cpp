// Builds the facade's summary of the primary adapter at the end of initialisation.
#include "karvex/hardware_context.h"
#include "karvex/library_state.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

void buildAdapterSummary(const HardwareContext& hw, AdapterSummary& s) {
  const std::int32_t row = hw.findPrimaryGpuRow();
  const std::int32_t vendor = hw.primaryDevice.vendorId;
  s.databaseRow = row;
  copyTruncated(s.rendererName,
                row >= 0 ? hw.getRowFullName(vendor, row) : hw.primaryDevice.deviceDescription);
  composeDriverVersionString(s.driverVersionText, sizeof s.driverVersionText, hw.mainVendorKind,
                             hw.nvcpl.driverText, hw.driver);
  copyTruncated(s.codename, row >= 0 ? hw.getRowCodename(vendor, row) : "n.a.");
  s.unifiedShaders = row >= 0 ? hw.getRowUnifiedShaders(row) : 0;
  s.vertexShaders = row >= 0 ? hw.getRowVertexShaders(row) : 0;
  s.pixelShaders = row >= 0 ? hw.getRowPixelShaders(row) : 0;
  s.rops = row >= 0 ? hw.getRowRops(row) : 0;
  s.tdpWatts = row >= 0 ? hw.getRowTdpWatts(row) : 0;
  s.arrayAndBufferTextures = hw.gl.featureFlags[kFlagArrayTextures] != 0 &&
                             hw.gl.featureFlags[kFlagBufferTextures] != 0;

  const std::int32_t registryMB = static_cast<std::int32_t>(hw.driver.memorySizeBytes / 1048576u);
  s.videoMemoryMB = registryMB;
  if (hw.mainVendorKind == kVendorNvidia) {
    if (hw.nvapi.physicalGpuCount > 0 && hw.nvapi.perGpu[0].frameBufferKB != 0) {
      s.videoMemoryMB = static_cast<std::int32_t>(hw.nvapi.perGpu[0].frameBufferKB / 1024u);
    } else if (hw.nvcpl.videoMemoryMB >= 1) {
      s.videoMemoryMB = hw.nvcpl.videoMemoryMB;
    }
  }
  biosVersionFromString(s.biosVersion, sizeof s.biosVersion, hw.driver.biosString);
  s.vendorId = hw.primaryDevice.vendorId;
  s.deviceId = hw.primaryDevice.deviceId;

  s.gpuCount = 1;
  s.logicalGpuCount = 1;
  if (hw.mainVendorKind == kVendorNvidia) {
    s.logicalGpuCount = hw.nvapi.logicalGpuCount;
    s.gpuCount = hw.nvapi.physicalGpuCount > 0 ? hw.nvapi.physicalGpuCount : hw.nvcpl.gpuCount;
  } else if (hw.mainVendorKind == kVendorAti) {
    s.gpuCount = hw.adl.linkedGpuCount;
    s.logicalGpuCount = hw.adl.linkedGpuCount;
  }
  if (s.gpuCount == 0) s.gpuCount = 1;

  copyTruncated(s.cpuName, hw.system.cpuName);
  s.physicalMemoryBytes = hw.system.physicalMemoryBytes;
  copyTruncated(s.osDescription, hw.system.osDescription);
  copyTruncated(s.osName, hw.system.osName);
  s.gl = hw.gl;
  s.maxMsaaSamples = hw.gl.msaaModes.empty() ? 0 : hw.gl.msaaModes.back().samples;
}

}  // namespace Karvexnm
