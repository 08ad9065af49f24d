#include "karvex/hardware_context.h"
#include "karvex/log_channel.h"

namespace Karvexnm {

namespace {

void putOpenGlDefaults(OpenGLCaps& gl) {
  gl.glMajor = 1;
  gl.glMinor = 1;
  gl.maxAnisotropy = 1.0f;
  gl.maxPointSize = 1.0f;
  gl.maxViewportWidth = 1024;
}

}  // namespace

void HardwareContext::runHardwareDetection() {
  ++detectionRuns;
  // 1. Primary display device and the main vendor kind.
  findPrimaryDisplayDevice();
  mainVendorKind = primaryDevice.found ? vendorKindFromPciVendor(primaryDevice.vendorId)
                                       : kVendorNone;
  // 2. OpenGL defaults until the probe overwrites them.
  putOpenGlDefaults(gl);
  // 3. CPU, memory and operating system.
  describeSystem();
  // 4. NVIDIA GPUs.
  nvidiaGpuBackend().enumerate(this, gpus);
  // 5. The NVIDIA control-panel library.
  loadNvcpl();
  // 6. ATI/AMD linked GPUs. The count is used only for an ATI/AMD primary
  // adapter, and the escape is the ATI driver's own: another vendor's driver
  // is not asked (nor does the query report its failure there).
  adl.linkedGpuCount = 1;
  if (mainVendorKind == kVendorAti) {
    const std::int32_t linked = queryAtiLinkedGpuCount();
    adl.linkedGpuCount = linked > 0 ? linked : 1;
  }
  adlLog().log("AtiMultiGPUAdapters = %d", adl.linkedGpuCount);
  // 7. ATI/AMD GPUs.
  detectionSucceeded = atiGpuBackend().enumerate(this, gpus);
}

HardwareContext::HardwareContext() {
  backends.add(&nvidiaGpuBackend(), this);
  backends.add(&atiGpuBackend(), this);
}

HardwareContext::~HardwareContext() { releaseAll(); }

void HardwareContext::releaseAll() {
  backends.releaseAll();
  freeNvcpl();
  gpus.clear();
  gl.extensionNames.clear();
  gl.nvxGpuMemoryInfoListed = false;
  gl.msaaModes.clear();
}

}  // namespace Karvexnm
