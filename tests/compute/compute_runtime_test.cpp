// The compute-API queries and the demos' shared OpenCL set-up against the
// system's own OpenCL.dll (Wine's, which reaches PoCL in a 64-bit process
// and finds no platform in a 32-bit one). The cases run where their runtime
// exists: Pocl.* in the 64-bit build (compared with clinfo on the Linux
// side), NoPlatform.* in the 32-bit build.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compute/cl_entry_points.h"
#include "compute/compute_queries.h"
#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_local_size.h"
#include "tests/compute/clinfo_values.h"
#include "tests/compute/gl_context.h"

namespace {

// Shared fixture for both suites. The tests work on the global gApp, so SetUp puts its default
// values back first and TearDown releases what a query stored in it; without that, one test's
// platforms would still be there for the next. Kernel sources go through writeFile into a
// directory of the process's own, and the files vector is what TearDown uses to empty it.
class Runtime : public testing::Test {
 protected:
  void SetUp() override {
    ApplyDefaultValues(gApp);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns a path that ends in a backslash, so the name is appended directly. The
    // process id keeps two test processes running at once out of each other's files; tests within
    // one process reuse the same name, as TearDown removes the directory each time.
    work = std::string(temp) + "orvanta-runtime-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(work.c_str(), nullptr);
  }
  void TearDown() override {
    ReleaseOpenCl(gApp.compute);
    // Holds for every test, also one whose query found no platform: after the release no runtime
    // may be left for the next test to pick up.
    EXPECT_EQ(ClEntryPoints::runtime(), nullptr);
    // The files go first because RemoveDirectoryA only removes an empty directory.
    for (const std::string& f : files) DeleteFileA(f.c_str());
    RemoveDirectoryA(work.c_str());
  }
  // Returns the full path by value. Callers must keep that string in a variable while a request
  // uses it, because programFile is given only its c_str(). The path is recorded even if fopen
  // failed; deleting a missing file later does no harm.
  std::string writeFile(const char* name, const std::string& text) {
    const std::string path = work + name;
    // Binary mode keeps each \n as a single byte, so the kernel source reaches the disk unchanged.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    files.push_back(path);
    return path;
  }
  std::string work;
  std::vector<std::string> files;
};

// Adds nothing to Runtime; the class name becomes the suite name, which lets a filter such as
// Pocl.* pick the tests that need a platform.
class Pocl : public Runtime {};

TEST_F(Pocl, TheQueryReportsWhatClinfoReports) {
  const clinfo::Values expected = clinfo::read();
  // Stops here with a clear message, since each at() below would throw on a missing key.
  ASSERT_FALSE(expected.empty()) << "no clinfo values (ORVANTA_CLINFO_RAW)";
  QueryOpenCl(gApp.compute);
  ASSERT_NE(ClEntryPoints::runtime(), nullptr);
  ASSERT_EQ(ClPlatformCount(gApp.compute), 1);
  const OpenClPlatformRecord& p = gApp.compute.openclPlatforms[0];
  EXPECT_EQ(std::string(p.name), expected.at("CL_PLATFORM_NAME"));
  // The expected text is cut to 127 characters, so a longer version string matches when the record
  // holds exactly its first 127.
  EXPECT_EQ(std::string(p.version), expected.at("CL_PLATFORM_VERSION").substr(0, 127));
  EXPECT_EQ(std::string(p.vendor), expected.at("CL_PLATFORM_VENDOR"));
  EXPECT_EQ(std::string(p.profile), expected.at("CL_PLATFORM_PROFILE"));
  EXPECT_NE(p.platformId, nullptr);
  const std::set<std::string> platformExtensions = clinfo::words(expected.at("CL_PLATFORM_EXTENSIONS"));
  // Checked in one direction only: each recorded name must be known to clinfo, but clinfo may list
  // more. The device extensions below must match in both directions.
  for (const auto& e : p.extensions) EXPECT_EQ(platformExtensions.count(e.text), 1u) << e.text;

  ASSERT_EQ(p.deviceCount, 1u);
  const OpenClDeviceRecord& d = p.devices[0];
  EXPECT_EQ(std::string(d.name), expected.at("CL_DEVICE_NAME"));
  EXPECT_EQ(std::string(d.version), expected.at("CL_DEVICE_VERSION"));
  EXPECT_EQ(std::string(d.driverVersion), expected.at("CL_DRIVER_VERSION"));
  EXPECT_EQ(d.type, CL_DEVICE_TYPE_CPU);
  EXPECT_EQ(d.maxComputeUnits, clinfo::number(expected, "CL_DEVICE_MAX_COMPUTE_UNITS"));
  EXPECT_EQ(d.maxClockMhz, clinfo::number(expected, "CL_DEVICE_MAX_CLOCK_FREQUENCY"));
  EXPECT_EQ(d.globalMemSize, clinfo::number(expected, "CL_DEVICE_GLOBAL_MEM_SIZE"));
  EXPECT_EQ(d.globalMemCacheSize, clinfo::number(expected, "CL_DEVICE_GLOBAL_MEM_CACHE_SIZE"));
  EXPECT_EQ(d.maxMemAllocSize, clinfo::number(expected, "CL_DEVICE_MAX_MEM_ALLOC_SIZE"));
  EXPECT_EQ(d.localMemSize, clinfo::number(expected, "CL_DEVICE_LOCAL_MEM_SIZE"));
  // size_t properties: read as 32-bit values they fail in this 64-bit process.
  EXPECT_EQ(d.maxWorkGroupSize, clinfo::number(expected, "CL_DEVICE_MAX_WORK_GROUP_SIZE"));
  // The comparison above would also pass if both sides were 0; this rules that out.
  EXPECT_GT(d.maxWorkGroupSize, 0u);
  EXPECT_EQ(d.maxParameterSize, clinfo::number(expected, "CL_DEVICE_MAX_PARAMETER_SIZE"));
  EXPECT_EQ(d.image2dMaxWidth, clinfo::number(expected, "CL_DEVICE_IMAGE2D_MAX_WIDTH"));
  EXPECT_EQ(d.image3dMaxDepth, clinfo::number(expected, "CL_DEVICE_IMAGE3D_MAX_DEPTH"));
  // Joined with single spaces to match the form of the clinfo value, for example "4096 4096 4096".
  const std::string sizes = std::to_string(d.maxWorkItemSizes[0]) + " " +
                            std::to_string(d.maxWorkItemSizes[1]) + " " +
                            std::to_string(d.maxWorkItemSizes[2]);
  EXPECT_EQ(sizes, expected.at("CL_DEVICE_MAX_WORK_ITEM_SIZES"));
  std::set<std::string> ours;
  for (const auto& e : d.extensions) ours.insert(e.text);
  std::set<std::string> theirs;
  for (const std::string& e : clinfo::words(expected.at("CL_DEVICE_EXTENSIONS"))) {
    // Names hidden by Wine are dropped from the expected side only, so the query reporting one of
    // them would fail the comparison.
    if (!clinfo::hiddenByWine(e)) theirs.insert(e);
  }
  EXPECT_EQ(ours, theirs);
  // The set has already merged duplicates, so only the size of the original list can show a
  // repeated name.
  EXPECT_EQ(ours.size(), d.extensions.size()) << "a name listed twice";
}

// Squares n numbers with the one-dimensional local size of the rule and
// writes the local size the kernel ran with; a second kernel marks an
// n x n image with the two-dimensional local size.
constexpr const char* kTinyKernels =
    "__kernel void Square(__global const int* in, __global int* out, __global int* local_size,\n"
    "                     const unsigned n) {\n"
    "  const size_t i = get_global_id(0);\n"
    "  if (i == 0) local_size[0] = (int)get_local_size(0);\n"
    "  if (i < n) out[i] = in[i] * in[i];\n"
    "}\n"
    "__kernel void Mark(__global int* out, const unsigned n) {\n"
    "  const size_t x = get_global_id(0), y = get_global_id(1);\n"
    "  if (x < n && y < n) out[y * n + x] = (int)(x + 1000 * y);\n"
    "}\n";

TEST_F(Pocl, ATinyKernelRunsWithTheLocalSizeRule) {
  QueryOpenCl(gApp.compute);
  ASSERT_EQ(ClPlatformCount(gApp.compute), 1);
  // With a context current on this thread, a missing OpenGL context cannot be the reason why
  // sharing ends up off below.
  testgl::HiddenGlContext gl;
  ASSERT_TRUE(gl.makeCurrent());
  gApp.demoSettings.clDemoGlInterop = 1;  // asked for, but PoCL's device cannot share with OpenGL

  const std::string file = writeFile("tiny.cl", kTinyKernels);
  ClDemoRequest request;
  request.deviceType = CL_DEVICE_TYPE_CPU;
  request.programFile = file.c_str();
  request.buildRule = ClBuildRule::FastMathOnNvidia;  // not for PoCL
  request.kernelName = "Square";
  request.sharingAllowed = true;
  ClDemoObjects objects;
  ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_FALSE(objects.sharing);
  // A group size of 1 divides every n, which would leave the rounding up of the global size
  // untested.
  ASSERT_GT(objects.maxGroupSize, 1u);
  EXPECT_LE(objects.maxGroupSize, gApp.compute.openclPlatforms[0].devices[0].maxWorkGroupSize);

  const std::uint32_t n = 1001;  // not a multiple of the group
  const std::uint32_t local = ClGroupX(objects.maxGroupSize);
  // The global size must be a multiple of the local one and cover n. With a local size of 256, for
  // instance, 1001 needs at least 1024, and the 23 extra work items are stopped by the kernel's i
  // < n test.
  const std::size_t global = static_cast<std::size_t>(ClGlobalSize(n, local));
  ASSERT_EQ(global % local, 0u);
  ASSERT_GE(global, n);
  // No square is -1, so an element that the read back leaves untouched fails the comparison. The
  // inputs run from -500 to 500, so squares stay at or below 250000 and cannot overflow.
  std::vector<cl_int> in(n), out(n, -1);
  for (std::uint32_t i = 0; i < n; ++i) in[i] = static_cast<cl_int>(i) - 500;
  cl_int error = CL_SUCCESS;
  cl_mem inBuffer = clCreateBuffer(objects.context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                   n * sizeof(cl_int), in.data(), &error);
  ASSERT_NE(inBuffer, nullptr) << error;
  cl_mem outBuffer = clCreateBuffer(objects.context, CL_MEM_WRITE_ONLY, n * sizeof(cl_int), nullptr, &error);
  cl_mem localBuffer = clCreateBuffer(objects.context, CL_MEM_WRITE_ONLY, sizeof(cl_int), nullptr, &error);
  ASSERT_NE(outBuffer, nullptr);
  ASSERT_NE(localBuffer, nullptr);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 0, sizeof inBuffer, &inBuffer), CL_SUCCESS);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 1, sizeof outBuffer, &outBuffer), CL_SUCCESS);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 2, sizeof localBuffer, &localBuffer), CL_SUCCESS);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 3, sizeof n, &n), CL_SUCCESS);
  // The enqueue call reads the local size through a size_t pointer, so the 32-bit value needs a
  // size_t copy.
  const std::size_t localSize = local;
  ASSERT_EQ(clEnqueueNDRangeKernel(objects.queue, objects.kernel, 1, nullptr, &global, &localSize,
                                   0, nullptr, nullptr),
            CL_SUCCESS);
  // CL_TRUE blocks until the data is in out. No event ties the read to the kernel, so the queue's
  // in-order execution is what puts it after the run.
  ASSERT_EQ(clEnqueueReadBuffer(objects.queue, outBuffer, CL_TRUE, 0, n * sizeof(cl_int),
                                out.data(), 0, nullptr, nullptr),
            CL_SUCCESS);
  cl_int ranWith = 0;
  ASSERT_EQ(clEnqueueReadBuffer(objects.queue, localBuffer, CL_TRUE, 0, sizeof ranWith, &ranWith,
                                0, nullptr, nullptr),
            CL_SUCCESS);
  EXPECT_EQ(static_cast<std::uint32_t>(ranWith), local);
  for (std::uint32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], in[i] * in[i]) << i;
  // The buffers belong to the test, not to objects, so they are released here, before
  // ClDemoRelease.
  for (cl_mem m : {inBuffer, outBuffer, localBuffer}) EXPECT_EQ(clReleaseMemObject(m), CL_SUCCESS);
  ClDemoRelease(objects);

  // The two-dimensional kernel with groupX x groupY.
  request.kernelName = "Mark";
  r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  ASSERT_TRUE(r.ok()) << r.message;
  const ClGroupSize group = ClGroup2d(objects.maxGroupSize);
  // Widened to 64 bits so that the product cannot wrap. OpenCL refuses a work group with more
  // items than the maximum.
  ASSERT_LE(static_cast<std::uint64_t>(group.x) * group.y, objects.maxGroupSize);
  const std::uint32_t side = 37;
  // Each axis is rounded up separately: 37 with a group of 16 gives 48. The kernel's bounds test
  // matters here, as x = 40, y = 0 would otherwise write to element 40, which is x = 3 of row 1.
  const std::size_t global2[2] = {static_cast<std::size_t>(ClGlobalSize(side, group.x)),
                                  static_cast<std::size_t>(ClGlobalSize(side, group.y))};
  const std::size_t local2[2] = {group.x, group.y};
  std::vector<cl_int> image(side * side, -1);
  cl_mem imageBuffer = clCreateBuffer(objects.context, CL_MEM_WRITE_ONLY,
                                      image.size() * sizeof(cl_int), nullptr, &error);
  ASSERT_NE(imageBuffer, nullptr);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 0, sizeof imageBuffer, &imageBuffer), CL_SUCCESS);
  ASSERT_EQ(clSetKernelArg(objects.kernel, 1, sizeof side, &side), CL_SUCCESS);
  ASSERT_EQ(clEnqueueNDRangeKernel(objects.queue, objects.kernel, 2, nullptr, global2, local2, 0,
                                   nullptr, nullptr),
            CL_SUCCESS)
      << group.x << " x " << group.y;
  ASSERT_EQ(clEnqueueReadBuffer(objects.queue, imageBuffer, CL_TRUE, 0,
                                image.size() * sizeof(cl_int), image.data(), 0, nullptr, nullptr),
            CL_SUCCESS);
  // Each value encodes its own position, unique while side is below 1000: x = 5, y = 2 is element
  // 79 and must hold 2005. Swapped axes would therefore show.
  for (std::uint32_t y = 0; y < side; ++y)
    for (std::uint32_t x = 0; x < side; ++x) ASSERT_EQ(image[y * side + x], static_cast<cl_int>(x + 1000 * y));
  EXPECT_EQ(clReleaseMemObject(imageBuffer), CL_SUCCESS);
  ClDemoRelease(objects);
}

TEST_F(Pocl, BuildErrorsAndMissingKernelsAreReported) {
  QueryOpenCl(gApp.compute);
  ASSERT_EQ(ClPlatformCount(gApp.compute), 1);
  ClDemoRequest request;
  request.deviceType = CL_DEVICE_TYPE_CPU;
  const std::string broken = writeFile("broken.cl", "__kernel void Square(__global int* o) { o[0] = undefined_name; }\n");
  request.programFile = broken.c_str();
  request.kernelName = "Square";
  ClDemoObjects objects;
  // The same objects goes through three set-ups with no ClDemoRelease between them, so a failed
  // set-up has to clean up after itself; the null program and null context checks cover that.
  ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_EQ(r.status, ClSetupStatus::BuildFailed);
  EXPECT_EQ(r.clError, CL_BUILD_PROGRAM_FAILURE);
  // rfind with position 0 only matches at the start, so this is a prefix test. Finding the
  // undefined name as well shows that the compiler's log is part of the message.
  EXPECT_EQ(r.message.rfind("CL kernel compil error: ", 0), 0u) << r.message;
  EXPECT_NE(r.message.find("undefined_name"), std::string::npos) << r.message;
  EXPECT_EQ(objects.program, nullptr);

  const std::string other = writeFile("other.cl", kTinyKernels);
  request.programFile = other.c_str();
  // The source builds but defines only Square and Mark, so the failure comes from creating the
  // kernel; CL_INVALID_KERNEL_NAME is the -46 in the message.
  request.kernelName = "QJuliaKernel";
  r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_EQ(r.status, ClSetupStatus::KernelFailed);
  EXPECT_EQ(r.clError, CL_INVALID_KERNEL_NAME);
  EXPECT_EQ(r.message, "OpenCL kernel QJuliaKernel creation failed (CL error = -46). Bye...");
  EXPECT_EQ(objects.context, nullptr);

  // PoCL has no GPU device: the GPU entries find no platform.
  request.deviceType = CL_DEVICE_TYPE_GPU;
  // Back to a kernel that exists, leaving the device type as the only reason to fail.
  request.kernelName = "Square";
  r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_EQ(r.message, "Unable to find a OpenCL GPU platform. Bye...");
}

class NoPlatform : public Runtime {};

TEST_F(NoPlatform, OpenClLoadsButFindsNoPlatform) {
  // The runtime exists (Wine ships it) ...
  HMODULE runtime = LoadLibraryA("OpenCL.dll");
  ASSERT_NE(runtime, nullptr);
  // Gives back the probe's own reference, so it does not keep the DLL loaded during the query.
  FreeLibrary(runtime);
  // ... but a 32-bit process has no platform: the query lists none and
  // leaves no runtime for the demos.
  QueryOpenCl(gApp.compute);
  EXPECT_EQ(ClPlatformCount(gApp.compute), 0);
  EXPECT_EQ(ClEntryPoints::runtime(), nullptr);
  EXPECT_EQ(ClEntryPoints::cached(ClEntry::GetPlatformIDs), nullptr);
  // 5 is a marker: the unresolved call must return kClUnresolved without writing to count.
  cl_uint count = 5;
  EXPECT_EQ(clGetPlatformIDs(0, nullptr, &count), kClUnresolved);
  EXPECT_EQ(count, 5u);
  ClDemoObjects objects;
  ClDemoRequest request;
  request.deviceType = CL_DEVICE_TYPE_CPU;
  request.embeddedSource = kTinyKernels;
  request.kernelName = "Square";
  EXPECT_EQ(ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects).message,
            "Unable to find a OpenCL CPU platform. Bye...");
}

}  // namespace
