// The stand-in demo: a plain cleared frame through the frame skeleton, in
// the own-kit and the engine form. See stand_in_demo.h.
#include <windows.h>

#include <GL/gl.h>

#include <atomic>

#include "karvex/safe_text.h"
#include "orvanta/demos/launcher/stand_in_demo.h"
#include "tevrin/maravel.h"

namespace {

using Maravel_nsp::Maravel;
using Maravel_nsp::mvRenderWindow;

// Atomic because the setters may run on another thread than the demo that loads the hooks.
std::atomic<StandInSetupHook> gSetupHook{nullptr};
std::atomic<StandInFrameHook> gFrameHook{nullptr};

// A plain WGL surface: a double-buffered RGBA pixel format and a context of
// whatever version the driver gives (the stand-in needs no more).
class PlainGlSurface final : public DemoGlSurface {
 public:
  // Covers each way out of StandInKitDemo once the surface exists, including a failed
  // PrepareDemoWindow.
  ~PlainGlSurface() override { release(); }

  // A failure part-way leaves what was obtained in the members, where release() finds it. The size
  // and remaining arguments are ignored.
  bool create(WindowHandle window, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t) override {
    window_ = static_cast<HWND>(window);
    dc_ = GetDC(window_);
    if (!dc_) return false;
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc_, &pfd);
    if (!format || !SetPixelFormat(dc_, format, &pfd)) return false;
    context_ = wglCreateContext(dc_);
    return context_ && wglMakeCurrent(dc_, context_);
  }

  void present() { SwapBuffers(dc_); }

  // Must run on the thread that made the context current, since wglMakeCurrent acts on the calling
  // thread. The context goes before the device context it was made for, and the nulled handles
  // make a second call do nothing.
  void release() {
    if (context_) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context_);
      context_ = nullptr;
    }
    if (dc_) {
      ReleaseDC(window_, dc_);
      dc_ = nullptr;
    }
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

void Clear(const DemoSlot& slot, const std::uint8_t (&colour)[3]) {
  glViewport(0, 0, slot.clientWidth, slot.clientHeight);
  glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool RunSetupHook(DemoSlot& slot, PendingDemoMessage& message) {
  // Loaded once, so the pointer tested is the pointer called even if the hook is changed in
  // between.
  const StandInSetupHook hook = gSetupHook.load();
  return !hook || hook(slot, message);
}

void RunFrameHook(DemoSlot& slot) {
  if (const StandInFrameHook hook = gFrameHook.load()) hook(slot);
}

// After each frame: the caption when a one-second window closed, then the
// frame's rest.
void FinishFrame(DemoSlot& slot) {
  if (EndDemoFrame(slot)) {
    char caption[512];
    FormatStandInCaption(caption, sizeof caption, slot.title, slot.fpsLast.load());
    SetDemoCaption(slot, caption);
  }
  Sleep(kStandInFramePauseMs);
  SleepDemoFrame();
}

}  // namespace

void FormatStandInCaption(char* out, std::size_t size, const char* title, std::uint32_t fps) {
  Karvexnm::formatTruncated(out, size, "Orvanta - %s - FPS: %u", title ? title : "", fps);
}

void SetStandInSetupHook(StandInSetupHook hook) { gSetupHook.store(hook); }
void SetStandInFrameHook(StandInFrameHook hook) { gFrameHook.store(hook); }

// Runs the set-up hook before any window work, then hands a local surface to PrepareDemoWindow and
// loops until DemoRunning says stop. The surface is destroyed on return, on this same thread.
void ORVANTA_CDECL StandInKitDemo(DemoSlot& slot) {
  // The message buffer is large: kept off the thread's stack.
  auto* message = new (std::nothrow) PendingDemoMessage;
  if (!message) return;
  const bool setUp = RunSetupHook(slot, *message);
  // Shown whether or not the hook succeeded, since it may leave a message and still let the demo
  // go on.
  message->Show();
  delete message;
  if (!setUp) return;

  PlainGlSurface surface;
  if (!PrepareDemoWindow(slot, surface, 0, slot.deviceType != 0)) return;
  StartDemoFrames(slot, DemoClock::PerformanceCounter);
  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::PerformanceCounter);
    Clear(slot, kStandInKitColour);
    RunFrameHook(slot);
    surface.present();
    FinishFrame(slot);
  }
  // Reached only through the loop's normal end; the early returns above leave finished at 0.
  slot.finished.store(1);
}

// Holds the engine lock for set-up, for each frame's drawing and for the final destruction, and
// gives it up in between so that other users of the engine can proceed.
void ORVANTA_CDECL StandInEngineDemo(DemoSlot& slot) {
  Maravel* engine = Maravel::getInstance();
  // Allocated before the lock is taken, so the return on failure has no lock to release.
  auto* message = new (std::nothrow) PendingDemoMessage;
  if (!message) return;
  mvRenderWindow* renderWindow = nullptr;

  LockEngine();
  ApplyEngineDemoAffinity();
  ReadDemoClientSize(slot);
  bool setUp = RunSetupHook(slot, *message);
  if (setUp) {
    renderWindow = engine->createRenderWindow(slot.window, slot.clientWidth, slot.clientHeight, 32,
                                              24, 8, slot.samples, 2, 0,
                                              Maravel_nsp::MV_RENDERER_OPENGL);
    if (!renderWindow) {
      // Only stored here, because the lock is still held; Show() displays it after the unlock.
      message->Set(MessageKind::Error, "%s", "OpenGL window creation failed!");
      setUp = false;
    }
  }
  UnlockEngine();
  // Boxes only once the lock is released: the interface thread may be
  // waiting for it.
  message->Show();
  delete message;
  if (!setUp) return;

  MarkDemoReady(slot);
  StartDemoFrames(slot, DemoClock::TickCount);
  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::TickCount);
    LockEngine();
    // Selected anew in each frame: while the lock was free, another engine demo may have made its
    // own window current.
    engine->setCurrentRenderWindow(renderWindow);
    Clear(slot, kStandInEngineColour);
    RunFrameHook(slot);
    engine->displayCurrentRenderWindow();
    UnlockEngine();
    // Called after the unlock, so the caption update and both sleeps do not keep others waiting
    // for the engine.
    FinishFrame(slot);
  }
  slot.finished.store(1);

  // The loop ends with the lock released, so it is taken again for the destruction. The early
  // return above skips this step, as renderWindow is null there.
  LockEngine();
  engine->destroyRenderWindow(renderWindow);
  UnlockEngine();
}
