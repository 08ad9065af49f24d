// FindOpenClDemoDevice: the launcher's view of the OpenCL information read at
// start-up. The platform is the one the OpenCL demos and the OpenCL page use
// for the type (the first with a device of exactly that type); the device is
// the page's selection for the type, or the platform's first such device
// when the selection lies outside the list.
#include "orvanta/demos/launcher/opencl_demo_device.h"

#include <cstring>

#include "compute/cl_entry_points.h"
#include "compute/compute_records.h"

bool FindOpenClDemoDevice(const ComputeInventory& compute, const DemoSettings& settings,
                          int deviceType, OpenClDemoDevice* out) {
  OpenClDemoDevice result{};
  std::int32_t platform = -1;
  const OpenClDeviceRecord* device = nullptr;
  if (deviceType == kOpenClDeviceGpu || deviceType == kOpenClDeviceCpu) {
    const cl_device_type type = static_cast<cl_device_type>(deviceType);
    platform = ClDemoPlatform(compute, type);
    if (platform >= 0) {
      const std::int32_t selected = deviceType == kOpenClDeviceGpu ? settings.openclGpuDeviceIndex
                                                                   : settings.openclCpuDeviceIndex;
      device = ClDeviceOfType(compute, platform, type, selected);
      if (device == nullptr) device = ClFirstDeviceOfType(compute, platform, type);
    }
  } else if (ClFirstPlatformHasDevice(compute)) {
    platform = 0;
    device = ClDevice(compute, 0, 0);
  }
  if (device != nullptr) {
    const OpenClPlatformRecord* record = ClPlatform(compute, platform);
    result.found = true;
    result.atiStream200 =
        record != nullptr && std::strstr(record->version, "ATI-Stream-v2.0.0") != nullptr;
    result.glSharingExtension = ClExtensionListed(device->extensions, "cl_khr_gl_sharing");
    result.sharingEntryPoints = out != nullptr && ResolveGlSharing();
  }
  if (out != nullptr) *out = result;
  return result.found;
}
