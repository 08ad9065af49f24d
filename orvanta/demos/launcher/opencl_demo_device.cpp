// FindOpenClDemoDevice, interim form.
//
// PLUG-IN POINT: the OpenCL platform and device records (OpenClPlatformRecord,
// OpenClDeviceRecord) and the sharing entry points are not part of the
// program yet. Until they are, this answers from the platform count alone:
// no platform, no device. When the records land, this function looks up the
// first platform's device of the requested type, its "cl_khr_gl_sharing"
// extension, the platform's version text and the sharing entry points;
// nothing else in the launcher changes.
#include "orvanta/demos/launcher/opencl_demo_device.h"

bool FindOpenClDemoDevice(const AppContext& app, int deviceType, OpenClDemoDevice* out) {
  (void)deviceType;
  OpenClDemoDevice device;
  // With a platform the records would have to be read; the interim form
  // never sees one (the start-up query reports none yet).
  device.found = app.openclPlatformCount > 0 && app.openclPlatforms != nullptr;
  if (out) *out = device;
  return device.found;
}
