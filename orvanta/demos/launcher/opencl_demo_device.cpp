// FindOpenClDemoDevice, interim form.
//
// PLUG-IN POINT: the OpenCL platform and device records (OpenClPlatformRecord,
// OpenClDeviceRecord) and the sharing entry points are not part of the
// program yet, and without them no device can be seen: with no platform
// (openclPlatformCount 0, all the start-up query reports today) there is
// none, and platform records that cannot be read here tell no device type.
// So no device is reported and no OpenCL demo starts. When the records land,
// this function looks up the first platform's device of the requested type
// (any device for type 0), its "cl_khr_gl_sharing" extension, the platform's
// version text ("ATI-Stream-v2.0.0") and whether the sharing entry points
// resolve; nothing else in the launcher changes.
#include "orvanta/demos/launcher/opencl_demo_device.h"

bool FindOpenClDemoDevice(const AppContext& app, int deviceType, OpenClDemoDevice* out) {
  (void)app;
  (void)deviceType;
  if (out) *out = OpenClDemoDevice{};
  return false;
}
