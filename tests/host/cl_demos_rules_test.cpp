// The OpenCL demos' platform-neutral rules and the reference formulas the
// kernel tests compare the devices against.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/demos/cldemos/cl_demos_kernels.h"
#include "orvanta/demos/cldemos/cl_demos_rules.h"

namespace {

// Pins the demos' titles, size checks, messages and media paths, then the reference formulas, by
// comparing them with values worked out by hand. The particle and Julia tests replace the random
// source with a fixed list: a test fills gSequence, sets gNext to 0 and passes Sequence in, after
// which gNext also tells how many values were drawn. The last test ties the kernel names that the
// choosing functions return to the kernel sources, so a renamed kernel fails here.
TEST(ClDemoTitles, EachDemoWithItsDeviceWord) {
  struct Case {
    ClDemoTitle demo;
    std::int32_t type;
    const char* expected;
  };
  const Case cases[] = {
      {ClDemoTitle::Particles, 4, "Orvanta - OpenGL 4.5 - OpenCL GPU - Particles - FPS=61"},
      {ClDemoTitle::Julia, 2, "Orvanta - OpenGL 4.5 - OpenCL CPU - 4D Quaternion Julia - FPS=61"},
      {ClDemoTitle::PostFx, 2, "Orvanta - OpenGL 4.5 - OpenCL CPU - PostFX - FPS=61"},
      {ClDemoTitle::Deformer, 4, "Orvanta - OpenGL 4.5 - OpenCL GPU - Surface Deformer - FPS=61"},
  };
  for (const Case& c : cases) {
    char out[128];
    // The device type picks the word in the title: 4 gives GPU and 2 gives CPU. The version
    // arguments 4 and 5 become "4.5".
    FormatClDemoTitle(out, sizeof out, c.demo, 4, 5, c.type, 61);
    EXPECT_STREQ(out, c.expected);
  }
  // A small buffer is cut, never overrun.
  char small[12];
  FormatClDemoTitle(small, sizeof small, ClDemoTitle::Julia, 3, 2, 2, 9);
  EXPECT_STREQ(small, "Orvanta - O");
}

TEST(ClDemoSizes, BuffersAreCheckedIn64BitsAgainstDeviceAndHost) {
  // In order: largest single allocation, global memory, image width and image height. A 0 means
  // the limit is unknown and is not applied.
  const ClDeviceLimits limits{256u * 1024 * 1024, 1024u * 1024 * 1024, 8192, 8192};
  struct Case {
    std::uint64_t count, unit, hostMax;
    bool fits;
    std::uint64_t bytes;
  };
  const std::uint64_t host32 = 0xFFFFFFFFu;
  // The byte count is expected even where the buffer is refused, because the caller needs it for
  // the message. A count of 0 is refused too, although 0 bytes would be below any limit.
  const Case cases[] = {
      {1000000, 32, host32, true, 32000000},
      {8u * 1024 * 1024, 32, host32, true, 256u * 1024 * 1024},       // exactly the maximum
      {8u * 1024 * 1024 + 1, 32, host32, false, 256u * 1024 * 1024 + 32},
      {4097u * 4097u, 32, UINT64_MAX, false, 4097ull * 4097 * 32},   // beyond the allocation
      {0x100000000ull, 16, UINT64_MAX, false, 0x1000000000ull},       // 32 bits would wrap to 0
      {UINT64_MAX / 2, 4, UINT64_MAX, false, UINT64_MAX},             // 64 bits saturate
      {0, 16, UINT64_MAX, false, 0},
  };
  for (const Case& c : cases) {
    // Starts at 1 so that the row with a count of 0 proves the result is written, not left as it
    // was.
    std::uint64_t bytes = 1;
    EXPECT_EQ(ClBufferFits(c.count, c.unit, limits, c.hostMax, &bytes), c.fits) << c.count;
    EXPECT_EQ(bytes, c.bytes) << c.count;
  }
  // Unknown limits: only the host's size type counts.
  const ClDeviceLimits unknown{};
  // 0x40000000 x 8 is 8 GiB: it fits a 64-bit size but not a 32-bit one. The null pointer shows
  // that the byte count is optional.
  EXPECT_TRUE(ClBufferFits(0x40000000ull, 8, unknown, UINT64_MAX, nullptr));
  EXPECT_FALSE(ClBufferFits(0x40000000ull, 8, unknown, host32, nullptr));
  // The global memory also bounds a single buffer.
  const ClDeviceLimits smallGlobal{0, 1000, 0, 0};
  // 251 x 4 = 1004 is over the 1000 bytes, while 250 x 4 = 1000 just fits, so the bound is
  // inclusive.
  EXPECT_FALSE(ClBufferFits(251, 4, smallGlobal, UINT64_MAX, nullptr));
  EXPECT_TRUE(ClBufferFits(250, 4, smallGlobal, UINT64_MAX, nullptr));

  EXPECT_TRUE(ClImageFits(8192, 8192, limits));
  EXPECT_FALSE(ClImageFits(8193, 16, limits));
  EXPECT_FALSE(ClImageFits(16, 8193, limits));
  EXPECT_FALSE(ClImageFits(0, 16, limits));
  EXPECT_TRUE(ClImageFits(100000, 100000, unknown));
}

TEST(ClDemoSizes, TooLargeMessagesNameTheSizesAndTheLimit) {
  const ClDeviceLimits limits{268435456, 1073741824, 8192, 4096};
  char out[256];
  // The allocation limit is printed, not the larger global memory, since it is the one that bounds
  // the buffer.
  FormatClTooLarge(out, sizeof out, "particle state buffer", 536870912, limits, UINT64_MAX, 2);
  EXPECT_STREQ(out,
               "The OpenCL particle state buffer of 536870912 bytes is larger than the OpenCL CPU "
               "device allows (268435456 bytes).\n\rBye...");
  // With the device limits unknown, the host's largest size takes their place in the message.
  FormatClTooLarge(out, sizeof out, "x", 5000000000ull, ClDeviceLimits{}, 0xFFFFFFFFu, 4);
  EXPECT_STREQ(out,
               "The OpenCL x of 5000000000 bytes is larger than the OpenCL GPU device allows "
               "(4294967295 bytes).\n\rBye...");
  FormatClImageTooLarge(out, sizeof out, 9000, 9000, limits, 4);
  EXPECT_STREQ(out,
               "The OpenCL image of 9000 x 9000 pixels is larger than the OpenCL GPU device "
               "allows (8192 x 4096).\n\rBye...");
  FormatClFrameError(out, sizeof out, "particle kernel", -5);
  EXPECT_STREQ(out, "OpenCL particle kernel failed during a frame (CL error = -5). Bye...");
}

TEST(ClDemoMedia, PathsAreResolvedFromTheProgramsFolder) {
  struct Case {
    const char* program;
    const char* expected;
  };
  // The program's name is dropped after its last separator, and the separators of the media path
  // follow the style of the program's path. A program without a folder gives a relative path.
  const Case cases[] = {
      {"C:\\Program Files\\Orvanta\\orvanta.exe", "C:\\Program Files\\Orvanta\\media\\particles.cl"},
      {"Z:\\work\\bin\\tests.exe", "Z:\\work\\bin\\media\\particles.cl"},
      {"/opt/orvanta/orvanta", "/opt/orvanta/media/particles.cl"},
      {"orvanta.exe", "media/particles.cl"},
  };
  for (const Case& c : cases) {
    char out[260];
    ASSERT_TRUE(ResolveMediaPath(c.program, kParticlesKernelFile, out, sizeof out)) << c.program;
    EXPECT_STREQ(out, c.expected);
  }
  // A path that does not fit is refused whole, never cut.
  char small[20] = "junk";
  EXPECT_FALSE(ResolveMediaPath("C:\\a\\orvanta.exe", "media/qjulia_kernel.cl", small, sizeof small));
  EXPECT_STREQ(small, "");
  // The folder's 5 characters and the file's 14 make 19, which with the terminator fill the 20
  // bytes exactly.
  char exact[20];
  EXPECT_TRUE(ResolveMediaPath("C:\\a\\x", "media/abcdefgh", exact, sizeof exact));
  EXPECT_STREQ(exact, "C:\\a\\media\\abcdefgh");
}

// ---- Particles ----

std::vector<int> gSequence;
std::size_t gNext = 0;
// Wraps around at the end of the list, so gSequence must not be empty when this is called.
// CLDEMO_CDECL is part of the function's type and has to agree with the pointer type the demo code
// takes.
int CLDEMO_CDECL Sequence() { return gSequence[gNext++ % gSequence.size()]; }

TEST(ClDemoParticles, KernelChoiceAndNames) {
  // The second argument asks for the native sine and has no effect while the first, the sine
  // movement, is off.
  EXPECT_STREQ(ParticleKernelName(ChooseParticleKernel(false, true)), "updateParticleWithoutCollision");
  EXPECT_STREQ(ParticleKernelName(ChooseParticleKernel(false, false)), "updateParticleWithoutCollision");
  EXPECT_STREQ(ParticleKernelName(ChooseParticleKernel(true, false)), "updateParticleWithoutCollisionSin");
  EXPECT_STREQ(ParticleKernelName(ChooseParticleKernel(true, true)),
               "updateParticleWithoutCollisionNativeSin");
}

TEST(ClDemoParticles, StartStateDrawsXYMassInTurn) {
  // Each value counts as a fraction of 32768: 16384 / 32768 x 640 = 320 and 8192 / 32768 x 480 =
  // 120. The masses fit 5 + 15 x fraction, so 0 gives 5 and 16384 gives 12.5.
  gSequence = {16384, 8192, 0, 32767, 0, 16384};
  gNext = 0;
  ParticleState states[2];
  float positions[4];
  InitParticles(Sequence, states, positions, 2, 640, 480);
  EXPECT_FLOAT_EQ(states[0].pos[0], 320.0f);
  EXPECT_FLOAT_EQ(states[0].pos[1], 120.0f);
  EXPECT_FLOAT_EQ(states[0].mass, 5.0f);
  // The highest draw stays just below the width, at about 639.98, because the divisor is 32768 and
  // not 32767.
  EXPECT_FLOAT_EQ(states[1].pos[0], 32767.0f * 640 / 32768);
  EXPECT_FLOAT_EQ(states[1].pos[1], 0.0f);
  EXPECT_FLOAT_EQ(states[1].mass, 12.5f);
  EXPECT_FLOAT_EQ(states[1].radius, 10.0f);
  EXPECT_EQ(states[1].vel[0], 0.0f);
  EXPECT_EQ(states[1].accel[1], 0.0f);
  // Positions are packed as x, y pairs: index 0 is the first particle's x and index 3 the second
  // one's y.
  EXPECT_FLOAT_EQ(positions[0], 320.0f);
  EXPECT_FLOAT_EQ(positions[3], 0.0f);
}

TEST(ClDemoParticles, PlainStepPullsToTheCentreAndPushesFromTheMouse) {
  // Half of these sizes, (200, 150), is the centre that the particles are pulled to.
  const float dims[2] = {400, 300};
  // Far from the mouse: only the centre pull.
  ParticleState s{};
  s.mass = 10;
  float q[2] = {100, 50};
  const float farMouse[2] = {390, 290};
  ParticleStepReference(ParticleKernel::Plain, &s, q, 1, farMouse, dims, 0);
  // force = (200 - 100, 150 - 50) x 0.05 = (5, 5); vel = force x 10 x 0.7 = (35, 35)
  EXPECT_FLOAT_EQ(q[0], 135.0f);
  EXPECT_FLOAT_EQ(q[1], 85.0f);
  // The move uses the full velocity of 35, and damping by 0.85 comes after it, leaving 29.75 for
  // the next step. Swapping the two would change the position checked above.
  EXPECT_FLOAT_EQ(s.vel[0], 35.0f * 0.85f);
  // Next to the mouse (distance 10 to its right): pushed to the left.
  ParticleState t{};
  t.mass = 10;
  float r[2] = {200, 150};  // at the centre: no pull
  const float mouse[2] = {210, 150};
  ParticleStepReference(ParticleKernel::Plain, &t, r, 1, mouse, dims, 0);
  // diff = (10, 0) x 300 / 100 = (30, 0); force = -(30 x 10 x 0.7) = -210; vel = -210 x 7
  EXPECT_NEAR(r[0], 200.0f - 1470.0f, 0.01f);
  EXPECT_FLOAT_EQ(r[1], 150.0f);
}

TEST(ClDemoParticles, SineStepMovesBySineOfVelocity) {
  const float dims[2] = {400, 300};
  ParticleState s{};
  s.mass = 2;
  float q[2] = {100, 150};
  const float mouse[2] = {390, 290};  // beyond 100 pixels
  ParticleStepReference(ParticleKernel::Sine, &s, q, 1, mouse, dims, 2.0f);
  // force = (100, 0) x 0.01 = (1, 0); vel = 1 x 2 = 2; q += sin(2 cos(1))
  EXPECT_NEAR(q[0], 100.0f + std::sin(2.0f * std::cos(1.0f)), 1e-5);
  // The particle starts at the centre's height, so there is no vertical force and sin(0) moves it
  // by nothing.
  EXPECT_FLOAT_EQ(q[1], 150.0f);
  // Damped after the move here as well, but by 0.42: 2 becomes 0.84.
  EXPECT_FLOAT_EQ(s.vel[0], 2.0f * 0.42f);
}

// ---- Julia set ----

TEST(ClDemoJulia, StartValuesAndAHundredFramesPerTransition) {
  JuliaAnimation a = JuliaStart();
  EXPECT_FLOAT_EQ(a.mu[0], -0.278f);
  EXPECT_FLOAT_EQ(a.mu[3], 0.235f);
  EXPECT_FLOAT_EQ(a.diffuse[2], 1.0f);
  // Seven values, one for each draw at the end of a transition, so gNext stops at 7 without
  // wrapping.
  gSequence = {16384, 8192, 24576, 0, 32767, 0, 16384};
  gNext = 0;
  JuliaAdvance(a, Sequence);
  // One step towards muTo (0.278, 0.479, 0, 0) from muFrom (-0.278, -0.479, 0, 0).
  EXPECT_NEAR(a.mu[0], -0.278f + 0.01f * 0.556f, 1e-5);
  EXPECT_NEAR(a.mu[2], 0.0f, 1e-6);
  EXPECT_EQ(gNext, 0u) << "no values drawn before a transition ends";
  // Counts the advance already made above.
  int frames = 1;
  // The first draw marks the end of the transition. The cap of 200 keeps a transition that never
  // ends from hanging the test.
  while (gNext == 0 && frames < 200) {
    JuliaAdvance(a, Sequence);
    ++frames;
  }
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 101);  // 0.01 steps in floats reach 1 after 100 or 101 steps
  // Four values for mu, then three for the colour (alpha stays 1).
  EXPECT_EQ(gNext, 7u);
  EXPECT_FLOAT_EQ(a.muFrom[0], 0.278f);
  EXPECT_FLOAT_EQ(a.muTo[0], 0.5f);
  EXPECT_FLOAT_EQ(a.muTo[1], 0.25f);
  // The colour continues with the fifth value of the list, after the four for mu. The sixth is the
  // 0 for green, and the seventh gives 16384 / 32768 = 0.5.
  EXPECT_FLOAT_EQ(a.colorTo[0], 32767.0f / 32768);
  EXPECT_FLOAT_EQ(a.colorTo[2], 0.5f);
  EXPECT_FLOAT_EQ(a.colorTo[3], 1.0f);
  EXPECT_EQ(a.muT, 0.0f);
  EXPECT_FLOAT_EQ(a.mu[0], 0.278f);  // the new transition starts where the old one ended
}

// ---- Post-processing ----

TEST(ClDemoPostFx, BlackStaysBlackAndOneWhitePixelSpreadsOverItsDisc) {
  const int w = 40, h = 30;
  // The output starts as all ones, so a pixel that the filter fails to write cannot pass for
  // black.
  std::vector<std::uint32_t> in(w * h, 0), out(w * h, 0xFFFFFFFFu);
  PostFxReference(in.data(), out.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  for (std::uint32_t p : out) ASSERT_EQ(p, 0u);
  // At x = 20, y = 12 the whole disc lies inside the image (x 12 to 28, y 4 to 20), so the edges
  // play no part in the result.
  in[12 * w + 20] = 0xFFFFFFu;
  PostFxReference(in.data(), out.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  // 197 samples in a disc of radius 8; the white sample counts 4 x 255.
  const std::uint32_t spread = static_cast<std::uint32_t>(4.0f * 255.0f / 197.0f);
  ASSERT_EQ(spread, 5u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int dx = x - 20, dy = y - 12;
      // The disc includes its rim: a pixel exactly 8 away has 64 and is still lit.
      const std::uint32_t expected = dx * dx + dy * dy <= 64 ? (spread << 16) | (spread << 8) | spread : 0u;
      ASSERT_EQ(out[y * w + x], expected) << x << "," << y;
    }
  }
  // A dim pixel (below the threshold) is not highlighted; bits 24-31 are dropped.
  std::fill(in.begin(), in.end(), 0xFF000000u | 0x646464u);
  PostFxReference(in.data(), out.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  EXPECT_EQ(out[5 * w + 5], 0x646464u);
  // A bright uniform image clamps at 255.
  std::fill(in.begin(), in.end(), 0xE0E0E0u);
  PostFxReference(in.data(), out.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_STREQ(PostFxKernelName(false), "post_fx_kernel_global_mem");
  EXPECT_STREQ(PostFxKernelName(true), "post_fx_kernel_local_mem");
  // A 16 x 16 group needs 48 x 48 pixels of four bytes each, 9216 bytes of local memory.
  EXPECT_EQ(PostFxLocalBytes(16, 16), 48u * 48u * 4u);
}

// ---- Surface deformer ----

TEST(ClDemoDeformer, HeightsAndNormals) {
  float p[4], n[4];
  // The grid's middle vertex lies at the wave's centre: a flat top.
  DeformerVertexReference(50, 25, 100, 50, kDeformerFrequency, 0.25f, p, n);
  EXPECT_FLOAT_EQ(p[0], 0.0f);
  EXPECT_FLOAT_EQ(p[2], 0.0f);
  EXPECT_NEAR(p[1], 0.5f * std::sin(0.5f) + 1.0f / 0.6f, 1e-6);
  EXPECT_FLOAT_EQ(p[3], 1.0f);
  EXPECT_NEAR(n[0], 0.0f, 1e-6);
  EXPECT_NEAR(n[1], -1.0f, 1e-6);
  EXPECT_EQ(n[3], 0.0f);
  // Vertex 0 is the corner (-2, -2), whatever the grid's size.
  DeformerVertexReference(0, 0, 512, 7, kDeformerFrequency, 0.0f, p, n);
  EXPECT_FLOAT_EQ(p[0], -2.0f);
  EXPECT_FLOAT_EQ(p[2], -2.0f);
  // The corner's distance from the centre: the square root of 2 x 2 + 2 x 2.
  const float dist = std::sqrt(8.0f);
  const float freq2 = 4.1f * (4.0f + 2.0f * std::cos(-1.6f));
  EXPECT_NEAR(p[1], 0.5f * std::sin(freq2 * dist) + 1.0f / (dist + 0.6f), 1e-5);
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5);
  // The small addend keeps the division finite at the centre, where the distance is 0; there u and
  // v are 0 as well, which leaves the normal (0, -1, 0) checked above.
  const float j = std::cos(freq2 * dist) / (dist + 0.00001f);
  // Dividing by n[1] cancels the normal's scaling to length 1, so the slope can be compared
  // directly.
  EXPECT_NEAR(n[0] / n[1], -j * -2.0f, 1e-3);  // normal along (j u, -1, j v)
  EXPECT_NEAR(n[2] / n[1], -j * -2.0f, 1e-3);
  EXPECT_STREQ(DeformerKernelName(false, false), "surface_deformer");
  EXPECT_STREQ(DeformerKernelName(true, false), "surface_deformer_native_sin");
  EXPECT_STREQ(DeformerKernelName(false, true), "surface_deformer_with_check");
  EXPECT_STREQ(DeformerKernelName(true, true), "surface_deformer_with_check_native_sin");
}

// ---- Kernel sources ----

std::string ReadSourceFile(const char* relative) {
  // Binary mode keeps the line endings as stored, which the comparison with the embedded text
  // depends on. A file that cannot be opened yields an empty string, so the checks on it fail.
  std::ifstream f(std::string(ORVANTA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool HasKernel(const std::string& source, const char* name) {
  // The opening bracket makes this match whole names: updateParticleWithoutCollision is also the
  // start of both sine kernels' names. The spacing must match too, so a kernel declared over two
  // lines is not found.
  return source.find(std::string("__kernel void ") + name + "(") != std::string::npos;
}

TEST(ClDemoKernels, EverySourceHoldsTheKernelsTheDemosAskFor) {
  const std::string particles = ParticlesEmbeddedSource();
  for (ParticleKernel k : {ParticleKernel::Plain, ParticleKernel::Sine, ParticleKernel::NativeSine}) {
    EXPECT_TRUE(HasKernel(particles, ParticleKernelName(k))) << ParticleKernelName(k);
  }
  const std::string postfx = PostFxEmbeddedSource();
  EXPECT_TRUE(HasKernel(postfx, PostFxKernelName(false)));
  EXPECT_TRUE(HasKernel(postfx, PostFxKernelName(true)));
  const std::string deformer = DeformerEmbeddedSource();
  for (bool native : {false, true}) {
    for (bool check : {false, true}) {
      EXPECT_TRUE(HasKernel(deformer, DeformerKernelName(native, check)))
          << DeformerKernelName(native, check);
    }
  }
  // The shipped files are the embedded texts; the Julia kernel is only a file.
  EXPECT_EQ(ReadSourceFile(kParticlesKernelFile), particles);
  EXPECT_EQ(ReadSourceFile(kPostFxKernelFile), postfx);
  EXPECT_TRUE(HasKernel(ReadSourceFile(kJuliaKernelFile), "QJuliaKernel"));
}

}  // namespace
