// The multisample probe: a throw-away window with a legacy context, used to
// find the WGL entry points and the multisample pixel formats of the driver.
#include <GL/glew.h>
#include <GL/wglew.h>

#include "karvex/opengl_extension_list.h"
#include "karvex/opengl_msaa_modes.h"
#include "karvex/opengl_probe_win32.h"
#include "karvex/windows_version_win32.h"

namespace Karvexnm {

namespace {

const char kProbeWindowClass[] = "_DummyRW";

WglEntryPoints& entryPoints() {
  static WglEntryPoints points;
  return points;
}

template <typename Fn>
void lookUp(Fn& fn, const char* name) {
  if (fn == nullptr) fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Needs a current context.
void lookUpEntryPoints() {
  WglEntryPoints& p = entryPoints();
  lookUp(p.getPixelFormatAttribiv, "wglGetPixelFormatAttribivARB");
  lookUp(p.getExtensionsString, "wglGetExtensionsStringARB");
  lookUp(p.createContextAttribs, "wglCreateContextAttribsARB");
}

void enumerateMultisampleFormats(HDC dc, const PixelFormatRequest& req,
                                 std::vector<MsaaMode>& modes) {
  const WglEntryPoints& p = entryPoints();
  modes.clear();
  const int countAttrib = WGL_NUMBER_PIXEL_FORMATS_ARB;
  int count = 0;
  if (!p.getPixelFormatAttribiv(dc, 1, 0, 1, &countAttrib, &count)) return;
  const int attribs[kPixelFormatAttribCount] = {
      WGL_SUPPORT_OPENGL_ARB, WGL_ACCELERATION_ARB,  WGL_DRAW_TO_WINDOW_ARB, WGL_DOUBLE_BUFFER_ARB,
      WGL_PIXEL_TYPE_ARB,     WGL_DEPTH_BITS_ARB,    WGL_STENCIL_BITS_ARB,   WGL_SAMPLE_BUFFERS_ARB,
      WGL_SAMPLES_ARB,        WGL_COLOR_BITS_ARB};
  for (int index = 1; index <= count; ++index) {
    int v[kPixelFormatAttribCount] = {};
    if (!p.getPixelFormatAttribiv(dc, index, 0, kPixelFormatAttribCount, attribs, v)) continue;
    PixelFormatAttribs a;
    a.supportOpenGl = v[0];
    a.acceleration = v[1];
    a.drawToWindow = v[2];
    a.doubleBuffer = v[3];
    a.pixelType = v[4];
    a.depthBits = v[5];
    a.stencilBits = v[6];
    a.sampleBuffers = v[7];
    a.samples = v[8];
    a.colourBits = v[9];
    considerMsaaFormat(modes, index, a, req.colourBits, req.depthBits, req.stencilBits);
  }
}

}  // namespace

const WglEntryPoints& wglEntryPoints() { return entryPoints(); }

void fillPixelFormatDescriptor(PIXELFORMATDESCRIPTOR& pfd, const PixelFormatRequest& req,
                               bool composition) {
  ZeroMemory(&pfd, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  if (composition) pfd.dwFlags |= 0x00008000;  // PFD_SUPPORT_COMPOSITION
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(req.colourBits);
  pfd.cDepthBits = static_cast<BYTE>(req.depthBits);
  pfd.cStencilBits = static_cast<BYTE>(req.stencilBits);
  pfd.iLayerType = PFD_MAIN_PLANE;
}

void runMultisampleProbe(const PixelFormatRequest& req, std::vector<MsaaMode>& modes) {
  PIXELFORMATDESCRIPTOR pfd;
  fillPixelFormatDescriptor(pfd, req, windowsVistaOrLater());

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc;
  ZeroMemory(&wc, sizeof wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = kProbeWindowClass;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;

  HWND window = CreateWindowExA(0, kProbeWindowClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  HGLRC rc = nullptr;
  if (dc != nullptr) {
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format != 0 && SetPixelFormat(dc, format, &pfd)) rc = wglCreateContext(dc);
  }
  if (rc != nullptr && wglMakeCurrent(dc, rc)) {
    lookUpEntryPoints();
    // Resolve GLEW's entry points once while this legacy context is current.
    // Wine resolves each name the first time it is asked for and keeps the
    // answer for the process; a first lookup under a context made through
    // WGL_ARB_create_context costs about ten times as much (about 100 ms for
    // GLEW's whole set, against 13 ms here). The library context initialises
    // GLEW again for itself, so every pointer and extension flag GLEW keeps
    // comes from that context.
    glewInit();
    const WglEntryPoints& p = entryPoints();
    const char* wgl = p.getExtensionsString != nullptr ? p.getExtensionsString(dc) : nullptr;
    if (p.getPixelFormatAttribiv != nullptr && extensionStringHas(wgl, "WGL_ARB_pixel_format") &&
        extensionStringHas(wgl, "WGL_ARB_multisample")) {
      enumerateMultisampleFormats(dc, req, modes);
    }
    wglMakeCurrent(nullptr, nullptr);
  }
  if (rc != nullptr) wglDeleteContext(rc);
  if (dc != nullptr) ReleaseDC(window, dc);
  if (window != nullptr) DestroyWindow(window);
  UnregisterClassA(kProbeWindowClass, instance);
}

}  // namespace Karvexnm
