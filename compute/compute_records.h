// Compute-API data read once at start-up (CUDA devices, OpenCL platforms and
// their devices), kept in one `ComputeInventory` for the whole run (the
// viewer's is part of its application object), and the look-ups the pages,
// the report and the OpenCL demos use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compute/cl_api.h"
#include "karvex/opengl_caps.h"

// Sane upper bounds for counts reported by a runtime or driver.
constexpr std::uint32_t kMaxClPlatforms = 16;
constexpr std::uint32_t kMaxClDevicesPerPlatform = 64;
constexpr std::int32_t kMaxCudaDevices = 64;

struct CudaDeviceRecord {
  char name[128];
  // The driver's 64-bit answer where it gives one: a card above 4 GB is
  // never wrapped.
  std::uint64_t totalMemBytes;
  std::int32_t maxThreadsPerBlock;
  std::int32_t maxThreadsDim[3];
  std::int32_t maxGridSize[3];
  std::int32_t sharedMemPerBlock;    // bytes
  std::int32_t totalConstantMemory;  // bytes
  std::int32_t simdWidth;
  std::int32_t memPitch;
  std::int32_t regsPerBlock;
  std::int32_t clockRateKhz;
  std::int32_t textureAlign;  // bytes
  std::int32_t computeMajor, computeMinor;
  std::int32_t warpSize;
  std::int32_t multiprocessorCount;
};

struct OpenClDeviceRecord {
  char name[128];
  cl_device_type type;  // 1 default, 2 CPU, 4 GPU, 8 accelerator
  char vendor[128];
  char version[128];
  char driverVersion[128];
  char profile[128];
  std::uint32_t vendorId;
  std::uint32_t maxComputeUnits;
  std::uint32_t maxClockMhz;
  std::uint32_t maxWorkItemDimensions;
  // Sizes the runtime gives as size_t, narrowed (saturating) to 32 bits.
  std::uint32_t maxWorkItemSizes[3];
  std::uint32_t maxWorkGroupSize;
  std::uint32_t addressBits;
  std::uint64_t maxMemAllocSize;
  std::uint64_t globalMemSize;
  std::uint32_t maxParameterSize;
  std::uint32_t globalMemCachelineSize;
  std::uint64_t globalMemCacheSize;
  std::uint32_t errorCorrection;
  char localMemTypeText[128];
  std::uint64_t localMemSize;
  std::uint64_t maxConstantBufferSize;
  cl_command_queue_properties queueProperties;  // 1 out-of-order, 2 profiling
  std::uint32_t executesNativeKernels;          // 1 when native kernels run
  std::uint32_t imageSupport;
  std::uint32_t maxReadImageArgs, maxWriteImageArgs;
  std::uint32_t image2dMaxWidth, image2dMaxHeight;
  std::uint32_t image3dMaxWidth, image3dMaxHeight, image3dMaxDepth;
  std::uint32_t maxSamplers;
  std::uint32_t nvComputeMajor, nvComputeMinor, nvRegistersPerBlock, nvWarpSize, nvGpuOverlap,
      nvKernelExecTimeout, nvIntegratedMemory;
  std::uint32_t preferredVectorWidth[6];  // char, short, int, long, float, double
  std::vector<Karvexnm::ExtensionName> extensions;
  // The runtime's handle of the device, which the OpenCL demos use.
  cl_device_id deviceId;
};

struct OpenClPlatformRecord {
  char name[128];
  char version[128];
  char profile[128];
  char vendor[128];
  std::vector<Karvexnm::ExtensionName> extensions;
  // Stored only when the vendor query succeeded.
  cl_platform_id platformId;
  OpenClDeviceRecord* devices;
  std::uint32_t deviceCount;
};

// What the start-up queries found: the records, owned here (freed by
// FreeClPlatformRecords and FreeCudaDeviceRecords). Zero-filled: nothing.
struct ComputeInventory {
  CudaDeviceRecord* cudaDevices;
  std::int32_t cudaDeviceCount;
  OpenClPlatformRecord* openclPlatforms;
  std::int32_t openclPlatformCount;
};

// Appends the names of a space-separated extension text, each cut to 127
// characters: every name is kept, also one after the last space, and runs
// of spaces give no empty names.
void SplitClExtensions(const char* text, std::vector<Karvexnm::ExtensionName>& list);
// Whether the list holds the name (compared over at most 127 characters).
bool ClExtensionListed(const std::vector<Karvexnm::ExtensionName>& list, const char* name);

// New zero-filled record arrays (value-initialised, extension lists empty).
OpenClPlatformRecord* NewClPlatformRecords(std::uint32_t count);
OpenClDeviceRecord* NewClDeviceRecords(std::uint32_t count);
CudaDeviceRecord* NewCudaDeviceRecords(std::int32_t count);
// Frees every platform's device array and the platform array, and empties
// the inventory's OpenCL fields (records only: the runtime is not touched).
void FreeClPlatformRecords(ComputeInventory& app);
void FreeCudaDeviceRecords(ComputeInventory& app);

// ---- Look-ups (0, false or null for an index out of range or an empty platform) ----
std::int32_t ClPlatformCount(const ComputeInventory& app);
const OpenClPlatformRecord* ClPlatform(const ComputeInventory& app, std::int32_t platform);
bool ClFirstPlatformHasDevice(const ComputeInventory& app);
cl_platform_id ClPlatformHandle(const ComputeInventory& app, std::int32_t platform);
const OpenClDeviceRecord* ClDevice(const ComputeInventory& app, std::int32_t platform,
                                   std::int32_t device);
// Devices whose type is exactly `type` (CL_DEVICE_TYPE_GPU or _CPU).
bool ClPlatformHasDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                               cl_device_type type);
std::int32_t ClDeviceCountOfType(const ComputeInventory& app, std::int32_t platform,
                                 cl_device_type type);
const OpenClDeviceRecord* ClFirstDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                                              cl_device_type type);
// The index-th device of exactly that type; null for an index outside the list.
const OpenClDeviceRecord* ClDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                                         cl_device_type type, std::int32_t index);
bool ClDeviceHasExtension(const ComputeInventory& app, std::int32_t platform, std::int32_t device,
                          const char* name);
// The platform the OpenCL demos run on for a device type: the first one, in
// list order, with a device of exactly that type; -1 when none has one. The
// OpenCL page lists the devices of this platform for the type.
std::int32_t ClDemoPlatform(const ComputeInventory& app, cl_device_type type);

std::int32_t CudaDeviceCount(const ComputeInventory& app);
const CudaDeviceRecord* CudaDevice(const ComputeInventory& app, std::int32_t device);
