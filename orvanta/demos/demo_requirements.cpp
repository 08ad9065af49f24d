#include "orvanta/demos/demo_requirements.h"

namespace {
const char kNotAvailableText[] = "This demo is not available.";
}  // namespace

const char* GlDemoRefusal(const DemoRequirement& r, const GlDemoCaps& caps) {
  if (r.api != DemoApi::OpenGl) return kNotAvailableText;
  bool met = true;
  for (std::size_t i = 0; i < r.flagCount && i < kMaxDemoFlags; ++i) {
    met = met && caps.hasFeature && caps.hasFeature(r.flags[i]);
  }
  if (r.needsTwoDrawBuffers) met = met && caps.maxDrawBuffers > 1;
  if (r.needsVertexTextureUnit) met = met && caps.maxVertexTextureUnits != 0;
  return met ? nullptr : r.refusal;
}

const char* GlDemoRefusal(std::size_t index, const GlDemoCaps& caps) {
  const DemoRequirement* r = GlDemoRequirement(index);
  return r ? GlDemoRefusal(*r, caps) : kNotAvailableText;
}
