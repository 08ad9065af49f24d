// ImageTexture: a texture loaded from an image held in memory (the kit's
// image decoder), or from raw pixel arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/gl3kit/image_decode.h"

class ImageTexture {
 public:
  ImageTexture() = default;
  ~ImageTexture() { Release(false); }
  ImageTexture(const ImageTexture&) = delete;
  ImageTexture& operator=(const ImageTexture&) = delete;

  // Decodes; false (trace line "Unable to load image from memory") when the
  // image cannot be read.
  bool LoadFromMemory(const void* bytes, std::size_t size);
  // Creates and binds the texture and uploads what there is. Always true.
  bool Upload();
  void Release(bool keepTexture);

  unsigned texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  DecodedImage image_;
  int width_ = 0;
  int height_ = 0;
  unsigned pixelFormat_ = 0x80E1;     // GL_BGRA
  unsigned internalFormat_ = 0x1908;  // GL_RGBA
  std::uint8_t* raw_[2] = {nullptr, nullptr};
  unsigned texture_ = 0;
};
