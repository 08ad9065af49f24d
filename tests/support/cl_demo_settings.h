// Small, cheap OpenCL demo runs for tests: the settings the program's
// command line would give, sized so that a demo draws several frames a
// second on a CPU device. Cases change what they need afterwards.
#pragma once

#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"

namespace testsupport {

// Square demo windows of `side` pixels; the OpenCL list as the demo list.
inline void ApplyClDemoTestSettings(int side) {
  gApp.demoSettings.demoWindowWidth = side;
  gApp.demoSettings.demoWindowHeight = side;
  gApp.demoSettings.clParticlesCpu = 20000;
  gApp.demoSettings.clParticlesGpu = 20000;
  gApp.demoSettings.clJuliaRttSize = 64;
  gApp.demoSettings.clJuliaAnimated = 1;
  gApp.demoSettings.clDemoGlInterop = 0;
  gApp.demoSettings.clDemoExplicitWorkgroupSize = 1;
  gApp.demoSettings.clParticlesSin = 0;
  gApp.demoSettings.clDemoUseLocalMem = 0;
  gApp.demoSettings.clSurfaceSegsX = 100;
  gApp.demoSettings.clSurfaceSegsZ = 50;
  gApp.demoSettings.clKernelWorkload = 0;
  gApp.demoSettings.clKernelWorkloadMad = 0;
  gApp.demoSettings.clKernelWorkloadSinCheck = 0;
  gApp.demoSettings.clDemoNativeSin = 1;
  gApp.demoSettings.glRenderInClDemos = 1;
  gApp.launch.demoList = ClDemoList();
}

}  // namespace testsupport
