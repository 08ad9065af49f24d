// The launcher's surface over a GlWindow for the OpenCL demos: every one of
// them asks for the kit's OpenGL 3.2 context (kit code 3), whatever launcher
// code picks its failure text ("OpenGL 3 window creation failed!" for 30,
// "OpenGL 3.2 window creation failed!" for 32).
#pragma once

#include "orvanta/demos/gl3kit/gl_window.h"
#include "orvanta/demos/launcher/demo_frame.h"

class ClKitSurface final : public DemoGlSurface {
 public:
  explicit ClKitSurface(GlWindow& window) : window_(window) {}
  bool create(WindowHandle window, std::int32_t width, std::int32_t height, std::int32_t samples,
              std::int32_t) override {
    return window_.Create(static_cast<HWND>(window), width, height, samples, 3);
  }

 private:
  GlWindow& window_;
};
