// Texts of the "GPU / CPU" page (dialog 130), computed from a snapshot of the
// library's answers and the application's compute records; the page only
// puts them into its controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compute/compute_records.h"
#include "orvanta/app/pages/compute_texts.h"

// What the page shows, read once from the library and the application object.
struct GpuPageSnapshot {
  bool hasDriver = false;       // a graphics driver was detected
  std::int32_t vendorKind = 0;  // 1 NVIDIA, 2 ATI/AMD, 3 S3, other
  std::string renderer, driverVersion, codename, bios;
  std::int32_t vendorId = 0, deviceId = 0, subVendorId = 0, subDeviceId = 0;
  std::int32_t gpuCount = 0, logicalGpuCount = 0, atiAdapterCount = 0;
  std::int32_t unifiedShaders = 0;  // 0 not unified, -1 no count
  std::int32_t vertexShaders = 0;   // -2: an array of vertex units
  std::int32_t pixelShaders = 0;
  std::int32_t nvTpcCount = 0, nvSmCount = 0, amdSimdCount = 0;
  std::int32_t tdpWatts = 0, videoMemoryMB = 0, memoryTypeCode = 0;
  std::int32_t displayWidth = 0, displayHeight = 0, displayRefresh = 0, displayBpp = 0;
  float temperature = 0.0f;  // GPU 0, degrees Celsius; 0: none
  std::int32_t glMajor = 0, glMinor = 0;
  std::string glslVersion;
  std::int32_t extensionCount = 0;  // OpenGL and WGL together
  std::string cpuName, osDescription;
  std::uint32_t physicalMemoryKB = 0;
  // Start-up maxima over GPU 0's performance levels.
  float maxGpuClockMhz = 0, maxMemoryClockMhz = 0, maxShaderClockMhz = 0, maxGpuVoltage = 0;
};

// A control enabled or disabled by the fill.
struct ControlEnable {
  std::int32_t control;
  bool enabled;
};

// The states of the three compute check boxes.
struct ComputeBoxes {
  char openclCaption[32];
  bool openclChecked;
  bool cudaChecked;
  char physxCaption[32];
  bool physxChecked;
};

// Everything one fill puts on the page, in fill order (a control may get a
// text more than once: the last one stays), and what it hands back to the
// application object.
struct GpuPageFill {
  std::vector<FieldText> texts;
  std::vector<ControlEnable> enables;
  ComputeBoxes boxes{};
  char rendererName[256] = {};
  char driverText[256] = {};
  std::int32_t temperatureAvailable = 0;
  bool setTitle = false;  // the title shows the temperature at once
};

// ---- Single texts ----
// Memory type name by the library's code ("GDDR5", ..., "unknown").
const char* MemoryTypeName(std::int32_t code);
// Card maker by sub-vendor ID, e.g. "ASUS (1043 - 8310)"; "%.4X - %.4X" otherwise.
void FormatCardMaker(char* out, std::size_t size, std::int32_t subVendorId,
                     std::int32_t subDeviceId);
// Cores field: "n/a" (-1), "%d" (unified), "Arr.vp,%dpp" (vertex -2) or "%dvp,%dpp".
void FormatCoresText(char* out, std::size_t size, std::int32_t unified, std::int32_t vertex,
                     std::int32_t pixel);
// Caption of group box 1007 (SLI / CrossFire state).
void FormatMainCardCaption(char* out, std::size_t size, std::int32_t vendorKind,
                           std::int32_t gpuCount, std::int32_t logicalGpuCount,
                           std::int32_t atiAdapterCount);
// "Core: %d.%d - GLSL: %.2f"; the GLSL text read as a number up to its first word.
void FormatOpenGlLine(char* out, std::size_t size, std::int32_t major, std::int32_t minor,
                      const char* glslText);
// Field 1038 and field 1039 from the OpenCL records.
void FormatOpenClLine(char* out, std::size_t size, const ComputeInventory& compute);
void FormatOpenClDeviceTotal(char* out, std::size_t size, const ComputeInventory& compute);
// Field 1040 from the CUDA records.
void FormatCudaLine(char* out, std::size_t size, const ComputeInventory& compute);
// "%d MB" of the physical memory.
void FormatSystemMemoryFromKB(char* out, std::size_t size, std::uint32_t kilobytes);

// ---- Fill steps ----
// Clock fields 1137, 1138, 1139 (NVIDIA only; ATI/AMD leaves it as it is) and 1129.
std::vector<FieldText> ClockFieldTexts(const GpuPageSnapshot& s);
// The three check boxes; physxHardware is the hardware probe's answer.
ComputeBoxes ComputeBoxStates(const ComputeInventory& compute, std::int32_t physxVersion,
                              bool physxHardware);
// The whole page with a graphics driver.
GpuPageFill GpuPageFillFor(const GpuPageSnapshot& s, const ComputeInventory& compute,
                           std::int32_t physxVersion, bool physxHardware);
// The page without a graphics driver: the engine's OpenGL version, the
// current display settings, no temperature.
GpuPageFill GpuPageNoDriverFillFor(const GpuPageSnapshot& s, const ComputeInventory& compute,
                                   std::int32_t physxVersion, bool physxHardware);

// Text of field 1015 and the not-available bar.
extern const char kTemperatureNotAvailableText[];
extern const char kNoGraphicsDriverText[];
extern const char kGpuMonitorNotFoundText[];
// Name and parameter text of the companion monitor.
extern const char kGpuMonitorProgram[];
extern const char kGpuMonitorParameters[];
// ">Get latest": redirect id by PCI vendor ID.
std::int32_t DriverRedirectId(std::int32_t vendorId);
