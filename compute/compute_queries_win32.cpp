// The OpenCL and CUDA start-up queries. OpenCL goes through the entry-point
// layer (resolved from the runtime it was handed); the CUDA driver's entry
// points are looked up directly and the driver is unloaded again at the end.
#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <vector>

#include "compute/cl_entry_points.h"
#include "compute/compute_queries.h"
#include "compute/compute_records.h"
#include "compute/compute_runtimes.h"
#include "compute/compute_traits.h"
#include "karvex/safe_text.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

// Largest extension text read (the real ones are a few kilobytes).
constexpr std::size_t kMaxExtensionText = 1u << 20;
// Buffer of every texted query.
constexpr std::size_t kInfoTextBuffer = 1024;

void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  Maravel_nsp::mvTraceMgr::getInstance()->logTraceV(Maravel_nsp::MV_TRACE_INFO, fmt, args);
  va_end(args);
}

// Unloads the runtime; the cached entry points die with it.
void UnloadClRuntime() {
  FreeComputeRuntime(static_cast<HMODULE>(ClEntryPoints::runtime()));
  ClEntryPoints::useRuntime(nullptr);
  ClEntryPoints::clear();
}

bool exported(ClEntry entry) { return ClEntryPoints::resolve(entry) != nullptr; }

// A texted query: a 1024-byte buffer, at most 127 characters kept.
template <typename Query>
void readText(Query query, char (&target)[128]) {
  char buffer[kInfoTextBuffer] = {};
  if (query(sizeof buffer, buffer) != CL_SUCCESS) return;
  buffer[sizeof buffer - 1] = '\0';
  Karvexnm::copyTruncated(target, buffer);
}

// An extension list: its size first, then the text in a buffer one larger.
template <typename SizeQuery, typename Query>
void readExtensions(SizeQuery askSize, Query query, std::vector<Karvexnm::ExtensionName>& list) {
  std::size_t size = 0;
  if (askSize(&size) != CL_SUCCESS || size == 0 || size > kMaxExtensionText) return;
  std::vector<char> text(size + 1, '\0');
  if (query(size, text.data()) != CL_SUCCESS) return;
  text[size] = '\0';
  SplitClExtensions(text.data(), list);
}

// The handles a fetch gave: no more than the runtime says it has, and the
// list ends at the first null handle (a runtime that counts more than it
// hands out).
template <typename Handle>
cl_uint UsableHandles(const std::vector<Handle>& handles, cl_uint count, cl_uint available) {
  if (available != 0 && available < count) count = available;
  for (cl_uint i = 0; i < count; ++i) {
    if (handles[i] == nullptr) return i;
  }
  return count;
}

void ReadPlatform(cl_platform_id id, OpenClPlatformRecord& record) {
  std::size_t count = 0;
  const ClPlatformTrait* traits = ClPlatformTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const ClPlatformTrait& t = traits[i];
    if (t.text == nullptr) {
      readExtensions(
          [&](std::size_t* size) { return clGetPlatformInfo(id, t.param, 0, nullptr, size); },
          [&](std::size_t size, char* text) {
            return clGetPlatformInfo(id, t.param, size, text, nullptr);
          },
          record.extensions);
      continue;
    }
    char buffer[kInfoTextBuffer] = {};
    if (clGetPlatformInfo(id, t.param, sizeof buffer, buffer, nullptr) != CL_SUCCESS) continue;
    buffer[sizeof buffer - 1] = '\0';
    Karvexnm::copyTruncated(record.*t.text, buffer);
    // The handle is kept only for a platform that answers the vendor query.
    if (t.param == CL_PLATFORM_VENDOR) record.platformId = id;
  }
}

template <typename T>
bool readValue(cl_device_id device, cl_device_info param, T& value) {
  return clGetDeviceInfo(device, param, sizeof value, &value, nullptr) == CL_SUCCESS;
}

void ReadDevice(cl_device_id device, OpenClDeviceRecord& record) {
  record.deviceId = device;
  bool nvidia = false;
  std::size_t count = 0;
  const ClDeviceTrait* traits = ClDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const ClDeviceTrait& t = traits[i];
    if (t.nvidiaOnly && !nvidia) continue;
    switch (t.read) {
      case ClRead::Text:
        readText([&](std::size_t size,
                     char* text) { return clGetDeviceInfo(device, t.param, size, text, nullptr); },
                 record.*t.field.text);
        break;
      case ClRead::Uint: {
        cl_uint v = 0;
        if (readValue(device, t.param, v)) SetClTraitNumber(t, record, v);
        break;
      }
      case ClRead::Ulong: {
        cl_ulong v = 0;
        if (readValue(device, t.param, v)) SetClTraitNumber(t, record, v);
        break;
      }
      case ClRead::Size: {
        // size_t, whatever the width of this process: a 32-bit read fails
        // in a 64-bit process.
        std::size_t v = 0;
        if (readValue(device, t.param, v)) SetClTraitNumber(t, record, NarrowClSize(v));
        break;
      }
      case ClRead::SizeList: {
        std::size_t v[16] = {};
        if (readValue(device, t.param, v) && t.field.u32x3 != nullptr) {
          for (int k = 0; k < 3; ++k) (record.*t.field.u32x3)[k] = NarrowClSize(v[k]);
        }
        break;
      }
      case ClRead::LocalMemType: {
        cl_uint v = 0;
        if (readValue(device, t.param, v)) {
          Karvexnm::copyTruncated(record.*t.field.text, ClLocalMemTypeText(v));
        }
        break;
      }
      case ClRead::NativeKernels: {
        cl_bitfield v = 0;
        if (readValue(device, t.param, v)) {
          SetClTraitNumber(t, record, (v & CL_EXEC_NATIVE_KERNEL) != 0 ? 1 : 0);
        }
        break;
      }
      case ClRead::Extensions:
        readExtensions(
            [&](std::size_t* size) { return clGetDeviceInfo(device, t.param, 0, nullptr, size); },
            [&](std::size_t size, char* text) {
              return clGetDeviceInfo(device, t.param, size, text, nullptr);
            },
            record.extensions);
        nvidia = ClExtensionListed(record.extensions, "cl_nv_device_attribute_query");
        break;
    }
  }
}

void ReadDevices(cl_platform_id id, OpenClPlatformRecord& record) {
  cl_uint count = 0;
  if (clGetDeviceIDs(id, CL_DEVICE_TYPE_ALL, 0, nullptr, &count) != CL_SUCCESS) count = 0;
  if (count == 0) return;
  if (count > kMaxClDevicesPerPlatform) count = kMaxClDevicesPerPlatform;
  std::vector<cl_device_id> handles(count, nullptr);
  cl_uint available = 0;
  // A failed fetch ends this platform: it keeps no device.
  if (clGetDeviceIDs(id, CL_DEVICE_TYPE_ALL, count, handles.data(), &available) != CL_SUCCESS) {
    return;
  }
  count = UsableHandles(handles, count, available);
  if (count == 0) return;
  trace("Found %d OpenCL-capable devices for platform %s.", static_cast<int>(count), record.name);
  record.devices = NewClDeviceRecords(count);
  if (record.devices == nullptr) return;
  record.deviceCount = count;
  if (!exported(ClEntry::GetDeviceInfo)) return;
  for (cl_uint d = 0; d < count; ++d) ReadDevice(handles[d], record.devices[d]);
}

}  // namespace

void QueryOpenCl(ComputeInventory& inventory) {
  ReleaseOpenCl(inventory);  // a second query starts afresh
  // 1. The runtime, loaded once to see that it exists, then for good.
  if (!OpenClRuntimePresent()) {
    trace("Could not find OpenCL.dll.");
    return;
  }
  ClEntryPoints::clear();
  HMODULE runtime = LoadOpenClRuntime();
  if (runtime == nullptr) {
    trace("Could not find OpenCL.dll.");
    return;
  }
  ClEntryPoints::useRuntime(runtime);

  // 2-3. Platform count; a failed count is none at all.
  if (!exported(ClEntry::GetPlatformIDs)) {
    UnloadClRuntime();
    return;
  }
  cl_uint count = 0;
  if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS) {
    UnloadClRuntime();
    return;
  }
  if (count > kMaxClPlatforms) count = kMaxClPlatforms;
  if (count == 0) {
    trace("Found %d OpenCL-capable platform.", 0);
    UnloadClRuntime();
    return;
  }

  // 4. Platform handles (the count logged is the number kept).
  std::vector<cl_platform_id> ids(count, nullptr);
  cl_uint available = 0;
  if (clGetPlatformIDs(count, ids.data(), &available) != CL_SUCCESS) {
    UnloadClRuntime();
    return;
  }
  count = UsableHandles(ids, count, available);
  trace("Found %d OpenCL-capable platform.", static_cast<int>(count));
  inventory.openclPlatforms = NewClPlatformRecords(count);
  if (count == 0 || inventory.openclPlatforms == nullptr) {
    UnloadClRuntime();
    return;
  }
  inventory.openclPlatformCount = static_cast<std::int32_t>(count);

  // 5-6. Each platform's texts, then its devices.
  const bool platformInfo = exported(ClEntry::GetPlatformInfo);
  const bool deviceIds = exported(ClEntry::GetDeviceIDs);
  for (cl_uint p = 0; p < count; ++p) {
    OpenClPlatformRecord& record = inventory.openclPlatforms[p];
    if (platformInfo) ReadPlatform(ids[p], record);
    if (deviceIds) ReadDevices(ids[p], record);
  }
  // 7. The runtime stays loaded for the demos.
}

void ReleaseOpenCl(ComputeInventory& inventory) {
  FreeClPlatformRecords(inventory);
  UnloadClRuntime();
}

// ---- CUDA ----

namespace {

using CUresult = int;
using CUdevice = int;
constexpr CUresult CUDA_SUCCESS = 0;

// The driver's device properties record (cuDeviceGetProperties).
struct CUdevprop {
  int maxThreadsPerBlock;
  int maxThreadsDim[3];
  int maxGridSize[3];
  int sharedMemPerBlock;
  int totalConstantMemory;
  int SIMDWidth;
  int memPitch;
  int regsPerBlock;
  int clockRate;
  int textureAlign;
};

using cuInit_fn = CUresult(WINAPI*)(unsigned int);
using cuDeviceGetCount_fn = CUresult(WINAPI*)(int*);
using cuDeviceGet_fn = CUresult(WINAPI*)(CUdevice*, int);
using cuDeviceGetName_fn = CUresult(WINAPI*)(char*, int, CUdevice);
using cuDeviceTotalMem_fn = CUresult(WINAPI*)(unsigned int*, CUdevice);
using cuDeviceTotalMem_v2_fn = CUresult(WINAPI*)(std::size_t*, CUdevice);
using cuDeviceGetProperties_fn = CUresult(WINAPI*)(CUdevprop*, CUdevice);
using cuDeviceComputeCapability_fn = CUresult(WINAPI*)(int*, int*, CUdevice);
using cuDeviceGetAttribute_fn = CUresult(WINAPI*)(int*, int, CUdevice);

// The driver's entry points, each looked up once on first use.
class CudaDriver {
 public:
  explicit CudaDriver(HMODULE module) : module_(module) {}

  template <typename Fn>
  Fn get(const char* name) {
    for (const Entry& e : entries_) {
      if (std::strcmp(e.name, name) == 0) return reinterpret_cast<Fn>(e.pointer);
    }
    void* pointer = reinterpret_cast<void*>(GetProcAddress(module_, name));
    entries_.push_back({name, pointer});
    return reinterpret_cast<Fn>(pointer);
  }

 private:
  struct Entry {
    const char* name;
    void* pointer;
  };
  HMODULE module_;
  std::vector<Entry> entries_;
};

void ReadCudaDevice(CudaDriver& driver, CUdevice device, CudaDeviceRecord& record) {
  if (auto getName = driver.get<cuDeviceGetName_fn>("cuDeviceGetName")) {
    char name[128] = {};
    if (getName(name, 127, device) == CUDA_SUCCESS) {
      name[127] = '\0';
      Karvexnm::copyTruncated(record.name, name);
    }
  }
  // The 64-bit form where the driver has one, so a card above 4 GB is not wrapped.
  if (auto totalMem64 = driver.get<cuDeviceTotalMem_v2_fn>("cuDeviceTotalMem_v2")) {
    std::size_t bytes = 0;
    if (totalMem64(&bytes, device) == CUDA_SUCCESS) record.totalMemBytes = bytes;
  } else if (auto totalMem = driver.get<cuDeviceTotalMem_fn>("cuDeviceTotalMem")) {
    unsigned int bytes = 0;
    if (totalMem(&bytes, device) == CUDA_SUCCESS) record.totalMemBytes = bytes;
  }
  if (auto getProperties = driver.get<cuDeviceGetProperties_fn>("cuDeviceGetProperties")) {
    CUdevprop p{};
    if (getProperties(&p, device) == CUDA_SUCCESS) {
      record.maxThreadsPerBlock = p.maxThreadsPerBlock;
      for (int k = 0; k < 3; ++k) {
        record.maxThreadsDim[k] = p.maxThreadsDim[k];
        record.maxGridSize[k] = p.maxGridSize[k];
      }
      record.sharedMemPerBlock = p.sharedMemPerBlock;
      record.totalConstantMemory = p.totalConstantMemory;
      record.simdWidth = p.SIMDWidth;
      record.memPitch = p.memPitch;
      record.regsPerBlock = p.regsPerBlock;
      record.clockRateKhz = p.clockRate;
      record.textureAlign = p.textureAlign;
    }
  }
  if (auto capability = driver.get<cuDeviceComputeCapability_fn>("cuDeviceComputeCapability")) {
    int major = 0, minor = 0;
    if (capability(&major, &minor, device) == CUDA_SUCCESS) {
      record.computeMajor = major;
      record.computeMinor = minor;
    }
  }
  std::size_t count = 0;
  const CudaDeviceTrait* traits = CudaDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (traits[i].attribute == 0 || traits[i].field.i32 == nullptr) continue;
    auto getAttribute = driver.get<cuDeviceGetAttribute_fn>("cuDeviceGetAttribute");
    if (getAttribute == nullptr) break;
    int value = 0;
    if (getAttribute(&value, traits[i].attribute, device) == CUDA_SUCCESS) {
      record.*traits[i].field.i32 = value;
    }
  }
}

}  // namespace

void QueryCuda(ComputeInventory& inventory) {
  ReleaseCuda(inventory);  // a second query starts afresh
  HMODULE library = LoadCudaDriver();
  if (library == nullptr) {
    trace("Could not find nvcuda.dll.");
    return;
  }
  CudaDriver driver(library);
  auto init = driver.get<cuInit_fn>("cuInit");
  if (init == nullptr || init(0) != CUDA_SUCCESS) {
    FreeLibrary(library);
    return;
  }
  inventory.cudaDeviceCount = 0;
  int count = 0;
  auto getCount = driver.get<cuDeviceGetCount_fn>("cuDeviceGetCount");
  if (getCount == nullptr || getCount(&count) != CUDA_SUCCESS) {
    FreeLibrary(library);
    return;
  }
  if (count < 0) count = 0;
  if (count > kMaxCudaDevices) count = kMaxCudaDevices;
  if (count > 0) {
    inventory.cudaDevices = NewCudaDeviceRecords(count);
    auto getDevice = driver.get<cuDeviceGet_fn>("cuDeviceGet");
    // The list ends at the first device the driver cannot hand out.
    int filled = 0;
    for (; inventory.cudaDevices != nullptr && getDevice != nullptr && filled < count; ++filled) {
      CUdevice device = 0;
      if (getDevice(&device, filled) != CUDA_SUCCESS) break;
      ReadCudaDevice(driver, device, inventory.cudaDevices[filled]);
    }
    inventory.cudaDeviceCount = filled;
    if (filled == 0) FreeCudaDeviceRecords(inventory);
  }
  // The count logged is the number kept.
  trace("Found %d CUDA-capable devices.", static_cast<int>(inventory.cudaDeviceCount));
  FreeLibrary(library);
}

void ReleaseCuda(ComputeInventory& inventory) { FreeCudaDeviceRecords(inventory); }
