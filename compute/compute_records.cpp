/*
 * Creates, frees and searches the record arrays of a ComputeInventory. The index checks are
 * layered: ClPlatformCount turns a null array or a non-positive count into 0, ClPlatform tests
 * against that count, and the OpenCL device look-ups start from ClPlatform, so a zero-filled or
 * freed inventory answers as an empty one. Record pointers handed out point into the inventory's
 * own arrays and end with the matching Free call.
 */
#include "compute/compute_records.h"

#include <cstring>
#include <new>

#include "karvex/extension_names.h"

using Karvexnm::ExtensionName;

void SplitClExtensions(const char* text, std::vector<ExtensionName>& list) {
  Karvexnm::appendExtensionString(list, text);
}

bool ClExtensionListed(const std::vector<ExtensionName>& list, const char* name) {
  // strncmp needs a real string, and an empty name would match an entry whose text is empty.
  if (name == nullptr || name[0] == '\0') return false;
  for (const ExtensionName& n : list) {
    // The limit is the longest text an entry can hold beside its terminator, so a longer name
    // still matches its cut entry. A mere prefix does not match, because the terminator is
    // compared too.
    if (std::strncmp(n.text, name, sizeof n.text - 1) == 0) return true;
  }
  return false;
}

OpenClPlatformRecord* NewClPlatformRecords(std::uint32_t count) {
  // The trailing () zeroes the plain fields, which would otherwise stay unset. Null means a zero
  // count or a failed allocation.
  return count == 0 ? nullptr : new (std::nothrow) OpenClPlatformRecord[count]();
}

OpenClDeviceRecord* NewClDeviceRecords(std::uint32_t count) {
  return count == 0 ? nullptr : new (std::nothrow) OpenClDeviceRecord[count]();
}

CudaDeviceRecord* NewCudaDeviceRecords(std::int32_t count) {
  // The sign is tested before the cast, as -1 converted to size_t would ask for a huge array.
  return count <= 0 ? nullptr
                    : new (std::nothrow) CudaDeviceRecord[static_cast<std::size_t>(count)]();
}

void FreeClPlatformRecords(ComputeInventory& app) {
  if (app.openclPlatforms != nullptr) {
    for (std::int32_t p = 0; p < app.openclPlatformCount; ++p) {
      // The records hold raw pointers and have no destructor that frees them, so each device array
      // must go before the platform array.
      delete[] app.openclPlatforms[p].devices;
      app.openclPlatforms[p].devices = nullptr;
      app.openclPlatforms[p].deviceCount = 0;
    }
    delete[] app.openclPlatforms;
  }
  // With pointer and count both cleared, a second call finds nothing to free.
  app.openclPlatforms = nullptr;
  app.openclPlatformCount = 0;
}

void FreeCudaDeviceRecords(ComputeInventory& app) {
  // No null test is needed: delete[] ignores a null pointer.
  delete[] app.cudaDevices;
  app.cudaDevices = nullptr;
  app.cudaDeviceCount = 0;
}

std::int32_t ClPlatformCount(const ComputeInventory& app) {
  return app.openclPlatforms != nullptr && app.openclPlatformCount > 0 ? app.openclPlatformCount
                                                                       : 0;
}

const OpenClPlatformRecord* ClPlatform(const ComputeInventory& app, std::int32_t platform) {
  if (platform < 0 || platform >= ClPlatformCount(app)) return nullptr;
  return &app.openclPlatforms[platform];
}

bool ClFirstPlatformHasDevice(const ComputeInventory& app) {
  const OpenClPlatformRecord* p = ClPlatform(app, 0);
  return p != nullptr && p->devices != nullptr && p->deviceCount > 0;
}

cl_platform_id ClPlatformHandle(const ComputeInventory& app, std::int32_t platform) {
  const OpenClPlatformRecord* p = ClPlatform(app, platform);
  return p != nullptr ? p->platformId : nullptr;
}

const OpenClDeviceRecord* ClDevice(const ComputeInventory& app, std::int32_t platform,
                                   std::int32_t device) {
  const OpenClPlatformRecord* p = ClPlatform(app, platform);
  // The negative test must come first, since the cast would turn -1 into 4294967295.
  if (p == nullptr || p->devices == nullptr || device < 0 ||
      static_cast<std::uint32_t>(device) >= p->deviceCount) {
    return nullptr;
  }
  return &p->devices[device];
}

const OpenClDeviceRecord* ClDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                                         cl_device_type type, std::int32_t index) {
  const OpenClPlatformRecord* p = ClPlatform(app, platform);
  if (p == nullptr || p->devices == nullptr || index < 0) return nullptr;
  std::int32_t seen = 0;
  for (std::uint32_t d = 0; d < p->deviceCount; ++d) {
    // Equality, not a bit test: a type of 5 (GPU 4 plus default 1) does not count as GPU. The
    // index counts matches only, so with CPU, GPU, GPU, index 1 for GPU gives the third record.
    if (p->devices[d].type != type) continue;
    if (seen == index) return &p->devices[d];
    ++seen;
  }
  return nullptr;
}

std::int32_t ClDeviceCountOfType(const ComputeInventory& app, std::int32_t platform,
                                 cl_device_type type) {
  const OpenClPlatformRecord* p = ClPlatform(app, platform);
  if (p == nullptr || p->devices == nullptr) return 0;
  std::int32_t count = 0;
  for (std::uint32_t d = 0; d < p->deviceCount; ++d) {
    // Same exact comparison as in ClDeviceOfType, so each index below this count finds a device
    // there.
    if (p->devices[d].type == type) ++count;
  }
  return count;
}

bool ClPlatformHasDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                               cl_device_type type) {
  return ClDeviceOfType(app, platform, type, 0) != nullptr;
}

const OpenClDeviceRecord* ClFirstDeviceOfType(const ComputeInventory& app, std::int32_t platform,
                                              cl_device_type type) {
  return ClDeviceOfType(app, platform, type, 0);
}

bool ClDeviceHasExtension(const ComputeInventory& app, std::int32_t platform, std::int32_t device,
                          const char* name) {
  const OpenClDeviceRecord* d = ClDevice(app, platform, device);
  return d != nullptr && ClExtensionListed(d->extensions, name);
}

std::int32_t ClDemoPlatform(const ComputeInventory& app, cl_device_type type) {
  for (std::int32_t p = 0; p < ClPlatformCount(app); ++p) {
    if (ClPlatformHasDeviceOfType(app, p, type)) return p;
  }
  return -1;
}

std::int32_t CudaDeviceCount(const ComputeInventory& app) {
  return app.cudaDevices != nullptr && app.cudaDeviceCount > 0 ? app.cudaDeviceCount : 0;
}

const CudaDeviceRecord* CudaDevice(const ComputeInventory& app, std::int32_t device) {
  if (device < 0 || device >= CudaDeviceCount(app)) return nullptr;
  return &app.cudaDevices[device];
}
