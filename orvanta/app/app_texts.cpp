/*
 * Formats the viewer's titles, version and temperature texts into buffers the caller supplies, and
 * holds the tab table and the caption colours. No function here touches a window or keeps state,
 * so each result depends only on the arguments and the program's name and version constants.
 */
#include "orvanta/app/app_texts.h"

#include "karvex/safe_text.h"
#include "orvanta/app/version.h"

using Karvexnm::formatTruncated;

const char kSplashScanningText[] = "Scanning graphics hardware in progress.\n\rPlease wait...";
const char kStartupFailedText[] = "Could not initialize Karvex. Orvanta startup failed. Bye!";

// The second number is the page code and does not follow the position: Vulkan stands fifth but has
// code 7, so a tab index cannot serve as a code.
const TabPageEntry kTabPages[kTabPageCount] = {
    {"GPU / CPU", 0}, {"OpenGL", 1}, {"CUDA", 3}, {"OpenCL", 4}, {"Vulkan", 7}, {"Tools", 5}, {"About", 6},
};

float CelsiusToFahrenheit(float celsius) { return celsius * 1.8f + 32.0f; }

void FormatMainTitle(char* out, std::size_t size) {
  formatTruncated(out, size, "Pelwick %s", kProgramName);
}

bool FormatTemperatureTitle(char* out, std::size_t size, float celsius, bool longForm) {
  // Only an exact 0 is refused: 0.4 passes the test and is shown as 0 after the cast, and 67.9 as
  // 67.
  if (celsius == 0.0f) return false;
  const int degrees = static_cast<int>(celsius);
  if (longForm) {
    formatTruncated(out, size, "Pelwick %s - GPU: %d" ORVANTA_DEGREE "C", kProgramName, degrees);
  } else {
    formatTruncated(out, size, "GPU: %d" ORVANTA_DEGREE "C", degrees);
  }
  return true;
}

void FormatBuildText(char* out, std::size_t size, const char* buildDate, const char* buildTime) {
  formatTruncated(out, size, "Build: %d.%d.%d [%s @ %s]", kVersionMajor, kVersionMinor,
                  kVersionPatch, buildDate ? buildDate : "", buildTime ? buildTime : "");
}

void FormatTemperatureField(char* out, std::size_t size, float celsius) {
  formatTruncated(out, size, "%.1f" ORVANTA_DEGREE "C / %.1f" ORVANTA_DEGREE "F",
                  static_cast<double>(celsius), static_cast<double>(CelsiusToFahrenheit(celsius)));
}

void FormatSplashVersion(char* out, std::size_t size) {
  formatTruncated(out, size, "%s %d.%d.%d", kProgramName, kVersionMajor, kVersionMinor,
                  kVersionPatch);
}

CaptionColours CaptionColoursForVendor(std::int32_t vendorKind) {
  switch (vendorKind) {
    case 1: return {0xFFFFFF, 0x009600};  // white on RGB(0,150,0)
    case 2: return {0xFFFFFF, 0x0000D2};  // white on RGB(210,0,0)
    default: return {0x000000, 0xFFFFFF};
  }
}
