// A 4D quaternion Julia set, ray-marched: for every pixel of a size x size
// image a ray from the camera is marched against the distance estimate of
// the set z -> z^2 + mu (a three-dimensional slice, w = 0), and a hit is
// shaded with the diffuse colour and a white highlight. Pixels are written
// as 32 bits with the bytes in blue, green, red, alpha order. Work-items
// outside the image (global sizes raised to a multiple of the group size)
// write nothing.

#define MAX_ITERATIONS 10
#define MAX_STEPS 160
#define BOUNDING_RADIUS_2 4.0f
#define ESCAPE_THRESHOLD 16.0f

inline float4 quat_mul(float4 a, float4 b)
{
  const float3 av = (float3)(a.y, a.z, a.w);
  const float3 bv = (float3)(b.y, b.z, b.w);
  const float3 v = a.x * bv + b.x * av + cross(av, bv);
  return (float4)(a.x * b.x - dot(av, bv), v.x, v.y, v.z);
}

inline float4 quat_sq(float4 a)
{
  const float3 av = (float3)(a.y, a.z, a.w);
  const float3 v = 2.0f * a.x * av;
  return (float4)(a.x * a.x - dot(av, av), v.x, v.y, v.z);
}

// Distance from p (w = 0) to the set, from |z| and |z'| after iterating.
inline float julia_distance(float3 p, float4 mu)
{
  float4 z = (float4)(p.x, p.y, p.z, 0.0f);
  float4 dz = (float4)(1.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < MAX_ITERATIONS; ++i) {
    dz = 2.0f * quat_mul(z, dz);
    z = quat_sq(z) + mu;
    if (dot(z, z) > ESCAPE_THRESHOLD) break;
  }
  const float r = length(z);
  const float dr = length(dz);
  return 0.5f * r * log(r) / dr;
}

inline float3 julia_normal(float3 p, float4 mu, float e)
{
  const float3 dx = (float3)(e, 0.0f, 0.0f);
  const float3 dy = (float3)(0.0f, e, 0.0f);
  const float3 dz = (float3)(0.0f, 0.0f, e);
  const float3 n = (float3)(julia_distance(p + dx, mu) - julia_distance(p - dx, mu),
                            julia_distance(p + dy, mu) - julia_distance(p - dy, mu),
                            julia_distance(p + dz, mu) - julia_distance(p - dz, mu));
  const float l = length(n);
  return l > 0.0f ? n / l : (float3)(0.0f, 0.0f, 1.0f);
}

// Distance along the ray to the bounding sphere, or -1 when it misses.
inline float enter_sphere(float3 origin, float3 dir)
{
  const float b = dot(origin, dir);
  const float c = dot(origin, origin) - BOUNDING_RADIUS_2;
  const float disc = b * b - c;
  if (disc < 0.0f) return -1.0f;
  const float t = -b - sqrt(disc);
  return t > 0.0f ? t : 0.0f;
}

__kernel void QJuliaKernel(__global uint* result, const float4 mu, const float4 diffuse,
                           const float epsilon, const unsigned int size)
{
  const unsigned int x = get_global_id(0);
  const unsigned int y = get_global_id(1);
  if (x >= size || y >= size) return;

  const float inv = 1.0f / (float)size;
  const float2 uv = (float2)(((float)x + 0.5f) * inv * 2.0f - 1.0f,
                             ((float)y + 0.5f) * inv * 2.0f - 1.0f);
  const float3 eye = (float3)(0.0f, 0.0f, 3.0f);
  const float3 dir = normalize((float3)(uv.x, uv.y, -1.6f));
  const float3 light = normalize((float3)(-0.6f, 0.8f, 1.0f));

  float3 colour = (float3)(0.0f, 0.0f, 0.0f);
  float t = enter_sphere(eye, dir);
  if (t >= 0.0f) {
    bool hit = false;
    float3 p = eye + dir * t;
    for (int step = 0; step < MAX_STEPS; ++step) {
      const float d = julia_distance(p, mu);
      if (d < epsilon) {
        hit = true;
        break;
      }
      t += d;
      p = eye + dir * t;
      if (dot(p, p) > BOUNDING_RADIUS_2 + 0.01f) break;
    }
    if (hit) {
      const float3 n = julia_normal(p, mu, epsilon);
      const float lambert = fmax(dot(n, light), 0.0f);
      const float3 h = normalize(light - dir);
      const float specular = pow(fmax(dot(n, h), 0.0f), 40.0f);
      colour = (float3)(diffuse.x, diffuse.y, diffuse.z) * (0.15f + 0.85f * lambert) +
               (float3)(specular, specular, specular) * 0.6f;
    }
  }
  colour = clamp(colour, 0.0f, 1.0f);
  const uint r = (uint)(colour.x * 255.0f);
  const uint g = (uint)(colour.y * 255.0f);
  const uint b = (uint)(colour.z * 255.0f);
  result[y * size + x] = (255u << 24) | (r << 16) | (g << 8) | b;
}
