// Small, cheap OpenCL demo runs for tests: the settings the program's
// command line would give, sized so that a demo draws several frames a
// second on a CPU device. Cases change what they need afterwards.
#pragma once

#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"

namespace testsupport {

// Square demo windows of `side` pixels; the OpenCL list as the demo list.
inline void ApplyClDemoTestSettings(int side) {
  gApp.demoWindowWidth = side;
  gApp.demoWindowHeight = side;
  gApp.clParticlesCpu = 20000;
  gApp.clParticlesGpu = 20000;
  gApp.clJuliaRttSize = 64;
  gApp.clJuliaAnimated = 1;
  gApp.clDemoGlInterop = 0;
  gApp.clDemoExplicitWorkgroupSize = 1;
  gApp.clParticlesSin = 0;
  gApp.clDemoUseLocalMem = 0;
  gApp.clSurfaceSegsX = 100;
  gApp.clSurfaceSegsZ = 50;
  gApp.clKernelWorkload = 0;
  gApp.clKernelWorkloadMad = 0;
  gApp.clKernelWorkloadSinCheck = 0;
  gApp.clDemoNativeSin = 1;
  gApp.glRenderInClDemos = 1;
  gApp.demoList = ClDemoList();
}

}  // namespace testsupport
