// Shared pieces of the three kit demos' threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/gl3kit/gl_window.h"
#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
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

// The demo's title from its context version, thread and frame rate.
using Gl3DemoTitleFormat = void (*)(char* out, std::size_t size, int major, int minor,
                                    std::uint32_t threadId, std::uint32_t fps);

// The end of every kit demo frame: the logo, the test hook, the swap, the
// statistics (and the title when they change) and the frame delay.
void FinishGl3DemoFrame(DemoSlot& slot, GlWindow& window, LogoOverlay& logo,
                        Gl3DemoTitleFormat formatTitle, int major, int minor,
                        std::uint32_t threadId);

// Builds a vertex + pixel program and binds it once; on failure shows the
// demo's message ("Vertex shader creation failed: %s", ...) and returns false.
bool BuildProgram(GlslProgram& program, const char* vertexText, const char* pixelText);
