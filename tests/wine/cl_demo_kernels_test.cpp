// The OpenCL demos' kernels on PoCL (64-bit build, Wine's OpenCL.dll), in
// process, against the plain C++ reference forms of their formulas on small
// inputs. Each case builds its program through ClDemoSetup on the CPU
// device, as the demos do.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compute/cl_entry_points.h"
#include "compute/compute_queries.h"
#include "compute/compute_traits.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/cldemos/cl_demos_common.h"
#include "orvanta/demos/cldemos/cl_demos_kernels.h"
#include "orvanta/demos/cldemos/cl_demos_rules.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_kernel_source.h"
#include "orvanta/demos/opencl/cl_local_size.h"

namespace {

// Matches the calling convention of the random source that InitParticles takes. The numbers come
// from std::rand, so the std::srand call before each InitParticles decides the start state and
// makes a failure repeatable.
int CLDEMO_CDECL CRandom() { return std::rand(); }

// One kernel of one program on the CPU device, with its buffers.
class KernelRun {
 public:
  // Works only after QueryOpenCl has filled gApp.compute, so tests create a KernelRun from a
  // ClKernels fixture. A constructor cannot use ASSERT, so a failed setup is only stored. Callers
  // must check ok() before touching cl, and message() tells why the setup failed.
  KernelRun(const char* source, const char* kernel) {
    ClDemoRequest request;
    request.deviceType = CL_DEVICE_TYPE_CPU;
    request.embeddedSource = source;
    request.kernelName = kernel;
    result_ = ClDemoSetup(gApp.compute, gApp.demoSettings, request, cl);
  }
  // The buffers belong to this object: a test that released one itself would have it released
  // twice. They go before ClDemoRelease gives up the objects of the setup they were created from.
  ~KernelRun() {
    for (cl_mem m : mems_) clReleaseMemObject(m);
    ClDemoRelease(cl);
  }
  bool ok() const { return result_.ok(); }
  const std::string& message() const { return result_.message; }

  // Returns a handle that stays valid until the KernelRun is destroyed. A failed creation is
  // reported and gives null, but the test goes on, because a function with a return value can only
  // use EXPECT.
  cl_mem buffer(std::size_t bytes, const void* initial = nullptr) {
    cl_int error = CL_SUCCESS;
    cl_mem m = clCreateBuffer(cl.context, CL_MEM_READ_WRITE, bytes, nullptr, &error);
    EXPECT_NE(m, nullptr) << error;
    if (m != nullptr) {
      mems_.push_back(m);
      if (initial != nullptr) {
        // CL_TRUE makes the write blocking, so the caller may change or free the host array as
        // soon as buffer() returns. The particle test relies on this when the reference later
        // steps the same vectors in place.
        EXPECT_EQ(clEnqueueWriteBuffer(cl.queue, m, CL_TRUE, 0, bytes, initial, 0, nullptr, nullptr),
                  CL_SUCCESS);
      }
    }
    return m;
  }
  // The argument size is taken from the C++ type, so the variable's type must match the kernel
  // parameter. An array is not reduced to a pointer here: const float mouse[2] gives T = float[2]
  // and passes 8 bytes. A failed ASSERT leaves only this helper, and the test continues to run().
  template <typename T>
  void arg(cl_uint index, const T& value) {
    ASSERT_EQ(clSetKernelArg(cl.kernel, index, sizeof(T), &value), CL_SUCCESS) << index;
  }
  // A size with a null value is how OpenCL reserves local memory for each work-group; there is no
  // host data to pass.
  void localArg(cl_uint index, std::size_t bytes) {
    ASSERT_EQ(clSetKernelArg(cl.kernel, index, bytes, nullptr), CL_SUCCESS) << index;
  }
  // Waits for the kernel to end, so buffers can be read afterwards and a clock around the call
  // covers the execution, not just the enqueue. Returns the first error. A null local lets OpenCL
  // choose the group size.
  cl_int run(cl_uint dims, const std::size_t* global, const std::size_t* local) {
    cl_int e = clEnqueueNDRangeKernel(cl.queue, cl.kernel, dims, nullptr, global, local, 0, nullptr,
                                      nullptr);
    if (e == CL_SUCCESS) e = clFinish(cl.queue);
    return e;
  }
  void read(cl_mem m, std::size_t bytes, void* out) {
    ASSERT_EQ(clEnqueueReadBuffer(cl.queue, m, CL_TRUE, 0, bytes, out, 0, nullptr, nullptr), CL_SUCCESS);
  }

  // Public because the tests need the group size limit, the device and the kernel handle for calls
  // this class does not wrap.
  ClDemoObjects cl;

 private:
  ClSetupResult result_;
  std::vector<cl_mem> mems_;
};

// Shares one OpenCL query among the tests of a suite. GoogleTest runs the suite set-up and
// tear-down once per suite, so the parameterised suites derived from this class each query and
// release again.
class ClKernels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ApplyDefaultValues(gApp);
    QueryOpenCl(gApp.compute);
  }
  static void TearDownTestSuite() { ReleaseOpenCl(gApp.compute); }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test tries to build a
    // kernel without a platform.
    ASSERT_GE(ClPlatformCount(gApp.compute), 1) << "no OpenCL platform (PoCL expected)";
    // gApp is global and KernelRun hands these settings to ClDemoSetup, so the value is set again
    // before each test.
    gApp.demoSettings.clDemoExplicitWorkgroupSize = 1;
  }
};

std::string JuliaSource() {
  char path[MAX_PATH + 64];
  EXPECT_TRUE(ProgramMediaPath(kJuliaKernelFile, path, sizeof path));
  std::string text;
  EXPECT_TRUE(ReadKernelFile(path, text)) << path;
  return text;
}

// The allowance is absolute near zero and relative for large values. With tolerance 1e-4, a host
// value of 0 allows 0.0001 and one of 300 allows 0.0301. A failure returns only from this helper,
// so the caller's loop goes on to the remaining elements.
void NearlyEqual(float device, float host, float tolerance, const char* what, std::uint32_t i) {
  ASSERT_NEAR(device, host, tolerance + tolerance * std::fabs(host)) << what << " of " << i;
}

// ---- Particles ----

class ParticleStep : public ClKernels, public testing::WithParamInterface<ParticleKernel> {};

TEST_P(ParticleStep, OneStepEqualsTheReference) {
  const ParticleKernel variant = GetParam();
  KernelRun k(ParticlesEmbeddedSource(), ParticleKernelName(variant));
  ASSERT_TRUE(k.ok()) << k.message();
  // 1001 particles: with groups of the device's size the last ones are idle.
  const cl_uint count = 1001;
  std::srand(7);
  std::vector<ParticleState> states(count);
  std::vector<float> positions(2 * count);
  InitParticles(CRandom, states.data(), positions.data(), count, 400, 300);
  // Some particles near the mouse, one exactly on it.
  positions[0] = 150;
  positions[1] = 100;
  // Spreads particles 1 to 39 over x offsets of -45 to 42 and y offsets of -44 to 41 around the
  // mouse. For i = 1 the offsets are 3 - 45 = -42 and 7 - 45 = -38, which gives the point (108,
  // 62).
  for (int i = 1; i < 40; ++i) {
    positions[2 * i] = 150.0f + static_cast<float>(i * 3 % 90) - 45;
    positions[2 * i + 1] = 100.0f + static_cast<float>(i * 7 % 90) - 45;
  }
  const float mouse[2] = {150, 100};
  const float dims[2] = {400, 300};
  const float time = 1.3f;
  cl_mem stateBuffer = k.buffer(count * sizeof(ParticleState), states.data());
  cl_mem positionBuffer = k.buffer(count * 8, positions.data());
  k.arg(0, stateBuffer);
  k.arg(1, positionBuffer);
  k.arg(2, count);
  k.arg(3, mouse);
  k.arg(4, dims);
  k.arg(5, time);
  const std::size_t local = ClGroupX(k.cl.maxGroupSize);
  // The global size has to be a multiple of the group size. A group of 256 would need 1024
  // work-items, 23 more than there are particles, which is why the kernel also gets count as an
  // argument.
  const std::size_t global = static_cast<std::size_t>(ClGlobalSize(count, static_cast<std::uint32_t>(local)));
  ASSERT_EQ(k.run(1, &global, &local), CL_SUCCESS);
  std::vector<ParticleState> deviceStates(count);
  std::vector<float> devicePositions(2 * count);
  k.read(stateBuffer, count * sizeof(ParticleState), deviceStates.data());
  k.read(positionBuffer, count * 8, devicePositions.data());

  // Steps the host arrays in place from the same start values the device received. It must come
  // after the uploads, or the device would start one step ahead.
  ParticleStepReference(variant, states.data(), positions.data(), count, mouse, dims, time);
  // The native sine may be a coarser approximation.
  const float tolerance = variant == ParticleKernel::NativeSine ? 2e-3f : 1e-4f;
  for (cl_uint i = 0; i < count; ++i) {
    NearlyEqual(devicePositions[2 * i], positions[2 * i], tolerance, "x", i);
    NearlyEqual(devicePositions[2 * i + 1], positions[2 * i + 1], tolerance, "y", i);
    NearlyEqual(deviceStates[i].vel[0], states[i].vel[0], tolerance, "vx", i);
    NearlyEqual(deviceStates[i].vel[1], states[i].vel[1], tolerance, "vy", i);
    // Start position, mass and radius stay.
    ASSERT_EQ(deviceStates[i].pos[0], states[i].pos[0]) << i;
    ASSERT_EQ(deviceStates[i].mass, states[i].mass) << i;
    ASSERT_EQ(deviceStates[i].radius, 10.0f) << i;
  }
  // The particles near the mouse were pushed far.
  float moved = 0;
  // No start offset in x exceeds 45 in size, so a distance above 45 shows that the kernel itself
  // moved a particle outward. Particle 0, exactly on the mouse, is left out.
  for (int i = 1; i < 40; ++i) moved = std::fmax(moved, std::fabs(devicePositions[2 * i] - 150.0f));
  EXPECT_GT(moved, 45.0f);
}

INSTANTIATE_TEST_SUITE_P(Variants, ParticleStep,
                         testing::Values(ParticleKernel::Plain, ParticleKernel::Sine,
                                         ParticleKernel::NativeSine),
                         [](const testing::TestParamInfo<ParticleKernel>& p) {
                           // These become the last part of the test names, as in
                           // Variants/ParticleStep.OneStepEqualsTheReference/Sine. GoogleTest
                           // requires them to be unique and without spaces.
                           return std::string(p.param == ParticleKernel::Plain  ? "Plain"
                                              : p.param == ParticleKernel::Sine ? "Sine"
                                                                                : "NativeSine");
                         });

// ---- Post-processing ----

std::vector<std::uint32_t> RunPostFx(bool localMemory, const std::vector<std::uint32_t>& input,
                                     int width, int height) {
  KernelRun k(PostFxEmbeddedSource(), PostFxKernelName(localMemory));
  EXPECT_TRUE(k.ok()) << k.message();
  // An empty result makes the size checks in the callers fail before they index into it.
  if (!k.ok()) return {};
  const std::size_t bytes = input.size() * 4;
  cl_mem in = k.buffer(bytes, input.data());
  // This pattern is uploaded as the output buffer's first content, so a pixel the kernel skips
  // comes back as 0xDEADBEEF and not as a plausible colour.
  std::vector<std::uint32_t> out(input.size(), 0xDEADBEEFu);
  cl_mem outBuffer = k.buffer(bytes, out.data());
  // The local-memory kernel keeps groups of 16 x 16, the size its local buffer is reserved for
  // below. The other kernel takes a group that fits the device.
  std::size_t local[2] = {16, 16};
  if (!localMemory) {
    const ClGroupSize g = ClGroup2d(k.cl.maxGroupSize);
    local[0] = g.x;
    local[1] = g.y;
  }
  // A tile is the group plus a border of one radius on both sides: 16 + 2 * 8 = 32 for a group 16
  // wide and a radius of 8.
  const int tileWidth = static_cast<int>(local[0]) + 2 * kPostFxRadius;
  const int radius = kPostFxRadius;
  k.arg(0, in);
  k.arg(1, outBuffer);
  k.arg(2, width);
  k.arg(3, height);
  k.arg(4, tileWidth);
  k.arg(5, radius);
  k.arg(6, kPostFxThreshold);
  k.arg(7, kPostFxHighlight);
  // Argument 8 is set for the local-memory kernel only.
  if (localMemory) k.localArg(8, static_cast<std::size_t>(PostFxLocalBytes(16, 16)));
  // Both sides are rounded up to whole groups. An image of 45 x 37 with groups of 16 x 16 runs 48
  // x 48 work-items, so some lie outside the image.
  const std::size_t global[2] = {
      static_cast<std::size_t>(ClGlobalSize(static_cast<std::uint64_t>(width), static_cast<std::uint32_t>(local[0]))),
      static_cast<std::size_t>(ClGlobalSize(static_cast<std::uint64_t>(height), static_cast<std::uint32_t>(local[1])))};
  EXPECT_EQ(k.run(2, global, local), CL_SUCCESS);
  k.read(outBuffer, bytes, out.data());
  return out;
}

TEST_F(ClKernels, PostFxBlackStaysBlackAndAWhitePixelSpreadsAsTheFormulaSays) {
  // 45 x 37: neither side a multiple of 16.
  const int w = 45, h = 37;
  std::vector<std::uint32_t> black(w * h, 0);
  for (bool local : {false, true}) {
    const std::vector<std::uint32_t> out = RunPostFx(local, black, w, h);
    ASSERT_EQ(out.size(), black.size());
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0u) << "local " << local << " at " << i;
  }
  std::vector<std::uint32_t> white = black;
  // The pixel (22, 18) is the centre of the 45 x 37 image. It is at least 18 pixels from every
  // border, so a disc of radius 8 is not cut off.
  white[18 * w + 22] = 0xFFFFFFu;
  std::vector<std::uint32_t> expected(w * h);
  PostFxReference(white.data(), expected.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  for (bool local : {false, true}) {
    const std::vector<std::uint32_t> out = RunPostFx(local, white, w, h);
    ASSERT_EQ(out.size(), expected.size());
    int lit = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = out[y * w + x];
        ASSERT_EQ(p, expected[y * w + x]) << "local " << local << " at " << x << "," << y;
        lit += p != 0;
      }
    }
    // 197 is the number of integer points with x*x + y*y <= 64. This count and the level below are
    // fixed numbers, so they would also catch an error that the kernel and the reference share.
    EXPECT_EQ(lit, 197) << "the disc of radius 8";
    EXPECT_EQ(out[18 * w + 22], 0x050505u);
  }
}

TEST_F(ClKernels, PostFxGlobalAndLocalKernelsEqualTheReferenceOnAnyImage) {
  const int w = 53, h = 29;
  std::srand(11);
  std::vector<std::uint32_t> image(w * h);
  for (std::uint32_t& p : image) {
    // Two draws are joined because one std::rand() is only sure to give 15 bits. The top byte gets
    // random bits too, and the comparison below covers it.
    p = (static_cast<std::uint32_t>(std::rand()) << 16) ^ static_cast<std::uint32_t>(std::rand());
  }
  // A bright block to trigger the highlight, next to the border (clamping).
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) image[y * w + x] = 0xF0F0F0u;
  }
  std::vector<std::uint32_t> expected(w * h);
  PostFxReference(image.data(), expected.data(), w, h, kPostFxRadius, kPostFxThreshold, kPostFxHighlight);
  const std::vector<std::uint32_t> global = RunPostFx(false, image, w, h);
  const std::vector<std::uint32_t> local = RunPostFx(true, image, w, h);
  ASSERT_EQ(global.size(), expected.size());
  ASSERT_EQ(local.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(global[i], expected[i]) << "global at " << i;
    ASSERT_EQ(local[i], expected[i]) << "local at " << i;
  }
}

// ---- Surface deformer ----

class DeformerHeights : public ClKernels, public testing::WithParamInterface<int> {};

TEST_P(DeformerHeights, PositionsAndNormalsEqualTheReference) {
  // Bit 0 of the parameter selects the native kernel and bit 1 the one with the check buffer, so
  // the values 0 to 3 cover all four combinations.
  const bool native = (GetParam() & 1) != 0;
  const bool check = (GetParam() & 2) != 0;
  KernelRun k(DeformerEmbeddedSource(), DeformerKernelName(native, check));
  ASSERT_TRUE(k.ok()) << k.message();
  // 101 x 51 vertices (segments 100 and 50).
  const cl_uint w = 101, h = 51;
  const std::size_t bytes = static_cast<std::size_t>(w) * h * 16;
  // A vertex the kernel does not write keeps -1234 and fails the comparison. In the check buffer,
  // which takes only the first w * h values, the negative number fails the test for a positive
  // sum.
  std::vector<float> sentinel(w * h * 4, -1234.0f);
  cl_mem positions = k.buffer(bytes, sentinel.data());
  cl_mem normals = k.buffer(bytes, sentinel.data());
  cl_mem checks = check ? k.buffer(static_cast<std::size_t>(w) * h * 4, sentinel.data()) : nullptr;
  const float frequency = kDeformerFrequency, time = 0.7f;
  // The extra work is requested only from the check kernels; the others get zero for both counts.
  const cl_uint sinWork = check ? 3u : 0u, madWork = check ? 1u : 0u;
  k.arg(0, positions);
  k.arg(1, normals);
  k.arg(2, w);
  k.arg(3, h);
  k.arg(4, frequency);
  k.arg(5, time);
  k.arg(6, sinWork);
  k.arg(7, madWork);
  if (check) k.arg(8, checks);
  const ClGroupSize g = ClGroup2d(k.cl.maxGroupSize);
  const std::size_t local[2] = {g.x, g.y};
  const std::size_t global[2] = {static_cast<std::size_t>(ClGlobalSize(w, g.x)),
                                 static_cast<std::size_t>(ClGlobalSize(h, g.y))};
  ASSERT_EQ(k.run(2, global, local), CL_SUCCESS);
  std::vector<float> p(w * h * 4), n(w * h * 4);
  k.read(positions, bytes, p.data());
  k.read(normals, bytes, n.data());
  const float tolerance = native ? 3e-3f : 2e-4f;
  for (cl_uint y = 0; y < h; ++y) {
    for (cl_uint x = 0; x < w; ++x) {
      float rp[4], rn[4];
      DeformerVertexReference(x, y, w, h, frequency, time, rp, rn);
      // Four floats per vertex, row by row: x = 2, y = 1 starts at (101 + 2) * 4 = 412. Dividing
      // by 4 again gives the vertex number for the failure message.
      const std::size_t o = (static_cast<std::size_t>(y) * w + x) * 4;
      for (int c = 0; c < 4; ++c) {
        NearlyEqual(p[o + c], rp[c], tolerance, "position", static_cast<std::uint32_t>(o / 4));
        // Normals get ten times the tolerance of positions: 2e-3, or 3e-2 with the native kernels.
        NearlyEqual(n[o + c], rn[c], tolerance * 10, "normal", static_cast<std::uint32_t>(o / 4));
      }
    }
  }
  if (check) {
    std::vector<float> sums(w * h);
    k.read(checks, static_cast<std::size_t>(w) * h * 4, sums.data());
    for (float s : sums) {
      ASSERT_TRUE(std::isfinite(s));
      ASSERT_GT(s, 0.0f);  // every vertex wrote its sums (sine terms are positive)
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DeformerHeights, testing::Values(0, 1, 2, 3));

// ---- Julia set ----

TEST_F(ClKernels, JuliaWritesOnlyInsideTheImageForAnyGroupSize) {
  const std::string source = JuliaSource();
  KernelRun k(source.c_str(), "QJuliaKernel");
  ASSERT_TRUE(k.ok()) << k.message();
  const cl_uint side = 37;
  const std::size_t pixels = static_cast<std::size_t>(side) * side;
  JuliaAnimation a = JuliaStart();
  const float precision = kJuliaPrecision;

  // Renders one image with the given group size and returns it with guard extra words behind it.
  // Each call makes a new buffer, which k keeps until the test ends.
  auto render = [&](const std::size_t* local, std::size_t guard) {
    std::vector<std::uint32_t> out(pixels + guard, 0xA5A5A5A5u);
    cl_mem buffer = k.buffer(out.size() * 4, out.data());
    k.arg(0, buffer);
    clSetKernelArg(k.cl.kernel, 1, 16, a.mu);
    clSetKernelArg(k.cl.kernel, 2, 16, a.diffuse);
    k.arg(3, precision);
    k.arg(4, side);
    std::size_t global[2] = {side, side};
    // Without a group size exactly 37 x 37 work-items run and none lies outside the image. With
    // groups of 16 x 16 the range grows to 48 x 48, and the kernel has to skip the surplus.
    if (local != nullptr) {
      global[0] = static_cast<std::size_t>(ClGlobalSize(side, static_cast<std::uint32_t>(local[0])));
      global[1] = static_cast<std::size_t>(ClGlobalSize(side, static_cast<std::uint32_t>(local[1])));
    }
    EXPECT_EQ(k.run(2, global, local), CL_SUCCESS);
    k.read(buffer, out.size() * 4, out.data());
    return out;
  };
  // The image with exactly s x s work-items.
  const std::vector<std::uint32_t> reference = render(nullptr, 0);
  ASSERT_EQ(reference.size(), pixels);
  // Every pixel written, opaque; the centre shows the set, a corner does not.
  for (std::uint32_t p : reference) ASSERT_EQ(p >> 24, 0xFFu);
  EXPECT_NE(reference[(side / 2) * side + side / 2] & 0xFFFFFFu, 0u);
  EXPECT_EQ(reference[0] & 0xFFFFFFu, 0u);

  std::size_t maxGroup = 0;
  // Asks for the limit of this kernel on this device, as enqueueing a larger group would fail.
  ASSERT_EQ(clGetKernelWorkGroupInfo(k.cl.kernel, k.cl.device, CL_KERNEL_WORK_GROUP_SIZE,
                                     sizeof maxGroup, &maxGroup, nullptr),
            CL_SUCCESS);
  const ClGroupSize g = ClGroup2d(static_cast<std::uint32_t>(maxGroup));
  const std::size_t groups[][2] = {{1, 1}, {7, 1}, {7, 7}, {16, 1}, {16, 16}, {g.x, g.y}};
  // Room for every work-item beyond the image: a write there would show.
  const std::size_t guard = 64 * 64 * 4;
  for (const auto& local : groups) {
    // Sizes above the limit are skipped, not failed: a limit of 128 would leave out 16 x 16.
    if (local[0] * local[1] > maxGroup) continue;
    const std::vector<std::uint32_t> out = render(local, guard);
    for (std::size_t i = 0; i < pixels; ++i) {
      ASSERT_EQ(out[i], reference[i]) << "group " << local[0] << "x" << local[1] << " pixel " << i;
    }
    for (std::size_t i = pixels; i < out.size(); ++i) {
      ASSERT_EQ(out[i], 0xA5A5A5A5u) << "group " << local[0] << "x" << local[1]
                                     << " wrote beyond the image at " << i;
    }
  }
}

// ---- Figures (not a ctest entry): kernel time per million particles ----

TEST_F(ClKernels, FiguresParticleKernelAgainstTheHostReference) {
  KernelRun k(ParticlesEmbeddedSource(), ParticleKernelName(ParticleKernel::Plain));
  ASSERT_TRUE(k.ok()) << k.message();
  const cl_uint count = 1000000;
  std::srand(3);
  std::vector<ParticleState> states(count);
  std::vector<float> positions(2 * count);
  InitParticles(CRandom, states.data(), positions.data(), count, 640, 480);
  cl_mem stateBuffer = k.buffer(count * sizeof(ParticleState), states.data());
  cl_mem positionBuffer = k.buffer(count * 8, positions.data());
  const float mouse[2] = {320, 240}, dims[2] = {640, 480};
  const float time = 0;
  k.arg(0, stateBuffer);
  k.arg(1, positionBuffer);
  k.arg(2, count);
  k.arg(3, mouse);
  k.arg(4, dims);
  k.arg(5, time);
  const std::size_t local = ClGroupX(k.cl.maxGroupSize);
  const std::size_t global = static_cast<std::size_t>(ClGlobalSize(count, static_cast<std::uint32_t>(local)));
  // The first run stays outside the measured time, so one-time costs do not enter the average.
  ASSERT_EQ(k.run(1, &global, &local), CL_SUCCESS);  // warm-up
  const int rounds = 20;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) ASSERT_EQ(k.run(1, &global, &local), CL_SUCCESS);
  auto t1 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    ParticleStepReference(ParticleKernel::Plain, states.data(), positions.data(), count, mouse, dims, time);
  }
  auto t2 = std::chrono::steady_clock::now();
  // Each round steps 1,000,000 particles, so the mean time of a round is already the figure per
  // million.
  const double device = std::chrono::duration<double, std::milli>(t1 - t0).count() / rounds;
  const double host = std::chrono::duration<double, std::milli>(t2 - t1).count() / rounds;
  std::printf("[ figures ] particle kernel per million particles: PoCL %.2f ms (group %zu), "
              "plain C++ reference %.2f ms\n", device, local, host);
  // The speed itself is only printed. No limit is set on it, so a slow machine does not fail the
  // test.
  EXPECT_GT(device, 0.0);
}

}  // namespace
