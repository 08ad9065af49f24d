// OpenGL getters, served from the summary's copy of the probe's results.

#include "karvex/facade_access.h"

namespace Karvexnm {

namespace {
// Hands out a reference into the summary rather than a copy. The getters below make no OpenGL call
// of their own, so the values are as current as the summary's last fill, and a new field needs
// filling there before a getter can show it.
const OpenGLCaps& caps() { return summary().gl; }
}  // namespace

std::int32_t Karvex::getGlMajor() { return caps().glMajor; }
std::int32_t Karvex::getGlMinor() { return caps().glMinor; }
const char* Karvex::getGlVersionText() { return caps().glVersionText; }
const char* Karvex::getGlslVersionText() { return caps().glslVersionText; }
const char* Karvex::getGlVendor() { return caps().glVendor; }
const char* Karvex::getGlRenderer() { return caps().glRenderer; }
std::int32_t Karvex::getMaxTextureUnits() { return caps().maxTextureUnits; }
std::int32_t Karvex::getMaxVertexTextureUnits() { return caps().maxVertexTextureImageUnits; }
// Reads the image-unit limit, a different field from the one behind getMaxTextureUnits, so the two
// may differ.
std::int32_t Karvex::getMaxPixelTextureUnits() { return caps().maxTextureImageUnits; }
std::int32_t Karvex::getMaxGeometryTextureUnits() { return caps().maxGeometryTextureImageUnits; }
std::int32_t Karvex::getMaxTextureSize() { return caps().maxTextureSize; }
float Karvex::getMaxAnisotropy() { return caps().maxAnisotropy; }
std::int32_t Karvex::getMaxDrawBuffers() { return caps().maxDrawBuffers; }
std::int32_t Karvex::getMaxVertexUniformComponents() { return caps().maxVertexUniformComponents; }
std::int32_t Karvex::getMaxFragmentUniformComponents() { return caps().maxFragmentUniformComponents; }
std::int32_t Karvex::getMaxGeometryUniformComponents() { return caps().maxGeometryUniformComponents; }
std::int32_t Karvex::getMaxVaryingFloats() { return caps().maxVaryingFloats; }
std::int32_t Karvex::getMaxVertexAttribs() { return caps().maxVertexAttribs; }
float Karvex::getMaxPointSize() { return caps().maxPointSize; }
std::int32_t Karvex::getMaxLights() { return caps().maxLights; }
std::int32_t Karvex::getMaxViewportWidth() { return caps().maxViewportWidth; }
std::int32_t Karvex::getMaxArrayTextureLayers() { return caps().maxArrayTextureLayers; }
std::int32_t Karvex::getMaxTextureBufferSize() { return caps().maxTextureBufferSize; }
std::int32_t Karvex::getMaxVertexBindableUniforms() { return caps().maxVertexBindableUniforms; }
std::int32_t Karvex::getMaxFragmentBindableUniforms() { return caps().maxFragmentBindableUniforms; }
std::int32_t Karvex::getMaxGeometryBindableUniforms() { return caps().maxGeometryBindableUniforms; }
std::int32_t Karvex::getMaxTessControlTextureUnits() { return caps().maxTessControlTextureUnits; }
std::int32_t Karvex::getMaxTessEvaluationTextureUnits() {
  return caps().maxTessEvaluationTextureUnits;
}
std::int32_t Karvex::getMaxTessGenLevel() { return caps().maxTessGenLevel; }
std::int32_t Karvex::getMaxTessControlUniformComponents() {
  return caps().maxTessControlUniformComponents;
}
std::int32_t Karvex::getMaxTessEvaluationUniformComponents() {
  return caps().maxTessEvaluationUniformComponents;
}
// Comes from the summary itself, not from its OpenGL part like the neighbouring values.
std::int32_t Karvex::getMaxMsaaSamples() { return summary().maxMsaaSamples; }
// The exclusive upper bound for getMsaaModeSamples: with 4 modes the valid indices are 0 to 3.
std::int32_t Karvex::getMsaaModeCount() { return static_cast<std::int32_t>(caps().msaaModes.size()); }

std::int32_t Karvex::getMsaaModeSamples(std::int32_t index) {
  const auto& modes = caps().msaaModes;
  // The sign is tested before the cast, because -1 as an unsigned size would become a huge number.
  // An index outside the list gives 0, so a caller can loop past the end without a fault.
  if (index < 0 || static_cast<std::size_t>(index) >= modes.size()) return 0;
  return modes[static_cast<std::size_t>(index)].samples;
}

// Counts the name list itself, so it is the right bound for getExtensionName. The two counts below
// are separate fields and do not limit that list.
std::int32_t Karvex::getExtensionCount() {
  return static_cast<std::int32_t>(caps().extensionNames.size());
}
std::int32_t Karvex::getGlExtensionCount() { return caps().glExtensionCount; }
std::int32_t Karvex::getWglExtensionCount() { return caps().wglExtensionCount; }

const char* Karvex::getExtensionName(std::int32_t index) {
  const auto& names = caps().extensionNames;
  // A bad index gives null here, not an empty text, so callers must test the result before
  // printing it.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return nullptr;
  return names[static_cast<std::size_t>(index)].text;
}

bool Karvex::hasFeature(std::int32_t index) {
  // An index outside the flag array reads as a feature that is absent. Inside it, a non-zero flag
  // of whatever value counts as present.
  if (index < 0 || index >= kFeatureFlagCount) return false;
  return caps().featureFlags[index] != 0;
}

std::uint32_t Karvex::getAmdSimdCount() { return caps().amdSimdCount; }

// Callers get the summary's own structure by reference, so they see later changes to it and should
// copy what they want to keep.
const OpenGLCaps& Karvex::getOpenGlCaps() { return caps(); }

// Answers from the stored flag. The live getNvx queries do not consult it; they ask the current
// context and give 0 on failure, so this flag helps tell a real 0 from an unsupported query.
bool Karvex::hasNvxGpuMemoryInfo() { return caps().nvxGpuMemoryInfoListed; }

}  // namespace Karvexnm
