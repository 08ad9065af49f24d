// Primary adapter getters, served from the summary and the detected state.
#include <windows.h>

#include "karvex/facade_access.h"

namespace Karvexnm {

namespace {

// The text getters return this when there is no hardware context, so their callers get a valid
// pointer; getPciIdentifierText and getRegistryDriverStrings return null instead.
const char kEmpty[] = "";

// The pointer leads into the HardwareContext itself and is valid only as long as that object
// lives, so each getter fetches it anew and none keeps it.
const PrimaryDisplayDevice* primaryDevice() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? &hw->primaryDevice : nullptr;
}

const DriverStrings* driverStrings() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? &hw->driver : nullptr;
}

// Windows needs dmSize set before the call to know which structure version it fills. The null
// device name selects the current display device. On false the contents of mode mean nothing, and
// the callers return 0.
bool currentDisplayMode(DEVMODEA& mode) {
  ZeroMemory(&mode, sizeof mode);
  mode.dmSize = sizeof mode;
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) != 0;
}

}  // namespace

bool Karvex::hasPrimaryAdapter() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr && d->found;
}

std::int32_t Karvex::getMainVendorKind() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->mainVendorKind : kVendorNone;
}

const char* Karvex::getDriverRenderer() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr ? d->deviceDescription : kEmpty;
}

// The primary device's vendor id selects the sub-table and the summary's row the entry in it, so
// the two must describe the same adapter.
const char* Karvex::getDbRenderer() {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr) return "Unknown";
  return hw->getRowFullName(hw->primaryDevice.vendorId, summary().databaseRow);
}

const char* Karvex::getRendererName() { return summary().rendererName; }

const char* Karvex::getDeviceDescription() {
  const DriverStrings* d = driverStrings();
  return d != nullptr ? d->deviceDescriptionReg : kEmpty;
}

const char* Karvex::getAdapterString() {
  const DriverStrings* d = driverStrings();
  return d != nullptr ? d->adapterString : kEmpty;
}

const char* Karvex::getCatalystVersion() {
  const DriverStrings* d = driverStrings();
  return d != nullptr ? d->catalystVersion : kEmpty;
}

const char* Karvex::getCatalystReleaseVersion() {
  const DriverStrings* d = driverStrings();
  return d != nullptr ? d->catalystReleaseVersion : kEmpty;
}

// PCI ids are unsigned 16-bit numbers, so -1 cannot be mistaken for a real one; the three getters
// below use it the same way.
std::int32_t Karvex::getVendorId() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr ? d->vendorId : -1;
}

std::int32_t Karvex::getDeviceId() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr ? d->deviceId : -1;
}

std::int32_t Karvex::getSubVendorId() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr ? d->subVendorId : -1;
}

std::int32_t Karvex::getSubDeviceId() {
  const PrimaryDisplayDevice* d = primaryDevice();
  return d != nullptr ? d->subDeviceId : -1;
}

// initialize builds the summary once, and only after a primary display device was found. These
// getters therefore return stored values and do not ask the driver again.
const char* Karvex::getDriverVersionString() { return summary().driverVersionText; }
const char* Karvex::getCodename() { return summary().codename; }
std::int32_t Karvex::getVertexShaders() { return summary().vertexShaders; }
std::int32_t Karvex::getPixelShaders() { return summary().pixelShaders; }
std::int32_t Karvex::getRopCount() { return summary().rops; }
std::int32_t Karvex::getTdpWatts() { return summary().tdpWatts; }
bool Karvex::hasArrayAndBufferTextures() { return summary().arrayAndBufferTextures; }
std::int32_t Karvex::getVideoMemoryMB() { return summary().videoMemoryMB; }
const char* Karvex::getBiosVersion() { return summary().biosVersion; }
std::int32_t Karvex::getGpuCount() { return summary().gpuCount; }
std::int32_t Karvex::getLogicalGpuCount() { return summary().logicalGpuCount; }

// Prefers a count learned from the hardware over the summary's. A vendor branch that finds nothing
// usable falls through to the summary at the end.
std::int32_t Karvex::getUnifiedShaders() {
  HardwareContext* hw = currentHardware();
  if (hw != nullptr) {
    if (hw->mainVendorKind == kVendorNvidia && hw->nvapi.physicalGpuCount > 0) {
      // Matches by handle, not by position, because sortGpusByBusId can reorder the records while
      // physicalGpus[0] stays the first GPU. A matching record whose shaderCores is still 0 does
      // not count as an answer.
      for (std::int32_t i = 0; i < hw->gpus.size(); ++i) {
        const GpuRecord* r = hw->gpus.at(i);
        if (r->vendorKind == kVendorNvidia && r->gpuHandle == hw->nvapi.physicalGpus[0] &&
            r->shaderCores != 0) {
          return r->shaderCores;
        }
      }
    } else if (hw->mainVendorKind == kVendorAti && hw->gl.amdSimdCount != 0) {
      // Scales the SIMD count by 80: a count of 10 gives 800.
      return static_cast<std::int32_t>(80u * hw->gl.amdSimdCount);
    }
  }
  return summary().unifiedShaders;
}

// For NVIDIA, gpuIndex counts physicalGpus, not records, so it is turned into a handle first and
// the handle into a record. A result of 0.0 stands for no reading.
float Karvex::getMainGpuTemperature(std::int32_t gpuIndex) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr || gpuIndex < 0) return 0.0f;
  if (hw->mainVendorKind == kVendorNvidia) {
    if (gpuIndex >= hw->nvapi.physicalGpuCount) return 0.0f;
    const NvHandle handle = hw->nvapi.physicalGpus[gpuIndex];
    for (std::int32_t i = 0; i < hw->gpus.size(); ++i) {
      GpuRecord* r = hw->gpus.at(i);
      if (r->vendorKind == kVendorNvidia && r->gpuHandle == handle) {
        // The refresh stores its reading in the record. After a failed refresh the result is 0.0
        // and not the record's last temperature, unlike readGpuTemperatures.
        return hw->refreshNvidiaTemperatures(*r) ? r->gpuTemp : 0.0f;
      }
    }
    return 0.0f;
  }
  if (hw->mainVendorKind == kVendorAti) {
    const float adl = hw->readAdlTemperature(gpuIndex);
    // The second source is asked only when the first returns exactly 0.0, which is taken as no
    // reading.
    return adl != 0.0f ? adl : hw->readAtidlTemperature(gpuIndex);
  }
  return 0.0f;
}

// The mode is queried anew on each call, so a resolution change shows at the next one.
std::int32_t Karvex::getDisplayWidth() {
  DEVMODEA m;
  return currentDisplayMode(m) ? static_cast<std::int32_t>(m.dmPelsWidth) : 0;
}

std::int32_t Karvex::getDisplayHeight() {
  DEVMODEA m;
  return currentDisplayMode(m) ? static_cast<std::int32_t>(m.dmPelsHeight) : 0;
}

// Windows may report 0 or 1 here for the display's default rate, so 1 does not mean 1 Hz.
std::int32_t Karvex::getDisplayRefreshRate() {
  DEVMODEA m;
  return currentDisplayMode(m) ? static_cast<std::int32_t>(m.dmDisplayFrequency) : 0;
}

std::int32_t Karvex::getDisplayBitsPerPixel() {
  DEVMODEA m;
  return currentDisplayMode(m) ? static_cast<std::int32_t>(m.dmBitsPerPel) : 0;
}

const char* Karvex::getPciIdentifierText() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->primaryDevice.deviceIdText : nullptr;
}

const DriverStrings* Karvex::getRegistryDriverStrings() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? &hw->driver : nullptr;
}

// Searches the database on each call, whereas getDbRenderer uses the row kept in the summary.
std::int32_t Karvex::getPrimaryGpuRow() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->findPrimaryGpuRow() : -1;
}

}  // namespace Karvexnm
