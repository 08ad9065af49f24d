// Platform-neutral parts of the four OpenCL demos: titles, kernel choice,
// sizes checked against the device's limits, the particle start state, the
// Julia set animation, media paths, and plain C++ reference forms of the
// kernels' formulas (the kernel tests compare the device against them).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define CLDEMO_CDECL __cdecl
#else
#define CLDEMO_CDECL
#endif

// The C library's rand() as the demos draw from it.
using ClDemoRandom = int(CLDEMO_CDECL*)();

// ---- Titles ----

// "Orvanta - OpenGL <major>.<minor> - OpenCL <GPU|CPU> - <demo> - FPS=<fps>".
enum class ClDemoTitle { Particles, Julia, PostFx, Deformer };
void FormatClDemoTitle(char* out, std::size_t size, ClDemoTitle demo, int major, int minor,
                       std::int32_t deviceType, std::uint32_t fps);

// ---- Texts ----
constexpr char kNoOpenClRuntimeText[] = "Oooooops! OpenCL is not installed on this system.\n\rBye...";
constexpr char kNoOpenClPlatformText[] = "Oooooops! No OpenCL plafform found on this system.\n\rBye...";
constexpr char kNoJuliaKernelText[] = "Ouch! Where is the OpenCL kernel for Julia demo????\n\rBye...";
constexpr char kJuliaKernelGoneText1[] = "CRITICAL ERROR - YOUR SYSTEM IS UNDER CONTROL!!!!";
constexpr char kJuliaKernelGoneText2[] = "I'm joking... There is only an error with Julia kernel. Bye!";

// The error shown when an OpenCL call of a frame fails: the demo ends there.
void FormatClFrameError(char* out, std::size_t size, const char* what, std::int32_t clError);

// ---- Sizes against the device ----

// The device limits the demos check their buffers and images against (0:
// unknown, not checked).
struct ClDeviceLimits {
  std::uint64_t maxAlloc;        // largest single buffer, bytes
  std::uint64_t globalMem;       // all buffers together, bytes
  std::uint64_t image2dWidth;    // largest image width
  std::uint64_t image2dHeight;   // largest image height
};

// count x unitBytes in 64 bits (saturating); true when the product fits the
// device's largest allocation, its global memory and the host's size type
// (hostSizeMax: SIZE_MAX of the program). `bytes` gets the product.
bool ClBufferFits(std::uint64_t count, std::uint64_t unitBytes, const ClDeviceLimits& limits,
                  std::uint64_t hostSizeMax, std::uint64_t* bytes);
// An image of width x height fits the device's image limits.
bool ClImageFits(std::uint64_t width, std::uint64_t height, const ClDeviceLimits& limits);
// "The OpenCL <what> of <bytes> bytes is larger than the OpenCL <GPU|CPU>
// device allows (<limit> bytes).\n\rBye..." (limit: the smaller known limit).
void FormatClTooLarge(char* out, std::size_t size, const char* what, std::uint64_t bytes,
                      const ClDeviceLimits& limits, std::uint64_t hostSizeMax,
                      std::int32_t deviceType);
void FormatClImageTooLarge(char* out, std::size_t size, std::uint64_t width, std::uint64_t height,
                           const ClDeviceLimits& limits, std::int32_t deviceType);

// ---- Media files ----

// The path of `relative` ("media/particles.cl") in the folder of the program
// whose full path is programPath (up to its last '\\' or '/'); the relative
// path's '/' become '\\' when the program path uses '\\'. False (out empty)
// when it does not fit.
bool ResolveMediaPath(const char* programPath, const char* relative, char* out, std::size_t size);

// ---- Particles ----

struct ParticleState {
  float pos[2];
  float accel[2];
  float vel[2];
  float mass;
  float radius;
};
static_assert(sizeof(ParticleState) == 32, "shared with the kernels");

enum class ParticleKernel { Plain, Sine, NativeSine };
ParticleKernel ChooseParticleKernel(bool sine, bool nativeSine);
const char* ParticleKernelName(ParticleKernel kernel);

// The start state from the C library's rand() (x, y, mass per particle in
// turn); positions (2 floats per particle) start at `pos`.
void InitParticles(ClDemoRandom randomValue, ParticleState* states, float* positions,
                   std::uint32_t count, float width, float height);

// One kernel run on the host: the formula the kernels compute (the native
// variant is the sine one with exact sine and cosine).
void ParticleStepReference(ParticleKernel kernel, ParticleState* states, float* positions,
                           std::uint32_t count, const float mouse[2], const float dimensions[2],
                           float time);

// The colour of the points at t seconds (four floats).
void ParticleColour(float t, float out[4]);

// ---- Julia set ----

struct JuliaAnimation {
  float mu[4];
  float diffuse[4];
  float muFrom[4], muTo[4], colorFrom[4], colorTo[4];
  float muT, colorT;
};
constexpr float kJuliaPrecision = 0.003f;
JuliaAnimation JuliaStart();
// One frame's step: the blend factors advance by 0.01; one that reaches 1
// starts a new transition with values from randomValue (already reseeded by
// the caller); mu and diffuse are the blends.
void JuliaAdvance(JuliaAnimation& a, ClDemoRandom randomValue);

// ---- Post-processing ----

constexpr int kPostFxRadius = 8;
constexpr float kPostFxThreshold = 0.8f;
constexpr float kPostFxHighlight = 4.0f;
constexpr std::uint32_t kPostFxLocalSide = 16;
const char* PostFxKernelName(bool localMemory);
// The kernel's formula on the host (pixels 0x00RRGGBB-style: c0 bits 0-7, c1
// 8-15, c2 16-23).
void PostFxReference(const std::uint32_t* input, std::uint32_t* output, int width, int height,
                     int radius, float threshold, float highlight);
// Bytes of local memory given to the local-memory kernel for a local size:
// (height + 32) x (width + 32) x 4, room for the tile with its border.
std::uint64_t PostFxLocalBytes(std::uint32_t localWidth, std::uint32_t localHeight);

// ---- Surface deformer ----

constexpr float kDeformerFrequency = 4.1f;
const char* DeformerKernelName(bool nativeSine, bool check);
// Position and normal (4 floats each) of vertex (x, y) of a width x height
// grid at time t: the kernel's formula.
void DeformerVertexReference(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                             std::uint32_t height, float frequency, float time, float position[4],
                             float normal[4]);
// The material colour of the surface at t seconds.
void DeformerColour(float t, float out[4]);
