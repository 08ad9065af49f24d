// Shared pieces of the three kit demos' threads.
#pragma once

#include <cstdint>

#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/gl3kit/gl_window.h"
#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/launcher/demo_frame.h"

// The launcher's surface over a GlWindow: the launcher's code (major x 10 +
// minor: 32, 40) becomes the kit's version code (3, 4).
class KitDemoSurface final : public DemoGlSurface {
 public:
  explicit KitDemoSurface(GlWindow& window) : window_(window) {}
  bool create(WindowHandle window, std::int32_t width, std::int32_t height, std::int32_t samples,
              std::int32_t versionCode) override;

 private:
  GlWindow& window_;
};

void RunGl3DemoFrameHook(DemoSlot& slot);

// Builds a vertex + pixel program and binds it once; on failure shows the
// demo's message ("Vertex shader creation failed: %s", ...) and returns false.
bool BuildProgram(GlslProgram& program, const char* vertexText, const char* pixelText);
