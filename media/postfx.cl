// Post-processing: every output pixel is the mean of the input pixels in a
// disc of `radius` around it (coordinates clamped to the image), where a
// sample brighter than `threshold` (mean of its three channels over 255)
// counts `highlight` times. Pixels hold three 8-bit channels in bits 0-23.

inline uint sample_at(__global const uint* input, int x, int y, int width, int height)
{
  x = clamp(x, 0, width - 1);
  y = clamp(y, 0, height - 1);
  return input[y * width + x];
}

inline float3 channels(uint p, float threshold, float highlight)
{
  float3 c = (float3)((float)(p & 0xFFu), (float)((p >> 8) & 0xFFu), (float)((p >> 16) & 0xFFu));
  if ((c.x + c.y + c.z) / 765.0f > threshold) c = c * highlight;
  return c;
}

inline uint pack(float3 sum, int samples)
{
  const float3 v = clamp(sum / (float)samples, 0.0f, 255.0f);
  return ((uint)v.z << 16) + ((uint)v.y << 8) + (uint)v.x;
}

__kernel void post_fx_kernel_global_mem(__global const uint* input, __global uint* output,
                                        const int width, const int height, const int tileWidth,
                                        const int radius, const float threshold,
                                        const float highlight)
{
  const int x = get_global_id(0);
  const int y = get_global_id(1);
  if (x >= width || y >= height) return;
  float3 sum = (float3)(0.0f, 0.0f, 0.0f);
  int samples = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      sum += channels(sample_at(input, x + dx, y + dy, width, height), threshold, highlight);
      ++samples;
    }
  }
  output[y * width + x] = pack(sum, samples);
}

// The same result from local memory: the group first copies its tile with a
// border of `radius` pixels on every side (tileWidth = group width + 2 x
// radius), then every work-item reads its disc from there.
__kernel void post_fx_kernel_local_mem(__global const uint* input, __global uint* output,
                                       const int width, const int height, const int tileWidth,
                                       const int radius, const float threshold,
                                       const float highlight, __local uint* tile)
{
  const int lx = get_local_id(0);
  const int ly = get_local_id(1);
  const int lw = get_local_size(0);
  const int lh = get_local_size(1);
  const int left = get_group_id(0) * lw - radius;
  const int top = get_group_id(1) * lh - radius;
  const int tileHeight = lh + 2 * radius;
  for (int ty = ly; ty < tileHeight; ty += lh) {
    for (int tx = lx; tx < tileWidth; tx += lw) {
      tile[ty * tileWidth + tx] = sample_at(input, left + tx, top + ty, width, height);
    }
  }
  barrier(CLK_LOCAL_MEM_FENCE);
  const int x = get_global_id(0);
  const int y = get_global_id(1);
  if (x >= width || y >= height) return;
  float3 sum = (float3)(0.0f, 0.0f, 0.0f);
  int samples = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      sum += channels(tile[(ly + radius + dy) * tileWidth + (lx + radius + dx)], threshold,
                      highlight);
      ++samples;
    }
  }
  output[y * width + x] = pack(sum, samples);
}
