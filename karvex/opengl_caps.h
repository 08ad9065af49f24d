// What the OpenGL probe learns of the driver: the record the facade serves
// (Karvex::getOpenGlCaps) and the capability table reads.
#pragma once

#include <cstdint>
#include <vector>

#include "karvex/extension_names.h"

namespace Karvexnm {

// Sizes both featureFlags and the table's index by flag, and bounds the range checks on flag
// numbers, so valid flags run from 0 to 47.
constexpr int kFeatureFlagCount = 48;

struct MsaaMode {
  std::int32_t pixelFormat = 0;
  std::int32_t samples = 0;
};

struct OpenGLCaps {
  char glVendor[256] = {};
  char glRenderer[256] = {};
  char glVersionText[128] = {};
  // Starting at 1.1 keeps the version conditions of the table unmet until a real version is
  // stored, since the lowest of them asks for 1.3.
  std::int32_t glMajor = 1;
  std::int32_t glMinor = 1;
  char glslVersionText[256] = {};
  std::int32_t maxTextureUnits = 0;
  std::int32_t maxTextureSize = 0;
  std::int32_t maxVertexTextureImageUnits = 0;
  std::int32_t maxTextureImageUnits = 0;
  std::int32_t maxGeometryTextureImageUnits = 0;
  // The query waits for the anisotropic filtering flag; without it this stays 1.0, which means no
  // anisotropy.
  float maxAnisotropy = 1.0f;
  std::int32_t maxLights = 0;
  // Replaced only when the driver's first value is above 0, so the report never shows a width of 0
  // from a failed query.
  std::int32_t maxViewportWidth = 1024;
  float maxPointSize = 1.0f;
  std::int32_t maxVertexUniformComponents = 0;
  std::int32_t maxFragmentUniformComponents = 0;
  std::int32_t maxGeometryUniformComponents = 0;
  std::int32_t maxVaryingFloats = 0;
  std::int32_t maxVertexAttribs = 0;
  std::int32_t maxVertexBindableUniforms = 0;
  std::int32_t maxFragmentBindableUniforms = 0;
  std::int32_t maxGeometryBindableUniforms = 0;
  std::int32_t maxArrayTextureLayers = 0;
  // Counted in texels, not bytes.
  std::int32_t maxTextureBufferSize = 0;
  std::int32_t maxDrawBuffers = 0;
  std::int32_t maxTessControlTextureUnits = 0;
  std::int32_t maxTessEvaluationTextureUnits = 0;
  std::int32_t maxTessGenLevel = 0;
  std::int32_t maxTessControlUniformComponents = 0;
  std::int32_t maxTessEvaluationUniformComponents = 0;
  std::uint32_t amdSimdCount = 0;
  // Indexed by flag number; nonzero means set.
  std::uint8_t featureFlags[kFeatureFlagCount] = {};
  std::vector<ExtensionName> extensionNames;
  std::int32_t glExtensionCount = 0;
  std::int32_t wglExtensionCount = 0;
  // "GL_NVX_gpu_memory_info" is in extensionNames (set with the list).
  bool nvxGpuMemoryInfoListed = false;
  std::vector<MsaaMode> msaaModes;
};

}  // namespace Karvexnm
