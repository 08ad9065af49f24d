// The requirement check of "Start |>" on the OpenGL demo list: each entry's
// requirement (demo_catalogue.h) against the OpenGL probe, before the entry
// is handed to the launcher.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/demo_catalogue.h"

// What the check reads from the OpenGL probe.
struct GlDemoCaps {
  bool (*hasFeature)(std::int32_t index);
  std::int32_t maxDrawBuffers;
  std::int32_t maxVertexTextureUnits;
};

// The requirement's refusal text when the probe lacks something it asks
// for, or null when the entry may start. A missing feature query means no
// feature; an OpenCL requirement is no OpenGL entry's and is refused.
const char* GlDemoRefusal(const DemoRequirement& requirement, const GlDemoCaps& caps);

// The same for entry `index` of the OpenGL list; an index outside the list
// is refused with a generic text.
const char* GlDemoRefusal(std::size_t index, const GlDemoCaps& caps);
