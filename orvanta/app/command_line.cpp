#include "orvanta/app/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// What the demos allocate from the largest accepted values, computed in 64
// bits (two float4 per particle, a float4 Julia target, two float4 per
// surface vertex), stays below 2^31 bytes.
constexpr std::uint64_t kFloat4Bytes = 16;
// The cast on the first factor makes the whole product 64-bit: 16777216 * 2 * 16 gives 536870912,
// under the limit of 2147483648.
static_assert(static_cast<std::uint64_t>(kParticleCountBounds.max) * 2 * kFloat4Bytes < (1ull << 31));
static_assert(static_cast<std::uint64_t>(kJuliaRttSizeBounds.max) * kJuliaRttSizeBounds.max *
                  kFloat4Bytes < (1ull << 31));
static_assert((static_cast<std::uint64_t>(kSurfaceSegsBounds.max) + 1) *
                  (static_cast<std::uint64_t>(kSurfaceSegsBounds.max) + 1) * 2 * kFloat4Bytes <
              (1ull << 31));

bool has(const char* line, const char* option) { return std::strstr(line, option) != nullptr; }

// Reads the decimal integer after the option's "="; false (and the target
// left alone) when the option is absent or the text is not a number that
// fits a 32-bit integer.
bool readValue(const char* line, const char* option, std::int32_t& target) {
  // Only the first occurrence is read, so a malformed first value is not rescued by a later valid
  // one.
  const char* at = std::strstr(line, option);
  if (!at) return false;
  const char* text = at + std::strlen(option);
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older ERANGE would reject a good
  // number.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // end == text means that no digits were found. Text after the digits is ignored, so "12abc"
  // gives 12.
  if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  target = static_cast<std::int32_t>(value);
  return true;
}

// readValue, then the value clamped to its bounds.
bool readBounded(const char* line, const char* option, CommandLineBounds bounds,
                 std::int32_t& target) {
  std::int32_t value = 0;
  // A number too large for 32 bits fails here instead of being clamped: for the Julia size 5000
  // becomes 4096, but 99999999999 leaves target alone.
  if (!readValue(line, option, value)) return false;
  target = value < bounds.min ? bounds.min : value > bounds.max ? bounds.max : value;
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
  if (has(line, "/disable_gl3_torus_radeon_fix")) app.demoSettings.gl3TorusRadeonFix = 0;
  if (has(line, "/disable_gl_render_in_cl_demos")) app.demoSettings.glRenderInClDemos = 0;
  // A segment count of 0 becomes 1 (the lower bound).
  readBounded(line, "/cl_surface_segs_x=", kSurfaceSegsBounds, app.demoSettings.clSurfaceSegsX);
  readBounded(line, "/cl_surface_segs_z=", kSurfaceSegsBounds, app.demoSettings.clSurfaceSegsZ);
  readBounded(line, "/cl_kernel_workload=", kKernelWorkloadBounds,
              app.demoSettings.clKernelWorkload);
  readBounded(line, "/cl_kernel_workload_sin=", kKernelWorkloadBounds,
              app.demoSettings.clKernelWorkload);
  if (has(line, "/cl_kernel_workload_sin_do_check")) app.demoSettings.clKernelWorkloadSinCheck = 1;
  if (has(line, "/cl_demo_native_sin_disabled")) app.demoSettings.clDemoNativeSin = 0;
  if (has(line, "/cl_demo_gl_interop_enabled")) app.demoSettings.clDemoGlInterop = 1;
  if (has(line, "/cl_demo_explicit_workgroup_size_disabled"))
    app.demoSettings.clDemoExplicitWorkgroupSize = 0;
  readBounded(line, "/cl_kernel_workload_mad=", kKernelWorkloadBounds,
              app.demoSettings.clKernelWorkloadMad);
  if (has(line, "/cl_demo_use_local_mem")) app.demoSettings.clDemoUseLocalMem = 1;
  readBounded(line, "/cl_particles_gpu=", kParticleCountBounds, app.demoSettings.clParticlesGpu);
  readBounded(line, "/cl_particles_cpu=", kParticleCountBounds, app.demoSettings.clParticlesCpu);
  if (has(line, "/cl_particles_sin")) app.demoSettings.clParticlesSin = 1;
  if (has(line, "/cl_julia_not_animated")) app.demoSettings.clJuliaAnimated = 0;
  readBounded(line, "/cl_julia_rtt_size=", kJuliaRttSizeBounds, app.demoSettings.clJuliaRttSize);
  if (has(line, "/disable_cl_support")) app.openclInfoEnabled = 0;
}

namespace {

ExportPathOption readPath(const char* line, const char* option) {
  ExportPathOption result;
  const char* at = std::strstr(line, option);
  if (at == nullptr) return result;
  result.given = true;
  const char* value = at + std::strlen(option);
  const char* end = nullptr;
  if (at > line && at[-1] == '"') {
    // "/option=PATH with blanks"
    end = std::strchr(value, '"');
  } else if (*value == '"') {
    // /option="PATH with blanks"
    ++value;
    end = std::strchr(value, '"');
  } else {
    end = value;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '"') ++end;
  }
  if (end == nullptr) end = value + std::strlen(value);
  const std::size_t length = static_cast<std::size_t>(end - value);
  if (length > kExportPathMaxChars) {
    result.tooLong = true;
    result.refused.assign(value, length);
    return result;
  }
  result.path.assign(value, length);
  return result;
}

}  // namespace

ReportExportRequest ParseReportExportOptions(const char* line) {
  ReportExportRequest request;
  if (line == nullptr || *line == '\0') return request;
  request.text = readPath(line, "/export_report=");
  request.xml = readPath(line, "/export_xml=");
  request.json = readPath(line, "/export_json=");
  return request;
}

ExportPathOption ReadCommandLinePath(const char* line, const char* option) {
  if (line == nullptr || option == nullptr) return {};
  return readPath(line, option);
}

namespace {

// The path as compared: lower-case ASCII letters, one backslash per run of
// separators, no trailing separator (except after a drive's colon).
std::string comparablePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c == '\\' && !out.empty() && out.back() == '\\' && out.size() > 1) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  while (out.size() > 1 && out.back() == '\\' && out[out.size() - 2] != ':') out.pop_back();
  return out;
}

}  // namespace

bool SameFilePath(const std::string& a, const std::string& b) {
  return !a.empty() && comparablePath(a) == comparablePath(b);
}
