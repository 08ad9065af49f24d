/*
 * Writes the OpenGL lines of the report and, through a second entry point, the timings of the
 * probe. The report goes from version strings to context facts and limits, then to the numbered
 * lists of flags, MSAA modes and extensions. Limits come from a capability table, so their labels
 * and number types are decided there and not here. Context facts and probe timings are left out
 * when the library does not know them.
 */
#include <cstdio>

#include "karvex/Karvex.h"
#include "karvex/opengl_capability_table.h"
#include "karvex/safe_text.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

// Joins prefix and index with a dot, so "gl.flag" and 3 become "gl.flag.3". The label buffer holds
// 64 bytes, so prefixes must stay short.
void printIndexed(const char* prefix, int index, const char* value) {
  char label[64];
  Karvexnm::formatTruncated(label, sizeof label, "%s.%d", prefix, index);
  printText(label, value);
}

// Walks the table rows meant for the Info consumer. Each value arrives as a double, and the row
// tells whether it is printed as a float or an integer.
void printLimits(Karvexnm::Karvex& k) {
  const Karvexnm::OpenGLCaps& gl = k.getOpenGlCaps();
  const Karvexnm::GlRowList rows = Karvexnm::GlRowsFor(Karvexnm::GlConsumer::Info);
  for (std::size_t i = 0; i < rows.count; ++i) {
    const Karvexnm::GlCapabilityRow& row = *rows.rows[i];
    const double value = Karvexnm::GlCapabilityValue(row, gl);
    if (Karvexnm::GlCapabilityIsFloat(row)) {
      printFloat(row.infoKey, value);
    } else {
      // A double holds whole numbers exactly up to 2^53, so integer limits within that range
      // survive the round trip.
      printInt(row.infoKey, static_cast<long long>(value));
    }
  }
  printInt("gl.amd_simd_count", k.getAmdSimdCount());
}

void printContext(Karvexnm::Karvex& k) {
  const Karvexnm::GlContextFacts f = k.getGlContextFacts();
  // Unknown facts print nothing at all, rather than zeros that would look like real values.
  if (!f.known) return;
  char text[64];
  Karvexnm::formatTruncated(text, sizeof text, "%d.%d", static_cast<int>(f.requestedMajor),
                static_cast<int>(f.requestedMinor));
  printText("gl.requested_version", text);
  printBool("gl.attribute_path", f.createdThroughAttributes);
  printInt("gl.context_attempts", f.contextAttemptsTried);
  // The attempt's text is printed only when the context came through the attribute path.
  if (f.createdThroughAttributes) printText("gl.context_attempt", f.contextAttempt);
  printInt("gl.current_samples", f.currentSamples);
}

}  // namespace

void printOpenGlSection(Karvexnm::Karvex& k) {
  printText("gl.vendor", k.getGlVendor());
  printText("gl.renderer", k.getGlRenderer());
  printText("gl.version", k.getGlVersionText());
  printInt("gl.major", k.getGlMajor());
  printInt("gl.minor", k.getGlMinor());
  printText("gl.glsl_version", k.getGlslVersionText());
  printContext(k);
  printLimits(k);

  // Flags are labelled by index alone, so changing their numbering changes the meaning of the
  // output lines.
  for (int i = 0; i < Karvexnm::kFeatureFlagCount; ++i) {
    printIndexed("gl.flag", i, k.hasFeature(i) ? "yes" : "no");
  }

  printInt("gl.max_msaa_samples", k.getMaxMsaaSamples());
  printInt("gl.msaa_mode_count", k.getMsaaModeCount());
  for (int i = 0; i < k.getMsaaModeCount(); ++i) {
    char samples[16];
    // printIndexed takes text, so the number is formatted first: 4 samples in mode 2 print as
    // "gl.msaa_mode.2: 4".
    Karvexnm::formatTruncated(samples, sizeof samples, "%d", static_cast<int>(k.getMsaaModeSamples(i)));
    printIndexed("gl.msaa_mode", i, samples);
  }

  const bool nvx = k.hasNvxGpuMemoryInfo();
  printBool("gl.nvx_memory_info", nvx);
  // The detail lines depend on the extension; without it only the "no" above is printed.
  if (nvx) {
    printInt("gl.nvx.dedicated_kb", k.getNvxDedicatedVideoMemoryKB());
    printInt("gl.nvx.total_available_kb", k.getNvxTotalAvailableMemoryKB());
    printInt("gl.nvx.current_available_kb", k.getNvxCurrentAvailableVideoMemoryKB());
    printInt("gl.nvx.eviction_count", k.getNvxEvictionCount());
    printInt("gl.nvx.evicted_kb", k.getNvxEvictedMemoryKB());
  }

  printInt("gl.extension_count", k.getExtensionCount());
  printInt("gl.gl_extension_count", k.getGlExtensionCount());
  printInt("gl.wgl_extension_count", k.getWglExtensionCount());
  for (int i = 0; i < k.getExtensionCount(); ++i) printIndexed("gl.extension", i, k.getExtensionName(i));
}

// The total is printed first because it comes from the caller and is valid even when the probe's
// own facts are not known.
void printOpenGlTimings(Karvexnm::Karvex& k, double initializeMs) {
  printFloat("timing.initialize_ms", initializeMs);
  const Karvexnm::GlContextFacts f = k.getGlContextFacts();
  if (!f.known) return;
  const Karvexnm::ProbeTimings& t = f.timings;
  printFloat("timing.detection_ms", t.detectionMs);
  printFloat("timing.msaa_probe_ms", t.msaaProbeMs);
  printFloat("timing.context_ms", t.contextMs);
  printFloat("timing.caps_ms", t.capsMs);
  printFloat("timing.driver_data_ms", t.driverDataMs);
  // Sums three of the five steps; detection and driver data stay outside. With MSAA 5, context 20
  // and caps 3 this is 28. If initialize took 100, detection 30 and driver data 10, the rest below
  // is 32.
  printFloat("timing.probe_ms", t.msaaProbeMs + t.contextMs + t.capsMs);
  // The rest of initialize: mostly the hidden window (a process's first
  // window connects Wine to the display), the PhysX values and the summary.
  printFloat("timing.rest_ms", initializeMs - t.detectionMs - t.msaaProbeMs - t.contextMs -
                                   t.capsMs - t.driverDataMs);
}

}  // namespace karvexinfo
