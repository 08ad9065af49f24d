// Radiance RGBE pictures: header, resolution line and scan lines (flat or
// run-length encoded), and the cube faces cut from a vertical cross. A
// picture that decodes is written back, flat and run-length encoded, and
// must decode to the same floats.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tevrin/mv_rgbe.h"

namespace {

using namespace Maravel_nsp;

// The RGBE bytes of a decoded pixel. Each component is (m + 0.5) x 2^(e-136)
// = (2m + 1) x 2^(e-137), an odd number times a power of two, so the shared
// exponent and the mantissas are unique; false when no bytes give the floats.
bool pixelBytes(const float* rgb, std::uint8_t out[4]) {
  if (rgb[0] == 0.0f && rgb[1] == 0.0f && rgb[2] == 0.0f) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return true;
  }
  for (int e = 1; e < 256; ++e) {
    bool fits = true;
    for (int i = 0; i < 3 && fits; ++i) {
      const double m = static_cast<double>(rgb[i]) / std::ldexp(1.0, e - 136) - 0.5;
      fits = m >= 0.0 && m <= 255.0 && m == std::floor(m);
      if (fits) out[i] = static_cast<std::uint8_t>(m);
    }
    if (fits) {
      out[3] = static_cast<std::uint8_t>(e);
      float back[3];
      mvRgbeToFloat(out, back);
      return back[0] == rgb[0] && back[1] == rgb[1] && back[2] == rgb[2];
    }
  }
  return false;
}

// One plane of a scan line, run-length encoded: runs of 3 or more equal
// bytes (at most 127) as 128 + count and the byte, the rest as literal
// blocks of at most 128 bytes.
void encodePlane(const std::vector<std::uint8_t>& plane, std::string& out) {
  std::size_t x = 0;
  while (x < plane.size()) {
    std::size_t run = 1;
    while (x + run < plane.size() && run < 127 && plane[x + run] == plane[x]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<char>(128 + run));
      out.push_back(static_cast<char>(plane[x]));
      x += run;
      continue;
    }
    std::size_t literal = 0;
    while (x + literal < plane.size() && literal < 128) {
      const std::size_t at = x + literal;
      if (at + 2 < plane.size() && plane[at] == plane[at + 1] && plane[at] == plane[at + 2]) break;
      ++literal;
    }
    out.push_back(static_cast<char>(literal));
    for (std::size_t k = 0; k < literal; ++k) out.push_back(static_cast<char>(plane[x + k]));
    x += literal;
  }
}

// The picture as an RGBE file; false when a pixel has no RGBE bytes.
bool encode(const mvHdrImage& image, bool rle, std::string& out) {
  out = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(image.height) + " +X " +
        std::to_string(image.width) + "\n";
  const std::size_t w = static_cast<std::size_t>(image.width);
  std::vector<std::uint8_t> scan(w * 4);
  for (int y = 0; y < image.height; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      if (!pixelBytes(&image.rgb[(static_cast<std::size_t>(y) * w + x) * 3], &scan[x * 4])) return false;
    }
    if (!rle) {
      out.append(reinterpret_cast<const char*>(scan.data()), scan.size());
      continue;
    }
    out.push_back(2);
    out.push_back(2);
    out.push_back(static_cast<char>(w >> 8));
    out.push_back(static_cast<char>(w & 0xFF));
    for (int c = 0; c < 4; ++c) {
      std::vector<std::uint8_t> plane(w);
      for (std::size_t x = 0; x < w; ++x) plane[x] = scan[x * 4 + c];
      encodePlane(plane, out);
    }
  }
  return true;
}

bool samePixels(const mvHdrImage& a, const mvHdrImage& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

void checkCube(const mvHdrImage& image) {
  mvCubeFaces cube;
  const bool cross = image.width % 3 == 0 && image.height == image.width / 3 * 4;
  FUZZ_CHECK(mvCrossToCubeFaces(image, cube) == cross);
  if (!cross) {
    FUZZ_CHECK(cube.size == 0);
    return;
  }
  const int n = image.width / 3;
  FUZZ_CHECK(cube.size == n);
  auto at = [&](int x, int y) { return &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3]; };
  for (int f = 0; f < 6; ++f) FUZZ_CHECK(cube.faces[f].size() == static_cast<std::size_t>(n) * n * 3);
  // Corners of +Z (the cross's middle) and of -Z (bottom, turned by 180 degrees).
  for (int y : {0, n - 1}) {
    for (int x : {0, n - 1}) {
      const std::size_t i = (static_cast<std::size_t>(y) * n + x) * 3;
      FUZZ_CHECK(cube.faces[4][i] == at(n + x, n + y)[0]);
      FUZZ_CHECK(cube.faces[5][i + 2] == at(n + (n - 1 - x), 3 * n + (n - 1 - y))[2]);
      FUZZ_CHECK(cube.faces[2][i + 1] == at(n + x, y)[1]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mvHdrImage image;
  std::string error;
  if (!mvDecodeRgbe(data, size, image, &error)) {
    FUZZ_CHECK(image.width == 0 && image.height == 0 && image.rgb.empty() && !error.empty());
    return 0;
  }
  FUZZ_CHECK(image.width >= 1 && image.width <= kMvHdrMaxSide);
  FUZZ_CHECK(image.height >= 1 && image.height <= kMvHdrMaxSide);
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  FUZZ_CHECK(pixels <= kMvHdrMaxPixels && image.rgb.size() == pixels * 3);
  for (float v : image.rgb) FUZZ_CHECK(std::isfinite(v) && v >= 0.0f);
  checkCube(image);

  // Written back, flat and (where the width allows) run-length encoded, the
  // picture decodes to the same floats. Large pictures are left out to keep
  // the runs fast.
  if (pixels > 4096) return 0;
  std::string flat, rle;
  FUZZ_CHECK(encode(image, false, flat));
  // Flat lines are read back only when no line starts like a run-length
  // line's marker and no pixel looks like an old-style run.
  bool flatReadable = true;
  const std::size_t w = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      std::uint8_t b[4];
      pixelBytes(&image.rgb[(static_cast<std::size_t>(y) * w + x) * 3], b);
      if (x == 0 && w >= 8 && b[0] == 2 && b[1] == 2 && b[2] < 0x80) flatReadable = false;
      if (b[0] == 1 && b[1] == 1 && b[2] == 1) flatReadable = false;
    }
  }
  mvHdrImage again;
  if (flatReadable) {
    FUZZ_CHECK(mvDecodeRgbe(flat.data(), flat.size(), again, &error));
    FUZZ_CHECK(samePixels(image, again));
  }
  if (image.width >= 8) {
    FUZZ_CHECK(encode(image, true, rle));
    FUZZ_CHECK(mvDecodeRgbe(rle.data(), rle.size(), again, &error));
    FUZZ_CHECK(samePixels(image, again));
  }
  return 0;
}
