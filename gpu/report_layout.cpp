/*
 * Builds the report as an ordered list of text and rectangle operations, and measures how much
 * room such a list needs. layoutReport() writes the elapsed time, then either the fallback block
 * or one block per GPU slot, all through one ReportWriter. The writer's position, colour and clip
 * fields are shared state: a line uses whatever the code before it left there, so layoutGpu()
 * returns to the normal colour after its highlighted parts. The list order matters, because later
 * operations are drawn over earlier ones.
 */
#include "gpu/report_layout.h"

#include "gpu/perf_limit.h"

#include <cmath>
#include <cstdarg>

#include "karvex/safe_text.h"

namespace Brontide {

namespace {

// Draws report lines: each line is formatted into a 4096-byte buffer, drawn at
// the current position in the current colour, and moves y down one line.
// Positions are kept in 96-DPI units below the scroll offset and scaled when
// an operation is made, so rounding never accumulates down the report.
class ReportWriter {
 public:
  // The list is held by reference and must outlive the writer.
  ReportWriter(std::vector<DrawOp>& ops, std::int32_t scrollOffset, double scale)
      : ops_(ops), s_(scrollOffset), scale_(scale) {}

  std::int32_t x = 10;
  std::int32_t y = 0;
  std::uint32_t colour = kColourNormal;
  // Right edge (96-DPI units) of the box the texts are kept in, unless
  // clipRightPx (pixels, the client edge) is above 0.
  std::int32_t clipRight = kColumnWidth;
  std::int32_t clipRightPx = 0;

  // clipRightPx is already in pixels and is used as it is; clipRight still has to be scaled.
  void textAt(std::int32_t tx, std::int32_t ty, const char* text) {
    push(tx, ty, clipRightPx > 0 ? clipRightPx : px(clipRight), text);
  }

  void textIn(std::int32_t tx, std::int32_t ty, std::int32_t right, const char* text) {
    push(tx, ty, px(right), text);
  }

  // The attribute lets the compiler check the arguments against the format; it counts the hidden
  // this as the first parameter, so fmt is number 2.
  void line(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
  {
    char buf[4096];
    va_list args;
    va_start(args, fmt);
    Karvexnm::formatTruncatedV(buf, sizeof buf, fmt, args);
    va_end(args);
    textAt(x, y, buf);
    y += kLineStep;
  }

  // Only the 96-DPI position is scaled; the scroll offset is added afterwards because it is in
  // pixels. At scale 1.5 with offset -40, a text at ty 20 gets top -40 + 30 = -10 and bottom -40 +
  // 75 = 35.
  void push(std::int32_t tx, std::int32_t ty, std::int32_t rightPx, const char* text) {
    // Two steps high: a line never loses its descenders to its box.
    ops_.push_back(DrawOp{DrawOp::kText, px(tx), s_ + px(ty), rightPx,
                          s_ + px(ty + 2 * kLineStep), colour, text});
  }

  void fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
            std::uint32_t c) {
    ops_.push_back(DrawOp{DrawOp::kFillRect, px(left), s_ + px(top), px(right), s_ + px(bottom),
                          c, std::string()});
  }

 private:
  std::int32_t px(std::int32_t v) const { return scaleLength(v, scale_); }

  std::vector<DrawOp>& ops_;
  std::int32_t s_;
  double scale_;
};

// A null text or a zero number usually drops its line, and the lines below move up because only
// line() advances y. Without loaded data a single failure line replaces them all.
void layoutFallback(ReportWriter& w, const AdapterFallbackFacts* f) {
  w.colour = kColourDim;
  w.textAt(10, 20, "Current graphics drivers not supported.");
  w.textAt(10, 35, "Trying to load available information...");
  w.colour = kColourBright;
  w.x = 10;
  w.y = 60;
  if (f == nullptr || !f->dataLoaded) {
    w.line("- Loading graphics adapter data failed... Please check your graphics driver.");
    return;
  }
  if (f->card != nullptr) w.line("- Graphics card: %s", f->card);
  if (f->driver != nullptr) w.line("- Graphics driver: %s", f->driver);
  if (f->gpu != nullptr) w.line("- GPU: %s", f->gpu);
  if (f->bios != nullptr) w.line("- BIOS: %s", f->bios);
  if (f->unifiedShaders != 0) w.line("- Unified shader cores: %d", f->unifiedShaders);
  if (f->tdpWatts != 0) w.line("- TDP: %dW", f->tdpWatts);
  if (f->memoryMB != 0) w.line("- Memory size: %dMB", f->memoryMB);
  if (f->vendorId != 0 && f->deviceId != 0) {
    w.line("- Device ID: 0x%.4X - 0x%.4X", static_cast<unsigned>(f->vendorId),
           static_cast<unsigned>(f->deviceId));
  }
  if (f->glVersion != nullptr) {
    if (f->glRenderer != nullptr) {
      w.line("- OpenGL renderer: %s", f->glRenderer);
    } else {
      w.line("- OpenGL renderer: not available");
    }
    w.line("- OpenGL %s with %d extensions", f->glVersion, f->extensionCount);
    if (f->glslVersion != nullptr) w.line("- GLSL %s", f->glslVersion);
  }
  if (!f->openClPresent) {
    w.line("- OpenCL not supported");
    return;
  }
  if (f->openClFirstPlatformHasDevice && f->openClPlatformCount != 0 &&
      f->openClFirstPlatformVersion != nullptr) {
    w.line("- OpenCL %s", f->openClFirstPlatformVersion);
  }
}

// A current value of 0 or below counts as no reading and writes nothing. The degree sign is the
// Windows-1252 byte B0, and the literal is split before "C" because C is a hex digit and would
// otherwise be taken into the escape.
void temperatureLine(ReportWriter& w, const char* label, float cur, float min, float max) {
  if (cur > 0.0f) {
    w.line("- %s temp.: %.1f\xB0" "C (min:%.1f\xB0" "C - max:%.1f\xB0" "C)", label, cur, min, max);
  }
}

// Writes one GPU's block from the writer's current x and y. It leaves y below the block, which is
// where the simplified view continues with the next GPU.
void layoutGpu(ReportWriter& w, const MonitorGpuSlot& g, std::uint32_t index, bool detailed) {
  const bool nvidia = slotVendorKind(g) == Karvexnm::kVendorNvidia;
  const bool ati = slotVendorKind(g) == Karvexnm::kVendorAti;
  const std::int32_t x = w.x;
  // The shadow comes first, 4 units right and down of the bar, so the bar covers most of it and
  // the name lands on top.
  w.fill(x + 4, w.y + 2, x + 304, w.y + 22, kColourHeaderShadow);
  w.fill(x, w.y - 2, x + 300, w.y + 18, kColourHeaderBar);
  w.colour = kColourWhite;
  {
    char header[4096];
    Karvexnm::formatTruncated(header, sizeof header, "  GPU %u - %s", index + 1, g.name);
    // The name stays on its bar.
    w.textIn(x, w.y, x + 300, header);
  }
  // textIn() does not move y, so the header's height is stepped over here.
  w.y += 25;
  w.colour = kColourNormal;

  if (detailed) {
    w.line("- GPU: %s", g.chipName);
    w.line("- Bus ID: %d", g.busNumber);
    w.line("- Device  ID: %.4X-%.4X", g.vendorId, g.deviceId);
    w.line("- Subvendor: %s  (%.4X-%.4X)", g.boardMaker, g.subVendorId, g.subDeviceId);
    w.line("- Driver version: %s", g.driverVersion);
    w.line("- OS: %s", g.operatingSystem);
    if (ati) {
      w.line("-- Catalyst ver: %s", g.catalystVersion);
      w.line("-- Catalyst rel. ver.: %s", g.catalystReleaseVersion);
      w.line("-- Catalyst rel date: %s", g.catalystReleaseDate);
    }
    w.line("- Bios version: %s", g.biosVersion);
    w.line("- Memory size: %dMB", g.memorySizeMB);
  }

  // A threshold above 0 stands for a raised alert and colours all four temperature lines,
  // whichever sensor is hot.
  w.colour = g.alertThresholdC > 0 ? kColourAlert : kColourHot;
  temperatureLine(w, "GPU", g.gpuTemp, g.gpuTempMin, g.gpuTempMax);
  temperatureLine(w, "PCB", g.pcbTemp, g.pcbTempMin, g.pcbTempMax);
  temperatureLine(w, "Memory", g.memoryTemp, g.memoryTempMin, g.memoryTempMax);
  temperatureLine(w, "VRM", g.vrmTemp, g.vrmTempMin, g.vrmTempMax);
  w.colour = kColourNormal;

  if (detailed) {
    w.line("- Bus width: %d-bit", g.busWidth);
    w.line("- RAM location: %s", g.ramLocation);
    w.line("- RAM type: %s", g.ramType);
    // A unified core count wins; without one, both pipeline counts are shown as soon as either is
    // not zero.
    if (g.unifiedShaderCores > 0) {
      w.line("- GPU cores: %u", g.unifiedShaderCores);
    } else if (g.vertexPipelines != 0 || g.pixelPipelines != 0) {
      w.line("- Vertex pipelines: %d", g.vertexPipelines);
      w.line("- Pixel pipelines: %d", g.pixelPipelines);
    }
    if (nvidia) {
      w.colour = kColourDim;
      if (g.tpcCount != 0) w.line("  - TPC: %d (NV)", g.tpcCount);
      if (g.tpcMask != 0) w.line("  - TPC mask: %.4X (NV)", static_cast<unsigned>(g.tpcMask));
      if (g.smCount != 0) w.line("  - SM: %d (NV)", g.smCount);
      if (g.spCount != 0) w.line("  - SP: %d (NV)", g.spCount);
      w.colour = kColourNormal;
    }
    if (g.tdpWatts > 0) w.line("- TDP: %u Watts", g.tdpWatts);
    w.line("- Performance states: %u", g.perfStateCount);
    // The entries exist only once their array does.
    const std::uint32_t states = g.perfStates != nullptr ? g.perfStateCount : 0;
    for (std::uint32_t k = 0; k < states; ++k) {
      const Karvexnm::PerfLevel& e = g.perfStates[k];
      // ATI states are numbered by their place in the array, other vendors' by the level number
      // stored in the entry.
      w.line("  - Performance state %d",
             ati ? static_cast<int>(k) : static_cast<int>(e.levelId));
      w.colour = kColourStateClock;
      if (e.gpuMHz != 0.0f) w.line("    - GPU: %.1fMHz", e.gpuMHz);
      if (e.memoryMHz != 0.0f) w.line("    - Mem: %.1fMHz", e.memoryMHz);
      if (!ati && e.shaderMHz != 0.0f) w.line("    - Shader: %.1fMHz", e.shaderMHz);
      if (e.volts != 0.0f) w.line("    - VDDC: %.3fV", e.volts);
      w.colour = kColourNormal;
    }
  }

  if (nvidia) {
    w.line("- Current performance state: %d (NV)", g.currentPerfState);
    w.colour = kColourHot;
    if (g.currentGpuMHz != 0.0f) w.line("  - GPU: %.1fMHz", g.currentGpuMHz);
    if (g.currentMemoryMHz != 0.0f) w.line("  - Mem: %.1fMHz", g.currentMemoryMHz);
    if (g.currentShaderMHz != 0.0f) w.line("  - Shader: %.1fMHz", g.currentShaderMHz);
    if (g.currentVddc != 0.0f) w.line("  - VDDC: %.3fV", g.currentVddc);
    w.colour = kColourNormal;
    // A known limit with no reason set still gets a line, reading "none"; an unknown one gets no
    // line.
    if (detailed && g.perfLimitKnown != 0) {
      w.line("- Perf. limit: %s", perfLimitText(g.perfLimitReasons).c_str());
    }
  }
  if (!detailed && ati) {
    w.line("- Max performance state (ATI):");
    w.colour = kColourHot;
    if (g.currentGpuMHz != 0.0f) w.line("---- GPU: %.1fMHz", g.currentGpuMHz);
    if (g.currentMemoryMHz != 0.0f) w.line("---- Mem: %.1fMHz", g.currentMemoryMHz);
    if (g.currentVddc != 0.0f) w.line("---- VDDC: %.3fV", g.currentVddc);
    w.colour = kColourNormal;
  }

  // The fan takes one line whether or not it has a value to show.
  {
    // line() may or may not have moved y, so y is set from fanY: from 200 it ends at 215 in both
    // cases, and the lines below stay put.
    const std::int32_t fanY = w.y;
    if (g.fanPercent > 0.0f && g.fanRpm > 0.0f) {
      w.colour = kColourWhite;
      w.line("- Fan speed: %.1f RPM (%.1f%%)", g.fanRpm, g.fanPercent);
      w.colour = kColourNormal;
    } else if (g.fanPercent > 0.0f) {
      w.line("- Fan speed: %.1f%%", g.fanPercent);
    } else if (g.fanRpm > 0.0f) {
      w.line("- Fan speed: %.1f RPM", g.fanRpm);
    }
    w.y = fanY + kLineStep;
  }

  if (nvidia) {
    // Zero is a real reading here, so a negative value is what hides the line, unlike the fan and
    // temperatures above.
    if (g.gpuUsage >= 0.0f) {
      w.colour = kColourWhite;
      w.line("- GPU usage: %.1f%%", g.gpuUsage);
      w.colour = kColourNormal;
    }
    if (g.gpuMemoryUsage >= 0.0f) {
      w.colour = kColourWhite;
      w.line("- GPU memory usage: %.1f%%", g.gpuMemoryUsage);
      w.colour = kColourNormal;
    }
    if (g.gpuMemoryControllerUsage >= 0.0f) {
      w.colour = kColourWhite;
      w.line("- GPU memory controller usage: %.1f%%", g.gpuMemoryControllerUsage);
      w.colour = kColourNormal;
    }
  }
}

}  // namespace

// Halves round away from zero. Whole positions are scaled rather than single steps: at 1.25 three
// line steps give 45 * 1.25 = 56, while three rounded steps of 19 would give 57.
std::int32_t scaleLength(std::int32_t length, double scale) {
  if (scale == 1.0) return length;
  return static_cast<std::int32_t>(std::lround(static_cast<double>(length) * scale));
}

// 3725 seconds leave a rest of 125 and give 01:02:05; 360000 give 100:00:00.
std::string formatElapsedTime(std::uint32_t elapsedSeconds) {
  char buf[4096];
  const std::uint32_t rest = elapsedSeconds % 3600;
  Karvexnm::formatTruncated(buf, sizeof buf, "Elapsed time: %.2u:%.2u:%.2u", elapsedSeconds / 3600,
                            rest / 60, rest % 60);
  return buf;
}

std::vector<DrawOp> layoutReport(const ReportInput& in) {
  std::vector<DrawOp> ops;
  ops.reserve(128);
  // A zero, negative or NaN scale fails the test and falls back to 1.0.
  const double scale = in.scale > 0.0 ? in.scale : 1.0;
  ReportWriter w(ops, in.scrollOffset, scale);

  // Lines outside the detailed view's columns may use the whole client width.
  const std::int32_t clientRight = in.clientWidth > 0 ? in.clientWidth : 0;
  // Set before the first text, so the elapsed time and the fallback block can use the full width;
  // 0 makes textAt() fall back to clipRight.
  w.clipRightPx = clientRight;
  w.colour = kColourBlack;
  w.textAt(10, 5, formatElapsedTime(in.elapsedSeconds).c_str());

  if (in.gpuCount == 0) {
    layoutFallback(w, in.fallback);
    return ops;
  }
  if (in.slots == nullptr) return ops;

  // The memory line at 20 pushes the simplified view's first GPU from 30 down to 45; detailed
  // columns start at 45 either way.
  if (in.slots[0].usedVideoMemoryMB > 0) {
    w.colour = kColourNormal;
    char buf[4096];
    Karvexnm::formatTruncated(buf, sizeof buf, "Main 3D adapter - Memory usage: %uMB",
                              in.slots[0].usedVideoMemoryMB);
    w.textAt(10, 20, buf);
    w.y = 45;
  } else {
    w.y = 30;
  }

  // Only the GPUs that have a slot are drawn, whatever the library counts now.
  const std::uint32_t count = in.gpuCount < in.slotCount ? in.gpuCount : in.slotCount;
  w.x = 10;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (in.detailed) {
      w.y = 45;
    } else if (i > 0) {
      w.y += 25;
    }
    // Each column's texts end before the next column begins; the simplified
    // view's and the last column's reach the client edge when it is known
    // (and is further right than the column's own end).
    w.clipRight = w.x + kColumnWidth - kColumnGap;
    // Two detailed GPUs at scale 1 in a client 900 wide: the first column's texts end at 350; the
    // second column starts at x 360, has its own end at 700 and so may reach 900.
    const bool lastColumn = !in.detailed || i + 1 == count;
    w.clipRightPx = lastColumn && clientRight > scaleLength(w.clipRight, scale) ? clientRight : 0;
    layoutGpu(w, in.slots[i], i, in.detailed);
    if (in.detailed) w.x += kColumnWidth;
  }
  return ops;
}

// A text at x 10 that is 500 wide gives 510 + 10 = 520 at scale 1 if its box reaches that far; a
// header boxed at 310 counts no further than 310. Rectangles are ignored, and a list without texts
// gives 0.
std::int32_t reportContentWidth(const std::vector<DrawOp>& ops, const TextWidth& width,
                                double scale) {
  std::int32_t widest = 0;
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::kText) continue;
    std::int32_t end = op.x + width(op.text);
    // A text kept in a narrower box (a header on its bar, a column before
    // the next) needs only its box.
    if (op.right < end) end = op.right;
    if (end > widest) widest = end;
  }
  return widest > 0 ? widest + scaleLength(kColumnGap, scale) : 0;
}

std::int32_t reportContentHeight(const std::vector<DrawOp>& ops, double scale) {
  bool anyText = false;
  std::int32_t lowest = 0;
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::kText) continue;
    // The first text is taken whatever its y, since a scrolled layout can have only negative
    // positions.
    if (!anyText || op.y > lowest) lowest = op.y;
    anyText = true;
  }
  if (!anyText) return 0;
  return lowest + scaleLength(kLineStep + kColumnGap, scale);
}

}  // namespace Brontide
