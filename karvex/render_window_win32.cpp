// The library's OpenGL context on the hidden window: multisample probe, pixel
// format, a versioned context through WGL_ARB_create_context or a legacy one,
// then the capability reading.
#include <GL/glew.h>
#include <GL/wglew.h>

#include "karvex/karvex_error.h"
#include "karvex/opengl_msaa_modes.h"
#include "karvex/opengl_probe_win32.h"
#include "karvex/render_window.h"

namespace Karvexnm {

namespace {

// Milliseconds on the performance counter.
class Stopwatch {
 public:
  // Construction starts the first lap, so declaring a Stopwatch is enough to begin timing.
  Stopwatch() { QueryPerformanceCounter(&start_); }
  double lapMs() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Ticks divided by ticks per second, times 1000: 25,000 ticks at 10,000,000 per second give
    // 2.5 ms. A frequency of 0 gives 0 instead of a division by zero.
    const double ms = frequency.QuadPart > 0
                          ? 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
                                static_cast<double>(frequency.QuadPart)
                          : 0.0;
    // The reading that ends this lap starts the next one, so successive laps join without a gap
    // and no time is counted twice.
    start_ = now;
    return ms;
  }

 private:
  LARGE_INTEGER start_;
};

}  // namespace

RenderWindow::RenderWindow(std::int32_t instanceNumber)
    : instanceNumber_(instanceNumber), hardware_(new HardwareContext()) {}

// The context goes first because releaseContext reads its handles from the pixelFormat record
// inside hardware_.
RenderWindow::~RenderWindow() {
  releaseContext();
  hardware_->releaseAll();
}

bool RenderWindow::create(void* window, std::int32_t colourBits, std::int32_t depthBits,
                          std::int32_t stencilBits, std::int32_t samples, std::int32_t glMajor,
                          std::int32_t glMinor) {
  HardwareContext& hw = *hardware_;
  Stopwatch watch;
  hw.runHardwareDetection();
  timings_.detectionMs = watch.lapMs();
  hw.pixelFormat.window = window;
  hw.pixelFormat.colourBits = colourBits;
  hw.pixelFormat.depthBits = depthBits;
  hw.pixelFormat.stencilBits = stencilBits;
  hw.pixelFormat.samples = samples;
  // The request and the version must be stored before createContext, which takes no arguments and
  // reads them from hardware_ and these members.
  glMajor_ = glMajor;
  glMinor_ = glMinor;
  const bool ok = createContext();
  // createContext sets this flag itself when it succeeds; storing the result here also clears it
  // after a failure.
  hw.pixelFormat.contextReady = ok;
  return ok;
}

bool RenderWindow::createContext() {
  HardwareContext& hw = *hardware_;
  PixelFormatRequest& req = hw.pixelFormat;
  OpenGLCaps& gl = hw.gl;
  // Results of an earlier call are reset so that a legacy or failed creation does not report an
  // old attempt.
  attributePath_ = false;
  contextAttempt_ = ContextAttempt();
  contextAttemptsTried_ = 0;
  Stopwatch watch;

  // 1. Multisample probe.
  runMultisampleProbe(req, gl.msaaModes);
  timings_.msaaProbeMs = watch.lapMs();

  HWND window = static_cast<HWND>(req.window);
  // GetDC(nullptr) would return the whole screen's device context, so a null window is turned into
  // a failure here.
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  auto record = [&](const char* reason) {
    recordKarvexError(kKarvexErrorNoGlContext,
                      "no OpenGL context of version %d.%d could be created: %s",
                      static_cast<int>(glMajor_), static_cast<int>(glMinor_), reason);
  };
  if (dc == nullptr) {
    record("the window has no device context");
    return false;
  }
  req.deviceContext = dc;
  HGLRC rc = nullptr;
  // Shared exit for each failure once the device context is held. It captures rc by reference, so
  // it also deletes a context created after this point. Clearing both handles keeps a later
  // releaseContext from freeing them again, and returning false lets callers write "return
  // fail(...)".
  auto fail = [&](const char* reason) {
    record(reason);
    if (rc != nullptr) wglDeleteContext(rc);
    if (!req.deviceContextOwnedByWindow) ReleaseDC(window, dc);
    req.deviceContext = nullptr;
    req.glContext = nullptr;
    timings_.contextMs = watch.lapMs();
    return false;
  };

  // 2. Pixel format: a multisample mode when asked for and found, else the
  // format closest to the plain descriptor.
  PIXELFORMATDESCRIPTOR pfd;
  fillPixelFormatDescriptor(pfd, req, false);
  int format = 0;
  // With an empty mode list even a multisample request takes the plain ChoosePixelFormat path.
  if (req.samples != 0 && !gl.msaaModes.empty()) {
    format = findMsaaPixelFormat(gl.msaaModes, req.samples);
    // Refills pfd, which still holds the plain descriptor, with the chosen format's real
    // properties before SetPixelFormat receives it.
    if (format != 0) DescribePixelFormat(dc, format, sizeof pfd, &pfd);
  } else {
    format = ChoosePixelFormat(dc, &pfd);
  }
  if (format == 0) return fail("no pixel format matches the request");
  // Must come before any context creation, since WGL makes a context for the device context's
  // current pixel format. Windows lets a window's pixel format be set only once.
  if (!SetPixelFormat(dc, format, &pfd)) return fail("the pixel format could not be set");

  // 3. Attribute path.
  const WglEntryPoints& wgl = wglEntryPoints();
  const char* wglExtensions =
      wgl.getExtensionsString != nullptr ? wgl.getExtensionsString(dc) : nullptr;
  if (wgl.createContextAttribs != nullptr && attributePathApplies(glMajor_, wglExtensions)) {
    const std::vector<ContextAttempt> attempts = contextAttemptSequence(glMajor_, glMinor_);
    const std::int32_t found = runContextAttempts(
        attempts,
        [&](const ContextAttempt& attempt) {
          std::int32_t attribs[kContextAttribListSize];
          contextAttributeList(attempt, attribs);
          // The null second argument means the context shares no objects with another. The handle
          // stays in rc, and a non-null rc reports the attempt as successful.
          rc = wgl.createContextAttribs(dc, nullptr, attribs);
          return rc != nullptr;
        },
        &contextAttemptsTried_);
    // A negative result means no attempt succeeded; rc is then still null and the legacy call
    // below takes over.
    if (found >= 0) {
      attributePath_ = true;
      contextAttempt_ = attempts[static_cast<std::size_t>(found)];
    }
  }

  // 4. Legacy context.
  if (rc == nullptr) rc = wglCreateContext(dc);
  // 5. Nothing to make current.
  if (rc == nullptr) return fail("the driver created no context");
  if (!wglMakeCurrent(dc, rc)) return fail("the context could not be made current");
  req.glContext = rc;
  timings_.contextMs = watch.lapMs();

  // 6. Capabilities.
  glewInit();
  // Set before the capability readers run, and so also valid for callers that use createContext
  // directly instead of create.
  req.contextReady = true;
  buildExtensionList(gl, dc);
  readGlVersion(gl);
  readVendorAndRenderer(hw);
  readLimitsAndFlags(gl);
  timings_.capsMs = watch.lapMs();
  hw.readPrimaryDriverData();
  hw.readNvcplData();
  timings_.driverDataMs = watch.lapMs();
  return true;
}

// Can be called repeatedly: each handle is tested and then cleared. The context is unbound from
// the calling thread before it is deleted, and the device context is released last.
void RenderWindow::releaseContext() {
  PixelFormatRequest& req = hardware_->pixelFormat;
  if (req.glContext != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(static_cast<HGLRC>(req.glContext));
    req.glContext = nullptr;
  }
  if (req.deviceContext != nullptr) {
    if (!req.deviceContextOwnedByWindow) {
      ReleaseDC(static_cast<HWND>(req.window), static_cast<HDC>(req.deviceContext));
    }
    req.deviceContext = nullptr;
  }
  req.contextReady = false;
}

std::int32_t RenderWindow::getMaxSamples() const { return maxMsaaSamples(hardware_->gl.msaaModes); }

std::int32_t RenderWindow::findMsaaFormat(std::int32_t samples) const {
  return findMsaaPixelFormat(hardware_->gl.msaaModes, samples);
}

std::int32_t RenderWindow::queryCurrentSamples() const {
  // OpenGL calls need a current context on the calling thread, so 0 is returned without one. The
  // query describes whichever context is current there, which need not be this window's.
  if (wglGetCurrentContext() == nullptr) return 0;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples;
}

}  // namespace Karvexnm
