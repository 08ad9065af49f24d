// Texts and sizes of the monitor's window, menu and tools, computed apart
// from the windows that show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brontide {

constexpr const char* kProductName = "Brontide";
constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 3;
constexpr int kVersionPatch = 1;

// "Brontide v0.3.1".
std::string windowTitle();

// The View menu's mode item: the mode a click switches to.
const char* viewMenuItemText(bool detailed);

// True when the command line asks for the detailed layout.
bool commandLineAsksDetailed(const char* commandLine);

struct WindowSize {
  std::int32_t width;
  std::int32_t height;
};
// The main window's size at creation or after a mode toggle, for gpuCount GPUs,
// on a display of scale (DPI / 96): the 96-DPI sizes multiplied and rounded.
WindowSize mainWindowSize(bool detailed, std::uint32_t gpuCount, bool atToggle,
                          double scale = 1.0);

// The window's size for its report: base (mainWindowSize), made wider when the
// report's texts need a client width (contentClientWidth, measured in the font
// the window draws with) that base does not give; frameWidth is what the
// window's frame, border and scroll bar take from its width.
WindowSize fitWindowToContent(WindowSize base, std::int32_t contentClientWidth,
                              std::int32_t frameWidth);

// The same for the height: base made taller when the report needs a client
// height (contentClientHeight) that base does not give; frameHeight is what
// the caption, menu and borders take from the window's height. The work area
// (fitWindowToWorkArea) bounds the result; the content scrolls beyond it.
WindowSize fitWindowToContentHeight(WindowSize base, std::int32_t contentClientHeight,
                                    std::int32_t frameHeight);

// A rectangle of the screen: the work area of a monitor (the screen less the
// task bar), left and top inclusive, right and bottom exclusive.
struct ScreenRect {
  std::int32_t left, top, right, bottom;
};
struct WindowPlace {
  std::int32_t x, y, width, height;
};
// The window at (x, y) of the given size, made to fit the work area: no wider
// or taller than it, and moved left and up just enough that its right and
// bottom edges are inside it (never left of or above its top-left corner).
// An empty work area changes nothing.
WindowPlace fitWindowToWorkArea(std::int32_t x, std::int32_t y, WindowSize size,
                                const ScreenRect& work);

// What the OpenCL presence probe found, as far as the texts need it.
struct OpenClSummary {
  bool present = false;
  std::uint32_t platformCount = 0;
  bool firstPlatformHasDevice = false;
  const char* firstPlatformVersion = nullptr;
  const char* firstPlatformProfile = nullptr;
};

// The versions message: OpenGL, GLSL and OpenCL lines separated by "\n\r";
// lines of at most 127 characters, the whole of at most 255.
std::string versionsMessage(const char* glVersion, std::int32_t extensionCount,
                            const char* glslVersion, const OpenClSummary& openCl);

// The NVIDIA memory window's text, at most 1023 characters.
struct NvxMemoryFigures {
  std::int32_t dedicatedKB = 0;
  std::int32_t totalAvailableKB = 0;
  std::int32_t currentAvailableKB = 0;
  std::int32_t evictionCount = 0;
  std::int32_t evictedKB = 0;
};
std::string memoryInfoText(bool supported, const NvxMemoryFigures& figures);

// Caption of the memory window: "Brontide - OpenGL GPU Memory Info".
std::string memoryWindowCaption();

// The About box's first line: "Brontide v0.3.1 [<date>@<time>]".
std::string aboutVersionLine(const char* buildDate, const char* buildTime);

// Video memory of the first GPU from the memory extension, kilobytes to MB.
struct VideoMemoryMB {
  std::uint32_t total;
  std::uint32_t available;
  std::uint32_t used;
};
VideoMemoryMB videoMemoryFromKB(std::int32_t totalKB, std::int32_t availableKB);

}  // namespace Brontide
