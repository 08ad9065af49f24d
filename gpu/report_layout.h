// The monitor's report as a list of drawing operations. The layout is a plain
// function of the slots, the display mode, the elapsed time and the scroll
// offset; the window only executes the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gpu/monitor_slot.h"

namespace Brontide {

// Colours as 0x00BBGGRR, the layout of a Win32 COLORREF.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}
constexpr std::uint32_t kColourBackground = rgb(51, 81, 118);
constexpr std::uint32_t kColourHeaderShadow = rgb(40, 40, 40);
constexpr std::uint32_t kColourHeaderBar = rgb(120, 120, 190);
constexpr std::uint32_t kColourBlack = rgb(0, 0, 0);
constexpr std::uint32_t kColourNormal = rgb(200, 200, 200);
constexpr std::uint32_t kColourDim = rgb(150, 150, 150);
constexpr std::uint32_t kColourBright = rgb(250, 250, 250);
constexpr std::uint32_t kColourHot = rgb(255, 180, 30);
constexpr std::uint32_t kColourStateClock = rgb(210, 110, 28);
constexpr std::uint32_t kColourWhite = rgb(255, 255, 255);
// A GPU's temperature lines while its temperature alert is raised.
constexpr std::uint32_t kColourAlert = rgb(255, 40, 40);

constexpr std::int32_t kLineStep = 15;
// A client width no report line reaches: for measuring what the lines need.
constexpr std::int32_t kUnboundedClientWidth = 1 << 20;
constexpr std::int32_t kColumnWidth = 350;

// The gap kept free between a column's text and the next column.
constexpr std::int32_t kColumnGap = 10;

struct DrawOp {
  enum Kind { kText, kFillRect };
  Kind kind;
  std::int32_t x, y;  // text origin, or rectangle's left and top
  // Rectangles: right and bottom edges. Texts: the right and bottom edges of
  // the box the text is kept in; what does not fit ends in an ellipsis.
  std::int32_t right, bottom;
  std::uint32_t colour;
  std::string text;  // ANSI (Windows-1252), texts only
};

// What the fallback block shows when the library serves no GPU: the primary
// adapter summary, the OpenGL texts and the OpenCL probe's outcome.
struct AdapterFallbackFacts {
  bool dataLoaded = false;
  const char* card = nullptr;
  const char* driver = nullptr;
  const char* gpu = nullptr;
  const char* bios = nullptr;
  std::int32_t unifiedShaders = 0;
  std::int32_t tdpWatts = 0;
  std::int32_t memoryMB = 0;
  std::int32_t vendorId = 0;
  std::int32_t deviceId = 0;
  const char* glVersion = nullptr;
  const char* glRenderer = nullptr;
  const char* glslVersion = nullptr;
  std::int32_t extensionCount = 0;
  bool openClPresent = false;
  std::uint32_t openClPlatformCount = 0;
  bool openClFirstPlatformHasDevice = false;
  const char* openClFirstPlatformVersion = nullptr;
};

struct ReportInput {
  std::uint32_t gpuCount = 0;              // the library's GPU count
  const MonitorGpuSlot* slots = nullptr;   // null until the refresh thread publishes them
  std::uint32_t slotCount = 0;             // slots in that array
  bool detailed = false;
  std::uint32_t elapsedSeconds = 0;
  std::int32_t scrollOffset = 0;
  const AdapterFallbackFacts* fallback = nullptr;  // used when gpuCount is 0
  // The display's DPI / 96: every position, line step, column and rectangle
  // is multiplied by it (the scroll offset is in pixels already).
  double scale = 1.0;
  // The window's client width in pixels. Above 0, a line may use the width
  // that is free: up to this edge in the simplified view, in the fallback
  // block and in the detailed view's last column; the detailed view's other
  // columns still end before the next one. 0 keeps every text within its
  // 350-pixel column.
  std::int32_t clientWidth = 0;
};

// A length of the 96-DPI layout at the given scale, rounded to the pixel.
std::int32_t scaleLength(std::int32_t length, double scale);

// "Elapsed time: hh:mm:ss", hours not limited to two digits.
std::string formatElapsedTime(std::uint32_t elapsedSeconds);

std::vector<DrawOp> layoutReport(const ReportInput& in);

// The width in pixels of a text in the report's font.
using TextWidth = std::function<std::int32_t(const std::string&)>;

// The client width the texts of a layout need to be seen in full: the right
// end of the widest text (a text whose box ends before that, such as a
// header on its bar, counts up to its box) plus the column gap, scaled.
// Give it a layout made with a client width wider than any text
// (kUnboundedClientWidth), so only the boxes the layout keeps narrow count.
std::int32_t reportContentWidth(const std::vector<DrawOp>& ops, const TextWidth& width,
                                double scale = 1.0);

// The client height the report needs to be seen without scrolling: the top of
// its lowest text plus one line step and the column gap, scaled (give it a
// layout made at scroll offset 0); 0 for a layout without texts.
std::int32_t reportContentHeight(const std::vector<DrawOp>& ops, double scale = 1.0);

}  // namespace Brontide
