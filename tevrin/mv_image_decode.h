// The one image decoder of the engine and the OpenGL 3/4 kit: a memory block in, the size, the source bit
// depth and the pixels out. The decoder behind it can change here alone.
#pragma once

#include <cstddef>
#include <cstdint>

struct DecodedImage {
  int width = 0;
  int height = 0;
  int bitDepth = 0;   // bits per pixel of the source image (8, 16, 24, 32)
  int channels = 0;   // of `pixels`: 4 for a 32-bit source, else 3
  // Rows bottom-up (OpenGL's texture origin), tightly packed, blue-green-red
  // (-alpha for 4 channels). Owned; freed by FreeDecodedImage.
  std::uint8_t* pixels = nullptr;
};

// False for an empty block or a format the decoder does not recognise.
bool DecodeImage(const void* bytes, std::size_t size, DecodedImage& out);
void FreeDecodedImage(DecodedImage& image);
