// gl32triangle [seconds] [width] [height]: one window of the given outer size
// (default 640 x 480), an OpenGL 3.2 context (compatibility profile, else
// plain, else legacy), swap interval 0, and per frame: clear, one coloured
// triangle from a vertex buffer, swap. Prints the frames and the frame rate
// of the run ("frames: N", "fps: F"). Written directly against WGL, without
// the program's kit, as the baseline the triangle demo is compared with.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// One list of the OpenGL functions, expanded twice: once to declare the pointers and once in
// WinMain to load them. A new function needs only a new entry here.
#define GL_FUNCS(X)                                            \
  X(PFNGLCREATESHADERPROC, glCreateShader)                     \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                     \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                   \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                     \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                       \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                         \
  X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)           \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)         \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)             \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                         \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                         \
  X(PFNGLBUFFERDATAPROC, glBufferData)                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)       \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)               \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)
// The pointers stay null until WinMain has a current context to load them from.
#define DECLARE(type, name) type p_##name = nullptr;
GL_FUNCS(DECLARE)

const char kVs[] =
    "#version 150 core\n"
    "uniform mat4 WorldViewProjectionMatrix;\n"
    "in vec4 In_Position;\n in vec4 In_Color;\n out vec4 Vertex_Color;\n"
    "void main() { Vertex_Color = In_Color; gl_Position = WorldViewProjectionMatrix * In_Position; }\n";
// Vertex_Color must keep the name and type of the vertex shader's output, or the program will not
// link.
const char kFs[] =
    "#version 150 core\n in vec4 Vertex_Color;\n out vec4 Out_Color;\n"
    "void main() { Out_Color = Vertex_Color; }\n";

// Closing only posts the quit message instead of letting the default handler destroy the window,
// so the window and its device context outlive the last frame and WinMain tears them down in
// order.
LRESULT CALLBACK WindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

namespace {
// The process's processor time (all threads) in microseconds.
double ProcessCpuMicroseconds() {
  // The call demands all four outputs, though only kernel and user time are used.
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& t) {
    // A FILETIME is a 64-bit count in two halves; the high one is widened before the shift so no
    // bits are lost.
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(value(kernel) + value(user)) / 10.0;  // 100 ns units
}
}  // namespace

// Sets up window, context, shaders and buffers once, then draws until the time is up or the window
// is closed, and prints the averages. Setup stays outside the measured span.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Text that is not a number reads as 0, which skips the loop and reports 0 frames.
  const double seconds = __argc > 1 ? std::atof(__argv[1]) : 5.0;
  const int width = __argc > 2 ? std::atoi(__argv[2]) : 640;
  const int height = __argc > 3 ? std::atoi(__argv[3]) : 480;
  WNDCLASSA wc{};
  // The window keeps one private device context for its whole life, so the pixel format and the
  // OpenGL context stay with it.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "gl32triangle";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "gl32triangle", WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                0, 0, width, height, nullptr, nullptr, instance, nullptr);
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  // The pixel format must be set before a context can be created on this device context.
  SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
  HGLRC legacy = wglCreateContext(dc);
  // wglGetProcAddress needs a current context, so a legacy one comes first just to reach the
  // function that creates the 3.2 context.
  wglMakeCurrent(dc, legacy);
  auto createAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
      reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
  HGLRC rc = legacy;
  if (createAttribs) {
    int attribs[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 2,
                     WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB, 0};
    HGLRC modern = createAttribs(dc, nullptr, attribs);
    if (!modern) {
      // Index 4 holds the profile key; a 0 there ends the list early, leaving only the request for
      // version 3.2.
      attribs[4] = 0;
      modern = createAttribs(dc, nullptr, attribs);
    }
    if (modern) {
      // The legacy context is released before it is deleted and replaced. If neither attempt gave
      // a new context, it simply stays in use.
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(legacy);
      rc = modern;
      wglMakeCurrent(dc, rc);
    }
  }
// Loaded only now because the addresses WGL returns belong to the current context, which may have
// just changed.
#define RESOLVE(type, name) p_##name = reinterpret_cast<type>(reinterpret_cast<void*>(wglGetProcAddress(#name)));
  GL_FUNCS(RESOLVE)
  if (!p_glCreateShader || !p_glGenVertexArrays) {
    // Reached when the context lacks shaders or vertex array objects; the run ends with exit code
    // 1 before any loaded pointer is called.
    std::printf("context: failed\n");
    return 1;
  }
  auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
      reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
  // With interval 0 a swap does not wait for the display, so the frame rate is not held to its
  // refresh rate.
  if (swapInterval) swapInterval(0);

  const char* vs = kVs;
  const char* fs = kFs;
  GLuint v = p_glCreateShader(GL_VERTEX_SHADER), f = p_glCreateShader(GL_FRAGMENT_SHADER);
  p_glShaderSource(v, 1, &vs, nullptr);
  p_glShaderSource(f, 1, &fs, nullptr);
  p_glCompileShader(v);
  p_glCompileShader(f);
  GLuint program = p_glCreateProgram();
  p_glAttachShader(program, v);
  p_glAttachShader(program, f);
  p_glLinkProgram(program);
  p_glUseProgram(program);

  // The demo's triangle and world-view-projection (perspective 60 degrees,
  // camera at (0, 0, 2) looking at the origin).
  const float data[24] = {-1, -1, 0, 1, 1, -1, 0, 1, 0, 1, 0, 1,
                          1,  0,  0, 1, 0, 1,  0, 1, 0, 0, 1, 1};
  GLuint vao = 0, vbo = 0;
  p_glGenVertexArrays(1, &vao);
  // The vertex array object records the attribute setup that follows, so it has to be bound first;
  // the draw call then needs no further binding.
  p_glBindVertexArray(vao);
  p_glGenBuffers(1, &vbo);
  p_glBindBuffer(GL_ARRAY_BUFFER, vbo);
  p_glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
  // The shaders fix no attribute locations, so they are asked for after linking.
  const GLint pos = p_glGetAttribLocation(program, "In_Position");
  const GLint col = p_glGetAttribLocation(program, "In_Color");
  p_glEnableVertexAttribArray(static_cast<GLuint>(pos));
  p_glVertexAttribPointer(static_cast<GLuint>(pos), 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  p_glEnableVertexAttribArray(static_cast<GLuint>(col));
  // The buffer holds 12 position floats and then 12 colour floats, so colours start at byte 48.
  // Stride 0 means tightly packed, 16 bytes per vertex. The pointer refers to the buffer bound at
  // this moment.
  p_glVertexAttribPointer(static_cast<GLuint>(col), 4, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<void*>(12 * sizeof(float)));
  RECT client{};
  // The requested size includes caption and borders, so aspect and viewport come from the smaller
  // client area.
  GetClientRect(window, &client);
  const float aspect = client.bottom > 0 ? static_cast<float>(client.right) / client.bottom : 1.0f;
  // Dividing by 360 instead of 180 halves the angle: 1 / tan(30 degrees) is about 1.732.
  const float fl = 1.0f / std::tan(60.0f * 3.14159265f / 360.0f);
  const float n = 1, fa = 500;
  // Stored column by column, with the camera's shift of -2 along z already multiplied in. A point
  // at z = 0 gets w = 2 and clip z = 2 / 499, a depth of about 0.002, so the corner at y = 1 lands
  // at 1.732 / 2 = 0.866.
  const float wvp[16] = {fl / aspect, 0, 0, 0, 0, fl, 0, 0, 0, 0, -(fa + n) / (fa - n), -1,
                         0, 0, -2 * fa * n / (fa - n) - 2 * (-(fa + n) / (fa - n)), 2};
  // Applies to the program made current above; nothing moves, so once is enough.
  p_glUniformMatrix4fv(p_glGetUniformLocation(program, "WorldViewProjectionMatrix"), 1, GL_FALSE, wvp);
  glViewport(0, 0, client.right, client.bottom);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);

  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  const double cpu0 = ProcessCpuMicroseconds();
  long frames = 0;
  double elapsed = 0;
  MSG msg;
  bool quit = false;
  // Time is checked between frames, so the run ends with the first frame that passes the limit.
  // After a quit message the current pass still draws its frame.
  while (!quit && elapsed < seconds) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      DispatchMessageA(&msg);
    }
    // Depth must be cleared too: under the default less-than test, the same triangle at the same
    // depth would be rejected from the second frame on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    SwapBuffers(dc);
    ++frames;
    QueryPerformanceCounter(&now);
    elapsed = static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart);
  }
  // Read before printing, so the output does not count towards the processor time.
  const double cpu = ProcessCpuMicroseconds() - cpu0;
  // glGetString needs the context, so this comes before the teardown. For example, 3000 frames in
  // 5 seconds with 1,500,000 microseconds of processor time print 600.0 and 500.0.
  std::printf("version: %s\nframes: %ld\nfps: %.1f\ncpu_us_per_frame: %.1f\n",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), frames,
              elapsed > 0 ? frames / elapsed : 0.0, frames > 0 ? cpu / frames : 0.0);
  // Undone in reverse order: the context is released and deleted while its device context and
  // window still exist.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
