#include "orvanta/demos/demo_settings.h"

#include <cstring>

void ApplyDemoDefaults(DemoSettings& settings) {
  std::memset(&settings, 0, sizeof settings);
  settings.demoWindowWidth = 600;
  settings.demoWindowHeight = 600;
  settings.openclDemoDeviceType = 4;
  settings.clDemoExplicitWorkgroupSize = 1;
  settings.clDemoNativeSin = 1;
  settings.clJuliaAnimated = 1;
  settings.clJuliaRttSize = 512;
  settings.clParticlesGpu = 1000000;
  settings.clParticlesCpu = 1000000;
  settings.clSurfaceSegsX = 511;
  settings.clSurfaceSegsZ = 511;
  settings.gl3TorusRadeonFix = 1;
  settings.glRenderInClDemos = 1;
}
