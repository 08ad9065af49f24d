// The library's OpenGL context on the hidden window: a plain legacy context
// with the requested pixel format, its version, vendor and renderer strings.
#include <windows.h>
#include <GL/gl.h>

#include <cstdlib>

#include "karvex/render_window.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

RenderWindow::RenderWindow(std::int32_t instanceNumber)
    : instanceNumber_(instanceNumber), hardware_(new HardwareContext()) {}

RenderWindow::~RenderWindow() {
  releaseContext();
  hardware_->releaseAll();
}

bool RenderWindow::create(void* window, std::int32_t colourBits, std::int32_t depthBits,
                          std::int32_t stencilBits, std::int32_t samples, std::int32_t glMajor,
                          std::int32_t glMinor) {
  HardwareContext& hw = *hardware_;
  hw.runHardwareDetection();
  hw.pixelFormat.window = window;
  hw.pixelFormat.colourBits = colourBits;
  hw.pixelFormat.depthBits = depthBits;
  hw.pixelFormat.stencilBits = stencilBits;
  hw.pixelFormat.samples = samples;
  glMajor_ = glMajor;
  glMinor_ = glMinor;
  const bool ok = createContext();
  hw.pixelFormat.contextReady = ok;
  return ok;
}

namespace {

void copyGlString(char* out, std::size_t size, GLenum name, const char* fallback) {
  const char* text = reinterpret_cast<const char*>(glGetString(name));
  copyTruncated(out, size, text != nullptr ? text : fallback);
}

}  // namespace

bool RenderWindow::createContext() {
  HardwareContext& hw = *hardware_;
  PixelFormatRequest& req = hw.pixelFormat;
  HWND window = static_cast<HWND>(req.window);
  HDC dc = GetDC(window);
  if (dc == nullptr) return false;
  req.deviceContext = dc;

  PIXELFORMATDESCRIPTOR pfd;
  ZeroMemory(&pfd, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(req.colourBits);
  pfd.cDepthBits = static_cast<BYTE>(req.depthBits);
  pfd.cStencilBits = static_cast<BYTE>(req.stencilBits);
  pfd.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &pfd);
  HGLRC rc = nullptr;
  if (format != 0 && SetPixelFormat(dc, format, &pfd)) rc = wglCreateContext(dc);
  if (rc == nullptr || !wglMakeCurrent(dc, rc)) {
    if (rc != nullptr) wglDeleteContext(rc);
    if (!req.deviceContextOwnedByWindow) ReleaseDC(window, dc);
    req.deviceContext = nullptr;
    return false;
  }
  req.glContext = rc;

  OpenGLCaps& gl = hw.gl;
  copyGlString(gl.glVersionText, sizeof gl.glVersionText, GL_VERSION, "");
  if (gl.glVersionText[0] >= '0' && gl.glVersionText[0] <= '9') {
    gl.glMajor = gl.glVersionText[0] - '0';
    if (gl.glVersionText[1] == '.' && gl.glVersionText[2] >= '0' && gl.glVersionText[2] <= '9') {
      gl.glMinor = gl.glVersionText[2] - '0';
    }
  }
  copyGlString(gl.glVendor, sizeof gl.glVendor, GL_VENDOR, "n.a.");
  copyGlString(gl.glRenderer, sizeof gl.glRenderer, GL_RENDERER, "n.a.");
  hw.readPrimaryDriverData();
  hw.readNvcplData();
  return true;
}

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

std::int32_t RenderWindow::getMaxSamples() const {
  const auto& modes = hardware_->gl.msaaModes;
  return modes.empty() ? 0 : modes.back().samples;
}

std::int32_t RenderWindow::findMsaaFormat(std::int32_t samples) const {
  const auto& modes = hardware_->gl.msaaModes;
  if (modes.empty()) return 0;
  if (samples == -1) return modes.back().pixelFormat;
  for (const MsaaMode& m : modes) {
    if (m.samples >= samples) return m.pixelFormat;
  }
  return 0;
}

std::int32_t RenderWindow::queryCurrentSamples() const {
  GLint samples = 0;
  glGetIntegerv(0x80A9 /* GL_SAMPLES */, &samples);
  return samples;
}

}  // namespace Karvexnm
