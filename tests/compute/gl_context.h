// A hidden window with an OpenGL context current on the calling thread, for
// the OpenCL/OpenGL sharing tests.
#pragma once

#include <windows.h>

namespace testgl {

// Gives a test a current OpenGL context for as long as the object lives. makeCurrent is called
// once per object, and the destructor undoes whatever part of it succeeded, in reverse: the
// context is made non-current and deleted, then the device context is released, then the window
// destroyed. Copying is disabled because two owners would free the same handles.
class HiddenGlContext {
 public:
  HiddenGlContext() = default;
  HiddenGlContext(const HiddenGlContext&) = delete;
  HiddenGlContext& operator=(const HiddenGlContext&) = delete;
  ~HiddenGlContext() {
    if (context_ != nullptr) {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context_);
    }
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
    if (window_ != nullptr) DestroyWindow(window_);
  }

  // Creates the window and context and makes the context current.
  bool makeCurrent() {
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ComputeTestGl";
    // A second object in the process finds the class already registered; the failure is ignored
    // and the existing class serves.
    RegisterClassA(&wc);
    window_ = CreateWindowA("ComputeTestGl", "gl", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr,
                            wc.hInstance, nullptr);
    if (window_ == nullptr) return false;
    dc_ = GetDC(window_);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    const int format = ChoosePixelFormat(dc_, &pfd);
    // wglCreateContext needs a device context whose pixel format is already set.
    if (format == 0 || !SetPixelFormat(dc_, format, &pfd)) return false;
    context_ = wglCreateContext(dc_);
    return context_ != nullptr && wglMakeCurrent(dc_, context_);
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

}  // namespace testgl
