// The 48 OpenGL feature flags: when each one is set, given the context's
// version, a few limits and the extensions. Programs ask for flags by their
// names below (the numbers are fixed: they are the library's interface).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "karvex/opengl_caps.h"

namespace Karvexnm {

// The 48 flag numbers, each with its name; the capability table
// (opengl_capability_table.cpp) gives each one its condition.
enum GlFeatureFlag : std::int32_t {
  kFlagUnused0 = 0,
  kFlagUnused1 = 1,
  kFlagAnisotropicFiltering = 2,
  kFlagSeparateSpecularColor = 3,
  kFlagUnused4 = 4,
  kFlagMultitexture = 5,
  kFlagGl13 = 6,
  kFlagDot3Combine = 7,
  kFlagStencilTwoSide = 8,
  kFlagDepthClamp = 9,
  kFlagTextureCompression = 10,
  kFlagS3tcCompression = 11,
  kFlagUnused12 = 12,
  kFlagGl14 = 13,
  kFlagStencilWrap = 14,
  kFlagNonPowerOfTwoTextures = 15,
  kFlagUnused16 = 16,
  kFlagShadingLanguage100 = 17,
  kFlagOcclusionQuery = 18,
  kFlagVertexBufferObject = 19,
  kFlagFramebufferObject = 20,
  kFlagTextureRectangle = 21,
  kFlagFloatTextures = 22,
  kFlagMajor2 = 23,
  kFlagPointSprite = 24,
  kFlagGl20 = 25,
  kFlagPixelBufferObject = 26,
  kFlagDrawBuffers = 27,
  kFlagTimerQuery = 28,
  kFlagDrawInstanced = 29,
  kFlagArrayTextures = 30,
  kFlagBufferTextures = 31,
  kFlagGeometryShader4 = 32,
  kFlagBindableUniform = 33,
  kFlagUnused34 = 34,
  kFlagUnused35 = 35,
  kFlagGpuShader4 = 36,
  kFlagGpuShader5 = 37,
  kFlagSeparateStencil = 38,
  kFlag3dcCompression = 39,
  kFlagUnused40 = 40,
  kFlagTessellationShader = 41,
  kFlagMajor3 = 42,
  kFlagMajor3Minor1 = 43,
  kFlagMajor3Minor2 = 44,
  kFlagMajor3Minor3 = 45,
  kFlagMajor4 = 46,
  kFlagMajor4Minor1 = 47,
  kNoFlag = -1,  // a table entry that needs no flag
};

// What the flags are decided from.
struct GlFeatureInputs {
  std::int32_t glMajor = 1;
  std::int32_t glMinor = 1;
  std::int32_t maxTextureUnits = 0;
  std::int32_t maxDrawBuffers = 0;
  bool drawBuffersEntryLoaded = false;  // glDrawBuffers could be loaded
  // Whether the driver exposes an extension, as the extension loader reports it.
  std::function<bool(const char*)> driverExposes;
  // The library's own extension-name list (GL names, then WGL names).
  const std::vector<ExtensionName>* listed = nullptr;
};

// Whether flag `index` is set for these inputs; false for the flags that are
// never set and for an index outside 0..47.
bool featureFlagSet(std::int32_t index, const GlFeatureInputs& in);

// All 48 flags at once.
void computeFeatureFlags(const GlFeatureInputs& in, std::uint8_t (&flags)[kFeatureFlagCount]);

// The version flags alone (23 and 42 to 47), as the version read sets them.
void setVersionFlags(std::int32_t glMajor, std::int32_t glMinor,
                     std::uint8_t (&flags)[kFeatureFlagCount]);

}  // namespace Karvexnm
