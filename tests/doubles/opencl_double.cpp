// Test double of the OpenCL runtime "OpenCL.dll": platforms and devices
// from the scenario file named by ORVANTA_SCENARIO (sections "opencl",
// "opencl.platformN", "opencl.platformN.deviceM"; keys in
// tests/doubles/README.md), and just enough of contexts, queues, programs and
// kernels for the demos' shared set-up. Every entry point uses the standard
// calling convention on 32-bit Windows and is exported undecorated. Built
// with OPENCL_DOUBLE_MINIMAL it is an old runtime without
// "clGetPlatformIDs" and without the OpenGL sharing functions. Never shipped.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compute/cl_api.h"
#include "tests/doubles/scenario_file.h"

// extern "C" removes the C++ name mangling so that a loader can look the functions up by plain
// name. The calling convention is not part of the macro; CL_CALL adds it in each definition.
#define CL_EXPORT extern "C" __declspec(dllexport)

namespace {

using testdoubles::ScenarioFile;

// These carry the standard OpenCL values, so a caller sees the same numbers from this double as
// from a real runtime.
constexpr cl_int CL_INVALID_PLATFORM = -32;
constexpr cl_int CL_INVALID_CONTEXT = -34;
constexpr cl_int CL_INVALID_COMMAND_QUEUE = -36;
constexpr cl_int CL_INVALID_PROGRAM = -44;
constexpr cl_int CL_INVALID_KERNEL = -48;
constexpr cl_int CL_INVALID_OPERATION = -59;
constexpr cl_int CL_INVALID_GL_SHAREGROUP_REFERENCE_KHR = -1000;

// One simulated device. Its address serves as the cl_device_id, so the object must stay where it
// is for as long as a handle may be used.
struct SimDevice {
  // Name of the device's scenario section. Most properties are looked up there at query time; only
  // the fields below are read once, by load().
  std::string section;
  cl_device_type type = CL_DEVICE_TYPE_GPU;
  // Numeric cl_device_info codes, from the "fail" list, for which clGetDeviceInfo returns
  // CL_INVALID_VALUE whatever else the section says.
  std::set<long long> failing;
  // The answer to CL_KERNEL_WORK_GROUP_SIZE, the same for every kernel on this device.
  std::size_t kernelGroupSize = 0;
};

// One simulated platform, which owns its devices. Its address is the cl_platform_id handed to
// callers.
struct SimPlatform {
  std::string section;
  std::set<long long> failing;
  // Permits contexts with OpenGL properties and memory objects made from OpenGL objects. It is off
  // unless the scenario sets a nonzero "gl_sharing".
  bool glSharing = false;
  // Held through unique_ptr so that growing the vector does not move the devices, whose addresses
  // are handles.
  std::vector<std::unique_ptr<SimDevice>> devices;
};

struct Simulation {
  std::string path;
  ScenarioFile file;
  std::vector<std::unique_ptr<SimPlatform>> platforms;
};

// The one simulation shared by all entry points, built on first use. It holds no platform until
// load() has run, and clGetPlatformIDs is the only entry point that calls load(), so a platform or
// device lookup before that finds nothing.
Simulation& sim() {
  static Simulation s;
  return s;
}

// Pairs one platform with one of its devices. Both are borrowed from the simulation, and queues,
// programs and memory objects in turn borrow the context without keeping it alive.
struct Context {
  SimPlatform* platform;
  SimDevice* device;
};
// Reaches its platform's scenario keys through the context, so the context has to be released
// after its queues.
struct Queue {
  Context* context;
};
struct Program {
  Context* context;
  std::string source;
  // Set only by a successful clBuildProgram; clCreateKernel refuses the program until then.
  bool built = false;
  std::string log;
};
struct Mem;
struct Kernel {
  Program* program;
  // Keyed by argument index. Scalar and local arguments are not recorded, because an enqueue
  // checks memory objects only.
  std::map<cl_uint, Mem*> memoryArgs;  // arguments that are memory objects
};
// A buffer (its bytes, or the host memory it uses) or an OpenGL object
// shared with OpenCL (no bytes; usable by enqueued work only while acquired).
struct Mem {
  Context* context;
  // Size in bytes for a buffer, and 0 for an object shared from OpenGL.
  std::size_t size;
  std::vector<unsigned char> bytes;
  // Borrowed from the caller and not freed here. When it is set, bytes stays empty and reads and
  // writes go straight to the caller's memory, which must outlive the buffer.
  unsigned char* host;
  bool fromGl;
  // Meaningful only with fromGl. It is switched by clEnqueueAcquireGLObjects and
  // clEnqueueReleaseGLObjects and starts out false.
  bool acquired;
};

// Live objects and the journal of calls the tests read through the hooks.
struct Journal {
  // Addresses of the objects created and not yet released. Entry points look a handle up here
  // before they dereference it, so a released or foreign pointer yields an error code instead of a
  // read of dead memory.
  std::set<void*> contexts, queues, programs, kernels, mems;
  // Counts successful creations and is not lowered by a release, unlike the size of the contexts
  // set.
  int contextsCreated = 0;
  std::vector<cl_context_properties> lastProperties;
  std::string events;
};

// A single journal for the whole process. Only the event text can be emptied through a hook; the
// live sets and the creation count carry over from one test to the next within the same process.
Journal& journal() {
  static Journal j;
  return j;
}

// Appends one event with a single space between events and none at the start. Build options are
// stored as given, so "build[-a -b]" is one event although it contains a space.
void note(const std::string& event) {
  std::string& e = journal().events;
  if (!e.empty()) e += ' ';
  e += event;
}

// Asks Windows directly, so a value set with SetEnvironmentVariable while the process runs is seen
// at the next call.
std::string environmentPath() {
  char path[1024] = {};
  const DWORD n = GetEnvironmentVariableA("ORVANTA_SCENARIO", path, sizeof path);
  // The call returns 0 when the variable is unset, and the required size, which is at least the
  // buffer size, when the value does not fit. Both cases give an empty path; the longest accepted
  // path has 1023 characters.
  return n > 0 && n < sizeof path ? std::string(path) : std::string();
}

// (Re)reads the scenario when the variable names another file than last time.
[[maybe_unused]] void load() {
  // Marked maybe_unused because its one caller, clGetPlatformIDs, is left out of the minimal
  // build.
  Simulation& s = sim();
  const std::string path = environmentPath();
  // The same path is not read twice once it has given a platform, which keeps the handles already
  // handed out valid. While there are no platforms, every call reads the file again.
  if (!s.platforms.empty() && path == s.path) return;
  s.path = path;
  s.file = path.empty() ? ScenarioFile() : ScenarioFile::fromFile(path);
  // Destroys the old platforms and devices. Handles and contexts obtained under the previous
  // scenario point to them and must not be used afterwards.
  s.platforms.clear();
  // Sections are numbered from 0 without gaps, for platforms and devices alike. With platform0 and
  // platform2 present, the loop stops at the missing platform1 and platform2 is ignored.
  for (int p = 0;; ++p) {
    const std::string ps = "opencl.platform" + std::to_string(p);
    if (!s.file.hasSection(ps)) break;
    auto platform = std::make_unique<SimPlatform>();
    platform->section = ps;
    for (long long v : s.file.getIntList(ps, "fail")) platform->failing.insert(v);
    platform->glSharing = s.file.getInt(ps, "gl_sharing", 0) != 0;
    for (int d = 0;; ++d) {
      const std::string ds = ps + ".device" + std::to_string(d);
      if (!s.file.hasSection(ds)) break;
      auto device = std::make_unique<SimDevice>();
      device->section = ds;
      device->type = static_cast<cl_device_type>(s.file.getInt(ds, "type", CL_DEVICE_TYPE_GPU));
      for (long long v : s.file.getIntList(ds, "fail")) device->failing.insert(v);
      // Falls back in two steps: with only max_work_group_size = 512 the kernel limit is 512, and
      // with neither key it is 256. A separate key lets a kernel's limit be smaller than the
      // device's.
      device->kernelGroupSize = static_cast<std::size_t>(s.file.getInt(
          ds, "kernel_work_group_size", s.file.getInt(ds, "max_work_group_size", 256)));
      platform->devices.push_back(std::move(device));
    }
    s.platforms.push_back(std::move(platform));
  }
}

// Compares addresses only and never dereferences the handle, so null or a stale value simply gives
// nullptr.
SimPlatform* findPlatform(cl_platform_id id) {
  for (auto& p : sim().platforms)
    if (reinterpret_cast<cl_platform_id>(p.get()) == id) return p.get();
  return nullptr;
}

// Searches all platforms. The owner is written only on a match, so callers must initialise it
// themselves.
SimDevice* findDevice(cl_device_id id, SimPlatform** owner = nullptr) {
  for (auto& p : sim().platforms) {
    for (auto& d : p->devices) {
      if (reinterpret_cast<cl_device_id>(d.get()) == id) {
        if (owner != nullptr) *owner = p.get();
        return d.get();
      }
    }
  }
  return nullptr;
}

// The error pointer is optional in the OpenCL creation calls, so every creating entry point
// reports through here.
void setError(cl_int* error, cl_int value) {
  if (error != nullptr) *error = value;
}

// Answers a query the way a runtime does: the size needed in *sizeRet, and
// CL_INVALID_VALUE when the caller's buffer is too small for it.
cl_int answer(const void* data, std::size_t size, std::size_t capacity, void* value,
              std::size_t* sizeRet) {
  // A null value is a pure size query, and the capacity is then ignored. When the buffer is too
  // small neither output is written, not even sizeRet.
  if (value != nullptr && capacity < size) return CL_INVALID_VALUE;
  if (value != nullptr) std::memcpy(value, data, size);
  if (sizeRet != nullptr) *sizeRet = size;
  return CL_SUCCESS;
}

cl_int answerText(const std::string& text, std::size_t capacity, void* value,
                  std::size_t* sizeRet) {
  // The terminating NUL counts as part of the size. The text "GPU" needs 4 bytes: a capacity of 4
  // succeeds and a capacity of 3 gives CL_INVALID_VALUE. An empty text still answers 1 byte.
  return answer(text.c_str(), text.size() + 1, capacity, value, sizeRet);
}

// Callers name T explicitly because its width is the size reported to the application. A cl_uint
// property must answer 4 bytes and a cl_ulong one 8, whatever type the scenario value was read as.
template <typename T>
cl_int answerNumber(T number, std::size_t capacity, void* value, std::size_t* sizeRet) {
  return answer(&number, sizeof number, capacity, value, sizeRet);
}

long long deviceInt(const SimDevice& d, const char* key, long long fallback) {
  return sim().file.getInt(d.section, key, fallback);
}

std::string deviceText(const SimDevice& d, const char* key, const char* fallback) {
  return sim().file.getString(d.section, key, fallback);
}

// Lets a scenario list be shorter than the property it feeds; positions past its end get the
// fallback.
long long listItem(const SimDevice& d, const char* key, std::size_t i, long long fallback) {
  const std::vector<long long> v = sim().file.getIntList(d.section, key);
  return i < v.size() ? v[i] : fallback;
}

// An extension text ends with a space, as drivers write it, unless
// "extensions_trailing_space = 0".
std::string extensionText(const std::string& section) {
  std::string text = sim().file.getString(section, "extensions", "");
  // An empty text stays empty. Otherwise "cl_khr_gl_sharing", 17 characters, becomes 18 with the
  // space, and the query reports 19 bytes with the NUL.
  if (!text.empty() && sim().file.getInt(section, "extensions_trailing_space", 1) != 0) text += ' ';
  return text;
}

// A plain text search, not a parse. The source must hold "__kernel void name(" with exactly this
// spacing. The opening parenthesis keeps "add" from matching a kernel called "add2".
bool hasKernel(const std::string& source, const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  const std::string pattern = std::string("__kernel void ") + name + "(";
  return source.find(pattern) != std::string::npos;
}

}  // namespace

#if !defined(OPENCL_DOUBLE_MINIMAL)
CL_EXPORT cl_int CL_CALL clGetPlatformIDs(cl_uint numEntries, cl_platform_id* platforms,
                                          cl_uint* numPlatforms) {
  // Must come before anything that reads the simulation, since this is where a changed scenario
  // takes effect.
  load();
  const ScenarioFile& f = sim().file;
  // Noted before any check, so a call that fails is in the journal too.
  note("platform_ids");
  // Applications usually call twice, first for the count and then for the handles. Two separate
  // keys let a scenario fail either call while the other succeeds.
  if (platforms == nullptr) {
    const cl_int result = static_cast<cl_int>(f.getInt("opencl", "platform_count_result", 0));
    if (result != CL_SUCCESS) return result;
  } else {
    const cl_int result = static_cast<cl_int>(f.getInt("opencl", "platform_ids_result", 0));
    if (result != CL_SUCCESS) return result;
  }
  // Rejects a call that asks for nothing, and one that passes an array with no room in it.
  if ((platforms == nullptr && numPlatforms == nullptr) || (platforms != nullptr && numEntries == 0)) {
    return CL_INVALID_VALUE;
  }
  // "platform_count" can make the reported count differ from the platforms that exist. With
  // platform_count = 3 and one section, the caller is told 3 but only platforms[0] is written.
  const cl_uint count = static_cast<cl_uint>(
      f.getInt("opencl", "platform_count", static_cast<long long>(sim().platforms.size())));
  if (platforms != nullptr) {
    for (cl_uint i = 0; i < numEntries && i < sim().platforms.size(); ++i) {
      platforms[i] = reinterpret_cast<cl_platform_id>(sim().platforms[i].get());
    }
  }
  if (numPlatforms != nullptr) *numPlatforms = count;
  // Not-found is reported only when there are no platforms and the count is 0 as well. A count of
  // 0 forced while platforms exist returns CL_SUCCESS, so a caller's handling of zero can be
  // tested.
  return sim().platforms.empty() && count == 0 ? CL_PLATFORM_NOT_FOUND_KHR : CL_SUCCESS;
}
#endif

CL_EXPORT cl_int CL_CALL clGetPlatformInfo(cl_platform_id id, cl_platform_info param,
                                           std::size_t size, void* value, std::size_t* sizeRet) {
  SimPlatform* p = findPlatform(id);
  if (p == nullptr) return CL_INVALID_PLATFORM;
  // Checked before the switch, so a scenario can fail even a property it also defines.
  if (p->failing.count(param) != 0) return CL_INVALID_VALUE;
  const char* key = nullptr;
  switch (param) {
    case CL_PLATFORM_PROFILE: key = "profile"; break;
    case CL_PLATFORM_VERSION: key = "version"; break;
    case CL_PLATFORM_NAME: key = "name"; break;
    case CL_PLATFORM_VENDOR: key = "vendor"; break;
    case CL_PLATFORM_EXTENSIONS: key = "extensions"; break;
    default: return CL_INVALID_VALUE;
  }
  // Extensions take their own path because of the trailing space; the other texts are returned
  // exactly as the scenario gives them.
  if (param == CL_PLATFORM_EXTENSIONS) return answerText(extensionText(p->section), size, value, sizeRet);
  return answerText(sim().file.getString(p->section, key, ""), size, value, sizeRet);
}

CL_EXPORT cl_int CL_CALL clGetDeviceIDs(cl_platform_id id, cl_device_type type, cl_uint numEntries,
                                        cl_device_id* devices, cl_uint* numDevices) {
  SimPlatform* p = findPlatform(id);
  if (p == nullptr) return CL_INVALID_PLATFORM;
  const ScenarioFile& f = sim().file;
  // As with platforms, the counting call and the fetching call can be made to fail independently.
  const char* resultKey = devices == nullptr ? "device_count_result" : "device_ids_result";
  const cl_int result = static_cast<cl_int>(f.getInt(p->section, resultKey, 0));
  if (result != CL_SUCCESS) return result;
  if ((devices == nullptr && numDevices == nullptr) || (devices != nullptr && numEntries == 0)) {
    return CL_INVALID_VALUE;
  }
  std::vector<SimDevice*> matching;
  for (auto& d : p->devices) {
    // The type is a bit mask, so a request for GPU or CPU devices together matches either kind,
    // and CL_DEVICE_TYPE_ALL matches every standard type bit.
    if ((d->type & type) != 0) matching.push_back(d.get());
  }
  // With "device_count" present the call goes on even without a match, so a scenario can report
  // success together with no devices.
  if (matching.empty() && !f.has(p->section, "device_count")) return CL_DEVICE_NOT_FOUND;
  if (devices != nullptr) {
    for (cl_uint i = 0; i < numEntries && i < matching.size(); ++i) {
      devices[i] = reinterpret_cast<cl_device_id>(matching[i]);
    }
  }
  // The "device_count" override applies only to a query for CL_DEVICE_TYPE_ALL; any other type
  // reports the real number of matches. Only handles of real matches are ever written, whatever
  // the count says.
  if (numDevices != nullptr) {
    *numDevices = type == CL_DEVICE_TYPE_ALL && f.has(p->section, "device_count")
                      ? static_cast<cl_uint>(f.getInt(p->section, "device_count", 0))
                      : static_cast<cl_uint>(matching.size());
  }
  return CL_SUCCESS;
}

CL_EXPORT cl_int CL_CALL clGetDeviceInfo(cl_device_id id, cl_device_info param, std::size_t size,
                                         void* value, std::size_t* sizeRet) {
  SimDevice* d = findDevice(id);
  if (d == nullptr) return CL_INVALID_DEVICE;
  // Tested ahead of the switch, so a listed code fails whatever value the section holds for it.
  if (d->failing.count(param) != 0) return CL_INVALID_VALUE;
  const SimDevice& s = *d;
  switch (param) {
    case CL_DEVICE_NAME: return answerText(deviceText(s, "name", "Simulated device"), size, value, sizeRet);
    case CL_DEVICE_VENDOR: return answerText(deviceText(s, "vendor", ""), size, value, sizeRet);
    case CL_DEVICE_VERSION: return answerText(deviceText(s, "version", "OpenCL 1.1"), size, value, sizeRet);
    case CL_DRIVER_VERSION: return answerText(deviceText(s, "driver_version", ""), size, value, sizeRet);
    case CL_DEVICE_PROFILE: return answerText(deviceText(s, "profile", "FULL_PROFILE"), size, value, sizeRet);
    case CL_DEVICE_EXTENSIONS: return answerText(extensionText(s.section), size, value, sizeRet);
    case CL_DEVICE_TYPE: return answerNumber<cl_device_type>(s.type, size, value, sizeRet);
    case CL_DEVICE_VENDOR_ID:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "vendor_id", 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_COMPUTE_UNITS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "compute_units", 1)), size, value, sizeRet);
    case CL_DEVICE_MAX_CLOCK_FREQUENCY:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "clock_mhz", 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "dimensions", 3)), size, value, sizeRet);
    // The answer has one size_t per dimension. With dimensions = 3 and work_item_sizes holding 512
    // and 256, it is 512, 256, 1 and takes 3 * sizeof(size_t) bytes.
    case CL_DEVICE_MAX_WORK_ITEM_SIZES: {
      const long long dims = deviceInt(s, "dimensions", 3);
      std::vector<std::size_t> sizes;
      for (long long i = 0; i < dims; ++i) {
        sizes.push_back(static_cast<std::size_t>(listItem(s, "work_item_sizes", static_cast<std::size_t>(i), 1)));
      }
      return answer(sizes.data(), sizes.size() * sizeof(std::size_t), size, value, sizeRet);
    }
    case CL_DEVICE_MAX_WORK_GROUP_SIZE:
      return answerNumber<std::size_t>(static_cast<std::size_t>(deviceInt(s, "max_work_group_size", 256)), size, value, sizeRet);
    case CL_DEVICE_ADDRESS_BITS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "address_bits", 32)), size, value, sizeRet);
    case CL_DEVICE_MAX_MEM_ALLOC_SIZE:
      return answerNumber<cl_ulong>(static_cast<cl_ulong>(deviceInt(s, "max_alloc", 0)), size, value, sizeRet);
    case CL_DEVICE_GLOBAL_MEM_SIZE:
      return answerNumber<cl_ulong>(static_cast<cl_ulong>(deviceInt(s, "global_mem", 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_PARAMETER_SIZE:
      return answerNumber<std::size_t>(static_cast<std::size_t>(deviceInt(s, "max_parameter", 256)), size, value, sizeRet);
    case CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "cacheline", 0)), size, value, sizeRet);
    case CL_DEVICE_GLOBAL_MEM_CACHE_SIZE:
      return answerNumber<cl_ulong>(static_cast<cl_ulong>(deviceInt(s, "cache_size", 0)), size, value, sizeRet);
    case CL_DEVICE_ERROR_CORRECTION_SUPPORT:
      return answerNumber<cl_bool>(static_cast<cl_bool>(deviceInt(s, "ecc", 0)), size, value, sizeRet);
    case CL_DEVICE_LOCAL_MEM_TYPE:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "local_mem_type", CL_LOCAL)), size, value, sizeRet);
    case CL_DEVICE_LOCAL_MEM_SIZE:
      return answerNumber<cl_ulong>(static_cast<cl_ulong>(deviceInt(s, "local_mem", 16384)), size, value, sizeRet);
    case CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE:
      return answerNumber<cl_ulong>(static_cast<cl_ulong>(deviceInt(s, "constant_buffer", 65536)), size, value, sizeRet);
    case CL_DEVICE_EXECUTION_CAPABILITIES:
      return answerNumber<cl_bitfield>(static_cast<cl_bitfield>(deviceInt(s, "exec_caps", CL_EXEC_KERNEL)), size, value, sizeRet);
    case CL_DEVICE_QUEUE_PROPERTIES:
      return answerNumber<cl_bitfield>(static_cast<cl_bitfield>(deviceInt(s, "queue_props", CL_QUEUE_PROFILING_ENABLE)), size, value, sizeRet);
    case CL_DEVICE_IMAGE_SUPPORT:
      return answerNumber<cl_bool>(static_cast<cl_bool>(deviceInt(s, "image_support", 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_READ_IMAGE_ARGS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "read_images", 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_WRITE_IMAGE_ARGS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "write_images", 0)), size, value, sizeRet);
    case CL_DEVICE_IMAGE2D_MAX_WIDTH:
    case CL_DEVICE_IMAGE2D_MAX_HEIGHT:
      // The property codes are consecutive, so the distance from the first one is the list index:
      // width is item 0 and height item 1. The 3D sizes, vector widths and NV attributes below
      // work the same way.
      return answerNumber<std::size_t>(static_cast<std::size_t>(listItem(s, "image2d", param - CL_DEVICE_IMAGE2D_MAX_WIDTH, 0)), size, value, sizeRet);
    case CL_DEVICE_IMAGE3D_MAX_WIDTH:
    case CL_DEVICE_IMAGE3D_MAX_HEIGHT:
    case CL_DEVICE_IMAGE3D_MAX_DEPTH:
      return answerNumber<std::size_t>(static_cast<std::size_t>(listItem(s, "image3d", param - CL_DEVICE_IMAGE3D_MAX_WIDTH, 0)), size, value, sizeRet);
    case CL_DEVICE_MAX_SAMPLERS:
      return answerNumber<cl_uint>(static_cast<cl_uint>(deviceInt(s, "samplers", 0)), size, value, sizeRet);
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR:
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT:
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT:
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG:
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT:
    case CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE:
      // The list order is char, short, int, long, float, double. A query for the float width reads
      // item 4, and a missing item answers 1.
      return answerNumber<cl_uint>(static_cast<cl_uint>(listItem(s, "vector_widths", param - CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR, 1)), size, value, sizeRet);
    case CL_DEVICE_COMPUTE_CAPABILITY_MAJOR_NV:
    case CL_DEVICE_COMPUTE_CAPABILITY_MINOR_NV:
    case CL_DEVICE_REGISTERS_PER_BLOCK_NV:
    case CL_DEVICE_WARP_SIZE_NV:
    case CL_DEVICE_GPU_OVERLAP_NV:
    case CL_DEVICE_KERNEL_EXEC_TIMEOUT_NV:
    case CL_DEVICE_INTEGRATED_MEMORY_NV:
      // A real runtime answers these only for devices with the extension.
      if (deviceText(s, "extensions", "").find("cl_nv_device_attribute_query") == std::string::npos) {
        return CL_INVALID_VALUE;
      }
      // Items follow the order of the case labels above, so the warp size is item 3. Missing items
      // answer 0.
      return answerNumber<cl_uint>(static_cast<cl_uint>(listItem(s, "nv", param - CL_DEVICE_COMPUTE_CAPABILITY_MAJOR_NV, 0)), size, value, sizeRet);
    default:
      return CL_INVALID_VALUE;
  }
}

CL_EXPORT cl_context CL_CALL clCreateContext(const cl_context_properties* properties,
                                             cl_uint numDevices, const cl_device_id* devices,
                                             ClContextNotify, void*, cl_int* error) {
  Journal& j = journal();
  // Cleared first, so the hook shows the properties of the latest call even when that call fails.
  j.lastProperties.clear();
  SimPlatform* platform = nullptr;
  bool glProperties = false;
  // The list is key and value pairs closed by a single 0 key, hence the step of 2. A null list
  // skips the loop, leaves platform null and ends in CL_INVALID_PLATFORM, so a caller has to name
  // its platform.
  for (const cl_context_properties* p = properties; p != nullptr && p[0] != 0; p += 2) {
    j.lastProperties.push_back(p[0]);
    j.lastProperties.push_back(p[1]);
    if (p[0] == CL_CONTEXT_PLATFORM) platform = findPlatform(reinterpret_cast<cl_platform_id>(p[1]));
    if (p[0] == CL_GL_CONTEXT_KHR || p[0] == CL_WGL_HDC_KHR) glProperties = true;
  }
  // Keeps the terminator in the record. A list naming only the platform is recorded as three
  // entries, and a null list as none, so a test can tell null from an empty list.
  if (properties != nullptr) j.lastProperties.push_back(0);
  if (platform == nullptr) {
    setError(error, CL_INVALID_PLATFORM);
    return nullptr;
  }
  // The platform is checked first because glSharing is read through it. OpenGL properties on a
  // platform without sharing fail as they would on a driver that cannot share.
  if (glProperties && !platform->glSharing) {
    setError(error, CL_INVALID_GL_SHAREGROUP_REFERENCE_KHR);
    return nullptr;
  }
  SimPlatform* owner = nullptr;
  // Exactly one device is accepted. The owner is fetched as well, so that a device of another
  // platform is refused below.
  SimDevice* device = numDevices == 1 && devices != nullptr ? findDevice(devices[0], &owner) : nullptr;
  if (device == nullptr || owner != platform) {
    setError(error, CL_INVALID_DEVICE);
    return nullptr;
  }
  auto* context = new Context{platform, device};
  j.contexts.insert(context);
  ++j.contextsCreated;
  note("context");
  setError(error, CL_SUCCESS);
  return reinterpret_cast<cl_context>(context);
}

CL_EXPORT cl_command_queue CL_CALL clCreateCommandQueue(cl_context context, cl_device_id device,
                                                        cl_command_queue_properties, cl_int* error) {
  Journal& j = journal();
  auto* c = reinterpret_cast<Context*>(context);
  // The lookup must precede any use of c, which may be a dangling or foreign pointer.
  if (j.contexts.count(c) == 0) {
    setError(error, CL_INVALID_CONTEXT);
    return nullptr;
  }
  if (reinterpret_cast<cl_device_id>(c->device) != device) {
    setError(error, CL_INVALID_DEVICE);
    return nullptr;
  }
  // Read after the argument checks, so "queue_result" affects only calls that would otherwise
  // succeed.
  const cl_int result = static_cast<cl_int>(sim().file.getInt(c->platform->section, "queue_result", 0));
  if (result != CL_SUCCESS) {
    setError(error, result);
    return nullptr;
  }
  auto* q = new Queue{c};
  j.queues.insert(q);
  note("queue");
  setError(error, CL_SUCCESS);
  return reinterpret_cast<cl_command_queue>(q);
}

CL_EXPORT cl_program CL_CALL clCreateProgramWithSource(cl_context context, cl_uint count,
                                                       const char** strings,
                                                       const std::size_t* lengths, cl_int* error) {
  Journal& j = journal();
  auto* c = reinterpret_cast<Context*>(context);
  if (j.contexts.count(c) == 0) {
    setError(error, CL_INVALID_CONTEXT);
    return nullptr;
  }
  if (count == 0 || strings == nullptr) {
    setError(error, CL_INVALID_VALUE);
    return nullptr;
  }
  auto* program = new Program{c, std::string(), false, std::string()};
  for (cl_uint i = 0; i < count; ++i) {
    // A null lengths array or a length of 0 means the piece ends at its NUL. The pieces are joined
    // with nothing between them, so a line may run from one piece into the next.
    program->source += lengths != nullptr && lengths[i] != 0 ? std::string(strings[i], lengths[i])
                                                            : std::string(strings[i]);
  }
  j.programs.insert(program);
  note("program");
  setError(error, CL_SUCCESS);
  return reinterpret_cast<cl_program>(program);
}

// A source holding "#error" fails to build; its build log names the line.
CL_EXPORT cl_int CL_CALL clBuildProgram(cl_program program, cl_uint, const cl_device_id*,
                                        const char* options, ClBuildNotify, void*) {
  auto* p = reinterpret_cast<Program*>(program);
  if (journal().programs.count(p) == 0) return CL_INVALID_PROGRAM;
  // Noted before the source is examined, so failed builds appear in the journal with their
  // options.
  note(std::string("build[") + (options != nullptr ? options : "") + "]");
  const std::size_t at = p->source.find("#error");
  if (at != std::string::npos) {
    const std::size_t end = p->source.find('\n', at);
    // The 7 skips "#error" and the one character after it. For "#error bad" and a newline at
    // position 10, the text is 10 - 0 - 7 = 3 characters long and the log reads "<source>:1:
    // error: bad".
    p->log = "<source>:1: error: " + p->source.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    return CL_BUILD_PROGRAM_FAILURE;
  }
  p->built = true;
  return CL_SUCCESS;
}

CL_EXPORT cl_int CL_CALL clGetProgramBuildInfo(cl_program program, cl_device_id,
                                               cl_program_build_info param, std::size_t size,
                                               void* value, std::size_t* sizeRet) {
  auto* p = reinterpret_cast<Program*>(program);
  if (journal().programs.count(p) == 0) return CL_INVALID_PROGRAM;
  if (param != CL_PROGRAM_BUILD_LOG) return CL_INVALID_VALUE;
  // The log is empty unless a build has failed, and an empty log answers 1 byte for its NUL.
  return answerText(p->log, size, value, sizeRet);
}

CL_EXPORT cl_kernel CL_CALL clCreateKernel(cl_program program, const char* name, cl_int* error) {
  Journal& j = journal();
  auto* p = reinterpret_cast<Program*>(program);
  // An unbuilt program gets the same code as an unknown one. The live check comes first, since
  // p->built may be read only on a live program.
  if (j.programs.count(p) == 0 || !p->built) {
    setError(error, CL_INVALID_PROGRAM);
    return nullptr;
  }
  if (!hasKernel(p->source, name)) {
    setError(error, CL_INVALID_KERNEL_NAME);
    return nullptr;
  }
  auto* k = new Kernel{p, {}};
  j.kernels.insert(k);
  note("kernel");
  setError(error, CL_SUCCESS);
  return reinterpret_cast<cl_kernel>(k);
}

CL_EXPORT cl_int CL_CALL clGetKernelWorkGroupInfo(cl_kernel kernel, cl_device_id device,
                                                  cl_kernel_work_group_info param,
                                                  std::size_t size, void* value,
                                                  std::size_t* sizeRet) {
  auto* k = reinterpret_cast<Kernel*>(kernel);
  if (journal().kernels.count(k) == 0) return CL_INVALID_KERNEL;
  SimDevice* d = findDevice(device);
  if (d == nullptr) return CL_INVALID_DEVICE;
  if (param != CL_KERNEL_WORK_GROUP_SIZE) return CL_INVALID_VALUE;
  // The value comes from the device, not from the kernel, whose source has no influence on it.
  return answerNumber<std::size_t>(d->kernelGroupSize, size, value, sizeRet);
}

namespace {

// Shared by all release calls. There are no reference counts: the first release destroys the
// object. T supplies the real type for the delete, because the live sets hold void pointers.
template <typename T>
cl_int release(std::set<void*>& live, T* object, const char* event) {
  // Erasing first doubles as the validity check. A second release, a null handle or a handle of
  // another kind is not in the set, so it returns an error before the delete and leaves no event.
  if (live.erase(object) == 0) return CL_INVALID_VALUE;
  delete object;
  note(event);
  return CL_SUCCESS;
}

}  // namespace

CL_EXPORT cl_int CL_CALL clReleaseKernel(cl_kernel kernel) {
  return release(journal().kernels, reinterpret_cast<Kernel*>(kernel), "release_kernel");
}

CL_EXPORT cl_int CL_CALL clReleaseProgram(cl_program program) {
  return release(journal().programs, reinterpret_cast<Program*>(program), "release_program");
}

CL_EXPORT cl_int CL_CALL clReleaseCommandQueue(cl_command_queue queue) {
  return release(journal().queues, reinterpret_cast<Queue*>(queue), "release_queue");
}

CL_EXPORT cl_int CL_CALL clReleaseContext(cl_context context) {
  return release(journal().contexts, reinterpret_cast<Context*>(context), "release_context");
}

CL_EXPORT cl_int CL_CALL clReleaseMemObject(cl_mem memory) {
  return release(journal().mems, reinterpret_cast<Mem*>(memory), "release_mem");
}

// ---- Memory objects and enqueued work (the OpenCL demos) ----
// Kernels run nothing: an enqueue checks its queue and that every shared
// OpenGL object among the kernel's arguments is acquired, and is noted.
// A platform's `enqueue_result`, `read_result` and `acquire_result` make
// those calls fail with that code.

namespace {

// Returns null for a handle that is not live. Only the address is compared, so any pointer-sized
// value can be passed in.
Mem* liveMem(cl_mem memory) {
  auto* m = reinterpret_cast<Mem*>(memory);
  return journal().mems.count(m) != 0 ? m : nullptr;
}

Queue* liveQueue(cl_command_queue queue) {
  auto* q = reinterpret_cast<Queue*>(queue);
  return journal().queues.count(q) != 0 ? q : nullptr;
}

// A missing key gives 0, which is CL_SUCCESS. The queue must be live, and so must its context.
cl_int platformResult(const Queue* q, const char* key) {
  return static_cast<cl_int>(sim().file.getInt(q->context->platform->section, key, 0));
}

// Creates buffers and shared OpenGL objects alike. The context is checked before sharing, because
// the platform is reached through it.
cl_mem newMem(cl_context context, std::size_t size, unsigned char* host, bool fromGl,
              const char* event, cl_int* error) {
  auto* c = reinterpret_cast<Context*>(context);
  if (journal().contexts.count(c) == 0) {
    setError(error, CL_INVALID_CONTEXT);
    return nullptr;
  }
  if (fromGl && !c->platform->glSharing) {
    setError(error, CL_INVALID_OPERATION);
    return nullptr;
  }
  auto* m = new Mem{c, size, {}, host, fromGl, false};
  // Only a buffer with its own storage gets bytes, filled with zeros so that reading before any
  // write gives a fixed result.
  if (!fromGl && host == nullptr) m->bytes.assign(size, 0);
  journal().mems.insert(m);
  note(event);
  setError(error, CL_SUCCESS);
  return reinterpret_cast<cl_mem>(m);
}

unsigned char* memBytes(Mem* m) { return m->host != nullptr ? m->host : m->bytes.data(); }

}  // namespace

CL_EXPORT cl_mem CL_CALL clCreateBuffer(cl_context context, cl_mem_flags flags, std::size_t size,
                                        void* hostPtr, cl_int* error) {
  if (size == 0) {
    setError(error, CL_INVALID_VALUE);
    return nullptr;
  }
  // Without CL_MEM_USE_HOST_PTR the buffer does not alias hostPtr. With the flag and a null
  // pointer it falls back to its own zeroed bytes.
  unsigned char* host = (flags & CL_MEM_USE_HOST_PTR) != 0 ? static_cast<unsigned char*>(hostPtr) : nullptr;
  return newMem(context, size, host, false, "buffer", error);
}

CL_EXPORT cl_int CL_CALL clSetKernelArg(cl_kernel kernel, cl_uint index, std::size_t size,
                                        const void* value) {
  auto* k = reinterpret_cast<Kernel*>(kernel);
  if (journal().kernels.count(k) == 0) return CL_INVALID_KERNEL;
  // The old entry goes first, so setting an index to a scalar drops the memory object bound there
  // before and later enqueues no longer check it.
  k->memoryArgs.erase(index);
  // An argument of pointer size may still be a plain number. It counts as a memory object only if
  // its value is the address of a live one; otherwise it is accepted as a scalar and not recorded.
  // The index is not checked against the kernel's source.
  if (size == sizeof(cl_mem) && value != nullptr) {
    if (Mem* m = liveMem(*static_cast<const cl_mem*>(value))) k->memoryArgs[index] = m;
  }
  return CL_SUCCESS;
}

CL_EXPORT cl_int CL_CALL clEnqueueNDRangeKernel(cl_command_queue queue, cl_kernel kernel,
                                                cl_uint workDim, const std::size_t*,
                                                const std::size_t* globalSize,
                                                const std::size_t* localSize, cl_uint,
                                                const cl_event*, cl_event*) {
  Queue* q = liveQueue(queue);
  if (q == nullptr) return CL_INVALID_COMMAND_QUEUE;
  auto* k = reinterpret_cast<Kernel*>(kernel);
  if (journal().kernels.count(k) == 0) return CL_INVALID_KERNEL;
  if (workDim < 1 || workDim > 3 || globalSize == nullptr) return CL_INVALID_VALUE;
  for (cl_uint d = 0; d < workDim; ++d) {
    // A null local size leaves the choice to the runtime and is accepted. Otherwise each global
    // size must be a multiple of the local one: 1024 with 64 passes, while 1000 with 64 leaves 40
    // and fails. The zero test comes first because it guards the modulo.
    if (localSize != nullptr && (localSize[d] == 0 || globalSize[d] % localSize[d] != 0)) {
      return CL_INVALID_VALUE;
    }
  }
  // Calls refused by the checks above leave no event, while those that fail below do.
  note("enqueue_kernel");
  for (const auto& arg : k->memoryArgs) {
    // An argument's object may have been released since it was set, so it is looked up before it
    // is dereferenced.
    if (journal().mems.count(arg.second) == 0) return CL_INVALID_VALUE;
    if (arg.second->fromGl && !arg.second->acquired) return CL_INVALID_OPERATION;
  }
  return platformResult(q, "enqueue_result");
}

CL_EXPORT cl_int CL_CALL clEnqueueReadBuffer(cl_command_queue queue, cl_mem buffer, cl_bool,
                                             std::size_t offset, std::size_t size, void* target,
                                             cl_uint, const cl_event*, cl_event*) {
  Queue* q = liveQueue(queue);
  Mem* m = liveMem(buffer);
  if (q == nullptr) return CL_INVALID_COMMAND_QUEUE;
  // Shared OpenGL objects have no bytes here, so they cannot be read even while acquired.
  if (m == nullptr || m->fromGl || target == nullptr || offset + size > m->size) return CL_INVALID_VALUE;
  note("read");
  const cl_int result = platformResult(q, "read_result");
  // A forced failure leaves the target untouched. On success the data is there when the call
  // returns, whether or not the caller asked for a blocking read.
  if (result != CL_SUCCESS) return result;
  std::memcpy(target, memBytes(m) + offset, size);
  return CL_SUCCESS;
}

CL_EXPORT cl_int CL_CALL clEnqueueWriteBuffer(cl_command_queue queue, cl_mem buffer, cl_bool,
                                              std::size_t offset, std::size_t size,
                                              const void* source, cl_uint, const cl_event*,
                                              cl_event*) {
  Queue* q = liveQueue(queue);
  Mem* m = liveMem(buffer);
  if (q == nullptr) return CL_INVALID_COMMAND_QUEUE;
  if (m == nullptr || m->fromGl || source == nullptr || offset + size > m->size) return CL_INVALID_VALUE;
  note("write");
  // Takes effect at once, so the source may be reused after the call. With a host pointer this
  // changes the caller's own memory. No scenario key makes a write fail.
  std::memcpy(memBytes(m) + offset, source, size);
  return CL_SUCCESS;
}

// Has nothing to wait for, since each enqueue completes within its own call; it exists to check
// the queue and record the event.
CL_EXPORT cl_int CL_CALL clFinish(cl_command_queue queue) {
  if (liveQueue(queue) == nullptr) return CL_INVALID_COMMAND_QUEUE;
  note("finish");
  return CL_SUCCESS;
}

#if !defined(OPENCL_DOUBLE_MINIMAL)
CL_EXPORT cl_int CL_CALL clEnqueueCopyBufferToImage(cl_command_queue queue, cl_mem buffer,
                                                    cl_mem image, std::size_t,
                                                    const std::size_t*, const std::size_t*,
                                                    cl_uint, const cl_event*, cl_event*) {
  if (liveQueue(queue) == nullptr) return CL_INVALID_COMMAND_QUEUE;
  Mem* from = liveMem(buffer);
  Mem* to = liveMem(image);
  if (from == nullptr || to == nullptr) return CL_INVALID_VALUE;
  // No data moves. The event is noted before the acquired check, so a copy to an unacquired image
  // appears in the journal although it fails.
  note("copy_to_image");
  if (to->fromGl && !to->acquired) return CL_INVALID_OPERATION;
  return CL_SUCCESS;
}

// OpenGL objects are shared only on a platform with `gl_sharing`.
CL_EXPORT cl_mem CL_CALL clCreateFromGLTexture2D(cl_context context, cl_mem_flags, cl_GLenum,
                                                 cl_GLint, cl_GLuint, cl_int* error) {
  return newMem(context, 0, nullptr, true, "from_gl_texture", error);
}

CL_EXPORT cl_mem CL_CALL clCreateFromGLBuffer(cl_context context, cl_mem_flags, cl_GLuint,
                                              cl_int* error) {
  return newMem(context, 0, nullptr, true, "from_gl_buffer", error);
}

CL_EXPORT cl_int CL_CALL clEnqueueAcquireGLObjects(cl_command_queue queue, cl_uint count,
                                                   const cl_mem* objects, cl_uint,
                                                   const cl_event*, cl_event*) {
  Queue* q = liveQueue(queue);
  if (q == nullptr) return CL_INVALID_COMMAND_QUEUE;
  if (count == 0 || objects == nullptr) return CL_INVALID_VALUE;
  note("acquire");
  const cl_int result = platformResult(q, "acquire_result");
  // A forced failure returns before the loop, so no object changes state.
  if (result != CL_SUCCESS) return result;
  for (cl_uint i = 0; i < count; ++i) {
    Mem* m = liveMem(objects[i]);
    // An object may be acquired only once before it is released, so the same handle twice in one
    // list fails at its second place. Objects ahead of the failing one stay acquired.
    if (m == nullptr || !m->fromGl || m->acquired) return CL_INVALID_OPERATION;
    m->acquired = true;
  }
  return CL_SUCCESS;
}

CL_EXPORT cl_int CL_CALL clEnqueueReleaseGLObjects(cl_command_queue queue, cl_uint count,
                                                   const cl_mem* objects, cl_uint,
                                                   const cl_event*, cl_event*) {
  if (liveQueue(queue) == nullptr) return CL_INVALID_COMMAND_QUEUE;
  if (count == 0 || objects == nullptr) return CL_INVALID_VALUE;
  note("release_gl");
  for (cl_uint i = 0; i < count; ++i) {
    Mem* m = liveMem(objects[i]);
    // The mirror of the acquire: only an acquired object can be given back. After this, an
    // enqueued kernel that uses the object fails until it is acquired again.
    if (m == nullptr || !m->fromGl || !m->acquired) return CL_INVALID_OPERATION;
    m->acquired = false;
  }
  return CL_SUCCESS;
}
#endif

// ---- Test hooks ----

// "live_contexts", "live_queues", "live_programs", "live_kernels", "live_mems",
// "contexts_created"; -1 for another name.
CL_EXPORT int CL_CALL OpenClDouble_Query(const char* what) {
  const Journal& j = journal();
  // A null name becomes an empty one, which matches nothing and so gives -1.
  const std::string w = what != nullptr ? what : "";
  if (w == "live_contexts") return static_cast<int>(j.contexts.size());
  if (w == "live_queues") return static_cast<int>(j.queues.size());
  if (w == "live_programs") return static_cast<int>(j.programs.size());
  if (w == "live_kernels") return static_cast<int>(j.kernels.size());
  if (w == "live_mems") return static_cast<int>(j.mems.size());
  if (w == "contexts_created") return j.contextsCreated;
  return -1;
}

// The property list of the last clCreateContext call (terminator included);
// returns its length, copying at most max entries.
CL_EXPORT int CL_CALL OpenClDouble_LastContextProperties(cl_context_properties* out, int max) {
  const std::vector<cl_context_properties>& p = journal().lastProperties;
  // Returns the full length even when fewer entries were copied: three recorded with max = 2
  // copies two and returns 3. With max = 0 the out pointer is not touched, so the length can be
  // asked for first.
  for (int i = 0; i < max && i < static_cast<int>(p.size()); ++i) out[i] = p[i];
  return static_cast<int>(p.size());
}

// The calls so far, space-separated ("platform_ids context queue program
// build[options] kernel release_kernel ..."), then forgets them.
CL_EXPORT int CL_CALL OpenClDouble_TakeEvents(char* out, int size) {
  std::string& e = journal().events;
  const int n = static_cast<int>(e.size());
  if (out != nullptr && size > 0) {
    // Leaves room for the NUL. With 12 characters recorded and size = 8, 7 are copied and the
    // return value is 12, which tells the caller the text was cut.
    const int copy = n < size - 1 ? n : size - 1;
    std::memcpy(out, e.data(), static_cast<std::size_t>(copy));
    out[copy] = '\0';
  }
  // Everything is forgotten, including what did not fit. A call with a null buffer therefore works
  // as a reset, and asking for the length first would lose the text.
  e.clear();
  return n;
}
