// A decoded picture as float texels: what float textures and vertex
// texture fetch read.
#pragma once

#include <vector>

#include "tevrin/mv_image_decode.h"

namespace Maravel_nsp {

// Four floats per pixel (red, green, blue, alpha; each channel / 255),
// rows in the image's order (bottom-up); alpha 1 for a three-channel
// image. False (out emptied) for an image without pixels or an unknown
// channel count.
bool mvDecodedImageToFloatRgba(const DecodedImage& image, std::vector<float>& out);

}  // namespace Maravel_nsp
