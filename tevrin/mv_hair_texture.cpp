/*
 * Builds one layer of fur texture: clears all texels to a grey background with zero alpha, then
 * scatters opaque-to-faint hair texels over it. mvHairCount gives both the number of hairs and the
 * generator's seed, so the same arguments reproduce the same texture.
 */
#include "tevrin/mv_hair_texture.h"

#include <cstddef>

namespace Maravel_nsp {

int mvHairCount(int layer, int layerCount, int density) {
  if (layerCount < 1) return 0;
  const float f = static_cast<float>(layer) / static_cast<float>(layerCount);
  const float c = 1.0f - f;
  return static_cast<int>(c * static_cast<float>(density));
}

int mvFillHairLayer(float* texels, int size, int layer, int layerCount, int density) {
  if (texels == nullptr || size < 1 || layerCount < 1) return -1;
  const float f = static_cast<float>(layer) / static_cast<float>(layerCount);
  const float c = 1.0f - f;
  const int n = mvHairCount(layer, layerCount, density);
  const float g = f < 0.3f ? 0.3f : (f > 0.9f ? 0.9f : f);
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  for (std::size_t t = 0; t < count; ++t) {
    float* p = texels + 4 * t;
    p[0] = p[1] = p[2] = g;
    p[3] = 0.0f;
  }
  mvLcg lcg(static_cast<std::uint32_t>(n));
  for (int h = 0; h < n; ++h) {
    // next() yields 0..32767, so x stays below size: a draw of 16384 with size 256 gives 128. The
    // product is formed in 64 bits because it can exceed an int for large sizes.
    const int x = static_cast<int>(static_cast<long long>(lcg.next()) * size / 32768);
    const int y = static_cast<int>(static_cast<long long>(lcg.next()) * size / 32768);
    float* p = texels + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x));
    p[0] = p[1] = p[2] = f;
    p[3] = c;
  }
  return n;
}

}  // namespace Maravel_nsp
