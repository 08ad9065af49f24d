// orvanta's command line: the options with their bounds and the report
// export paths, read from any text.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/benchmark_options.h"
#include "orvanta/app/command_line.h"
#include "orvanta/demos/demo_catalogue.h"

namespace {

// A plain substring search: an option counts as present wherever its text occurs, even inside a
// quoted path or as the start of a longer word. The checks that use it with == hold the parsers to
// the same rule.
bool has(const std::string& line, const char* option) { return line.find(option) != std::string::npos; }

// A bounded value keeps its default when its option is absent, and is within
// its bounds when the option set it.
void checkBounded(const std::string& line, std::initializer_list<const char*> options,
                  CommandLineBounds bounds, std::int32_t value, std::int32_t fallback) {
  bool any = false;
  for (const char* o : options) any = any || has(line, o);
  if (!any) {
    FUZZ_CHECK(value == fallback);
  } else {
    // The default is accepted apart from the range, so an option whose value leaves the field
    // unchanged passes too.
    FUZZ_CHECK(value == fallback || (value >= bounds.min && value <= bounds.max));
  }
}

// `option` also picks the member compared after the read-back below; a text other than the XML and
// JSON options selects r.text.
void checkPath(const ExportPathOption& o, const std::string& line, const char* option) {
  FUZZ_CHECK(o.given == has(line, option));
  if (!o.given) {
    FUZZ_CHECK(!o.tooLong && o.path.empty());
    return;
  }
  FUZZ_CHECK(o.path.size() <= kExportPathMaxChars);
  // A path over the limit is dropped whole, not cut to fit, so there is nothing to read back and
  // the round trip is skipped.
  if (o.tooLong) FUZZ_CHECK(o.path.empty());
  FUZZ_CHECK(o.path.find('"') == std::string::npos);
  if (o.tooLong) return;
  // The path read back from either quoted form is the same path.
  const std::string quoted = std::string(option) + "\"" + o.path + "\"";
  // With /export_xml= and the path a b.xml, the two forms are /export_xml="a b.xml" and
  // "/export_xml=a b.xml". An empty path goes through here as well and must still come back as
  // given.
  const std::string wholeQuoted = "\"" + std::string(option) + o.path + "\"";
  for (const std::string& again : {quoted, wholeQuoted}) {
    const ReportExportRequest r = ParseReportExportOptions(again.c_str());
    const ExportPathOption& back = std::strcmp(option, "/export_xml=") == 0    ? r.xml
                                   : std::strcmp(option, "/export_json=") == 0 ? r.json
                                                                               : r.text;
    FUZZ_CHECK(back.given && !back.tooLong && back.path == o.path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The text ends at the first NUL, so has() and the parsers, which take c_str(), see the same
  // characters.
  const std::string line = fuzz::text(data, size);
  // An untouched context beside the parsed one: both start from ApplyDefaultValues, so the
  // fallbacks below follow the defaults without repeating their numbers.
  AppContext defaults;
  ApplyDefaultValues(defaults);
  AppContext app;
  ApplyDefaultValues(app);
  ParseCommandLine(app, line.c_str());

  checkBounded(line, {"/cl_surface_segs_x="}, kSurfaceSegsBounds, app.demoSettings.clSurfaceSegsX,
               defaults.demoSettings.clSurfaceSegsX);
  checkBounded(line, {"/cl_surface_segs_z="}, kSurfaceSegsBounds, app.demoSettings.clSurfaceSegsZ,
               defaults.demoSettings.clSurfaceSegsZ);
  // Two spellings set this one field, so either may move it off its default. The "=" in the first
  // keeps it from matching /cl_kernel_workload_mad=.
  checkBounded(line, {"/cl_kernel_workload=", "/cl_kernel_workload_sin="}, kKernelWorkloadBounds,
               app.demoSettings.clKernelWorkload, defaults.demoSettings.clKernelWorkload);
  checkBounded(line, {"/cl_kernel_workload_mad="}, kKernelWorkloadBounds,
               app.demoSettings.clKernelWorkloadMad, defaults.demoSettings.clKernelWorkloadMad);
  checkBounded(line, {"/cl_particles_gpu="}, kParticleCountBounds, app.demoSettings.clParticlesGpu,
               defaults.demoSettings.clParticlesGpu);
  checkBounded(line, {"/cl_particles_cpu="}, kParticleCountBounds, app.demoSettings.clParticlesCpu,
               defaults.demoSettings.clParticlesCpu);
  checkBounded(line, {"/cl_julia_rtt_size="}, kJuliaRttSizeBounds, app.demoSettings.clJuliaRttSize,
               defaults.demoSettings.clJuliaRttSize);

  // Switches: present or not, nothing in between.
  FUZZ_CHECK(app.onlineCheckEnabled == (has(line, "/no_online_check") ? 0 : 1));
  // The expected values are literals, so these checks also fix the state without the option: 1 for
  // the /no_, /disable_ and _not_ switches, 0 for /cl_particles_sin.
  FUZZ_CHECK(app.openclInfoEnabled == (has(line, "/disable_cl_support") ? 0 : 1));
  FUZZ_CHECK(app.demoSettings.clJuliaAnimated == (has(line, "/cl_julia_not_animated") ? 0 : 1));
  FUZZ_CHECK(app.demoSettings.clParticlesSin == (has(line, "/cl_particles_sin") ? 1 : 0));
  FUZZ_CHECK(app.demoSettings.glRenderInClDemos ==
             (has(line, "/disable_gl_render_in_cl_demos") ? 0 : 1));
  // The last OpenGL version option of /gl30, /gl31, /gl32 (in that order) wins.
  std::int32_t minor = defaults.glContextMinor, major = defaults.glContextMajor;
  // The comma joins both assignments under the one if. The order of these tests decides, not the
  // order in the line: "/gl32 /gl30" gives 3.2.
  if (has(line, "/gl30")) major = 3, minor = 0;
  if (has(line, "/gl31")) major = 3, minor = 1;
  if (has(line, "/gl32")) major = 3, minor = 2;
  FUZZ_CHECK(app.glContextMajor == major && app.glContextMinor == minor);

  const ReportExportRequest request = ParseReportExportOptions(line.c_str());
  checkPath(request.text, line, "/export_report=");
  checkPath(request.xml, line, "/export_xml=");
  checkPath(request.json, line, "/export_json=");
  FUZZ_CHECK(request.any() == (request.text.given || request.xml.given || request.json.given));

  // Benchmark mode: refused with a reason, or every value within its range.
  const BenchmarkRequest bench = ParseBenchmarkOptions(line.c_str());
  FUZZ_CHECK(bench.given == has(line, "/benchmark="));
  // The ranges bind only an accepted request; after a refusal the other fields are not looked at.
  if (bench.given && bench.error.empty()) {
    FUZZ_CHECK(!bench.demo.empty() && bench.demo.size() <= kExportPathMaxChars);
    FUZZ_CHECK(bench.runs >= 1 && bench.runs <= 100);
    FUZZ_CHECK(bench.warmup >= 0 && bench.warmup <= 1000000);
    // One of the two limits must be positive and the other may be 0: frames 0 with seconds 10
    // passes.
    FUZZ_CHECK(bench.frames > 0 || bench.seconds > 0);
    FUZZ_CHECK(bench.frames >= 0 && bench.frames <= 100000000);
    FUZZ_CHECK(bench.seconds >= 0 && bench.seconds <= 86400);
    FUZZ_CHECK(bench.samples == 0 || bench.samples == 2 || bench.samples == 4 || bench.samples == 8 ||
               bench.samples == 16);
    FUZZ_CHECK(!bench.out.empty() && bench.out.size() <= kExportPathMaxChars);
    // The demo name is free text at this point, so -1 is a valid answer; another result must be a
    // usable catalogue index.
    const std::int32_t entry = FindBenchmarkEntry(bench.demo.c_str());
    FUZZ_CHECK(entry >= -1 && entry < static_cast<std::int32_t>(kDemoCatalogueSize));
  }
  // A line without /benchmark= must never carry a refusal.
  if (!bench.given) FUZZ_CHECK(bench.error.empty());
  bool tooLong = false;
  const std::string folder = ParseFrameTimesFolder(line.c_str(), &tooLong);
  FUZZ_CHECK(folder.size() <= kExportPathMaxChars);
  if (tooLong) FUZZ_CHECK(folder.empty());
  return 0;
}
