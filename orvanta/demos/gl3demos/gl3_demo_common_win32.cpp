/*
 * Holds the steps that the kit demos share on their own threads. A demo opens its window through
 * KitDemoSurface, can compile a two-stage program with BuildProgram, and ends each frame in
 * FinishGl3DemoFrame. The frame hook is one atomic pointer for the whole process, so a hook set
 * from another thread is seen by every running demo.
 */
#include <atomic>
#include <cstring>

#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/shared/messages.h"

namespace {
std::atomic<Gl3DemoFrameHook> gFrameHook{nullptr};
}

void SetGl3DemoFrameHook(Gl3DemoFrameHook hook) { gFrameHook.store(hook); }

void RunGl3DemoFrameHook(DemoSlot& slot) {
  // Loaded once into a local, so the test and the call use the same pointer even if the hook is
  // replaced in between.
  if (const Gl3DemoFrameHook hook = gFrameHook.load()) hook(slot);
}

void FinishGl3DemoFrame(DemoSlot& slot, GlWindow& window, LogoOverlay& logo,
                        Gl3DemoTitleFormat formatTitle, int major, int minor,
                        std::uint32_t threadId) {
  logo.Draw(slot.clientWidth);
  RunGl3DemoFrameHook(slot);
  window.Swap();
  if (EndDemoFrame(slot)) {
    char title[256];
    formatTitle(title, sizeof title, major, minor, threadId, slot.fpsLast.load());
    SetDemoCaption(slot, title);
  }
  SleepDemoFrame();
}

bool KitDemoSurface::create(WindowHandle window, std::int32_t width, std::int32_t height,
                            std::int32_t samples, std::int32_t versionCode) {
  // The first threshold met wins: 40 fails the test for 41 and gives 4, 32 gives 3, and values
  // below 30 give 0.
  const int code = versionCode >= 41 ? 5 : versionCode >= 40 ? 4 : versionCode >= 32 ? 3
                   : versionCode >= 31 ? 2 : versionCode >= 30 ? 1 : 0;
  return window_.Create(static_cast<HWND>(window), width, height, samples, code);
}

bool BuildProgram(GlslProgram& program, const char* vertexText, const char* pixelText) {
  // The length passed counts the terminating zero.
  if (!program.SetVertexSource(vertexText, std::strlen(vertexText) + 1)) {
    ShowError("Vertex shader creation failed: %s", program.LastLog());
    return false;
  }
  if (!program.SetPixelSource(pixelText, std::strlen(pixelText) + 1)) {
    ShowError("Pixel shader creation failed: %s", program.LastLog());
    return false;
  }
  if (!program.Bind()) {
    ShowError("Shader program creation failed: %s", program.LastLog());
    return false;
  }
  return true;
}
