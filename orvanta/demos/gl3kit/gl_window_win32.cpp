/*
 * Gives a demo window its pixel format and OpenGL context, and tears them down again. Create first
 * runs the multisample search on a hidden window, then makes a plain context on the real one, uses
 * it to reach the WGL extension functions, and replaces it with a context of the requested version
 * where possible. The extension pointers live in the process-wide gGl, while each GlWindow owns
 * its context and device context. Work on a window belongs on one thread, since a context is
 * current per thread.
 */
#include "orvanta/demos/gl3kit/gl_window.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/gl_version.h"
#include "tevrin/mv_trace_mgr.h"

using Maravel_nsp::mvTraceMgr;

namespace {

constexpr char kProbeClass[] = "_DummyRW";

PIXELFORMATDESCRIPTOR ClassicDescriptor() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 0;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// Finds name as a whole word in a space-separated list. Plain strstr is not enough: looking for
// WGL_ARB_create_context first hits the start of WGL_ARB_create_context_profile, where the next
// character is '_', so the search moves on. A null list contains nothing.
bool Contains(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool startOk = p == list || p[-1] == ' ';
    const bool endOk = p[n] == ' ' || p[n] == '\0';
    if (startOk && endOk) return true;
  }
  return false;
}

// The probe window class is registered for the process and never
// unregistered here (demo threads start at the same time and must not
// unregister it under each other). The library's own multisample probe uses
// the same class name and unregisters it when done, so registering is
// repeated on every search (a class that is still there is fine).
bool RegisterProbeClass() {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kProbeClass;
  // A class that is already registered counts as success.
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateProbeWindow() {
  // Twice: the library may unregister the class between the two calls.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!RegisterProbeClass()) continue;
    if (HWND probe = CreateWindowExA(0, kProbeClass, "", WS_POPUP, 0, 0, 100, 100, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr)) {
      return probe;
    }
  }
  return nullptr;
}

// Lowers the minor version until a context is created; the major version never changes. For 3.2 it
// tries 3.2, 3.1, then 3.0. attribs[3] must be the value slot of the minor version pair, and the
// caller's list is modified.
HGLRC TryContext(HDC dc, int* attribs, int requestedMinor) {
  for (int minor = requestedMinor; minor >= 0; --minor) {
    attribs[3] = minor;
    if (HGLRC rc = gGl.wglCreateContextAttribsARB(dc, nullptr, attribs)) return rc;
  }
  return nullptr;
}

}  // namespace

int FindMultisampleFormat(int samples) {
  // One search at a time in the process: demo threads that start together
  // each search, and four probe contexts made and destroyed at once on one
  // display corrupted the heap of Wine's OpenGL driver side under load
  // (glibc: "unaligned tcache chunk"). A search takes milliseconds.
  static std::mutex searchLock;
  std::lock_guard<std::mutex> one(searchLock);
  HWND probe = CreateProbeWindow();
  if (!probe) return 0;
  int result = 0;
  HDC dc = GetDC(probe);
  HGLRC rc = nullptr;
  if (dc) {
    PIXELFORMATDESCRIPTOR pfd = ClassicDescriptor();
    const int format = ChoosePixelFormat(dc, &pfd);
    // A window's pixel format can be set only once, which is why the search uses a window of its
    // own and leaves the demo's untouched.
    if (format && SetPixelFormat(dc, format, &pfd)) rc = wglCreateContext(dc);
  }
  // wglGetProcAddress needs a current context, so the extension functions are looked up only after
  // this succeeds.
  if (rc && wglMakeCurrent(dc, rc)) {
    // Resolved locally: the process-wide table belongs to the demo windows.
    auto getAttribs = reinterpret_cast<PFNWGLGETPIXELFORMATATTRIBIVARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    auto getExtensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
    const char* extensions = getExtensions ? getExtensions(dc) : nullptr;
    if (getAttribs && Contains(extensions, "WGL_ARB_pixel_format") &&
        Contains(extensions, "WGL_ARB_multisample")) {
      int countName = WGL_NUMBER_PIXEL_FORMATS_ARB;
      int count = 0;
      // The number of formats does not depend on a particular format, so index 0 is passed here.
      getAttribs(dc, 0, 0, 1, &countName, &count);
      if (count <= 0) {
        mvTraceMgr::getInstance()->logTrace(
            2, "wglGetPixelFormatAttribivARB found 0 pixel format. Very strange...");
      } else {
        const int names[10] = {WGL_SUPPORT_OPENGL_ARB, WGL_ACCELERATION_ARB, WGL_DRAW_TO_WINDOW_ARB,
                               WGL_DOUBLE_BUFFER_ARB,  WGL_PIXEL_TYPE_ARB,   WGL_DEPTH_BITS_ARB,
                               WGL_STENCIL_BITS_ARB,   WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB,
                               WGL_COLOR_BITS_ARB};
        std::vector<PixelFormatTraits> traits(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
          // Cleared for each format, so an attribute the query does not write reads as 0.
          int v[10] = {};
          // WGL numbers pixel formats from 1, the vector from 0. The order of names fixes which
          // v[] entry belongs to which field below.
          getAttribs(dc, i + 1, 0, 10, names, v);
          PixelFormatTraits& t = traits[static_cast<std::size_t>(i)];
          t.supportOpenGl = v[0];
          // Acceleration and pixel type come back as enumeration values, so they are compared and
          // stored as flags.
          t.accelerated = v[1] == WGL_FULL_ACCELERATION_ARB;
          t.drawToWindow = v[2];
          t.doubleBuffer = v[3];
          t.rgba = v[4] == WGL_TYPE_RGBA_ARB;
          t.depthBits = v[5];
          t.stencilBits = v[6];
          t.sampleBuffers = v[7];
          t.samples = v[8];
          t.colorBits = v[9];
        }
        const int chosen = ChooseMultisampleFormat(traits.data(), traits.size(), samples);
        // Back to WGL numbering: index 0 becomes format 1, and -1 becomes 0 for none.
        result = chosen >= 0 ? chosen + 1 : 0;
      }
    }
    // Released from the thread before it is deleted; the context, device context and window then
    // go in reverse order of creation.
    wglMakeCurrent(nullptr, nullptr);
  }
  if (rc) wglDeleteContext(rc);
  if (dc) ReleaseDC(probe, dc);
  DestroyWindow(probe);
  return result;
}

bool GlWindow::Create(HWND window, int width, int height, int samples, int versionCode) {
  // Drops whatever an earlier Create left, so the object can be reused.
  Destroy();
  int major = 0, minor = 0;
  if (!VersionForCode(versionCode, major, minor)) return false;
  versionCode_ = versionCode;
  window_ = window;
  width_ = width;
  height_ = height;

  // Must run before this window's context is made current, because the search ends with no context
  // current on the thread. A result of 0 falls back to ChoosePixelFormat below, without
  // multisampling.
  int format = samples > 0 ? FindMultisampleFormat(samples) : 0;
  multisampled_ = format != 0;
  dc_ = GetDC(window);
  if (!dc_) return false;
  PIXELFORMATDESCRIPTOR pfd = ClassicDescriptor();
  if (!format) format = ChoosePixelFormat(dc_, &pfd);
  if (!format) {
    Destroy();
    return false;
  }
  // Replaces the requested descriptor with the real one of the chosen format, which may have come
  // from the search.
  DescribePixelFormat(dc_, format, sizeof pfd, &pfd);
  if (!SetPixelFormat(dc_, format, &pfd)) {
    Destroy();
    return false;
  }
  // This plain context is needed even for newer versions: without a current context
  // wglGetProcAddress cannot supply wglCreateContextAttribsARB.
  context_ = wglCreateContext(dc_);
  if (!context_ || !wglMakeCurrent(dc_, context_)) {
    Destroy();
    return false;
  }
  current_ = 1;

  if (!gGl.wglGetExtensionsStringARB) {
    gGl.wglGetExtensionsStringARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
  }
  if (!gGl.wglCreateContextAttribsARB) {
    gGl.wglCreateContextAttribsARB = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
  }
  const char* wglExtensions =
      gGl.wglGetExtensionsStringARB ? gGl.wglGetExtensionsStringARB(dc_) : nullptr;
  const bool hasCreateContext = Contains(wglExtensions, "WGL_ARB_create_context");
  int legacyMajor = 0, legacyMinor = 0;
  QueryVersion(legacyMajor, legacyMinor);

  // Requests below 3.0, or drivers without the extension, keep the plain context.
  if (major >= 3 && hasCreateContext && gGl.wglCreateContextAttribsARB) {
    int listA[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, major, WGL_CONTEXT_MINOR_VERSION_ARB, minor,
                   WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB, 0};
    int listB[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, major, WGL_CONTEXT_MINOR_VERSION_ARB, minor, 0};
    // The plain context is deleted before its successor is created; the window keeps its pixel
    // format, so dc_ stays usable.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
    current_ = 0;
    // Tries the compatibility profile first, then no stated profile, and last a plain context
    // again. Create can therefore return true with a version below the request, and callers should
    // ask QueryVersion.
    context_ = TryContext(dc_, listA, minor);
    if (!context_) context_ = TryContext(dc_, listB, minor);
    if (!context_) context_ = wglCreateContext(dc_);
    if (!context_ || !wglMakeCurrent(dc_, context_)) {
      Destroy();
      return false;
    }
    current_ = 1;
  }
  if (multisampled_) glEnable(GL_MULTISAMPLE_ARB);

  // Resolved only now, with the final context current, because WGL entry points may differ between
  // contexts.
  gGl.Resolve();
  // glGetError reports one flag per call, so two calls log and clear up to two pending errors.
  CheckError();
  CheckError();
  // A core profile (list B may give one) draws nothing without a bound
  // vertex array object: one per context, bound for its whole life.
  if (gGl.glGenVertexArrays && gGl.glBindVertexArray) {
    gGl.glGenVertexArrays(1, &vertexArray_);
    gGl.glBindVertexArray(vertexArray_);
    glGetError();  // a legacy 2.x context without the entry point's support
  }

  glViewport(0, 0, width, height);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Culling is on by default here; a demo that needs both faces turns it off itself.
  glEnable(GL_CULL_FACE);
  // Interval 0 makes swaps not wait for the vertical retrace.
  if (gGl.wglSwapIntervalEXT) gGl.wglSwapIntervalEXT(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  created_ = 1;
  return true;
}

// Calls WGL only when the object is created and not marked current, so calling it every frame
// costs little. The mark covers this object's own calls only.
void GlWindow::MakeCurrent() {
  if (created_ && !current_) {
    if (wglMakeCurrent(dc_, context_)) current_ = 1;
  }
}

void GlWindow::Swap() {
  if (dc_) SwapBuffers(dc_);
}

// May be called repeatedly and on a half-built object: the handles are tested first and cleared
// afterwards. The vertex array is not deleted by itself, as it disappears with the context.
void GlWindow::Destroy() {
  if (context_) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  if (dc_ && window_) ReleaseDC(window_, dc_);
  context_ = nullptr;
  dc_ = nullptr;
  created_ = 0;
  current_ = 0;
  vertexArray_ = 0;
  multisampled_ = false;
}

// Needs a current context; without one glGetString gives null and the result is false.
bool GlWindow::QueryVersion(int& major, int& minor) const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!text || !text[0]) return false;
  GLint qMajor = 0, qMinor = 0;
  // The integer version queries exist only from OpenGL 3.0, so a text such as "2.1" skips them and
  // leaves both at 0.
  if (text[0] >= '3') {
    glGetIntegerv(GL_MAJOR_VERSION, &qMajor);
    glGetIntegerv(GL_MINOR_VERSION, &qMinor);
  }
  return ParseVersionText(text, qMajor, qMinor, major, minor);
}

void GlWindow::CheckError() {
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    mvTraceMgr::getInstance()->logTrace(1, "cTevrin - OpenGL error has occured: %d",
                                        static_cast<int>(error));
  }
}
