/*
 * Moves a picture from memory into a GL texture. LoadFromMemory decodes it and notes its size and
 * channel order, Upload then copies the pixels to GL, and Release frees the CPU copies and, unless
 * told to keep it, the texture.
 */
#include "orvanta/demos/gl3kit/image_texture.h"

#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "tevrin/mv_trace_mgr.h"

bool ImageTexture::LoadFromMemory(const void* bytes, std::size_t size) {
  if (!DecodeImage(bytes, size, image_)) {
    Maravel_nsp::mvTraceMgr::getInstance()->logTrace(2, "Unable to load image from memory");
    return false;
  }
  width_ = image_.width;
  height_ = image_.height;
  pixelFormat_ = image_.channels == 4 ? GL_BGRA : GL_BGR;
  return true;
}

bool ImageTexture::Upload() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const void* pixels = image_.pixels ? static_cast<const void*>(image_.pixels)
                       : raw_[0]     ? static_cast<const void*>(raw_[0])
                                     : static_cast<const void*>(raw_[1]);
  if (pixels) {
    // A 3-pixel BGR row takes 9 bytes; at GL's default alignment of 4 it would step 12 bytes per
    // row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are tightly packed
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat_), width_, height_, 0,
                 pixelFormat_, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  // Only level 0 is uploaded, and the default minifying filter needs mipmaps, so without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void ImageTexture::Release(bool keepTexture) {
  if (!keepTexture && texture_) glDeleteTextures(1, &texture_);
  if (!keepTexture) texture_ = 0;
  FreeDecodedImage(image_);
  delete[] raw_[0];
  delete[] raw_[1];
  raw_[0] = raw_[1] = nullptr;
}
