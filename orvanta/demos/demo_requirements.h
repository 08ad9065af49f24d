// The OpenGL requirement of each entry of the OpenGL demo list, checked by
// "Start |>" before a demo is handed to the launcher.
#pragma once

#include <cstddef>
#include <cstdint>

// What the check reads from the OpenGL probe.
struct GlDemoCaps {
  bool (*hasFeature)(std::int32_t index);
  std::int32_t maxDrawBuffers;
  std::int32_t maxVertexTextureUnits;
};

// Feature flags of the probe that the checks use.
constexpr std::int32_t kFeatureFbo = 20;
constexpr std::int32_t kFeaturePointSprite = 24;
constexpr std::int32_t kFeatureOpenGL20 = 25;
constexpr std::int32_t kFeatureInstancing = 29;

// The refusal text for the entry, or null when it may start. An index
// outside the list is refused with a generic text.
const char* GlDemoRefusal(std::size_t index, const GlDemoCaps& caps);
