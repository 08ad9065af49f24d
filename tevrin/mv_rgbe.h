// Radiance RGBE images (".hdr"): header, resolution line and scan lines,
// flat or run-length encoded, decoded to floating-point RGB; and the six
// faces of a cube map cut from a vertical-cross picture. Platform-neutral;
// the input is outside data, so sizes are bounded and every run is checked
// against its scan line and the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Maravel_nsp {

// The whole file as bytes, for the engine's readers of outside files
// (pictures, models): false when it cannot be opened, is empty or is longer
// than maxBytes (nothing is kept then); `error` says which.
bool mvReadFileBytes(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string* error);

struct mvHdrImage {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;  // rows top-down as stored, 3 floats per pixel
};

constexpr int kMvHdrMaxSide = 8192;
constexpr std::size_t kMvHdrMaxPixels = std::size_t{1} << 24;

// One RGBE pixel as linear RGB: mantissas x 2^(e - 136); e = 0 is black.
void mvRgbeToFloat(const std::uint8_t rgbe[4], float rgb[3]);

// True and `out` filled for a well-formed image ("#?RADIANCE" or "#?RGBE"
// header, FORMAT=32-bit_rle_rgbe when a format is named, "-Y h +X w").
bool mvDecodeRgbe(const void* bytes, std::size_t size, mvHdrImage& out, std::string* error);

// Faces of a cube map in OpenGL's order: +X, -X, +Y, -Y, +Z, -Z.
struct mvCubeFaces {
  int size = 0;
  std::vector<float> faces[6];  // size x size RGB each, rows top-down
};

// A vertical cross is 3N wide and 4N high: +Y in the top row's middle;
// -X, +Z, +X across the second row; -Y in the third row's middle and -Z in
// the bottom row's middle, stored upside down (turned by 180 degrees).
// False when the image is not 3N x 4N with N >= 1.
bool mvCrossToCubeFaces(const mvHdrImage& cross, mvCubeFaces& out);

}  // namespace Maravel_nsp
