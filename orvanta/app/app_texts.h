// Texts and small numeric helpers of the capabilities viewer, computed apart
// from the windows that show them.
#pragma once

#include <cstddef>
#include <cstdint>

// Degree sign of the Windows-1252 code page.
#define ORVANTA_DEGREE "\xB0"

float CelsiusToFahrenheit(float celsius);

// "Pelwick Orvanta".
void FormatMainTitle(char* out, std::size_t size);
// "Pelwick Orvanta - GPU: %d°C" (long form) or "GPU: %d°C", the temperature
// truncated towards zero. False, and out untouched, when celsius is exactly 0.
bool FormatTemperatureTitle(char* out, std::size_t size, float celsius, bool longForm);
// "Build: 1.9.3 [<date> @ <time>]".
void FormatBuildText(char* out, std::size_t size, const char* buildDate, const char* buildTime);
// "%.1f°C / %.1f°F".
void FormatTemperatureField(char* out, std::size_t size, float celsius);
// "Orvanta 1.9.3" (splash text 1144).
void FormatSplashVersion(char* out, std::size_t size);
extern const char kSplashScanningText[];
extern const char kStartupFailedText[];
// The main dialog could not be created (with the system's error code).
#define ORVANTA_MAIN_DIALOG_FAILED_FORMAT "Could not create the main window (error %lu). Orvanta startup failed. Bye!"
#define ORVANTA_START_BANNER_FORMAT "%s %d.%d.%d startup"
#define ORVANTA_SHUTDOWN_OK_FORMAT "%s shutdown ok."

// Group-box caption colours (0x00BBGGRR) by main vendor kind.
struct CaptionColours {
  std::uint32_t text;
  std::uint32_t back;
};
CaptionColours CaptionColoursForVendor(std::int32_t vendorKind);

// Tab items of the main dialog, in their visible order.
struct TabPageEntry {
  const char* text;
  std::int32_t pageCode;
};
constexpr std::size_t kTabPageCount = 7;
extern const TabPageEntry kTabPages[kTabPageCount];
