// The engine's render windows on real native windows (Wine, Mesa llvmpipe).
#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tevrin/maravel.h"

using namespace Maravel_nsp;

namespace {

// Gives each test a started engine and a 160 x 120 native window. The engine is one object for the
// whole process, so TearDown stops it again before the next SetUp starts it anew.
class TevrinRender : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    // With CS_OWNDC a window keeps one device context for life, so the DC and pixel format the
    // engine stores for it stay valid between frames.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    // Unique per process: tests run in parallel in one Wine session.
    className_ = "tevrinRenderTest" + std::to_string(GetCurrentProcessId());
    wc.lpszClassName = className_.c_str();
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, className_.c_str(), "tevrin test", WS_POPUP, 0, 0, 160, 120,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    // Startup also makes the hidden dummy window, so a test begins with one render window already
    // counted and none current.
    ASSERT_EQ(Maravel::getInstance()->startup(2, 0, nullptr), MV_OK);
  }
  void TearDown() override {
    // The result is ignored because a test may have stopped the engine itself. Shutdown comes
    // before DestroyWindow since releasing a leftover render window still calls ReleaseDC on its
    // native window.
    Maravel::getInstance()->shutdown(nullptr);
    if (window_) DestroyWindow(window_);
    // Windows refuses to unregister a class while a window of it exists, so tests destroy what
    // newWindow gave them.
    UnregisterClassA(className_.c_str(), GetModuleHandleA(nullptr));
  }
  // The window starts hidden, having no WS_VISIBLE. The caller destroys it, after the render
  // window made on it has gone.
  HWND newWindow() {
    return CreateWindowExA(0, className_.c_str(), "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  std::string className_;
  HWND window_ = nullptr;
};

TEST_F(TevrinRender, RenderWindowDrawsAndPresents) {
  Maravel* m = Maravel::getInstance();
  // The dummy is already in this count, so the test compares against it instead of assuming zero.
  const std::size_t before = m->getRenderWindowCount();
  // The arguments after the size are 32 colour, 24 depth and 8 stencil bits, no multisampling,
  // OpenGL 2.0 and renderer type 1.
  mvRenderWindow* rw = m->createRenderWindow(window_, 160, 120, 32, 24, 8, 0, 2, 0, 1);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(m->getCurrentRenderWindow(), rw);
  EXPECT_EQ(rw->getNativeWindow(), window_);
  EXPECT_EQ(rw->getWidth(), 160);
  EXPECT_EQ(rw->getSamples(), 0);
  ASSERT_NE(wglGetCurrentContext(), nullptr);
  GLint depth = 0, stencil = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  // The pixel format chosen is the nearest match and may have more bits than asked for, hence "at
  // least".
  EXPECT_GE(depth, 24);
  EXPECT_GE(stencil, 8);

  // Draw a frame and read it back.
  ASSERT_TRUE(m->setCurrentRenderWindow(rw));
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  // Reads the back buffer, so it must come before the present: a swap leaves the back buffer's
  // contents undefined. The clear to opaque green should give the bytes 0, 255, 0, 255.
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_TRUE(m->displayCurrentRenderWindow());

  // The caps were normally read from the dummy's context during startup, so they do not depend on
  // the window made here.
  const mvHardwareCaps& caps = mvRenderer::getInstance()->getHardwareCaps();
  ASSERT_TRUE(caps.isValid());
  EXPECT_GE(caps.getOpenGLMajorVersion(), 2);
  EXPECT_TRUE(caps.getGPUCap(MV_GPU_CAP_GLSL));
  EXPECT_TRUE(caps.getGPUCap(MV_GPU_CAP_FBO));
  EXPECT_GT(caps.getMaxVertexUniformComponents(), 0);

  m->destroyRenderWindow(rw);
  // Releasing the current window clears the engine's pointer to it; no other window takes its
  // place.
  EXPECT_EQ(m->getCurrentRenderWindow(), nullptr);
  EXPECT_EQ(m->getRenderWindowCount(), before);
}

TEST_F(TevrinRender, MultisampledRenderWindowGetsItsSamples) {
  Maravel* m = Maravel::getInstance();
  HWND w = newWindow();
  // Multisampling needs the WGL entry point that was looked up when startup made the dummy.
  // Without it the engine falls back to a plain format, the window is still created, and the
  // sample checks below fail.
  mvRenderWindow* rw = m->createRenderWindow(w, 64, 64, 32, 24, 8, 4, 2, 0, 1);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(rw->getSamples(), 4);
  GLint samples = 0;
  // Asks the context itself, so the check does not rest on the number the engine recorded. The 1.1
  // gl.h header has no name for this value.
  glGetIntegerv(0x80A9 /* GL_SAMPLES */, &samples);
  EXPECT_EQ(samples, 4);
  m->destroyRenderWindow(rw);
  DestroyWindow(w);
}

// A render window belongs to the thread that made it: another thread's
// destroy and the engine's shutdown leave its context alone (it may be
// current there); its own thread releases it.
struct OwnerThread {
  HWND window;
  // Written by the worker before it sets "created" and read by the test only after waiting for
  // that event, so the two threads need no lock here.
  mvRenderWindow* made = nullptr;
  bool destroyed = false;
  HANDLE created, release;
};
// Makes a render window, keeps it alive until the test sets "release", then destroys it on the
// same thread. The 30 second limit lets the thread end even if the test stops early.
DWORD WINAPI OwnRenderWindow(LPVOID p) {
  auto* t = static_cast<OwnerThread*>(p);
  t->made = Maravel::getInstance()->createRenderWindow(t->window, 64, 64, 32, 24, 8, 0, 2, 0, 1);
  // Set even when creation failed, so the test sees a null "made" at once instead of waiting for
  // the timeout.
  SetEvent(t->created);
  WaitForSingleObject(t->release, 30000);
  if (t->made) t->destroyed = Maravel::getInstance()->destroyRenderWindow(t->made);
  return 0;
}

TEST_F(TevrinRender, OnlyTheOwningThreadReleasesARenderWindow) {
  Maravel* m = Maravel::getInstance();
  // The initialisers follow the field order: window, made, destroyed, created, release.
  OwnerThread t{newWindow(), nullptr, false, nullptr, nullptr};
  // Both events are manual-reset and start unset, so a signal sent before the other side waits is
  // not lost.
  t.created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  t.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const std::size_t before = m->getRenderWindowCount();
  HANDLE thread = CreateThread(nullptr, 0, OwnRenderWindow, &t, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(t.created, 30000), WAIT_OBJECT_0);
  ASSERT_NE(t.made, nullptr);
  EXPECT_EQ(t.made->getOwnerThread(), GetThreadId(thread));
  // The refusal must leave the window intact: the count stays at the dummy plus the worker's
  // window.
  EXPECT_FALSE(m->destroyRenderWindow(t.made));
  EXPECT_EQ(m->getRenderWindowCount(), before + 1);
  // Shutdown releases this thread's windows (the dummy) only.
  m->shutdown(nullptr);
  // Two windows were listed; the dummy went with this thread's shutdown and the worker's one
  // remains.
  EXPECT_EQ(m->getRenderWindowCount(), 1u);
  // The worker destroys its window while the engine is stopped. That works because
  // destroyRenderWindow checks the owning thread and not whether the engine is started.
  SetEvent(t.release);
  // The thread must have ended before "destroyed" and the final count are read.
  EXPECT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  EXPECT_TRUE(t.destroyed);
  EXPECT_EQ(m->getRenderWindowCount(), 0u);
  CloseHandle(thread);
  CloseHandle(t.created);
  CloseHandle(t.release);
  // The native window was made on this thread, and Windows lets only the creating thread destroy
  // it.
  DestroyWindow(t.window);
}

TEST_F(TevrinRender, RefusesWhatItCannotServe) {
  Maravel* m = Maravel::getInstance();
  EXPECT_EQ(m->createRenderWindow(nullptr, 64, 64, 32, 24, 8, 0, 2, 0, 1), nullptr);
  // Renderer type 7 is refused before the native window is touched, so window_ gets no pixel
  // format from this call.
  EXPECT_EQ(m->createRenderWindow(window_, 64, 64, 32, 24, 8, 0, 2, 0, 7), nullptr);
  EXPECT_FALSE(m->setCurrentRenderWindow(nullptr));
  // Once stopped, the engine makes no windows, not even the dummy, and a second shutdown reports
  // that it was not started.
  m->shutdown(nullptr);
  EXPECT_EQ(m->createRenderWindow(window_, 64, 64, 32, 24, 8, 0, 2, 0, 1), nullptr);
  EXPECT_EQ(m->getDummyRenderWindow(), nullptr);
  EXPECT_EQ(m->shutdown(nullptr), MV_ERROR_NOT_STARTED);
  ASSERT_EQ(m->startup(2, 0, nullptr), MV_OK);
}

TEST_F(TevrinRender, DummyWindowIsHiddenReusedAndFreedAtShutdown) {
  Maravel* m = Maravel::getInstance();
  mvRenderWindow* d = m->getDummyRenderWindow();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isDummy());
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(d->getNativeWindow())));
  EXPECT_EQ(m->getDummyRenderWindow(), d);
  EXPECT_TRUE(m->setCurrentRenderWindow(d));
  // glGetString gives null without a current context, so a version string shows that the dummy's
  // context really works.
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  // The handle is copied out first because shutdown deletes the object d points to.
  HWND native = static_cast<HWND>(d->getNativeWindow());
  EXPECT_EQ(m->shutdown(nullptr), MV_OK);
  EXPECT_FALSE(IsWindow(native));  // the engine's own window is destroyed
  EXPECT_TRUE(IsWindow(window_));  // the caller's is not
  ASSERT_EQ(m->startup(2, 0, nullptr), MV_OK);
}

// One demo thread's window and its frame count, drawn under a lock shared with
// the other thread.
struct DrawWork {
  CRITICAL_SECTION* lock;
  HWND window;
  // Written by the worker and read by the test after the thread has ended.
  int frames = 0;
  bool ok = false;
};

// A thread routine as Windows calls it (WINAPI: __stdcall in 32-bit builds).
DWORD WINAPI drawUnderLock(LPVOID p) {
  auto* w = static_cast<DrawWork*>(p);
  Maravel* m = Maravel::getInstance();
  EnterCriticalSection(w->lock);
  mvRenderWindow* rw = m->createRenderWindow(w->window, 64, 64, 32, 24, 8, 0, 2, 0, 1);
  LeaveCriticalSection(w->lock);
  // Leaves ok false and frames at 0, which the test then reports for this thread.
  if (!rw) return 1;
  bool ok = true;
  for (int i = 0; i < 20; ++i) {
    EnterCriticalSection(w->lock);
    // The engine's current window is shared by both threads, so choosing, drawing and presenting
    // stay inside one hold of the lock. Released in between, the other thread could switch windows
    // and this one would present the wrong one.
    ok = ok && m->setCurrentRenderWindow(rw);
    glClear(GL_COLOR_BUFFER_BIT);
    ok = ok && m->displayCurrentRenderWindow();
    // Counts even after a failure: ok stays false and the engine calls are skipped, but the loop
    // still runs to 20. The count shows that the thread finished, ok that its frames worked.
    ++w->frames;
    LeaveCriticalSection(w->lock);
  }
  EnterCriticalSection(w->lock);
  // Done here because the engine refuses a destroy from a thread that did not create the window.
  m->destroyRenderWindow(rw);
  LeaveCriticalSection(w->lock);
  w->ok = ok;
  return 0;
}

// Two demo threads, each with its own window and context, drawing under one lock.
TEST_F(TevrinRender, ThreadsDrawTheirOwnWindowsUnderOneLock) {
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  DrawWork work[2];
  for (DrawWork& w : work) {
    w.lock = &lock;
    w.window = newWindow();
  }
  HANDLE threads[2];
  for (int i = 0; i < 2; ++i) threads[i] = CreateThread(nullptr, 0, drawUnderLock, &work[i], 0, nullptr);
  // TRUE waits for both threads, and both must be finished before work and lock go out of use.
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 30000), WAIT_OBJECT_0);
  for (int i = 0; i < 2; ++i) {
    CloseHandle(threads[i]);
    EXPECT_TRUE(work[i].ok) << i;
    EXPECT_EQ(work[i].frames, 20) << i;
    DestroyWindow(work[i].window);
  }
  DeleteCriticalSection(&lock);
}

}  // namespace

// ---- Dummy window made at startup; shader manager ----
namespace {

TEST_F(TevrinRender, StartupMakesTheDummyWindowAndKeepsTheCallersContext) {
  Maravel* m = Maravel::getInstance();
  // The fixture's startup already made a dummy, which a second startup would merely reuse.
  // Stopping first makes the timed startup below create one.
  m->shutdown(nullptr);
  HWND own = newWindow();
  HDC dc = GetDC(own);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.cColorBits = 32;
  SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
  HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  // Current before startup on purpose: making the dummy switches contexts, and startup has to put
  // this one back.
  ASSERT_TRUE(wglMakeCurrent(dc, context));

  const ULONGLONG start = GetTickCount64();
  ASSERT_EQ(m->startup(2, 0, nullptr), MV_OK);
  // What the hidden window and its context add to the program's start.
  std::printf("engine startup with its dummy window: %llu ms\n",
              static_cast<unsigned long long>(GetTickCount64() - start));
  EXPECT_EQ(m->getRenderWindowCount(), 1u);  // the dummy, before anyone asks
  EXPECT_EQ(wglGetCurrentContext(), context);
  mvRenderWindow* dummy = m->getDummyRenderWindow();
  ASSERT_NE(dummy, nullptr);
  // Windows destroys a thread's windows when the thread ends, so the dummy must belong to the
  // thread that started the engine.
  EXPECT_EQ(GetWindowThreadProcessId(static_cast<HWND>(dummy->getNativeWindow()), nullptr),
            GetCurrentThreadId());
  // The context is unbound before it is deleted, and the DC goes back before its window is
  // destroyed.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(own, dc);
  DestroyWindow(own);
}

// A demo thread that asks for the dummy window after startup: the window
// still belongs to the starting thread and outlives the demo thread.
DWORD WINAPI askForDummy(LPVOID out) {
  *static_cast<mvRenderWindow**>(out) = Maravel::getInstance()->getDummyRenderWindow();
  return 0;
}

TEST_F(TevrinRender, DummyWindowOutlivesADemoThreadThatAskedForIt) {
  mvRenderWindow* seen = nullptr;
  HANDLE thread = CreateThread(nullptr, 0, askForDummy, &seen, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Once the thread has ended, any window it had created would be gone, so the IsWindow check
  // below tells whose window it is.
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(IsWindow(static_cast<HWND>(seen->getNativeWindow())));
  EXPECT_TRUE(Maravel::getInstance()->setCurrentRenderWindow(seen));
}

// Returns the path even if the file could not be written; the load that follows then fails the
// test. GetTempPathA ends its result with a backslash, so name "a" in process 52 becomes
// "a52.glsl" in that folder.
std::string writeTemp(const char* name, const char* text) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string path =
      std::string(folder) + name + std::to_string(GetCurrentProcessId()) + ".glsl";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fputs(text, f);
    std::fclose(f);
  }
  return path;
}

TEST_F(TevrinRender, ShaderManagerBuildsGoodShadersAndReportsBadOnes) {
  Maravel* m = Maravel::getInstance();
  // Shader calls need a current context, and startup leaves none current in this fixture.
  ASSERT_TRUE(m->setCurrentRenderWindow(m->getDummyRenderWindow()));
  mvGPUShaderMgr* mgr = mvGPUShaderMgr::getInstance();
  const std::size_t before = mgr->getShaderCount();

  const std::string good = writeTemp(
      "tevrin_good_vs", "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n");
  mvGpuShader* s = mgr->createGPUShader("gpu_shader_de_test");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(mgr->getShaderCount(), before + 1);
  ASSERT_EQ(s->loadVertexShaderFromFile(good.c_str()), MV_OK);
  EXPECT_EQ(s->buildProgram(), MV_OK) << s->getLog();
  EXPECT_TRUE(s->isCompiled());
  EXPECT_TRUE(s->isLinked());
  s->releaseProgram();
  mgr->killGpuShader(s);
  EXPECT_EQ(mgr->getShaderCount(), before);

  // A pixel shader with a warning only (an unused variable) still builds.
  s = mgr->createGPUShader("gpu_shader_de_test");
  ASSERT_EQ(s->loadPixelShaderFromMemory("#version 110\nvoid main() { float unused; "
                                         "gl_FragColor = vec4(1.0); }\n"),
            MV_OK);
  EXPECT_EQ(s->buildProgram(), MV_OK) << s->getLog();
  mgr->killGpuShader(s);

  // Not a shader: the compile fails and the log says why.
  const std::string bad = writeTemp("tevrin_bad_vs", "This is not GLSL at all.\n");
  s = mgr->createGPUShader("gpu_shader_de_test");
  // Loading accepts any text, since nothing is compiled yet; the error appears in buildProgram.
  ASSERT_EQ(s->loadVertexShaderFromFile(bad.c_str()), MV_OK);
  EXPECT_EQ(s->buildProgram(), MV_ERROR);
  EXPECT_FALSE(s->isCompiled());
  EXPECT_FALSE(s->getLog().empty());
  mgr->killGpuShader(s);

  // A file that is not there fails to load with a text naming it.
  s = mgr->createGPUShader("gpu_shader_de_test");
  EXPECT_EQ(s->loadPixelShaderFromFile("Z:\\no\\such\\file.glsl"), MV_ERROR);
  EXPECT_NE(s->getLoadingErrorText().find("file.glsl"), std::string::npos);
  mgr->killGpuShader(s);
  EXPECT_EQ(mgr->getShaderCount(), before);
  DeleteFileA(good.c_str());
  DeleteFileA(bad.c_str());

  // The engine still draws afterwards.
  HWND w = newWindow();
  // The new window has its own context, current from here on, so the red clear and read-back do
  // not touch the dummy used for the shaders.
  mvRenderWindow* rw = m->createRenderWindow(w, 64, 64, 32, 24, 8, 0, 2, 0, 1);
  ASSERT_NE(rw, nullptr);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  m->destroyRenderWindow(rw);
  DestroyWindow(w);
}

}  // namespace
