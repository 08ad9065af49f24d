// Maravel: the engine's root object. Start it once, create render windows on
// native windows, draw a frame between setCurrentRenderWindow and
// displayCurrentRenderWindow, shut it down last.
//
// The engine has one current render window for the whole process and takes
// no lock of its own: callers serialise every use of its rendering state.
#pragma once

#include <cstdint>

#include "tevrin/mv_gpu_shader.h"
#include "tevrin/mv_hardware_caps.h"
#include "tevrin/mv_kma.h"
#include "tevrin/mv_linked_list.h"
#include "tevrin/mv_render_window.h"
#include "tevrin/mv_renderer.h"
#include "tevrin/mv_scene.h"
#include "tevrin/mv_trace_mgr.h"
#include "tevrin/mv_types.h"
#include "tevrin/mv_utils.h"

namespace Maravel_nsp {

class Maravel {
 public:
  static Maravel* getInstance();

  // Records the OpenGL version the program asked for (the name may be null)
  // and makes the hidden dummy window on the calling thread, which should be
  // the one that lives until shutdown. The caller's current context stays
  // current.
  MV_RETURN_CODE startup(int glMajor, int glMinor, const char* name);
  // Destroys every render window made on the calling thread (the native
  // window given, if any, is left alone) and forgets the caps. A window made
  // by another thread still running is left to that thread (its context may
  // be current there) and reported in the trace log.
  MV_RETURN_CODE shutdown(void* nativeWindow);
  bool isStarted() const { return started_; }
  int getRequestedMajor() const { return glMajor_; }
  int getRequestedMinor() const { return glMinor_; }

  // A render window on an existing native window: colour, depth and stencil
  // bits, MSAA samples (0 none), OpenGL version, renderer type (1 OpenGL).
  // The new window's context is current on the calling thread afterwards.
  // Null on failure.
  mvRenderWindow* createRenderWindow(void* nativeWindow, int width, int height, int colourBits,
                                     int depthBits, int stencilBits, int samples, int glMajor,
                                     int glMinor, int rendererType);
  // Releases the window's context and device context. Only the thread that
  // created the window may destroy it (its context is current on that
  // thread only); a call from another thread is refused (false, logged).
  bool destroyRenderWindow(mvRenderWindow* window);
  bool setCurrentRenderWindow(mvRenderWindow* window);
  mvRenderWindow* getCurrentRenderWindow() const { return current_; }
  // Presents the frame drawn into the current render window.
  bool displayCurrentRenderWindow();
  // A hidden 2 x 2 window with its own context, for work that needs a
  // context but no visible surface (shader compilation); made at startup
  // (again on first use should that have failed).
  mvRenderWindow* getDummyRenderWindow();
  std::size_t getRenderWindowCount() const { return windows_.size(); }

 private:
  Maravel() = default;
  bool createContext(mvRenderWindow& w, int colourBits, int depthBits, int stencilBits,
                     int samples);
  void releaseWindow(mvRenderWindow* w);
  bool ownedByCaller(const mvRenderWindow* w) const;

  bool started_ = false;
  int glMajor_ = 2;
  int glMinor_ = 0;
  mvRenderWindow* dummy_ = nullptr;
  mvRenderWindow* current_ = nullptr;
  mvLinkedList<mvRenderWindow*> windows_;
};

}  // namespace Maravel_nsp
