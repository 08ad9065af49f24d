// The facade's copy of the primary adapter's facts, made once at the end of
// initialisation and served from then on.
#pragma once

#include <cstdint>
#include <vector>

#include "karvex/opengl_caps.h"

namespace Karvexnm {

struct AdapterSummary {
  std::int32_t databaseRow = -1;
  char rendererName[256] = {};
  char driverVersionText[512] = {};
  char codename[128] = {};
  std::int32_t unifiedShaders = 0;
  std::int32_t vertexShaders = 0;
  std::int32_t pixelShaders = 0;
  std::int32_t rops = 0;
  std::int32_t tdpWatts = 0;
  bool arrayAndBufferTextures = false;
  std::int32_t videoMemoryMB = 0;
  char biosVersion[256] = {};
  std::int32_t vendorId = -1;
  std::int32_t deviceId = -1;
  std::int32_t gpuCount = 1;
  std::int32_t logicalGpuCount = 1;
  char cpuName[128] = {};
  std::uint32_t physicalMemoryBytes = 0;
  char osDescription[128] = {};
  char osName[128] = {};
  OpenGLCaps gl;  // copy of the main OpenGL values, extension list and MSAA list
  std::int32_t maxMsaaSamples = 0;
};

struct DriverStrings;

// The composed driver version string of the primary adapter.
// nvcplText is the control panel's driver text (NVIDIA only).
void composeDriverVersionString(char* out, std::size_t outSize, std::int32_t mainVendorKind,
                                const char* nvcplText, const DriverStrings& driver);

// The BIOS version shown for the primary adapter: the text after the first
// "Version", the whole string without one, "n.a." when empty.
void biosVersionFromString(char* out, std::size_t outSize, const char* biosString);

}  // namespace Karvexnm
