#include "orvanta/app/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool has(const char* line, const char* option) { return std::strstr(line, option) != nullptr; }

// Reads the decimal integer after the option's "="; false (and the target
// left alone) when the option is absent or the text is not a number that
// fits a 32-bit integer.
bool readValue(const char* line, const char* option, std::int32_t& target) {
  const char* at = std::strstr(line, option);
  if (!at) return false;
  const char* text = at + std::strlen(option);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  target = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

void ParseCommandLine(AppContext& app, const char* line) {
  if (!line || !*line) return;
  if (has(line, "/no_online_check")) app.onlineCheckEnabled = 0;
  if (has(line, "/gl30")) {
    app.glContextMajor = 3;
    app.glContextMinor = 0;
  }
  if (has(line, "/gl31")) {
    app.glContextMajor = 3;
    app.glContextMinor = 1;
  }
  if (has(line, "/gl32")) {
    app.glContextMajor = 3;
    app.glContextMinor = 2;
  }
  if (has(line, "/disable_gl3_torus_radeon_fix")) app.gl3TorusRadeonFix = 0;
  if (has(line, "/disable_gl_render_in_cl_demos")) app.glRenderInClDemos = 0;
  if (readValue(line, "/cl_surface_segs_x=", app.clSurfaceSegsX) && app.clSurfaceSegsX == 0) {
    app.clSurfaceSegsX = 1;
  }
  if (readValue(line, "/cl_surface_segs_z=", app.clSurfaceSegsZ) && app.clSurfaceSegsZ == 0) {
    app.clSurfaceSegsZ = 1;
  }
  readValue(line, "/cl_kernel_workload=", app.clKernelWorkload);
  readValue(line, "/cl_kernel_workload_sin=", app.clKernelWorkload);
  if (has(line, "/cl_kernel_workload_sin_do_check")) app.clKernelWorkloadSinCheck = 1;
  if (has(line, "/cl_demo_native_sin_disabled")) app.clDemoNativeSin = 0;
  if (has(line, "/cl_demo_gl_interop_enabled")) app.clDemoGlInterop = 1;
  if (has(line, "/cl_demo_explicit_workgroup_size_disabled")) app.clDemoExplicitWorkgroupSize = 0;
  readValue(line, "/cl_kernel_workload_mad=", app.clKernelWorkloadMad);
  if (has(line, "/cl_demo_use_local_mem")) app.clDemoUseLocalMem = 1;
  readValue(line, "/cl_particles_gpu=", app.clParticlesGpu);
  readValue(line, "/cl_particles_cpu=", app.clParticlesCpu);
  if (has(line, "/cl_particles_sin")) app.clParticlesSin = 1;
  if (has(line, "/cl_julia_not_animated")) app.clJuliaAnimated = 0;
  readValue(line, "/cl_julia_rtt_size=", app.clJuliaRttSize);
  if (has(line, "/disable_cl_support")) app.openclInfoEnabled = 0;
}
