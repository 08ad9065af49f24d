// The fur's hair textures: layer i of count, size x size texels of four
// floats (red, green, blue, alpha), filled from the C library's classic
// linear congruential generator with a state of its own (so that threads
// never share one).
#pragma once

#include <cstdint>

namespace Maravel_nsp {

class mvLcg {
 public:
  explicit mvLcg(std::uint32_t seed) : state_(seed) {}
  // state = state * 214013 + 2531011 (mod 2^32); value = (state / 65536) mod 32768.
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_;
};

// Hairs drawn on layer `layer` of `layerCount`: trunc((1 - layer/layerCount) * density).
int mvHairCount(int layer, int layerCount, int density);

// Fills `texels` (size * size * 4 floats, row-major from texel (0, 0)):
// every texel (g, g, g, 0) with g = f clamped to 0.3..0.9, f = layer /
// layerCount; then, with the generator seeded by the hair count n, n hairs
// at x = trunc(r1 * size / 32768), y = trunc(r2 * size / 32768) set to
// (f, f, f, 1 - f). Returns n. Nothing is written for a size below 1 or a
// layer count below 1 (returns -1).
int mvFillHairLayer(float* texels, int size, int layer, int layerCount, int density);

}  // namespace Maravel_nsp
