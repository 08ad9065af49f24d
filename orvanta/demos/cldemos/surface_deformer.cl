// Surface deformer: every work-item computes the position and normal of one
// vertex of a width x height grid spanning -2..2 in x and z: a radial wave
// whose frequency varies across the surface. Optional workloads add sine
// and multiply-add arithmetic per vertex; the check kernels store their
// sums so that nothing can be left out.

inline float def_sin(float a, int native) { return native ? native_sin(a) : sin(a); }
inline float def_cos(float a, int native) { return native ? native_cos(a) : cos(a); }
inline float def_sqrt(float a, int native) { return native ? native_sqrt(a) : sqrt(a); }
inline float def_tan(float a, int native) { return native ? native_tan(a) : tan(a); }

inline float deform(__global float4* positions, __global float4* normals, const uint width,
                    const uint height, const float frequency, const float time,
                    const uint sinWorkload, const uint madWorkload, const int native,
                    const int piForSine)
{
  const uint x = get_global_id(0);
  const uint y = get_global_id(1);
  if (x >= width || y >= height) return 0.0f;
  const uint offset = y * width + x;

  const float u = ((float)x / (float)width * 2.0f - 1.0f) * 2.0f;
  const float v = ((float)y / (float)height * 2.0f - 1.0f) * 2.0f;
  const float freq2 = frequency * (4.0f + 2.0f * def_cos(0.8f * u, native));
  const float dist = def_sqrt(u * u + v * v, native);
  const float phase = freq2 * dist + 2.0f * time;
  const float4 position = (float4)(u, 0.5f * def_sin(phase, native) + 1.0f / (dist + 0.6f), v, 1.0f);

  // The height's Jacobian applied to the tangent (1, 0, 0) and the binormal
  // (0, 0, -1) of the flat surface; the normal is their cross product.
  const float j = def_cos(phase, native) / (dist + 0.00001f);
  const float3 tangent = (float3)(1.0f, j * u, 0.0f);
  const float3 binormal = (float3)(0.0f, -j * v, -1.0f);
  const float3 normal = normalize(cross(binormal, tangent));

  positions[offset] = position;
  normals[offset] = (float4)(normal.x, normal.y, normal.z, 0.0f);

  const float k = piForSine ? 4.0f * atan(1.0f) : 4.0f * def_tan(1.0f, native);
  float sinSum = 0.0f;
  for (uint i = 0; i < sinWorkload; ++i) {
    const float c = def_cos(k * (float)(x + i), native);
    const float s = def_sin(k * (float)(y + i), native);
    sinSum += def_sqrt(c * c + s * s, native);
  }
  const float reciprocal = 1.0f / (dot(position.xyz, position.xyz) + 0.001f);
  float a = 1.0f;
  float b = 0.5f;
  float madSum = 0.0f;
  const ulong madCount = (ulong)madWorkload * 1000ul;
  for (ulong i = 0; i < madCount; ++i) {
    a = a * 0.9993f + 0.0013f;
    b = b * 1.0007f - 0.0005f;
    madSum += (a * 0.35f + b * 0.65f) * reciprocal;
  }
  return sinSum + madSum;
}

__kernel void surface_deformer(__global float4* positions, __global float4* normals,
                               const uint width, const uint height, const float frequency,
                               const float time, const uint sinWorkload, const uint madWorkload)
{
  deform(positions, normals, width, height, frequency, time, sinWorkload, madWorkload, 0, 0);
}

__kernel void surface_deformer_native_sin(__global float4* positions, __global float4* normals,
                                          const uint width, const uint height,
                                          const float frequency, const float time,
                                          const uint sinWorkload, const uint madWorkload)
{
  deform(positions, normals, width, height, frequency, time, sinWorkload, madWorkload, 1, 0);
}

__kernel void surface_deformer_with_check(__global float4* positions, __global float4* normals,
                                          const uint width, const uint height,
                                          const float frequency, const float time,
                                          const uint sinWorkload, const uint madWorkload,
                                          __global float* check)
{
  const float sum = deform(positions, normals, width, height, frequency, time, sinWorkload,
                           madWorkload, 0, 1);
  const uint x = get_global_id(0);
  const uint y = get_global_id(1);
  if (x < width && y < height) check[y * width + x] = sum;
}

__kernel void surface_deformer_with_check_native_sin(__global float4* positions,
                                                     __global float4* normals, const uint width,
                                                     const uint height, const float frequency,
                                                     const float time, const uint sinWorkload,
                                                     const uint madWorkload, __global float* check)
{
  const float sum = deform(positions, normals, width, height, frequency, time, sinWorkload,
                           madWorkload, 1, 0);
  const uint x = get_global_id(0);
  const uint y = get_global_id(1);
  if (x < width && y < height) check[y * width + x] = sum;
}
