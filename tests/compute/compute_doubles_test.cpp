// The compute-API queries, the OpenCL entry-point layer and the demos'
// shared OpenCL set-up against the OpenCL.dll and nvcuda.dll test doubles
// next to this program (Wine loads the OpenCL double only with
// WINEDLLOVERRIDES=opencl=n,b, which tests/compute/wine-compute.sh sets).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compute/cl_entry_points.h"
#include "compute/compute_queries.h"
#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/compute_texts.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_local_size.h"
#include "tests/compute/gl_context.h"
#include "tests/support/win_process.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

using QueryFn = int(CL_CALL*)(const char*);
using PropertiesFn = int(CL_CALL*)(cl_context_properties*, int);
using EventsFn = int(CL_CALL*)(char*, int);

// Callers append names such as "scenarios\\" or "OpenCL.dll" straight to this, so the folder has
// to end in a backslash.
std::string folder() { return testsupport::programFolder(); }

// Joins the names with a bar, so one comparison checks number, order and spelling together. An
// empty name after the first one shows up as a doubled or trailing bar, which is how a wrongly
// split run of spaces would be noticed.
std::string names(const std::vector<Karvexnm::ExtensionName>& list) {
  std::string s;
  for (const auto& n : list) s += std::string(s.empty() ? "" : "|") + n.text;
  return s;
}

// Each test starts from a fresh application object and a trace log of its own.
class ComputeDoubles : public testing::Test {
 protected:
  // gApp is shared by all tests of the program, so its settings are put back to their defaults
  // before each one. The process id in the folder name keeps two test programs running at once
  // apart.
  void SetUp() override {
    ApplyDefaultValues(gApp);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    work = std::string(temp) + "orvanta-compute-" + std::to_string(GetCurrentProcessId()) + "\\";
    // The result is not looked at: a folder left by an earlier run with the same process id serves
    // as well.
    CreateDirectoryA(work.c_str(), nullptr);
    // The name given here is a prefix. The log is later read as Orvanta_trace.log in the same
    // folder, so the manager adds the rest of the name itself.
    Maravel_nsp::mvTraceMgr::getInstance()->setLogFileName((work + "Orvanta_").c_str());
  }
  // The order matters. Both releases come first, because the next two checks demand that they
  // leave no runtime behind. The log is closed before it is deleted, and the files go before the
  // folder, since RemoveDirectoryA refuses a folder that still holds something.
  void TearDown() override {
    ReleaseOpenCl(gApp.compute);
    ReleaseCuda(gApp.compute);
    EXPECT_EQ(ClEntryPoints::runtime(), nullptr);
    // The loader counts references, so this is null only when every LoadLibrary of the runtime has
    // been matched by a FreeLibrary. A test that loads a library by hand must free it itself
    // before it ends.
    EXPECT_EQ(GetModuleHandleA("OpenCL.dll"), nullptr) << "the runtime is still loaded";
    Maravel_nsp::mvTraceMgr::getInstance()->close();
    // A null value removes the variable, so a later test that names no scenario does not inherit
    // this one.
    SetEnvironmentVariableA("ORVANTA_SCENARIO", nullptr);
    for (const std::string& f : files) DeleteFileA(f.c_str());
    DeleteFileA((work + "Orvanta_trace.log").c_str());
    RemoveDirectoryA(work.c_str());
  }
  // Puts the full path of the scenario into the environment of this process, where a library
  // loaded into it can read it. Call it before the query that loads the double.
  void useScenario(const char* name) {
    SetEnvironmentVariableA("ORVANTA_SCENARIO", (folder() + "scenarios\\" + name).c_str());
  }
  // The log is closed before it is read, so that lines still held in a buffer reach the file. Call
  // it after the actions whose lines are wanted.
  std::string traceLog() {
    Maravel_nsp::mvTraceMgr::getInstance()->close();
    return testsupport::readWholeFile(work + "Orvanta_trace.log");
  }
  // Binary mode keeps the bytes as given: "\n" does not become "\r\n", and an empty text makes a
  // file of length zero, which one of the failure cases relies on.
  std::string writeFile(const char* name, const std::string& text) {
    const std::string path = work + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    // Recorded even when the file could not be opened, or when the name was used before. The extra
    // DeleteFileA in TearDown then finds nothing to delete.
    files.push_back(path);
    return path;
  }
  // Looks up an extra export of the test double in the runtime loaded at this moment, so a query
  // must have loaded one first. Null means that the library has no such export, as with Wine's own
  // OpenCL.dll. The step through void* keeps the compiler from warning about a cast between
  // unrelated function types.
  template <typename Fn>
  Fn hook(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(ClEntryPoints::runtime()), name)));
  }
  // Asks the double how many objects of one kind still exist. The answer without a hook is -100,
  // which no count can equal, so a check against 0 fails instead of passing by accident.
  int live(const char* what) {
    auto query = hook<QueryFn>("OpenClDouble_Query");
    return query != nullptr ? query(what) : -100;
  }
  // Taking the events also empties the double's list: a call returns what happened since the call
  // before it. Tests therefore call it once and drop the result before the part they want to
  // observe.
  std::string events() {
    auto take = hook<EventsFn>("OpenClDouble_TakeEvents");
    char text[4096] = {};
    if (take != nullptr) take(text, sizeof text);
    return text;
  }
  std::vector<cl_context_properties> lastProperties() {
    auto get = hook<PropertiesFn>("OpenClDouble_LastContextProperties");
    // The slots start as -1, so one that the double did not fill cannot be mistaken for the 0 that
    // ends a property list.
    std::vector<cl_context_properties> p(16, -1);
    if (get == nullptr) return {};
    // The double returns how many entries it wrote, the closing 0 included. For a context with
    // nothing but a platform that is 3: the key, the platform and the 0.
    p.resize(static_cast<std::size_t>(get(p.data(), 16)));
    return p;
  }
  // Ends in a backslash, so file names are appended directly.
  std::string work;
  // Paths handed out by writeFile, kept so that TearDown can empty the work folder before removing
  // it.
  std::vector<std::string> files;
};

TEST_F(ComputeDoubles, TwoPlatformsEveryPropertyReadAtItsOwnWidth) {
  useScenario("opencl-two-platforms.ini");
  QueryOpenCl(gApp.compute);
  ASSERT_NE(ClEntryPoints::runtime(), nullptr);
  // The hook tells the two libraries apart: without the DLL override Wine loads its own
  // OpenCL.dll, and every value below would describe the real machine. The test stops here in that
  // case.
  ASSERT_NE(hook<QueryFn>("OpenClDouble_Query"), nullptr) << "Wine's own OpenCL.dll was loaded";
  // An ASSERT, because the lines below index the platform array; going on with fewer records would
  // read past its end.
  ASSERT_EQ(ClPlatformCount(gApp.compute), 2);

  const OpenClPlatformRecord& nv = gApp.compute.openclPlatforms[0];
  EXPECT_STREQ(nv.name, "NVIDIA CUDA");
  EXPECT_STREQ(nv.vendor, "NVIDIA Corporation");
  EXPECT_STREQ(nv.version, "OpenCL 1.1 CUDA 4.2.1");
  EXPECT_STREQ(nv.profile, "FULL_PROFILE");
  EXPECT_EQ(names(nv.extensions),
            "cl_khr_byte_addressable_store|cl_khr_icd|cl_khr_gl_sharing|cl_nv_compiler_options");
  EXPECT_NE(nv.platformId, nullptr);
  ASSERT_EQ(nv.deviceCount, 3u);

  const OpenClDeviceRecord& gtx = nv.devices[0];
  EXPECT_STREQ(gtx.name, "GeForce GTX 480");
  EXPECT_EQ(gtx.type, CL_DEVICE_TYPE_GPU);
  EXPECT_STREQ(gtx.driverVersion, "301.42");
  EXPECT_EQ(gtx.vendorId, 0x10DEu);
  EXPECT_EQ(gtx.maxComputeUnits, 15u);
  EXPECT_EQ(gtx.maxClockMhz, 1401u);
  EXPECT_EQ(gtx.maxWorkItemDimensions, 3u);
  // The size_t properties: a 32-bit read fails in a 64-bit process.
  EXPECT_EQ(gtx.maxWorkItemSizes[0], 1024u);
  EXPECT_EQ(gtx.maxWorkItemSizes[1], 1024u);
  EXPECT_EQ(gtx.maxWorkItemSizes[2], 64u);
  EXPECT_EQ(gtx.maxWorkGroupSize, 1024u);
  EXPECT_EQ(gtx.maxParameterSize, 4352u);
  EXPECT_EQ(gtx.image2dMaxWidth, 4096u);
  EXPECT_EQ(gtx.image2dMaxHeight, 32768u);
  EXPECT_EQ(gtx.image3dMaxDepth, 2048u);
  // 402653184 bytes are 384 MB, a quarter of the 1610612736 bytes (1536 MB) of global memory
  // checked next. Both fit in 32 bits, so the Tesla further down is what proves the 64-bit read.
  EXPECT_EQ(gtx.maxMemAllocSize, 402653184u);
  EXPECT_EQ(gtx.globalMemSize, 1610612736u);
  EXPECT_EQ(gtx.globalMemCachelineSize, 128u);
  EXPECT_EQ(gtx.globalMemCacheSize, 245760u);
  EXPECT_STREQ(gtx.localMemTypeText, "Local (scratchpad)");
  EXPECT_EQ(gtx.localMemSize, 49152u);
  EXPECT_EQ(gtx.queueProperties, 3u);
  EXPECT_EQ(gtx.executesNativeKernels, 0u);
  EXPECT_EQ(gtx.imageSupport, 1u);
  EXPECT_EQ(gtx.maxWriteImageArgs, 8u);
  EXPECT_EQ(gtx.maxSamplers, 16u);
  EXPECT_EQ(gtx.preferredVectorWidth[5], 1u);
  // The device has an extension list of its own, longer than the platform's. The entry
  // cl_nv_device_attribute_query in it is what makes the seven NVIDIA values below available.
  EXPECT_EQ(names(gtx.extensions),
            "cl_khr_byte_addressable_store|cl_khr_icd|cl_khr_gl_sharing|"
            "cl_nv_device_attribute_query|cl_khr_fp64");
  // Both arrays are compared by position, so a field added here needs its expected value at the
  // same index below. The index is printed when a pair differs.
  const std::uint32_t nvAttributes[7] = {gtx.nvComputeMajor,      gtx.nvComputeMinor,
                                         gtx.nvRegistersPerBlock, gtx.nvWarpSize,
                                         gtx.nvGpuOverlap,        gtx.nvKernelExecTimeout,
                                         gtx.nvIntegratedMemory};
  const std::uint32_t expectedNv[7] = {2, 0, 32768, 32, 1, 1, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(nvAttributes[i], expectedNv[i]) << i;
  EXPECT_NE(gtx.deviceId, nullptr);

  const OpenClDeviceRecord& tesla = nv.devices[1];
  // 6 x 1024^3 bytes. Cut to 32 bits the value would be 2147483648, so this fails if any step on
  // the way from the runtime to the record is too narrow.
  EXPECT_EQ(tesla.globalMemSize, 6442450944ull);
  // The small maximum is used again by the set-up tests, where it shows which device was picked
  // and how a group is shaped when few work items are allowed.
  EXPECT_EQ(tesla.maxWorkGroupSize, 16u);
  EXPECT_EQ(tesla.nvWarpSize, 0u);  // no attribute query listed: not asked
  EXPECT_EQ(nv.devices[2].type, CL_DEVICE_TYPE_ACCELERATOR);

  const OpenClPlatformRecord& cpuPlatform = gApp.compute.openclPlatforms[1];
  ASSERT_EQ(cpuPlatform.deviceCount, 1u);
  const OpenClDeviceRecord& cpu = cpuPlatform.devices[0];
  // No trailing space and a run of spaces: every name kept, none empty.
  EXPECT_EQ(names(cpu.extensions), "cl_khr_fp64|cl_khr_int64_base_atomics|cl_khr_icd");
  EXPECT_STREQ(cpu.localMemTypeText, "Global");
  EXPECT_EQ(cpu.executesNativeKernels, 1u);
  EXPECT_EQ(cpu.globalMemSize, 8589934592ull);

  // The page lists the first platform's devices: its two GPUs, and no CPU
  // (the second platform's CPU is not offered: the launcher checks the first).
  EXPECT_EQ(ClDeviceListItems(gApp.compute, CL_DEVICE_TYPE_GPU).size(), 2u);
  EXPECT_EQ(ClDeviceListItems(gApp.compute, CL_DEVICE_TYPE_CPU).size(), 0u);

  const std::string log = traceLog();
  EXPECT_NE(log.find("[INFO] Found 2 OpenCL-capable platform."), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Found 3 OpenCL-capable devices for platform NVIDIA CUDA."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[INFO] Found 1 OpenCL-capable devices for platform Simulated CPU Platform."),
            std::string::npos)
      << log;

  // Released here as well as in TearDown so that the emptied state can be checked. ReleaseOpenCl
  // must therefore accept being called again when nothing is left.
  ReleaseOpenCl(gApp.compute);
  EXPECT_EQ(gApp.compute.openclPlatforms, nullptr);
  EXPECT_EQ(gApp.compute.openclPlatformCount, 0);
  // A cached function pointer would point into the unloaded library, so the cache has to be
  // emptied together with the release.
  EXPECT_EQ(ClEntryPoints::cached(ClEntry::GetDeviceInfo), nullptr);
}

// Adds a scenario name to the fixture as a parameter; the test below runs once for each name given
// to INSTANTIATE_TEST_SUITE_P.
class ComputeDoublesNoPlatform : public ComputeDoubles,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(ComputeDoublesNoPlatform, TheRuntimeIsUnloadedAndNothingIsListed) {
  useScenario(GetParam());
  QueryOpenCl(gApp.compute);
  EXPECT_EQ(ClPlatformCount(gApp.compute), 0);
  EXPECT_EQ(gApp.compute.openclPlatforms, nullptr);
  // Two different facts: this is the handle that the entry-point layer remembers, while the next
  // line asks the loader. Forgetting the handle without freeing the library would pass here and
  // fail there.
  EXPECT_EQ(ClEntryPoints::runtime(), nullptr);
  EXPECT_EQ(GetModuleHandleA("OpenCL.dll"), nullptr);
  // Nothing cached points into the unloaded library.
  for (std::size_t e = 0; e < ClEntryPoints::kCount; ++e) {
    EXPECT_EQ(ClEntryPoints::cached(static_cast<ClEntry>(e)), nullptr) << e;
  }
  EXPECT_EQ(traceLog().find("OpenCL-capable"), std::string::npos) << traceLog();
}

// Counting fails (CL_PLATFORM_NOT_FOUND_KHR); fetching the handles fails.
INSTANTIATE_TEST_SUITE_P(Runtimes, ComputeDoublesNoPlatform,
                         testing::Values("opencl-count-fails.ini", "opencl-ids-fail.ini"));

TEST_F(ComputeDoubles, AbsurdCountsAndFailedFetchesKeepWhatIsReal) {
  useScenario("opencl-malformed.ini");
  QueryOpenCl(gApp.compute);
  // 100000 platforms counted, two handed out.
  ASSERT_EQ(ClPlatformCount(gApp.compute), 2);
  const OpenClPlatformRecord& counting = gApp.compute.openclPlatforms[0];
  EXPECT_STREQ(counting.name, "Counting Platform");
  // The platform keeps its name and its devices although the handle is null. Records can thus be
  // shown that cannot be used to create a context, which is what the set-up check at the end of
  // this test is about.
  EXPECT_EQ(counting.platformId, nullptr);  // its vendor query failed
  // 5000 devices counted, one handed out; its failing queries leave zeros.
  ASSERT_EQ(counting.deviceCount, 1u);
  EXPECT_STREQ(counting.devices[0].name, "Counted GPU");
  EXPECT_EQ(counting.devices[0].maxWorkGroupSize, 0u);
  EXPECT_STREQ(counting.devices[0].driverVersion, "");
  // A failed device fetch ends that platform: no device records at all.
  const OpenClPlatformRecord& failing = gApp.compute.openclPlatforms[1];
  EXPECT_STREQ(failing.name, "Failing Platform");
  EXPECT_EQ(failing.deviceCount, 0u);
  EXPECT_EQ(failing.devices, nullptr);
  // The lookup has to answer null for a platform without a device array instead of indexing it.
  EXPECT_EQ(ClDevice(gApp.compute, 1, 0), nullptr);
  const std::string log = traceLog();
  EXPECT_NE(log.find("Found 2 OpenCL-capable platform."), std::string::npos) << log;
  EXPECT_NE(log.find("Found 1 OpenCL-capable devices for platform Counting Platform."),
            std::string::npos)
      << log;

  // The set-up refuses a platform whose handle was not kept, and a type no
  // platform has.
  ClDemoObjects objects;
  ClDemoRequest request;
  request.kernelName = "k";
  request.embeddedSource = "__kernel void k(__global int* o) { }";
  // The request leaves deviceType at its default, and the expected message shows that the default
  // is the GPU. The status tells callers the kind of failure, the message is the text for the
  // user.
  ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_EQ(r.status, ClSetupStatus::NoPlatform);
  EXPECT_EQ(r.message, "Unable to find a OpenCL GPU platform. Bye...");
  request.deviceType = CL_DEVICE_TYPE_CPU;
  r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_EQ(r.message, "Unable to find a OpenCL CPU platform. Bye...");
  // The same objects went through both refused set-ups, so neither attempt left a context in them.
  EXPECT_EQ(objects.context, nullptr);
}

TEST_F(ComputeDoubles, AnOldRuntimeWithoutPlatformIdsIsUnloadedAtOnce) {
  // Loaded first by its full path, the old runtime is the "OpenCL.dll" the
  // query finds by name.
  HMODULE old = LoadLibraryA((folder() + "minimal\\OpenCL.dll").c_str());
  ASSERT_NE(old, nullptr);
  // Checks the premise of the test: this library really lacks the function on which the query
  // depends.
  ASSERT_EQ(GetProcAddress(old, "clGetPlatformIDs"), nullptr);
  useScenario("opencl-two-platforms.ini");
  // The loader matches a plain file name against modules already loaded, so the query gets this
  // old library and not the full double beside the program.
  QueryOpenCl(gApp.compute);
  // The query drops its own reference only. The library stays in memory through the reference
  // taken above, which lets the test hand it to the entry-point layer by itself.
  EXPECT_EQ(ClEntryPoints::runtime(), nullptr);
  EXPECT_EQ(ClPlatformCount(gApp.compute), 0);

  // Without the sharing functions, sharing cannot be resolved.
  ClEntryPoints::useRuntime(old);
  EXPECT_FALSE(ResolveGlSharing());
  EXPECT_EQ(ClEntryPoints::cached(ClEntry::CreateFromGLBuffer), nullptr);
  // A failed lookup is tried again on the next call, against the runtime of then.
  cl_uint count = 77;
  // The count of 77 is a marker: an unresolved wrapper returns its error code without touching the
  // output, so the caller's variable keeps whatever it held.
  EXPECT_EQ(clGetPlatformIDs(0, nullptr, &count), kClUnresolved);
  EXPECT_EQ(count, 77u);
  HMODULE full = LoadLibraryA((folder() + "OpenCL.dll").c_str());
  ASSERT_NE(full, nullptr);
  // Both files are called OpenCL.dll. Were the loader to hand back the module already loaded, the
  // rest of the test would ask the old runtime again and prove nothing.
  ASSERT_NE(full, old);
  ClEntryPoints::useRuntime(full);
  // The same call as before, now against the full double: the earlier failure was not remembered,
  // and the function is looked up afresh.
  EXPECT_EQ(clGetPlatformIDs(0, nullptr, &count), CL_SUCCESS);
  EXPECT_EQ(count, 2u);
  EXPECT_NE(ClEntryPoints::cached(ClEntry::GetPlatformIDs), nullptr);
  EXPECT_TRUE(ResolveGlSharing());
  EXPECT_NE(ClEntryPoints::cached(ClEntry::EnqueueReleaseGLObjects), nullptr);
  // Cached pointers and the remembered handle go first, the libraries after them, so nothing
  // refers to freed code. Both have to be freed here, because TearDown expects no OpenCL.dll to be
  // loaded.
  ClEntryPoints::clear();
  ClEntryPoints::useRuntime(nullptr);
  FreeLibrary(full);
  FreeLibrary(old);
}

TEST_F(ComputeDoubles, WithoutARuntimeEveryWrapperGivesItsUnresolvedResult) {
  // Emptying the cache matters as much as taking the runtime away: a wrapper with a cached pointer
  // has no need to look the function up again.
  ClEntryPoints::clear();
  ClEntryPoints::useRuntime(nullptr);
  // Unlikely starting values for the outputs. They are compared again after all the calls, so a
  // single wrapper that writes to one of them is noticed.
  cl_int error = 12345;
  cl_uint count = 9;
  std::size_t size = 9;
  // Written as the plain number on purpose of the check: the same call is compared with
  // kClUnresolved in the test before, so the two together fix that constant at -1.
  EXPECT_EQ(clGetPlatformIDs(0, nullptr, &count), -1);
  EXPECT_EQ(clGetPlatformInfo(nullptr, CL_PLATFORM_NAME, 0, nullptr, &size), -1);
  EXPECT_EQ(clGetDeviceIDs(nullptr, CL_DEVICE_TYPE_ALL, 0, nullptr, &count), -1);
  EXPECT_EQ(clGetDeviceInfo(nullptr, CL_DEVICE_NAME, 0, nullptr, &size), -1);
  EXPECT_EQ(clReleaseContext(nullptr), -1);
  EXPECT_EQ(clReleaseCommandQueue(nullptr), -1);
  EXPECT_EQ(clReleaseMemObject(nullptr), -1);
  EXPECT_EQ(clReleaseProgram(nullptr), -1);
  EXPECT_EQ(clReleaseKernel(nullptr), -1);
  EXPECT_EQ(clEnqueueNDRangeKernel(nullptr, nullptr, 1, nullptr, nullptr, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_EQ(clEnqueueReadBuffer(nullptr, nullptr, CL_TRUE, 0, 0, nullptr, 0, nullptr, nullptr), -1);
  // Functions that create an object report failure by returning null, and they leave the error
  // output alone. A caller that reads the error code afterwards must have given it a value
  // beforehand.
  EXPECT_EQ(clCreateContext(nullptr, 0, nullptr, nullptr, nullptr, &error), nullptr);
  EXPECT_EQ(clCreateCommandQueue(nullptr, nullptr, 0, &error), nullptr);
  const char* source = "";
  EXPECT_EQ(clCreateProgramWithSource(nullptr, 1, &source, nullptr, &error), nullptr);
  EXPECT_EQ(clBuildProgram(nullptr, 0, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(clCreateKernel(nullptr, "k", &error), nullptr);
  EXPECT_EQ(clCreateBuffer(nullptr, CL_MEM_READ_WRITE, 4, nullptr, &error), nullptr);
  EXPECT_EQ(clSetKernelArg(nullptr, 0, 0, nullptr), -1);
  EXPECT_EQ(clGetProgramBuildInfo(nullptr, nullptr, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size), -1);
  EXPECT_EQ(clEnqueueWriteBuffer(nullptr, nullptr, CL_TRUE, 0, 0, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_EQ(clGetKernelWorkGroupInfo(nullptr, nullptr, CL_KERNEL_WORK_GROUP_SIZE, 0, nullptr, &size), -1);
  EXPECT_EQ(clEnqueueCopyBufferToImage(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_EQ(clCreateFromGLTexture2D(nullptr, 0, 0, 0, 0, &error), nullptr);
  EXPECT_EQ(clCreateFromGLBuffer(nullptr, 0, 0, &error), nullptr);
  EXPECT_EQ(clEnqueueAcquireGLObjects(nullptr, 0, nullptr, 0, nullptr, nullptr), -1);
  EXPECT_EQ(clEnqueueReleaseGLObjects(nullptr, 0, nullptr, 0, nullptr, nullptr), -1);
  // No error output was written and nothing was cached.
  EXPECT_EQ(error, 12345);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(size, 9u);
  EXPECT_FALSE(ResolveGlSharing());
  for (std::size_t e = 0; e < ClEntryPoints::kCount; ++e) {
    EXPECT_EQ(ClEntryPoints::cached(static_cast<ClEntry>(e)), nullptr) << ClEntryPoints::name(static_cast<ClEntry>(e));
  }
  // Every entry point has its own runtime name.
  for (std::size_t a = 0; a < ClEntryPoints::kCount; ++a) {
    // The names are what GetProcAddress is asked for. Two entries with the same name would resolve
    // to one function, and calls through the second would pass arguments meant for another.
    // Comparing each name with those after it covers every pair once.
    const std::string name = ClEntryPoints::name(static_cast<ClEntry>(a));
    EXPECT_EQ(name.rfind("cl", 0), 0u) << name;
    for (std::size_t b = a + 1; b < ClEntryPoints::kCount; ++b) {
      EXPECT_NE(name, ClEntryPoints::name(static_cast<ClEntry>(b)));
    }
  }
}

// Two kernels in one source, so a test can ask for either by name. "Missing", used by a failure
// case, is deliberately neither of them.
constexpr const char* kKernels =
    "__kernel void Fill(__global int* out) { out[get_global_id(0)] = 7; }\n"
    "__kernel void Other(__global int* out) { }\n";

TEST_F(ComputeDoubles, SetUpSharesWithOpenGlAndReleasesInReverseOrder) {
  useScenario("opencl-two-platforms.ini");
  QueryOpenCl(gApp.compute);
  ASSERT_EQ(ClPlatformCount(gApp.compute), 2);
  // The context must be current before the set-up runs, because the expected property list below
  // is made from wglGetCurrentContext and wglGetCurrentDC. The set-up has to find the same two
  // handles.
  testgl::HiddenGlContext gl;
  ASSERT_TRUE(gl.makeCurrent()) << "no OpenGL context";
  // Sharing needs two consents: this setting and sharingAllowed in the request. The next test
  // gives the second without the first and gets no sharing.
  gApp.demoSettings.clDemoGlInterop = 1;
  // Throws away the events recorded so far, so the list checked below begins with the set-up.
  events();

  ClDemoRequest request;
  request.deviceType = CL_DEVICE_TYPE_GPU;
  const std::string file = writeFile("fill.cl", kKernels);
  // The request stores a bare pointer, so the string has to live until the set-up has returned.
  request.programFile = file.c_str();
  request.buildRule = ClBuildRule::FastMathOnNvidia;
  request.kernelName = "Fill";
  request.sharingAllowed = true;
  ClDemoObjects objects;
  const ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(objects.sharing);
  EXPECT_EQ(objects.platformIndex, 0);
  EXPECT_EQ(objects.device, gApp.compute.openclPlatforms[0].devices[0].deviceId);
  ASSERT_EQ(objects.devices.size(), 2u);  // the two GPUs, not the accelerator
  EXPECT_EQ(objects.maxGroupSize, 1024u);
  // A maximum of 1024 gives groups 32 wide, and 32 x 32 is 1024 again.
  EXPECT_EQ(ClGroupX(objects.maxGroupSize), 32u);
  // Pairs of key and value, closed by a single 0. The comparison is exact, so the order of the
  // pairs and the absence of any further entry are checked too.
  const std::vector<cl_context_properties> expected = {
      CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(objects.platform),
      CL_GL_CONTEXT_KHR,   reinterpret_cast<cl_context_properties>(wglGetCurrentContext()),
      CL_WGL_HDC_KHR,      reinterpret_cast<cl_context_properties>(wglGetCurrentDC()),
      0};
  EXPECT_EQ(lastProperties(), expected);
  // The rule FastMathOnNvidia shows in the brackets: the platform here is NVIDIA's, so the build
  // gets the option.
  EXPECT_EQ(events(), "context queue program build[-cl-fast-relaxed-math] kernel");

  ClDemoRelease(objects);
  EXPECT_EQ(events(), "release_kernel release_program release_queue release_context");
  // The events show that releases were called, the counts show that no object survived them. The
  // runtime must still be loaded at this point, since the hook is looked up in it.
  for (const char* what : {"live_contexts", "live_queues", "live_programs", "live_kernels"}) {
    EXPECT_EQ(live(what), 0) << what;
  }
  EXPECT_EQ(objects.context, nullptr);
  ClDemoRelease(objects);  // a second release does nothing
  EXPECT_EQ(events(), "");
}

TEST_F(ComputeDoubles, SetUpPicksTheSelectedDeviceOfThatType) {
  useScenario("opencl-two-platforms.ini");
  QueryOpenCl(gApp.compute);
  ClDemoRequest request;
  request.embeddedSource = kKernels;
  request.kernelName = "Fill";
  request.sharingAllowed = true;  // allowed, but interop is off

  // One choice in the settings and the device it has to lead to.
  struct Case {
    cl_device_type type;
    std::int32_t selection;
    std::int32_t platform;
    std::int32_t device;  // index in the platform's device list
    std::uint32_t maxGroupSize;
  };
  // Selection 1 is the second GPU, with its maximum of 16. Selections 3 and -1 lie outside the two
  // GPUs and fall back to the first one. The CPU is found on the second platform, although the
  // page offers the first platform's devices alone.
  for (const Case& c : {Case{CL_DEVICE_TYPE_GPU, 1, 0, 1, 16}, Case{CL_DEVICE_TYPE_GPU, 3, 0, 0, 1024},
                        Case{CL_DEVICE_TYPE_GPU, -1, 0, 0, 1024},
                        Case{CL_DEVICE_TYPE_CPU, 0, 1, 0, 8192}}) {
    gApp.demoSettings.openclGpuDeviceIndex = c.type == CL_DEVICE_TYPE_GPU ? c.selection : 0;
    gApp.demoSettings.openclCpuDeviceIndex = c.type == CL_DEVICE_TYPE_CPU ? c.selection : 0;
    request.deviceType = c.type;
    // Drops the release events of the round before, so the build event searched for below belongs
    // to this set-up.
    events();
    ClDemoObjects objects;
    const ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(objects.platformIndex, c.platform);
    EXPECT_EQ(objects.device, gApp.compute.openclPlatforms[c.platform].devices[c.device].deviceId)
        << "selection " << c.selection;
    EXPECT_FALSE(objects.sharing);
    EXPECT_EQ(objects.maxGroupSize, c.maxGroupSize);
    // The only properties are the platform's.
    EXPECT_EQ(lastProperties(),
              (std::vector<cl_context_properties>{
                  CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(objects.platform), 0}));
    // No build options without the fast-math rule.
    EXPECT_NE(events().find("build[]"), std::string::npos);
    ClDemoRelease(objects);
  }
  // A maximum of 16 gives groups of 1 x 16: the shift alone would give 0.
  EXPECT_EQ(ClGroup2d(16).x, 1u);
  // 1 x 16 uses up the limit of 16 exactly.
  EXPECT_EQ(ClGroup2d(16).y, 16u);
  // Without the explicit work-group size the kernel's maximum is not asked.
  gApp.demoSettings.clDemoExplicitWorkgroupSize = 0;
  ClDemoObjects objects;
  request.deviceType = CL_DEVICE_TYPE_GPU;
  gApp.demoSettings.openclGpuDeviceIndex = 1;
  ASSERT_TRUE(ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects).ok());
  // The selected device allows 16, yet 1024 is expected: with the setting off the field keeps its
  // starting value and says nothing about the device.
  EXPECT_EQ(objects.maxGroupSize, 1024u);
  ClDemoRelease(objects);
}

TEST_F(ComputeDoubles, EveryFailingStepSaysWhyAndLeavesNothingBehind) {
  useScenario("opencl-two-platforms.ini");
  QueryOpenCl(gApp.compute);
  // A request that must fail, with the complete result expected from it.
  struct Case {
    const char* what;
    const char* file;       // kernel file contents, or null for no file
    const char* embedded;
    const char* kernel;
    ClSetupStatus status;
    // CL_SUCCESS where the set-up stops for a reason of its own and no OpenCL call has failed.
    cl_int error;
    const char* message;
  };
  // The second case fixes a rule: a file with any content wins over the embedded source, even when
  // it holds no kernel and the embedded source has the wanted one. The last case shows that a file
  // of length zero counts as missing instead.
  const Case cases[] = {
      {"no kernel of that name", kKernels, nullptr, "Missing", ClSetupStatus::KernelFailed,
       CL_INVALID_KERNEL_NAME, "OpenCL kernel Missing creation failed (CL error = -46). Bye..."},
      {"a file holding no kernel at all", "// nothing here\n", kKernels, "Fill",
       ClSetupStatus::KernelFailed, CL_INVALID_KERNEL_NAME,
       "OpenCL kernel Fill creation failed (CL error = -46). Bye..."},
      {"build error", "#error unknown identifier 'partcle'\n__kernel void Fill() {}\n", nullptr,
       "Fill", ClSetupStatus::BuildFailed, CL_BUILD_PROGRAM_FAILURE,
       "CL kernel compil error: <source>:1: error: unknown identifier 'partcle'"},
      {"no file, no embedded source", nullptr, nullptr, "Fill", ClSetupStatus::SourceMissing,
       CL_SUCCESS, ""},
      {"an empty file is missing", "", nullptr, "Fill", ClSetupStatus::SourceMissing, CL_SUCCESS,
       ""},
  };
  for (const Case& c : cases) {
    ClDemoRequest request;
    request.deviceType = CL_DEVICE_TYPE_GPU;
    const std::string path =
        c.file != nullptr ? writeFile("case.cl", c.file) : work + "absent.cl";
    request.programFile = path.c_str();
    request.embeddedSource = c.embedded;
    request.kernelName = c.kernel;
    ClDemoObjects objects;
    const ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.clError, c.error) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_EQ(objects.context, nullptr) << c.what;
    EXPECT_EQ(objects.kernel, nullptr) << c.what;
    // Some cases fail after the context, queue and program already exist, so null handles alone
    // would not prove that these were released. The counts come from the double itself.
    for (const char* what : {"live_contexts", "live_queues", "live_programs", "live_kernels"}) {
      EXPECT_EQ(live(what), 0) << c.what << ": " << what;
    }
    // The next case writes the same name again, or needs no file at all, so nothing of this one
    // may remain.
    DeleteFileA(path.c_str());
  }
  // A missing file falls back to the embedded source without a word.
  ClDemoRequest request;
  const std::string absent = work + "absent.cl";
  request.programFile = absent.c_str();
  request.embeddedSource = kKernels;
  request.kernelName = "Other";
  ClDemoObjects objects;
  const ClSetupResult r = ClDemoSetup(gApp.compute, gApp.demoSettings, request, objects);
  EXPECT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(r.message.empty());
  ClDemoRelease(objects);
}

// ---- CUDA ----

class CudaDoubles : public ComputeDoubles {};

TEST_F(CudaDoubles, TwoDevicesWithTheirProperties) {
  useScenario("cuda-two-devices.ini");
  QueryCuda(gApp.compute);
  // Unlike OpenCL, whose runtime stays loaded for the demos, the CUDA driver is gone once the
  // query returns. The records read below must hold their own values and no pointers into it.
  EXPECT_EQ(GetModuleHandleA("nvcuda.dll"), nullptr) << "the driver stays loaded";
  ASSERT_EQ(CudaDeviceCount(gApp.compute), 2);
  const CudaDeviceRecord& gtx = gApp.compute.cudaDevices[0];
  EXPECT_STREQ(gtx.name, "GeForce GTX 480");
  EXPECT_EQ(gtx.totalMemBytes, 1610612736u);
  EXPECT_EQ(gtx.maxThreadsPerBlock, 1024);
  EXPECT_EQ(gtx.maxThreadsDim[2], 64);
  EXPECT_EQ(gtx.maxGridSize[1], 65535);
  EXPECT_EQ(gtx.sharedMemPerBlock, 49152);
  EXPECT_EQ(gtx.totalConstantMemory, 65536);
  EXPECT_EQ(gtx.simdWidth, 32);
  EXPECT_EQ(gtx.memPitch, 2147483647);
  EXPECT_EQ(gtx.regsPerBlock, 32768);
  EXPECT_EQ(gtx.textureAlign, 512);
  EXPECT_EQ(gtx.computeMajor, 2);
  EXPECT_EQ(gtx.computeMinor, 0);
  EXPECT_EQ(gtx.warpSize, 32);
  EXPECT_EQ(gtx.multiprocessorCount, 15);
  // The clock attribute overwrites the properties' clock.
  EXPECT_EQ(gtx.clockRateKhz, 1401000);
  const CudaDeviceRecord& tesla = gApp.compute.cudaDevices[1];
  // The first device has the clock attribute and this one does not, so together they cover both
  // sources of the value.
  EXPECT_EQ(tesla.clockRateKhz, 1147000);  // no attribute: the properties' value stays
  // Above 4 GB: the 64-bit answer where size_t has 64 bits, else saturated.
  EXPECT_EQ(tesla.totalMemBytes,
            sizeof(void*) == 8 ? 6442450944ull : static_cast<std::uint64_t>(0xFFFFFFFFu));
  const std::vector<FieldText> fields = CudaDeviceFields(tesla);
  for (const FieldText& f : fields) {
    // The text is the memory in whole megabytes: 6442450944 / 1048576 is 6144. The saturated
    // 4294967295 bytes fall one byte short of 4096 MB, and rounding down gives 4095.
    if (f.control == 1159) {
      EXPECT_STREQ(f.text, sizeof(void*) == 8 ? "6144 MB" : "4095 MB");
    }
  }
  EXPECT_NE(traceLog().find("[INFO] Found 2 CUDA-capable devices."), std::string::npos);
}

TEST_F(CudaDoubles, FailingInitialisationMeansNoDevice) {
  useScenario("cuda-init-fails.ini");
  QueryCuda(gApp.compute);
  EXPECT_EQ(CudaDeviceCount(gApp.compute), 0);
  EXPECT_EQ(gApp.compute.cudaDevices, nullptr);
  // The driver was found and loaded here, so the failing path has to unload it as well.
  EXPECT_EQ(GetModuleHandleA("nvcuda.dll"), nullptr);
  EXPECT_EQ(traceLog().find("CUDA-capable"), std::string::npos);
}

TEST_F(CudaDoubles, AbsurdCountsAndFailingPropertiesKeepWhatIsReal) {
  useScenario("cuda-malformed.ini");
  QueryCuda(gApp.compute);
  // 1000 devices counted, one handed out.
  ASSERT_EQ(CudaDeviceCount(gApp.compute), 1);
  const CudaDeviceRecord& d = gApp.compute.cudaDevices[0];
  EXPECT_EQ(std::string(d.name).size(), 126u);  // the driver's limit of 127 with its terminator
  EXPECT_EQ(std::string(d.name).rfind("GeForce 8600 GT with", 0), 0u);
  // The failing properties call scribbled over its record: nothing of it is taken.
  EXPECT_EQ(d.maxThreadsPerBlock, 0);
  EXPECT_EQ(d.regsPerBlock, 0);
  EXPECT_EQ(d.textureAlign, 0);
  // The version, clock and memory are still right, so they must come from calls other than the
  // failing one. One failed query costs its own fields and not the whole device.
  EXPECT_EQ(d.computeMajor, 1);
  EXPECT_EQ(d.computeMinor, 1);
  EXPECT_EQ(d.clockRateKhz, 1188000);
  EXPECT_EQ(d.totalMemBytes, 268435456u);
  EXPECT_NE(traceLog().find("Found 1 CUDA-capable devices."), std::string::npos) << traceLog();
}

}  // namespace
