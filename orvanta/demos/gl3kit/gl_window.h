// GlWindow: turns a demo window into an OpenGL window with a context of a
// requested version (code 0..5: 2.0, 3.0, 3.1, 3.2, 4.0, 4.1) and an
// optional multisample pixel format. Created, used and destroyed on one
// thread (the demo thread).
#pragma once

#include <windows.h>

#include <cstdint>

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow() { Destroy(); }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Create(HWND window, int width, int height, int samples, int versionCode);
  void MakeCurrent();
  void Swap();
  // Deletes the context and releases the device context.
  void Destroy();
  bool QueryVersion(int& major, int& minor) const;
  // Writes a pending OpenGL error to the trace log.
  static void CheckError();

  int width() const { return width_; }
  int height() const { return height_; }
  bool created() const { return created_ != 0; }
  bool multisampled() const { return multisampled_; }
  int versionCode() const { return versionCode_; }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::uint8_t created_ = 0;
  std::uint8_t current_ = 0;
  int versionCode_ = -1;
  bool multisampled_ = false;
  unsigned vertexArray_ = 0;  // the context's one vertex array object
};

// The multisample search on a hidden window of its own: the pixel format
// number, or 0 when none fits (or the driver has no multisample formats).
int FindMultisampleFormat(int samples);
