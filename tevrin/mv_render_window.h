// mvRenderWindow: an OpenGL drawing surface on a native window.
#pragma once

#include <cstdint>

namespace Maravel_nsp {

class mvRenderWindow {
 public:
  void* getNativeWindow() const { return window_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  int getSamples() const { return samples_; }
  bool isDummy() const { return dummy_; }
  // The thread that created the window and uses its context.
  std::uint32_t getOwnerThread() const { return ownerThread_; }

 private:
  friend class Maravel;
  mvRenderWindow() = default;
  void* window_ = nullptr;     // HWND
  void* dc_ = nullptr;         // HDC
  void* context_ = nullptr;    // HGLRC
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool dummy_ = false;
  bool ownsWindow_ = false;
  std::uint32_t ownerThread_ = 0;
};

}  // namespace Maravel_nsp
