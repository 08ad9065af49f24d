/*
 * Decodes an image held in memory with stb_image and converts its top-down RGB(A) rows to
 * bottom-up BGR(A) in a buffer of its own. The result is handed over in a DecodedImage, which
 * FreeDecodedImage releases and resets.
 */
#include "tevrin/mv_image_decode.h"

#include <climits>
#include <cstring>
#include <new>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#include <stb_image.h>

bool DecodeImage(const void* bytes, std::size_t size, DecodedImage& out) {
  // Releases the previous picture first, so out must be initialised or already hold a decoded
  // image; after a failure it is left empty.
  FreeDecodedImage(out);
  // stb_image takes the length as an int, so larger blocks are refused before the cast.
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
  const auto* data = static_cast<const stbi_uc*>(bytes);
  const int len = static_cast<int>(size);
  int w = 0, h = 0, sourceChannels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &sourceChannels)) return false;
  // A palette image reports 3 channels; a 32-bit one keeps its alpha.
  const int channels = sourceChannels == 4 ? 4 : 3;
  stbi_uc* decoded = stbi_load_from_memory(data, len, &w, &h, &sourceChannels, channels);
  if (!decoded) return false;
  const std::size_t row = static_cast<std::size_t>(w) * channels;
  // Allocated with new[] to match the delete[] in FreeDecodedImage; stb_image's own buffer goes
  // back through stbi_image_free.
  auto* pixels = new (std::nothrow) std::uint8_t[row * static_cast<std::size_t>(h)];
  if (!pixels) {
    stbi_image_free(decoded);
    return false;
  }
  for (int y = 0; y < h; ++y) {
    // Flips the rows: with h = 4, output row 0 reads source row 3.
    const stbi_uc* src = decoded + static_cast<std::size_t>(h - 1 - y) * row;
    std::uint8_t* dst = pixels + static_cast<std::size_t>(y) * row;
    for (int x = 0; x < w; ++x) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      if (channels == 4) dst[3] = src[3];
      src += channels;
      dst += channels;
    }
  }
  stbi_image_free(decoded);
  out.width = w;
  out.height = h;
  out.bitDepth = sourceChannels * 8;
  out.channels = channels;
  out.pixels = pixels;
  return true;
}

void FreeDecodedImage(DecodedImage& image) {
  delete[] image.pixels;
  image = DecodedImage{};
}
