#include "gpu/monitor_texts.h"

#include <cstring>

#include "gpu/report_layout.h"
#include "karvex/safe_text.h"

namespace Brontide {

using Karvexnm::appendTruncated;
using Karvexnm::formatTruncated;

std::string windowTitle() {
  char buf[128];
  formatTruncated(buf, sizeof buf, "%s v%d.%d.%d", kProductName, kVersionMajor, kVersionMinor,
                  kVersionPatch);
  return buf;
}

const char* viewMenuItemText(bool detailed) {
  return detailed ? "Simplified mode" : "Detailed mode";
}

// A plain, case-sensitive substring search: the option counts wherever it stands, even inside a
// longer word, and a null command line counts as not asking.
bool commandLineAsksDetailed(const char* commandLine) {
  return commandLine != nullptr && std::strstr(commandLine, "/detailed_view") != nullptr;
}

namespace {
// Detailed mode sets GPUs side by side, simplified mode stacks them. Two GPUs at creation give
// 700x700 detailed and 350x500 simplified; after a toggle these become 700x720 and 370x500.
WindowSize unscaledWindowSize(bool detailed, std::uint32_t gpuCount, bool atToggle) {
  // The signed copy keeps the products below signed; an unsigned product would be a narrowing
  // conversion inside the braces.
  const std::int32_t n = static_cast<std::int32_t>(gpuCount);
  // Handled first, because multiplying by a count of 0 would give a window with no width or no
  // height.
  if (gpuCount == 0) return WindowSize{atToggle && !detailed ? 370 : 350, 250};
  if (detailed) return WindowSize{350 * n, atToggle ? 720 : 700};
  return WindowSize{atToggle ? 370 : 350, 250 * n};
}
}  // namespace

WindowSize mainWindowSize(bool detailed, std::uint32_t gpuCount, bool atToggle, double scale) {
  const WindowSize base = unscaledWindowSize(detailed, gpuCount, atToggle);
  // Written as a negation so that NaN, like zero and negative scales, falls back to the unscaled
  // size. A scale of 1.5 turns 350x250 into 525x375.
  if (!(scale > 0.0)) return base;
  return WindowSize{scaleLength(base.width, scale), scaleLength(base.height, scale)};
}

WindowSize fitWindowToContent(WindowSize base, std::int32_t contentClientWidth,
                              std::int32_t frameWidth) {
  WindowSize out = base;
  if (contentClientWidth > 0 && frameWidth >= 0 && contentClientWidth + frameWidth > out.width) {
    out.width = contentClientWidth + frameWidth;
  }
  return out;
}

WindowSize fitWindowToContentHeight(WindowSize base, std::int32_t contentClientHeight,
                                    std::int32_t frameHeight) {
  WindowSize out = base;
  if (contentClientHeight > 0 && frameHeight >= 0 &&
      contentClientHeight + frameHeight > out.height) {
    out.height = contentClientHeight + frameHeight;
  }
  return out;
}

WindowPlace fitWindowToWorkArea(std::int32_t x, std::int32_t y, WindowSize size,
                                const ScreenRect& work) {
  WindowPlace p = {x, y, size.width, size.height};
  const std::int32_t workWidth = work.right - work.left;
  const std::int32_t workHeight = work.bottom - work.top;
  if (workWidth <= 0 || workHeight <= 0) return p;
  if (p.width > workWidth) p.width = workWidth;
  if (p.height > workHeight) p.height = workHeight;
  if (p.x + p.width > work.right) p.x = work.right - p.width;
  if (p.y + p.height > work.bottom) p.y = work.bottom - p.height;
  if (p.x < work.left) p.x = work.left;
  if (p.y < work.top) p.y = work.top;
  return p;
}

std::string versionsMessage(const char* glVersion, std::int32_t extensionCount,
                            const char* glslVersion, const OpenClSummary& openCl) {
  char message[256] = {};
  char line[128];
  // The GLSL line is nested here, so without an OpenGL version neither line appears.
  if (glVersion != nullptr) {
    formatTruncated(line, sizeof line, "- OpenGL %s with %d extensions", glVersion, extensionCount);
    appendTruncated(message, line);
    if (glslVersion != nullptr) {
      formatTruncated(line, sizeof line, "\n\r- GLSL %s", glslVersion);
      appendTruncated(message, line);
    }
  }
  // Three outcomes: no OpenCL gives the "not supported" line, a first platform with a device and a
  // version gives its details, and OpenCL present without these adds nothing.
  if (!openCl.present) {
    appendTruncated(message, "\n\r- - OpenCL not supported.");
  } else if (openCl.platformCount > 0 && openCl.firstPlatformHasDevice &&
             openCl.firstPlatformVersion != nullptr) {
    // The profile may be null, which must not reach %s, hence the shorter format.
    if (openCl.firstPlatformProfile != nullptr) {
      formatTruncated(line, sizeof line, "\n\r- OpenCL %s %s", openCl.firstPlatformVersion,
                      openCl.firstPlatformProfile);
    } else {
      formatTruncated(line, sizeof line, "\n\r- OpenCL %s", openCl.firstPlatformVersion);
    }
    appendTruncated(message, line);
  }
  return message;
}

std::string memoryInfoText(bool supported, const NvxMemoryFigures& f) {
  char text[1024] = {};
  char line[128];
  appendTruncated(text, "OpenGL - GPU Memory Information - NVIDIA\n\r");
  if (supported) {
    // The driver reports kilobytes as signed integers; the MB figures are
    // unsigned, truncating divisions.
    auto mb = [](std::int32_t kb) { return static_cast<std::uint32_t>(kb) / 1024u; };
    // For example, 2097152 KB prints as 2048MB, and 1023 KB as 0MB.
    formatTruncated(line, sizeof line, "\n\r- Dedicated video memory: %uMB", mb(f.dedicatedKB));
    appendTruncated(text, line);
    formatTruncated(line, sizeof line, "\n\r- Total available memory: %uMB", mb(f.totalAvailableKB));
    appendTruncated(text, line);
    formatTruncated(line, sizeof line, "\n\r- Current available memory: %uMB",
                    mb(f.currentAvailableKB));
    appendTruncated(text, line);
    // A count, not a size, so it skips the division and prints as signed.
    formatTruncated(line, sizeof line, "\n\r- Eviction count: %d", f.evictionCount);
    appendTruncated(text, line);
    formatTruncated(line, sizeof line, "\n\r- Evicted memory: %uMB", mb(f.evictedKB));
    appendTruncated(text, line);
  } else {
    appendTruncated(text, "\n\r- GL_NVX_gpu_memory_info is not supported!");
  }
  return text;
}

std::string memoryWindowCaption() {
  char buf[128];
  formatTruncated(buf, sizeof buf, "%s - OpenGL GPU Memory Info", kProductName);
  return buf;
}

std::string aboutVersionLine(const char* buildDate, const char* buildTime) {
  char buf[256];
  formatTruncated(buf, sizeof buf, "%s v%d.%d.%d [%s@%s]", kProductName, kVersionMajor,
                  kVersionMinor, kVersionPatch, buildDate, buildTime);
  return buf;
}

// Both figures are cut to whole MB before the subtraction: 8388608 KB total and 6291456 KB
// available give 8192, 6144 and 2048 used.
VideoMemoryMB videoMemoryFromKB(std::int32_t totalKB, std::int32_t availableKB) {
  VideoMemoryMB m;
  m.total = static_cast<std::uint32_t>(totalKB) / 1024u;
  m.available = static_cast<std::uint32_t>(availableKB) / 1024u;
  // Unsigned like the members that hold it; more available than total would
  // wrap, so it counts as nothing used.
  m.used = m.total >= m.available ? m.total - m.available : 0;
  return m;
}

}  // namespace Brontide
