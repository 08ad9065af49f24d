/*
 * Computes what the OpenCL demos need without calling OpenCL or the system: message texts, size
 * checks, media paths, kernel names, animation steps and host versions of the kernel formulas. The
 * functions keep no state; whatever lasts from frame to frame lives in the caller's arrays or in a
 * JuliaAnimation. Particles are set up once by InitParticles and then moved in place by each
 * ParticleStepReference call, just as JuliaStart fills the blend that JuliaAdvance moves on.
 * Random numbers come through a function pointer, so the caller controls the sequence.
 */
#include "orvanta/demos/cldemos/cl_demos_rules.h"

#include <cmath>
#include <cstring>

#include "karvex/safe_text.h"

namespace {

// Any value other than 2 reads as GPU.
const char* DeviceWord(std::int32_t deviceType) { return deviceType == 2 ? "CPU" : "GPU"; }

// Zero stands for an unknown limit, so it must not win as the minimum: (0, 4096) gives 4096. Only
// two unknowns give 0.
std::uint64_t SmallerKnown(std::uint64_t a, std::uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return a < b ? a : b;
}

}  // namespace

void FormatClDemoTitle(char* out, std::size_t size, ClDemoTitle demo, int major, int minor,
                       std::int32_t deviceType, std::uint32_t fps) {
  const char* name = demo == ClDemoTitle::Particles ? "Particles"
                     : demo == ClDemoTitle::Julia   ? "4D Quaternion Julia"
                     : demo == ClDemoTitle::PostFx  ? "PostFX"
                                                    : "Surface Deformer";
  Karvexnm::formatTruncated(out, size, "%s - OpenGL %d.%d - OpenCL %s - %s - FPS=%d", "Orvanta",
                            major, minor, DeviceWord(deviceType), name, static_cast<int>(fps));
}

void FormatClFrameError(char* out, std::size_t size, const char* what, std::int32_t clError) {
  Karvexnm::formatTruncated(out, size, "OpenCL %s failed during a frame (CL error = %d). Bye...",
                            what, static_cast<int>(clError));
}

bool ClBufferFits(std::uint64_t count, std::uint64_t unitBytes, const ClDeviceLimits& limits,
                  std::uint64_t hostSizeMax, std::uint64_t* bytes) {
  std::uint64_t product = 0;
  bool overflow = false;
  // Dividing tests for overflow without causing it, and the count test in front avoids a division
  // by zero. With count 2^40 and unitBytes 2^30 the quotient is 2^24 - 1, below unitBytes, so the
  // product saturates at UINT64_MAX.
  if (count != 0 && unitBytes > UINT64_MAX / count) {
    product = UINT64_MAX;
    overflow = true;
  } else {
    product = count * unitBytes;
  }
  // Stored before the tests, so a caller gets the size on refusal as well. A product of zero is
  // refused too.
  if (bytes != nullptr) *bytes = product;
  if (overflow || product == 0) return false;
  if (product > hostSizeMax) return false;
  if (limits.maxAlloc != 0 && product > limits.maxAlloc) return false;
  if (limits.globalMem != 0 && product > limits.globalMem) return false;
  return true;
}

bool ClImageFits(std::uint64_t width, std::uint64_t height, const ClDeviceLimits& limits) {
  if (width == 0 || height == 0) return false;
  if (limits.image2dWidth != 0 && width > limits.image2dWidth) return false;
  if (limits.image2dHeight != 0 && height > limits.image2dHeight) return false;
  return true;
}

void FormatClTooLarge(char* out, std::size_t size, const char* what, std::uint64_t bytes,
                      const ClDeviceLimits& limits, std::uint64_t hostSizeMax,
                      std::int32_t deviceType) {
  // The host limit comes last, so it is the one quoted when the device reported neither of its
  // own.
  const std::uint64_t limit =
      SmallerKnown(SmallerKnown(limits.maxAlloc, limits.globalMem), hostSizeMax);
  Karvexnm::formatTruncated(
      out, size,
      "The OpenCL %s of %llu bytes is larger than the OpenCL %s device allows (%llu bytes).\n\rBye...",
      what, static_cast<unsigned long long>(bytes), DeviceWord(deviceType),
      static_cast<unsigned long long>(limit));
}

void FormatClImageTooLarge(char* out, std::size_t size, std::uint64_t width, std::uint64_t height,
                           const ClDeviceLimits& limits, std::int32_t deviceType) {
  Karvexnm::formatTruncated(
      out, size,
      "The OpenCL image of %llu x %llu pixels is larger than the OpenCL %s device allows (%llu x %llu).\n\rBye...",
      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
      DeviceWord(deviceType), static_cast<unsigned long long>(limits.image2dWidth),
      static_cast<unsigned long long>(limits.image2dHeight));
}

// Example: "C:\demo\app.exe" with "media/postfx.cl" has its last separator at index 7, so folder
// is 8, and the result "C:\demo\media\postfx.cl" needs 8 + 15 + 1 = 24 bytes. A program path
// without a separator leaves folder at 0 and the relative path stands alone.
bool ResolveMediaPath(const char* programPath, const char* relative, char* out, std::size_t size) {
  if (out == nullptr || size == 0) return false;
  out[0] = '\0';
  if (programPath == nullptr || relative == nullptr) return false;
  const char* slash = std::strrchr(programPath, '\\');
  const char* forward = std::strrchr(programPath, '/');
  // Taken before slash may move to a later '/', so one backslash anywhere in the program path is
  // enough to convert the relative part.
  const bool backslashes = slash != nullptr;
  if (forward != nullptr && (slash == nullptr || forward > slash)) slash = forward;
  const std::size_t folder = slash != nullptr ? static_cast<std::size_t>(slash - programPath) + 1 : 0;
  const std::size_t rest = std::strlen(relative);
  if (folder + rest + 1 > size) return false;
  std::memcpy(out, programPath, folder);
  for (std::size_t i = 0; i < rest; ++i) {
    const char c = relative[i];
    out[folder + i] = (backslashes && c == '/') ? '\\' : c;
  }
  out[folder + rest] = '\0';
  return true;
}

// ---- Particles ----

ParticleKernel ChooseParticleKernel(bool sine, bool nativeSine) {
  if (!sine) return ParticleKernel::Plain;
  return nativeSine ? ParticleKernel::NativeSine : ParticleKernel::Sine;
}

// These strings have to match the kernel function names in the OpenCL program, since kernels are
// looked up by name; rename both together.
const char* ParticleKernelName(ParticleKernel kernel) {
  switch (kernel) {
    case ParticleKernel::Sine:
      return "updateParticleWithoutCollisionSin";
    case ParticleKernel::NativeSine:
      return "updateParticleWithoutCollisionNativeSin";
    default:
      return "updateParticleWithoutCollision";
  }
}

// The draws are separate statements so that their order, x then y then mass, is fixed and one seed
// gives one layout. The scaling expects values from 0 to 32767: 16384 with width 800 gives x = 400
// and, as the third draw, mass = 12.5. Masses run from 5 to just under 20.
void InitParticles(ClDemoRandom randomValue, ParticleState* states, float* positions,
                   std::uint32_t count, float width, float height) {
  for (std::uint32_t i = 0; i < count; ++i) {
    ParticleState& p = states[i];
    const float x = static_cast<float>(randomValue()) * width / 32768.0f;
    const float y = static_cast<float>(randomValue()) * height / 32768.0f;
    const float mass = 5.0f + static_cast<float>(randomValue()) * 15.0f / 32768.0f;
    p.pos[0] = x;
    p.pos[1] = y;
    p.accel[0] = p.accel[1] = 0.0f;
    p.vel[0] = p.vel[1] = 0.0f;
    p.mass = mass;
    p.radius = 10.0f;
    positions[2 * i] = x;
    positions[2 * i + 1] = y;
  }
}

// Works from the positions array and changes only it and the velocities; pos, accel and radius in
// the state stay as they were. Each particle is pulled towards the middle of dimensions and pushed
// away from the mouse when nearer than 200 units (100 for the sine kernels). Sine and NativeSine
// give identical results here.
void ParticleStepReference(ParticleKernel kernel, ParticleState* states, float* positions,
                           std::uint32_t count, const float mouse[2], const float dimensions[2],
                           float time) {
  const bool sine = kernel != ParticleKernel::Plain;
  const float centre = sine ? 0.01f : 0.05f;
  const float radius2 = sine ? 100.0f * 100.0f : 200.0f * 200.0f;
  const float push = sine ? 1.0f : 0.7f;
  const float gain = sine ? 1.0f : 0.7f;
  const float damping = sine ? 0.42f : 0.85f;
  const float wave = std::cos(time * 0.5f);
  for (std::uint32_t i = 0; i < count; ++i) {
    ParticleState& p = states[i];
    float q[2] = {positions[2 * i], positions[2 * i + 1]};
    float diff[2] = {mouse[0] - q[0], mouse[1] - q[1]};
    const float d2 = diff[0] * diff[0] + diff[1] * diff[1];
    float force[2] = {(dimensions[0] * 0.5f - q[0]) * centre, (dimensions[1] * 0.5f - q[1]) * centre};
    if (d2 < radius2) {
      // diff times 300 / d2 has length 300 / distance, so the push grows as the mouse gets closer.
      // The small term avoids a division by zero when the particle sits exactly on the mouse,
      // where diff is zero and so is the push.
      const float scale = 300.0f / (d2 + 0.000001f);
      diff[0] *= scale;
      diff[1] *= scale;
      force[0] -= diff[0] * p.mass * push;
      force[1] -= diff[1] * p.mass * push;
    }
    for (int k = 0; k < 2; ++k) {
      // Order matters: the new velocity moves the particle first and is damped afterwards. Plain
      // kernel, x = 0, width 800, mass 10, mouse far away: force 400 * 0.05 = 20, velocity 20 * 10
      // * 0.7 = 140, x becomes 140, and 119 is kept for the next step. With sine, a step is at
      // most 1 unit per axis.
      p.vel[k] += force[k] * p.mass * gain;
      q[k] += sine ? std::sin(p.vel[k] * wave) : p.vel[k];
      p.vel[k] *= damping;
      positions[2 * i + k] = q[k];
    }
  }
}

// The offsets keep red and blue within 0.2 to 1 and green within 0.5 to 1, so the points never go
// dark. At t = 0 the colour is (1, 0.75, 1).
void ParticleColour(float t, float out[4]) {
  out[0] = (std::cos(0.4f * t) * 0.8f + 1.2f) * 0.5f;
  out[1] = (std::sin(0.6f * t) * 0.5f + 1.5f) * 0.5f;
  out[2] = (std::cos(-0.8f * t) * 0.8f + 1.2f) * 0.5f;
  out[3] = 1.0f;
}

// ---- Julia set ----

JuliaAnimation JuliaStart() {
  JuliaAnimation a{};
  const float mu[4] = {-0.278f, -0.479f, -0.231f, 0.235f};
  const float colour[4] = {0.25f, 0.45f, 1.0f, 1.0f};
  const float from[4] = {-0.278f, -0.479f, 0.0f, 0.0f};
  const float to[4] = {0.278f, 0.479f, 0.0f, 0.0f};
  for (int k = 0; k < 4; ++k) {
    a.mu[k] = mu[k];
    a.diffuse[k] = colour[k];
    a.muFrom[k] = from[k];
    a.muTo[k] = to[k];
    a.colorFrom[k] = colour[k];
    a.colorTo[k] = colour[k];
  }
  a.muT = 0.0f;
  a.colorT = 0.0f;
  return a;
}

// At a rollover the old target becomes the new start and the factor returns to 0, so the blend
// lands exactly on the old target and carries on without a jump. From JuliaStart both factors
// advance alike and roll over in the same call, after about a hundred steps: four draws for mu,
// then three for the colour, whose alpha stays 1 without a draw.
void JuliaAdvance(JuliaAnimation& a, ClDemoRandom randomValue) {
  a.muT += 0.01f;
  if (a.muT >= 1.0f) {
    a.muT = 0.0f;
    for (int k = 0; k < 4; ++k) {
      a.muFrom[k] = a.muTo[k];
      a.muTo[k] = static_cast<float>(randomValue()) / 32768.0f;
    }
  }
  for (int k = 0; k < 4; ++k) a.mu[k] = (1.0f - a.muT) * a.muFrom[k] + a.muT * a.muTo[k];
  a.colorT += 0.01f;
  if (a.colorT >= 1.0f) {
    a.colorT = 0.0f;
    for (int k = 0; k < 4; ++k) {
      a.colorFrom[k] = a.colorTo[k];
      a.colorTo[k] = k < 3 ? static_cast<float>(randomValue()) / 32768.0f : 1.0f;
    }
  }
  for (int k = 0; k < 4; ++k) {
    a.diffuse[k] = (1.0f - a.colorT) * a.colorFrom[k] + a.colorT * a.colorTo[k];
  }
}

// ---- Post-processing ----

const char* PostFxKernelName(bool localMemory) {
  return localMemory ? "post_fx_kernel_local_mem" : "post_fx_kernel_global_mem";
}

// Averages a disc around each pixel after brightening its bright samples. input and output must be
// separate buffers, because later pixels still read the original neighbours. Radius 1 takes 5
// samples: the pixel and its four direct neighbours.
void PostFxReference(const std::uint32_t* input, std::uint32_t* output, int width, int height,
                     int radius, float threshold, float highlight) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      int samples = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius) continue;
          int sx = x + dx, sy = y + dy;
          // Samples beyond an edge repeat the edge pixel, so the disc has the same number of
          // samples everywhere.
          sx = sx < 0 ? 0 : sx >= width ? width - 1 : sx;
          sy = sy < 0 ? 0 : sy >= height ? height - 1 : sy;
          const std::uint32_t p = input[static_cast<std::size_t>(sy) * width + sx];
          float c[3] = {static_cast<float>(p & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                        static_cast<float>((p >> 16) & 0xFF)};
          // 765 is 3 * 255, so a threshold of 0.8 selects samples whose channels add up to more
          // than 612.
          if ((c[0] + c[1] + c[2]) / 765.0f > threshold) {
            for (float& v : c) v *= highlight;
          }
          for (int k = 0; k < 3; ++k) sum[k] += c[k];
          ++samples;
        }
      }
      std::uint32_t packed[3];
      for (int k = 0; k < 3; ++k) {
        // Brightened samples can lift the average above 255; without the clamp a channel would
        // spill into its neighbour when packed. The fraction is then cut off, not rounded.
        float v = sum[k] / static_cast<float>(samples);
        v = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
        packed[k] = static_cast<std::uint32_t>(v);
      }
      output[static_cast<std::size_t>(y) * width + x] = (packed[2] << 16) + (packed[1] << 8) + packed[0];
    }
  }
}

// Widened before adding, so large local sizes cannot wrap. A 16 x 16 group needs 48 * 48 * 4 =
// 9216 bytes.
std::uint64_t PostFxLocalBytes(std::uint32_t localWidth, std::uint32_t localHeight) {
  return (static_cast<std::uint64_t>(localHeight) + 32u) *
         (static_cast<std::uint64_t>(localWidth) + 32u) * 4u;
}

// ---- Surface deformer ----

const char* DeformerKernelName(bool nativeSine, bool check) {
  if (check) return nativeSine ? "surface_deformer_with_check_native_sin" : "surface_deformer_with_check";
  return nativeSine ? "surface_deformer_native_sin" : "surface_deformer";
}

void DeformerVertexReference(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                             std::uint32_t height, float frequency, float time, float position[4],
                             float normal[4]) {
  // Maps the grid to -2 up to just below 2: with width 256, x = 0 gives -2 and x = 128 gives 0.
  const float u = (static_cast<float>(x) / static_cast<float>(width) * 2.0f - 1.0f) * 2.0f;
  const float v = (static_cast<float>(y) / static_cast<float>(height) * 2.0f - 1.0f) * 2.0f;
  const float freq2 = frequency * (4.0f + 2.0f * std::cos(0.8f * u));
  const float dist = std::sqrt(u * u + v * v);
  const float phase = freq2 * dist + 2.0f * time;
  position[0] = u;
  position[1] = 0.5f * std::sin(phase) + 1.0f / (dist + 0.6f);
  position[2] = v;
  position[3] = 1.0f;
  // The Jacobian of the height applied to the tangent (1, 0, 0) and the
  // binormal (0, 0, -1); their cross product, normalised.
  const float j = std::cos(phase) / (dist + 0.00001f);
  // The y part of -1 keeps the length at 1 or more, so the division below is always defined. At
  // the centre u and v are 0 and the normal is (0, -1, 0), pointing down; the deformer's fragment
  // shader flips it.
  const float n[3] = {j * u, -1.0f, j * v};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  normal[0] = n[0] / length;
  normal[1] = n[1] / length;
  normal[2] = n[2] / length;
  normal[3] = 0.0f;
}

// Each channel swings over the full range 0 to 1; t = 0 gives (1, 0.5, 1).
void DeformerColour(float t, float out[4]) {
  out[0] = (std::cos(0.9f * t) + 1.0f) * 0.5f;
  out[1] = (std::sin(1.1f * t) + 1.0f) * 0.5f;
  out[2] = (std::cos(-1.2f * t) + 1.0f) * 0.5f;
  out[3] = 1.0f;
}
