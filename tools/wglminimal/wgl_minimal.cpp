// wglminimal: the least a program does to learn a driver's OpenGL extensions:
// one window, one legacy WGL context, the GL and WGL extension lists. The
// OpenGL benchmark (scripts/opengl-benchmark.sh) sets the library's probe
// against it. Prints "label: value" lines like karvexinfo.
#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace {

// Defined here because the Windows GL header stops at OpenGL 1.1, which has neither this value nor
// glGetStringi.
constexpr GLenum kNumExtensions = 0x821D;
using GetStringiFn = const GLubyte*(WINAPI*)(GLenum, GLuint);
using GetExtensionsStringArbFn = const char*(WINAPI*)(HDC);

// Counts names separated by spaces. Null gives 0, and leading, doubled or trailing spaces add
// nothing: "GL_A  GL_B " gives 2.
int countNames(const char* text) {
  int n = 0;
  for (const char* p = text; p != nullptr && *p != '\0';) {
    while (*p == ' ') ++p;
    // Skipping spaces may have reached the end of the text; without this a trailing space would
    // count as one more name.
    if (*p == '\0') break;
    ++n;
    while (*p != '\0' && *p != ' ') ++p;
  }
  return n;
}

double msBetween(const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

}  // namespace

int main() {
  LARGE_INTEGER start, end;
  // Taken first, so that creating the window and the context is part of the measured time.
  QueryPerformanceCounter(&start);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc;
  ZeroMemory(&wc, sizeof wc);
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "WglMinimal";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                instance, nullptr);
  // From here a failure passes down the chain: no window gives no device context, then format 0,
  // then a null rc, so the one test before the queries catches them all.
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  PIXELFORMATDESCRIPTOR pfd;
  ZeroMemory(&pfd, sizeof pfd);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 24;
  pfd.cStencilBits = 8;
  const int format = dc != nullptr ? ChoosePixelFormat(dc, &pfd) : 0;
  HGLRC rc = nullptr;
  if (format != 0 && SetPixelFormat(dc, format, &pfd)) rc = wglCreateContext(dc);
  // The context must be current before the queries below, since wglGetProcAddress and the gl calls
  // work on the current one.
  if (rc == nullptr || !wglMakeCurrent(dc, rc)) {
    std::printf("minimal.context: failed\n");
    return 1;
  }

  int glCount = 0;
  auto getStringi = reinterpret_cast<GetStringiFn>(
      reinterpret_cast<void*>(wglGetProcAddress("glGetStringi")));
  // Asks for the names one by one where the driver offers glGetStringi, and otherwise splits the
  // single extension string. Only names that come back non-null are counted.
  if (getStringi != nullptr) {
    GLint n = 0;
    glGetIntegerv(kNumExtensions, &n);
    for (GLint i = 0; i < n; ++i) {
      if (getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)) != nullptr) ++glCount;
    }
  } else {
    glCount = countNames(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
  }
  int wglCount = 0;
  auto getWgl = reinterpret_cast<GetExtensionsStringArbFn>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
  // Without the WGL entry point the count stays 0.
  if (getWgl != nullptr) wglCount = countNames(getWgl(dc));
  // Stops the clock before the string check, the printing and the cleanup.
  QueryPerformanceCounter(&end);

  // Whether the legacy extension string ends with a space (outside the timing).
  const char* legacy = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const std::size_t length = legacy != nullptr ? std::strlen(legacy) : 0;

  std::printf("minimal.context: ok\n");
  std::printf("minimal.gl_extension_count: %d\n", glCount);
  std::printf("minimal.wgl_extension_count: %d\n", wglCount);
  // The length test comes first, so a null or empty string answers "no" without reading before its
  // start.
  std::printf("minimal.legacy_string_trailing_space: %s\n",
              length > 0 && legacy[length - 1] == ' ' ? "yes" : "no");
  std::printf("minimal.total_ms: %.2f\n", msBetween(start, end));

  // Undone in reverse order: the context before its device context, the window before its class,
  // which cannot be unregistered while a window still uses it.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  UnregisterClassA(wc.lpszClassName, instance);
  return 0;
}
