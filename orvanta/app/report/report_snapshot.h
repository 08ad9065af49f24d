// Everything the full report shows that does not come from the application
// object's compute records and link sections: read once from the library
// (report_snapshot_win32.cpp) and handed to the plain generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "karvex/opengl_caps.h"

// One NVIDIA performance level of GPU 0: its three clocks in kHz (0 when
// the driver gives none).
struct ReportNvClockLevel {
  std::uint32_t gpuKHz = 0, memoryKHz = 0, shaderKHz = 0;
};

// One ATI/AMD Overdrive level as the driver gives it: clocks in 10 kHz units.
struct ReportAtiPerfLevel {
  std::int32_t engineClock = 0, memoryClock = 0;
};

// The NVIDIA OpenGL threading setting read from the display driver's key.
struct ReportThreadControl {
  bool keyFound = false;   // the driver's key was found and opened
  bool valueRead = false;  // "OGL_ThreadControl" was read as a 32-bit value
  std::uint32_t value = 0;
};

// The NVIDIA control panel's answers (core temperature 0: not available).
struct ReportNvControlPanel {
  std::int32_t coreTemperature = 0;
  std::string adapterName, boardFamily, driverText, busMode, sliMode;
  std::int32_t busRate = 0, videoMemoryMB = 0, gpuCount = 0, sliGpuCount = 0;
};

struct ReportSnapshot {
  // The product's home page (a setting).
  std::string homePageAddress;

  // ---- System / CPU ----
  std::string cpuName;
  std::int32_t cpuSpeedMhz = 0, cpuCores = 0, cpuFamily = 0, cpuModel = 0, cpuStepping = 0;
  std::uint32_t physicalMemoryKB = 0;
  std::string osDescription, directXVersion;
  std::int32_t physxVersion = 0;

  // ---- Graphics adapter ----
  bool hasDriver = false;
  std::int32_t vendorKind = 0;  // 1 NVIDIA, 2 ATI/AMD, 3 S3, other
  std::int32_t gpuCount = 0, logicalGpuCount = 0, atiPhysicalAdapterCount = 0;
  std::string glRenderer, driverRenderer, dbRenderer, deviceDescription, adapterString, glVendor;
  // The driver's model name (review links are matched against it).
  std::string modelName;
  std::int32_t vendorId = 0, deviceId = 0, subDeviceId = 0, subVendorId = 0;
  // Levels of the first ATI/AMD adapter whose levels could be read.
  bool atiPerfLevelsRead = false;
  std::vector<ReportAtiPerfLevel> atiPerfLevels;
  std::string driverVersion;
  bool hasCatalystVersion = false, hasCatalystReleaseVersion = false;
  std::string catalystVersion, catalystReleaseVersion;
  std::string codename;
  std::int32_t unifiedShaders = 0, vertexShaders = 0, pixelShaders = 0;
  std::int32_t nvSmCount = 0, amdSimdCount = 0, nvTpcCount = 0, tdpWatts = 0;
  std::int32_t videoMemoryMB = 0, memoryTypeCode = 0;
  std::vector<ReportNvClockLevel> nvClockLevels;
  std::string bios;
  std::int32_t displayWidth = 0, displayHeight = 0, displayRefresh = 0, displayBpp = 0;

  // ---- OpenGL ----
  std::string glVersionText, glslVersionText;
  // The limits and flags (the capability table's rows read from it).
  Karvexnm::OpenGLCaps gl;
  std::vector<std::int32_t> msaaSamples;
  std::int32_t extensionCount = 0, glExtensionCount = 0, wglExtensionCount = 0;
  std::vector<std::string> extensions;  // the probe's order

  // ---- Misc. (read only before Windows Vista; NVIDIA only) ----
  ReportThreadControl threadControl;
  ReportNvControlPanel controlPanel;
};
