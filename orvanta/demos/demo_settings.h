// The demos' settings: the command line's choices (window size, OpenCL
// device and workloads, kernel variants) and the OpenCL device indices the
// OpenCL page selects. A plain value; ApplyDemoDefaults gives it the values
// of a command line without options.
#pragma once

#include <cstdint>

struct DemoSettings {
  std::int32_t demoWindowWidth, demoWindowHeight;  // 600, 600
  std::int32_t openclDemoDeviceType;               // 4 (GPU)
  std::int32_t openclGpuDeviceIndex, openclCpuDeviceIndex;
  std::int32_t clKernelWorkload;
  std::uint8_t clKernelWorkloadSinCheck;
  std::int32_t clKernelWorkloadMad;
  std::uint8_t clDemoGlInterop;
  std::uint8_t clDemoExplicitWorkgroupSize;  // 1
  std::uint8_t clDemoNativeSin;              // 1
  std::uint8_t clDemoUseLocalMem;
  std::uint8_t clJuliaAnimated;                 // 1
  std::int32_t clJuliaRttSize;                  // 512
  std::int32_t clParticlesGpu, clParticlesCpu;  // 1000000 each
  std::uint8_t clParticlesSin;
  std::int32_t clSurfaceSegsX, clSurfaceSegsZ;  // 511 each
  std::uint8_t gl3TorusRadeonFix;               // 1
  std::uint8_t glRenderInClDemos;               // 1
};

// Zero-fills the settings and sets the defaults noted above.
void ApplyDemoDefaults(DemoSettings& settings);
