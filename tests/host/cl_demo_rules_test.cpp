// The OpenCL demos' shared rules: local sizes, global sizes, device choice,
// sharing, build options, context properties and the bounded kernel-file read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "compute/compute_records.h"
#include "orvanta/demos/opencl/cl_demo_rules.h"
#include "orvanta/demos/opencl/cl_kernel_source.h"
#include "orvanta/demos/opencl/cl_local_size.h"

namespace {

struct LocalSizeCase {
  std::uint32_t maxGroupSize;
  std::uint32_t x, y;
};

TEST(ClLocalSize, GroupsFromTheKernelsMaximum) {
  // In these rows x is the maximum shifted right by 5, at least 1, and y is the maximum divided by
  // x: 256 gives 8 and 256 / 8 = 32, while 33 gives 1 and 33. A maximum of 0 still gives 1 by 1.
  const LocalSizeCase cases[] = {
      {1024, 32, 32}, {256, 8, 32}, {4096, 128, 32}, {64, 2, 32},
      // Below 32 the shift gives 0: the group is 1 wide, never 0.
      {16, 1, 16}, {31, 1, 31}, {2, 1, 2}, {32, 1, 32}, {33, 1, 33},
      {1, 1, 1}, {0, 1, 1},
  };
  for (const LocalSizeCase& c : cases) {
    EXPECT_EQ(ClGroupX(c.maxGroupSize), c.x) << c.maxGroupSize;
    const ClGroupSize g = ClGroup2d(c.maxGroupSize);
    EXPECT_EQ(g.x, c.x) << c.maxGroupSize;
    EXPECT_EQ(g.y, c.y) << c.maxGroupSize;
  }
  // No group is ever larger than the maximum the device allows.
  for (std::uint32_t m = 1; m <= 5000; ++m) {
    // The sweep starts at 1 because the 1 by 1 group for 0 is larger than that maximum.
    const ClGroupSize g = ClGroup2d(m);
    ASSERT_GE(g.x, 1u);
    ASSERT_GE(g.y, 1u);
    // Widened before multiplying, so an oversized product cannot wrap round to a value below m.
    ASSERT_LE(static_cast<std::uint64_t>(g.x) * g.y, m) << m;
  }
}

TEST(ClLocalSize, GlobalSizesAreMultiplesOfTheLocalSize) {
  struct Case {
    std::uint64_t extent;
    std::uint32_t local;
    std::uint64_t global;
  };
  // Rounds up to the next multiple: 1001 with 8 gives 126 * 8 = 1008. An extent of 0 stays 0, a
  // local size of 0 leaves the extent unchanged instead of dividing by it, and the row above 2^33
  // fails if the sum is done in 32 bits.
  for (const Case& c : {Case{1000, 8, 1000}, Case{1001, 8, 1008}, Case{1000000, 32, 1000000},
                        Case{1, 32, 32}, Case{0, 32, 0}, Case{512, 1, 512},
                        Case{(1ull << 33) + 1, 32, (1ull << 33) + 32}, Case{5, 0, 5}}) {
    EXPECT_EQ(ClGlobalSize(c.extent, c.local), c.global) << c.extent << " / " << c.local;
  }
}

TEST(ClDemoRules, BuildOptionsFollowThePlatformVersion) {
  struct Case {
    ClBuildRule rule;
    const char* version;
    const char* options;
  };
  // Fast math takes both the rule and a matching version. Otherwise the result is an empty string,
  // also for a null version; EXPECT_STREQ would not accept a null pointer in its place.
  for (const Case& c : {Case{ClBuildRule::FastMathOnNvidia, "OpenCL 1.1 CUDA 4.2.1", "-cl-fast-relaxed-math"},
                        Case{ClBuildRule::FastMathOnNvidia, "OpenCL 1.0 NVIDIA", "-cl-fast-relaxed-math"},
                        Case{ClBuildRule::FastMathOnNvidia, "OpenCL 3.0 PoCL 3.1+debian", ""},
                        Case{ClBuildRule::FastMathOnNvidia, nullptr, ""},
                        Case{ClBuildRule::None, "OpenCL 1.1 CUDA 4.2.1", ""}}) {
    EXPECT_STREQ(ClBuildOptions(c.rule, c.version), c.options) << (c.version ? c.version : "null");
  }
}

TEST(ClDemoRules, ChosenDeviceStaysInsideTheList) {
  struct Case {
    std::int32_t selection, count, chosen;
  };
  // A selection outside the list falls back to device 0, including 2 of 2, the first index past
  // the end. An empty list has no device to fall back to and gives -1.
  for (const Case& c : {Case{1, 2, 1}, Case{3, 2, 0}, Case{2, 2, 0}, Case{-1, 2, 0},
                        Case{0, 0, -1}, Case{5, 0, -1}, Case{0, 1, 0}}) {
    EXPECT_EQ(ClChosenDeviceIndex(c.selection, c.count), c.chosen)
        << c.selection << " of " << c.count;
  }
}

// The resolver takes no arguments, so its call count and its answer have to live outside it.
int gResolveCalls = 0;
bool gResolveAnswer = true;
bool countingResolve() {
  ++gResolveCalls;
  return gResolveAnswer;
}

TEST(ClDemoRules, SharingNeedsInteropAndEitherAtiStreamOrTheGlSharingExtension) {
  // The two records differ only in cl_khr_gl_sharing, so a different outcome comes from that name.
  OpenClDeviceRecord sharingGpu{};
  SplitClExtensions("cl_khr_fp64 cl_khr_gl_sharing", sharingGpu.extensions);
  OpenClDeviceRecord plainGpu{};
  SplitClExtensions("cl_khr_fp64", plainGpu.extensions);

  struct Case {
    const char* what;
    bool interop;
    cl_device_type type;
    const char* version;
    const OpenClDeviceRecord* device;
    bool resolves;
    bool sharing;
    int resolveCalls;
  };
  // The call counts fix the order of the checks. Interop off or a missing record ends before the
  // resolver; an ATI Stream GPU is accepted without it, even with the extension unlisted. The
  // unlisted extension still costs one call, so resolving comes before the extension check. The
  // same ATI version on a CPU takes the ordinary path.
  const Case cases[] = {
      {"interop off", false, CL_DEVICE_TYPE_GPU, "OpenCL 1.1 CUDA", &sharingGpu, true, false, 0},
      {"extension listed", true, CL_DEVICE_TYPE_GPU, "OpenCL 1.1 CUDA", &sharingGpu, true, true, 1},
      {"sharing entry points missing", true, CL_DEVICE_TYPE_GPU, "OpenCL 1.1", &sharingGpu, false,
       false, 1},
      {"extension not listed", true, CL_DEVICE_TYPE_GPU, "OpenCL 1.1", &plainGpu, true, false, 1},
      {"no device record", true, CL_DEVICE_TYPE_GPU, "OpenCL 1.1", nullptr, true, false, 0},
      {"ATI Stream GPU", true, CL_DEVICE_TYPE_GPU, "OpenCL 1.0 ATI-Stream-v2.0.0", &plainGpu, false,
       true, 0},
      {"ATI Stream CPU", true, CL_DEVICE_TYPE_CPU, "OpenCL 1.0 ATI-Stream-v2.0.0", &plainGpu, true,
       false, 1},
  };
  for (const Case& c : cases) {
    gResolveCalls = 0;
    gResolveAnswer = c.resolves;
    EXPECT_EQ(ClSharingWanted(c.interop, c.type, c.version, c.device, countingResolve), c.sharing)
        << c.what;
    EXPECT_EQ(gResolveCalls, c.resolveCalls) << c.what;
  }
}

TEST(ClDemoRules, ContextProperties) {
  cl_context_properties p[kClContextPropertySlots];
  const auto platform = reinterpret_cast<cl_platform_id>(0x1234);
  const void* gl = reinterpret_cast<const void*>(0x5678);
  const void* dc = reinterpret_cast<const void*>(0x9ABC);
  // The count includes the closing 0: one pair and the end make 3, three pairs and the end make 7.
  // ASSERT stops the test before it reads slots that were not filled.
  ASSERT_EQ(ClContextProperties(p, platform, false, gl, dc), 3u);
  EXPECT_EQ(p[0], 0x1084);
  EXPECT_EQ(p[1], 0x1234);
  EXPECT_EQ(p[2], 0);
  ASSERT_EQ(ClContextProperties(p, platform, true, gl, dc), 7u);
  // Keys and values alternate, with gl after 0x2008 and dc after 0x200B.
  const cl_context_properties expected[] = {0x1084, 0x1234, 0x2008, 0x5678, 0x200B, 0x9ABC, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i], expected[i]) << i;
  EXPECT_STREQ(ClDeviceTypeWord(CL_DEVICE_TYPE_GPU), "GPU");
  EXPECT_STREQ(ClDeviceTypeWord(CL_DEVICE_TYPE_CPU), "CPU");
}

// Gives each test a fresh folder. Files must be made through write(), which notes their paths for
// TearDown.
class KernelFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char pattern[] = "/tmp/orvanta-kernel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // Files go first, since rmdir removes only an empty folder.
    for (const std::string& f : files) std::remove(f.c_str());
    rmdir(folder.c_str());
  }
  // Binary mode and the explicit size store CR LF and zero bytes unchanged. The check is EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  std::string write(const char* name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    files.push_back(path);
    return path;
  }
  std::string folder;
  std::vector<std::string> files;
};

TEST_F(KernelFile, ReadWholeAsBytesWithinTheBound) {
  std::string text = "stale";
  // The length is spelled out because the text holds a zero byte: 46 characters of code, CR, LF,
  // the zero and x make 50. Without it the string would end at the zero.
  const std::string source = std::string("__kernel void k(__global int* o) { o[0] = 1; }\r\n\0x", 50);
  ASSERT_TRUE(ReadKernelFile(write("k.cl", source).c_str(), text));
  EXPECT_EQ(text, source);  // bytes as they are: CR LF kept, terminated after the bytes read

  // The bound is inclusive: exactly this size is read, and one byte more is refused in the next
  // test.
  const std::string atLimit(kMaxKernelFileBytes, 'a');
  ASSERT_TRUE(ReadKernelFile(write("limit.cl", atLimit).c_str(), text));
  EXPECT_EQ(text.size(), kMaxKernelFileBytes);
}

TEST_F(KernelFile, AnyFailureIsAMissingFile) {
  std::string text = "stale";
  EXPECT_FALSE(ReadKernelFile((folder + "/absent.cl").c_str(), text));
  EXPECT_TRUE(text.empty());
  // Filled again before each call, as the previous failure emptied it and the check would
  // otherwise prove nothing.
  text = "stale";
  EXPECT_FALSE(ReadKernelFile(write("empty.cl", "").c_str(), text));
  EXPECT_TRUE(text.empty());
  text = "stale";
  EXPECT_FALSE(ReadKernelFile(write("big.cl", std::string(kMaxKernelFileBytes + 1, 'b')).c_str(), text));
  EXPECT_TRUE(text.empty());
  // On Linux fopen can open a folder for reading and only the read fails, so a successful open is
  // not enough to accept a path.
  EXPECT_FALSE(ReadKernelFile(folder.c_str(), text));  // a folder, not a file
  EXPECT_FALSE(ReadKernelFile(nullptr, text));
  EXPECT_FALSE(ReadKernelFile("", text));
}

}  // namespace
