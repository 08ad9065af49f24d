/*
 * Converts 8-bit pixels of three or four channels to float RGBA, reversing the blue-green-red
 * order of the source.
 */
#include "tevrin/mv_float_image.h"

#include <cstddef>
#include <new>

namespace Maravel_nsp {

bool mvDecodedImageToFloatRgba(const DecodedImage& image, std::vector<float>& out) {
  out.clear();
  if (image.pixels == nullptr || image.width < 1 || image.height < 1 ||
      (image.channels != 3 && image.channels != 4)) {
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  try {
    // A picture too large for memory ends as false rather than an exception.
    out.resize(count * 4);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  const std::size_t step = static_cast<std::size_t>(image.channels);
  for (std::size_t i = 0; i < count; ++i) {
    // With three channels, pixel 2 starts at byte 6 and fills floats 8 to 11.
    const std::uint8_t* p = image.pixels + i * step;  // blue, green, red (, alpha)
    out[i * 4 + 0] = p[2] / 255.0f;
    out[i * 4 + 1] = p[1] / 255.0f;
    out[i * 4 + 2] = p[0] / 255.0f;
    out[i * 4 + 3] = step == 4 ? p[3] / 255.0f : 1.0f;
  }
  return true;
}

}  // namespace Maravel_nsp
