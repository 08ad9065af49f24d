// Win32 and WGL side of the engine: render windows, contexts, presentation.
#include <windows.h>

#include <GL/gl.h>

#include "tevrin/maravel.h"
#include "tevrin/mv_gpu_shader.h"

namespace Maravel_nsp {

namespace {

// WGL_ARB_pixel_format and WGL_ARB_multisample names.
constexpr int kWglDrawToWindow = 0x2001;
constexpr int kWglSupportOpenGL = 0x2010;
constexpr int kWglDoubleBuffer = 0x2011;
constexpr int kWglPixelType = 0x2013;
constexpr int kWglTypeRgba = 0x202B;
constexpr int kWglColorBits = 0x2014;
constexpr int kWglDepthBits = 0x2022;
constexpr int kWglStencilBits = 0x2023;
constexpr int kWglAcceleration = 0x2003;
constexpr int kWglFullAcceleration = 0x2027;
constexpr int kWglSampleBuffers = 0x2041;
constexpr int kWglSamples = 0x2042;
// OpenGL 2.0 limits read for the caps.
constexpr GLenum kGlMaxVertexUniformComponents = 0x8B4A;
constexpr GLenum kGlMaxVertexTextureImageUnits = 0x8B4C;
constexpr GLenum kGlMaxDrawBuffers = 0x8824;
constexpr GLenum kGlMaxTextureUnits = 0x84E2;

using ChoosePixelFormatArb = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);

const char kDummyClass[] = "mvTevrinDummyRW";

// Registers the dummy's window class once per process. Success is remembered and a failure is
// tried again on the next call. A class that already exists counts as success, and nothing
// unregisters it at shutdown.
bool registerDummyClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kDummyClass;
  registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return registered;
}

// Null until a dummy window has been made, and also when the driver does not offer the function.
// It is kept across shutdown. While it is null, createContext ignores the requested samples.
ChoosePixelFormatArb gChoosePixelFormat = nullptr;

// Returns 0 for a name the context does not know: glGetIntegerv then raises an error and leaves v
// as it was.
int readInt(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  // Drain what a query the context does not know left behind (bounded: a lost
  // context may report an error for ever).
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return v;
}

}  // namespace

Maravel* Maravel::getInstance() {
  static Maravel instance;
  return &instance;
}

// Returns MV_OK even when the dummy cannot be made; getDummyRenderWindow tries again when next
// called.
MV_RETURN_CODE Maravel::startup(int glMajor, int glMinor, const char* name) {
  (void)name;
  glMajor_ = glMajor;
  glMinor_ = glMinor;
  // Must be set before the dummy is asked for, because getDummyRenderWindow returns null while the
  // engine is stopped.
  started_ = true;
  mvTraceMgr::getInstance()->logTrace(MV_TRACE_INFO, "Tevrin startup (OpenGL %d.%d requested)",
                                      glMajor, glMinor);
  // The hidden dummy window belongs to the thread that starts the engine (the
  // program's interface thread), so it lives until shutdown: made later by a
  // demo thread it would die with that thread. The caller's current context
  // is put back.
  HGLRC previousContext = wglGetCurrentContext();
  // The DC is kept with the context since wglMakeCurrent needs both to restore it.
  HDC previousDc = wglGetCurrentDC();
  if (getDummyRenderWindow() != nullptr) {
    if (previousContext != nullptr) {
      wglMakeCurrent(previousDc, previousContext);
    } else {
      wglMakeCurrent(nullptr, nullptr);
    }
    // Making the dummy set current_ to it, but its context is no longer current. Until a window is
    // created or set, displayCurrentRenderWindow returns false.
    current_ = nullptr;
  }
  return MV_OK;
}

MV_RETURN_CODE Maravel::shutdown(void* nativeWindow) {
  (void)nativeWindow;
  if (!started_) return MV_ERROR_NOT_STARTED;
  // Only windows of this thread: a context current on another thread must
  // be released by that thread.
  for (std::size_t i = windows_.size(); i-- > 0;) {
    // Counting down matters because releaseWindow erases the entry: with three windows, removing
    // index 2 leaves 0 and 1 where they were.
    mvRenderWindow* w = windows_[i];
    if (ownedByCaller(w)) {
      releaseWindow(w);
    } else {
      // The window stays in the list, and its own thread can still pass it to destroyRenderWindow
      // after the engine has stopped.
      mvTraceMgr::getInstance()->logTrace(MV_TRACE_WARNING,
                                          "Tevrin shutdown: a render window of thread %u is "
                                          "still alive",
                                          static_cast<unsigned>(w->ownerThread_));
    }
  }
  dummy_ = nullptr;
  current_ = nullptr;
  // Drops the caps so that they are read again from a context made after the next startup.
  mvRenderer::getInstance()->reset();
  started_ = false;
  return MV_OK;
}

// Gets a DC, sets a pixel format and leaves a new context current on the calling thread. DC and
// context are stored in w as soon as they exist, so after a failure the caller hands w to
// releaseWindow, which frees just what was obtained.
bool Maravel::createContext(mvRenderWindow& w, int colourBits, int depthBits, int stencilBits,
                            int samples) {
  HWND hwnd = static_cast<HWND>(w.window_);
  HDC dc = GetDC(hwnd);
  if (!dc) return false;
  w.dc_ = dc;

  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(colourBits);
  pfd.cDepthBits = static_cast<BYTE>(depthBits);
  pfd.cStencilBits = static_cast<BYTE>(stencilBits);
  pfd.iLayerType = PFD_MAIN_PLANE;

  int format = 0;
  if (samples > 0 && gChoosePixelFormat) {
    // Name and value pairs, closed by a single 0.
    const int attribs[] = {kWglDrawToWindow, 1, kWglSupportOpenGL, 1, kWglDoubleBuffer, 1,
                           kWglPixelType, kWglTypeRgba, kWglAcceleration, kWglFullAcceleration,
                           kWglColorBits, colourBits, kWglDepthBits, depthBits, kWglStencilBits,
                           stencilBits, kWglSampleBuffers, 1, kWglSamples, samples, 0};
    UINT count = 0;
    // The call can succeed and still find nothing, which shows as count 0. Either way format
    // becomes 0 and the plain choice below takes over.
    if (!gChoosePixelFormat(dc, attribs, nullptr, 1, &format, &count) || count == 0) format = 0;
    // Recorded only when the multisample path gave a format, so getSamples does not claim samples
    // after the fallback.
    if (format) w.samples_ = samples;
  }
  if (!format) format = ChoosePixelFormat(dc, &pfd);
  // Windows allows a window's pixel format to be set only once, so a native window keeps the
  // format of its first render window.
  if (!format || !SetPixelFormat(dc, format, &pfd)) return false;
  HGLRC rc = wglCreateContext(dc);
  if (!rc) return false;
  w.context_ = rc;
  return wglMakeCurrent(dc, rc) != FALSE;
}

// Frees complete and half-built windows alike, skipping handles that were never obtained. The
// caller must be on the owning thread, and w is gone afterwards.
void Maravel::releaseWindow(mvRenderWindow* w) {
  if (!w) return;
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i] == w) {
      windows_.erase(i);
      break;
    }
  }
  if (w->context_) {
    // Unbinds the context if this thread is using it. Windows refuses to delete a context that is
    // current on another thread, which is why ownership is checked before coming here.
    if (wglGetCurrentContext() == static_cast<HGLRC>(w->context_)) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(static_cast<HGLRC>(w->context_));
  }
  // The DC belongs to the native window, so it is given back before that window can be destroyed.
  if (w->dc_) ReleaseDC(static_cast<HWND>(w->window_), static_cast<HDC>(w->dc_));
  if (w->ownsWindow_) DestroyWindow(static_cast<HWND>(w->window_));
  // Both pointers are cleared before the delete so that neither is left pointing at freed memory.
  if (current_ == w) current_ = nullptr;
  if (dummy_ == w) dummy_ = nullptr;
  delete w;
}

// Returns the existing dummy without touching the current context. When it has to make one, the
// new context becomes current on the calling thread; a caller that needs its old context restores
// it, as startup does.
mvRenderWindow* Maravel::getDummyRenderWindow() {
  if (!started_) return nullptr;
  if (dummy_) return dummy_;
  if (!registerDummyClass()) return nullptr;
  HWND hwnd = CreateWindowExA(0, kDummyClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                              0, 2, 2, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return nullptr;
  auto* w = new mvRenderWindow();
  w->window_ = hwnd;
  w->width_ = 2;
  w->height_ = 2;
  w->dummy_ = true;
  w->ownsWindow_ = true;
  w->ownerThread_ = GetCurrentThreadId();
  windows_.push_back(w);
  // Zero samples keeps this call off the multisample path, whose entry point is only looked up
  // below.
  if (!createContext(*w, 32, 24, 8, 0)) {
    mvTraceMgr::getInstance()->logTrace(MV_TRACE_ERROR, "Tevrin: dummy render window failed");
    releaseWindow(w);
    return nullptr;
  }
  // wglGetProcAddress works only with a current context, which createContext has just provided.
  gChoosePixelFormat =
      reinterpret_cast<ChoosePixelFormatArb>(
      reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
  current_ = w;
  dummy_ = w;
  if (!mvRenderer::getInstance()->hasHardwareCaps()) {
    mvRenderer::getInstance()->readHardwareCapsFromCurrentContext();
  }
  return w;
}

// On success the new window is both the engine's current window and current in OpenGL on this
// thread. On failure the half-built entry is taken out of the list again and null is returned.
mvRenderWindow* Maravel::createRenderWindow(void* nativeWindow, int width, int height,
                                            int colourBits, int depthBits, int stencilBits,
                                            int samples, int glMajor, int glMinor,
                                            int rendererType) {
  (void)glMajor;
  (void)glMinor;
  if (!started_ || !nativeWindow || rendererType != MV_RENDERER_OPENGL) return nullptr;
  // The multisample pixel-format entry point needs a context first.
  if (samples > 0 && !gChoosePixelFormat) getDummyRenderWindow();
  auto* w = new mvRenderWindow();
  w->window_ = nativeWindow;
  w->width_ = width;
  w->height_ = height;
  w->ownerThread_ = GetCurrentThreadId();
  windows_.push_back(w);
  if (!createContext(*w, colourBits, depthBits, stencilBits, samples)) {
    mvTraceMgr::getInstance()->logTrace(MV_TRACE_ERROR,
                                        "Tevrin: render window %dx%d (%d samples) failed", width,
                                        height, samples);
    releaseWindow(w);
    return nullptr;
  }
  if (!mvRenderer::getInstance()->hasHardwareCaps()) {
    mvRenderer::getInstance()->readHardwareCapsFromCurrentContext();
  }
  // Uses the size the caller gave, which may differ from the native window's client area.
  glViewport(0, 0, width, height);
  current_ = w;
  return w;
}

// An owner of 0 counts as owned by whichever thread asks; real Windows thread ids are not 0.
bool Maravel::ownedByCaller(const mvRenderWindow* w) const {
  return w != nullptr && (w->ownerThread_ == 0 || w->ownerThread_ == GetCurrentThreadId());
}

// Does not require a started engine, so a thread can still release its window after shutdown.
// After true the pointer must not be used again.
bool Maravel::destroyRenderWindow(mvRenderWindow* window) {
  if (window == nullptr) return false;
  if (!ownedByCaller(window)) {
    mvTraceMgr::getInstance()->logTrace(MV_TRACE_ERROR,
                                        "Tevrin: render window of thread %u not destroyed by "
                                        "thread %u",
                                        static_cast<unsigned>(window->ownerThread_),
                                        static_cast<unsigned>(GetCurrentThreadId()));
    return false;
  }
  releaseWindow(window);
  return true;
}

bool Maravel::setCurrentRenderWindow(mvRenderWindow* window) {
  if (!window || !window->context_) return false;
  // A context can be current on only one thread at a time, so this fails while another thread
  // holds it. current_ then keeps its old value.
  if (!wglMakeCurrent(static_cast<HDC>(window->dc_), static_cast<HGLRC>(window->context_))) {
    return false;
  }
  current_ = window;
  return true;
}

bool Maravel::displayCurrentRenderWindow() {
  if (!current_ || !current_->dc_) return false;
  // Presents the DC of current_, whatever context the calling thread has; callers therefore set
  // the window and present it under the same lock.
  return SwapBuffers(static_cast<HDC>(current_->dc_)) != FALSE;
}

mvRenderer* mvRenderer::getInstance() {
  static mvRenderer instance;
  return &instance;
}

// May create the dummy window and so change the current context when no caps have been read yet.
// With the engine stopped, or if that fails, the caps returned are still invalid.
const mvHardwareCaps& mvRenderer::getHardwareCaps() {
  if (!caps_.isValid() && Maravel::getInstance()->isStarted()) {
    Maravel::getInstance()->getDummyRenderWindow();
  }
  return caps_;
}

void mvRenderer::readHardwareCapsFromCurrentContext() {
  // Without a context the strings and limits cannot be queried, so the caps stay as they are.
  if (!wglGetCurrentContext()) return;
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  caps_.parse(vendor, version, extensions, readInt(kGlMaxVertexUniformComponents),
              readInt(kGlMaxVertexTextureImageUnits), readInt(kGlMaxDrawBuffers),
              readInt(kGlMaxTextureUnits));
}

}  // namespace Maravel_nsp
