// The 48 OpenGL feature flags: when each one is set, given the context's
// version, a few limits and the extensions. Programs ask for flags by number.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "karvex/opengl_caps.h"

namespace Karvexnm {

// Flag numbers with a name of their own (the others are used by number only).
enum GlFeatureFlag : std::int32_t {
  kFlagAnisotropicFiltering = 2,
  kFlagSeparateSpecularColor = 3,
  kFlagMultitexture = 5,
  kFlagGl13 = 6,
  kFlagDot3Combine = 7,
  kFlagGl14 = 13,
  kFlagShadingLanguage100 = 17,
  kFlagVertexBufferObject = 19,
  kFlagFramebufferObject = 20,
  kFlagMajor2 = 23,
  kFlagPointSprite = 24,
  kFlagGl20 = 25,
  kFlagDrawBuffers = 27,
  kFlagDrawInstanced = 29,
  kFlagArrayTextures = 30,
  kFlagBufferTextures = 31,
  kFlagGeometryShader4 = 32,
  kFlagBindableUniform = 33,
  kFlagTessellationShader = 41,
  kFlagMajor3 = 42,
  kFlagMajor4 = 46,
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
