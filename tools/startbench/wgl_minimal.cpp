// The smallest OpenGL program: a hidden window, a WGL context and the GL and
// WGL extension lists. The start-up benchmark's reference.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

int main() {
  WNDCLASSA wc{};
  // Gives the window a device context of its own, which keeps its pixel format while the GL
  // context uses it.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "startbenchMinimalGL";
  if (!RegisterClassA(&wc)) return 1;
  // Without WS_VISIBLE the window stays hidden.
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                wc.hInstance, nullptr);
  HDC dc = window ? GetDC(window) : nullptr;
  if (!dc) return 1;
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 24;
  pfd.cStencilBits = 8;
  const int format = ChoosePixelFormat(dc, &pfd);
  // The pixel format must be set before wglCreateContext, which fails on a device context without
  // one. Failures exit at once and leave the cleanup to the end of the process.
  if (!format || !SetPixelFormat(dc, format, &pfd)) return 1;
  HGLRC rc = wglCreateContext(dc);
  if (!rc || !wglMakeCurrent(dc, rc)) return 1;
  // Needs the context made current above; without one glGetString returns null.
  const char* gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  using GetExtensions = const char*(WINAPI*)(HDC);
  auto wglExtensions = reinterpret_cast<GetExtensions>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
  const char* wgl = wglExtensions ? wglExtensions(dc) : nullptr;
  // A missing list prints as 0 characters, the same as an empty one.
  std::printf("gl_extensions_chars: %zu\nwgl_extensions_chars: %zu\n", gl ? std::strlen(gl) : 0,
              wgl ? std::strlen(wgl) : 0);
  // The context is released from the thread before it is deleted, and the device context before
  // its window goes.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
