/*
 * Decodes Radiance RGBE pictures into floating-point RGB and cuts a cross-shaped picture into six
 * square cube-map faces. Bytes loaded by mvReadFileBytes can go to mvDecodeRgbe, which checks the
 * header, unpacks each scan line and converts it through mvRgbeToFloat; mvCrossToCubeFaces then
 * takes the decoded image. These three steps share no state, and each resets its output first and
 * leaves it reset on failure, so callers do not see a partial result.
 */
#include "tevrin/mv_rgbe.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Maravel_nsp {

bool mvReadFileBytes(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string* error) {
  out.clear();
  auto fail = [&](const char* why) {
    out.clear();
    if (error != nullptr) *error = why;
    return false;
  };
  FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (f == nullptr) return fail("cannot open the file");
  std::uint8_t buffer[65536];
  std::size_t n = 0;
  bool tooLong = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Compared by subtraction so the sum cannot overflow; the first test keeps maxBytes - n from
    // wrapping. With a limit of 100000, a first block of 65536 passes and a second is refused, as
    // 65536 exceeds 34464.
    if (n > maxBytes || out.size() > maxBytes - n) {
      tooLong = true;
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  std::fclose(f);
  if (tooLong) return fail("file too long");
  if (out.empty()) return fail("empty file");
  return true;
}

void mvRgbeToFloat(const std::uint8_t rgbe[4], float rgb[3]) {
  // Exponent 0 means exact black, so the half step below is not added.
  if (rgbe[3] == 0) {
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    return;
  }
  // 136 is the exponent bias of 128 plus 8 for the mantissa bits. Bytes 128, 128, 128, 129 give a
  // factor of 1/128 and channels of 128.5 / 128, about 1.004; the half step takes the middle of
  // each byte's interval.
  const float f = std::ldexp(1.0f, static_cast<int>(rgbe[3]) - 136);
  for (int i = 0; i < 3; ++i) rgb[i] = (static_cast<float>(rgbe[i]) + 0.5f) * f;
}

namespace {

// One text line of the header at `at` (without its '\n'); false at the end of the block.
bool readLine(const std::uint8_t* d, std::size_t size, std::size_t& at, std::string& line) {
  line.clear();
  while (at < size && d[at] != '\n') {
    if (line.size() >= 256) return false;
    line.push_back(static_cast<char>(d[at++]));
  }
  // A last line without its newline also fails, because pixel data must still follow.
  if (at >= size) return false;
  ++at;
  return true;
}

}  // namespace

bool mvDecodeRgbe(const void* bytes, std::size_t size, mvHdrImage& out, std::string* error) {
  out = mvHdrImage();
  auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    out = mvHdrImage();
    return false;
  };
  if (bytes == nullptr) return fail("no data");
  const auto* d = static_cast<const std::uint8_t*>(bytes);
  std::size_t at = 0;
  std::string line;
  if (!readLine(d, size, at, line) || (line != "#?RADIANCE" && line != "#?RGBE")) {
    return fail("not a Radiance picture");
  }
  for (;;) {
    if (!readLine(d, size, at, line)) return fail("header not ended");
    if (line.empty()) break;
    // Other header lines, such as comments or an exposure, are passed over without effect.
    if (line.compare(0, 7, "FORMAT=") == 0 && line != "FORMAT=32-bit_rle_rgbe") {
      return fail("unsupported pixel format");
    }
  }
  if (!readLine(d, size, at, line)) return fail("no resolution line");
  int h = 0, w = 0;
  char tail = 0;
  // The final %c catches trailing text: "-Y 512 +X 1024" converts two values, anything after the
  // width makes three. Other axis orders are refused.
  if (std::sscanf(line.c_str(), "-Y %d +X %d%c", &h, &w, &tail) != 2) {
    return fail("unsupported resolution line");
  }
  if (w < 1 || h < 1 || w > kMvHdrMaxSide || h > kMvHdrMaxSide ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMvHdrMaxPixels) {
    return fail("picture size out of range");
  }
  const auto uw = static_cast<std::size_t>(w);
  out.width = w;
  out.height = h;
  out.rgb.resize(uw * static_cast<std::size_t>(h) * 3);
  std::vector<std::uint8_t> scan(uw * 4);
  for (int y = 0; y < h; ++y) {
    // at never passes size, so the subtraction cannot wrap. Four bytes are the least a line can
    // hold: a run-length marker or one flat pixel.
    if (size - at < 4) return fail("truncated scan line");
    const bool rle = w >= 8 && w < 32768 && d[at] == 2 && d[at + 1] == 2 && (d[at + 2] & 0x80) == 0;
    if (rle) {
      // High byte first: 4 and 0 declare a width of 1024.
      const std::size_t declared = (static_cast<std::size_t>(d[at + 2]) << 8) | d[at + 3];
      if (declared != uw) return fail("scan line width differs from the picture");
      at += 4;
      // Four planes (R, G, B, E), each run-length encoded over the line.
      for (int c = 0; c < 4; ++c) {
        std::size_t x = 0;
        while (x < uw) {
          if (at >= size) return fail("truncated run");
          std::size_t count = d[at++];
          // Above 128 is a run, otherwise a literal stretch: 131 repeats the next byte three
          // times, while 3 copies three bytes.
          if (count > 128) {
            count -= 128;
            if (count > uw - x) return fail("run beyond its scan line");
            if (at >= size) return fail("truncated run");
            const std::uint8_t v = d[at++];
            for (std::size_t k = 0; k < count; ++k) scan[(x + k) * 4 + c] = v;
          } else {
            if (count == 0 || count > uw - x) return fail("run beyond its scan line");
            if (count > size - at) return fail("truncated run");
            for (std::size_t k = 0; k < count; ++k) scan[(x + k) * 4 + c] = d[at++];
          }
          x += count;
        }
      }
    } else {
      // Flat pixels (old-style runs are not accepted).
      if (uw * 4 > size - at) return fail("truncated scan line");
      std::memcpy(scan.data(), d + at, uw * 4);
      at += uw * 4;
      for (std::size_t x = 0; x < uw; ++x) {
        // A flat pixel starting 1, 1, 1 cannot be told from an old-style run marker, so either is
        // refused.
        if (scan[x * 4] == 1 && scan[x * 4 + 1] == 1 && scan[x * 4 + 2] == 1) {
          return fail("unsupported old-style run");
        }
      }
    }
    float* row = &out.rgb[static_cast<std::size_t>(y) * uw * 3];
    for (std::size_t x = 0; x < uw; ++x) mvRgbeToFloat(&scan[x * 4], row + x * 3);
  }
  return true;
}

bool mvCrossToCubeFaces(const mvHdrImage& cross, mvCubeFaces& out) {
  out = mvCubeFaces();
  if (cross.width < 3 || cross.width % 3 != 0) return false;
  const int n = cross.width / 3;
  if (cross.height != 4 * n) return false;
  // The copy below indexes without bounds checks, so the buffer must match the stated size.
  if (cross.rgb.size() != static_cast<std::size_t>(cross.width) * static_cast<std::size_t>(cross.height) * 3) {
    return false;
  }
  // Top-left cell of each face (column, row) and whether it is turned by 180 degrees.
  struct Cell {
    int col, row;
    bool turned;
  };
  // Face 4 is where the arms cross, with faces 0 and 1 to its right and left, 2 above and 3 below;
  // face 5 is the foot of the cross.
  const Cell cells[6] = {{2, 1, false}, {0, 1, false}, {1, 0, false},
                         {1, 2, false}, {1, 1, false}, {1, 3, true}};
  out.size = n;
  const auto un = static_cast<std::size_t>(n);
  for (int f = 0; f < 6; ++f) {
    out.faces[f].resize(un * un * 3);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // A half turn mirrors both axes: with n = 4, pixel (0, 0) of face 5 comes from cell pixel
        // (3, 3), which is (7, 15) in the cross.
        const int sx = cells[f].turned ? n - 1 - x : x;
        const int sy = cells[f].turned ? n - 1 - y : y;
        const std::size_t src = (static_cast<std::size_t>(cells[f].row * n + sy) *
                                     static_cast<std::size_t>(cross.width) +
                                 static_cast<std::size_t>(cells[f].col * n + sx)) * 3;
        const std::size_t dst = (static_cast<std::size_t>(y) * un + static_cast<std::size_t>(x)) * 3;
        for (int k = 0; k < 3; ++k) out.faces[f][dst + k] = cross.rgb[src + k];
      }
    }
  }
  return true;
}

}  // namespace Maravel_nsp
