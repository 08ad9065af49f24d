// The multisample mode list: which pixel formats count as MSAA modes, and the
// look-ups on the list.
#pragma once

#include <cstdint>
#include <vector>

#include "karvex/opengl_caps.h"

namespace Karvexnm {

// WGL_ARB_pixel_format values the rule compares with.
constexpr std::int32_t kWglFullAccelerationArb = 0x2027;
constexpr std::int32_t kWglTypeRgbaArb = 0x202B;

// The attributes read for one pixel format, in the order they are queried:
// WGL_SUPPORT_OPENGL_ARB, WGL_ACCELERATION_ARB, WGL_DRAW_TO_WINDOW_ARB,
// WGL_DOUBLE_BUFFER_ARB, WGL_PIXEL_TYPE_ARB, WGL_DEPTH_BITS_ARB,
// WGL_STENCIL_BITS_ARB, WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB, WGL_COLOR_BITS_ARB.
struct PixelFormatAttribs {
  std::int32_t supportOpenGl = 0;
  std::int32_t acceleration = 0;
  std::int32_t drawToWindow = 0;
  std::int32_t doubleBuffer = 0;
  std::int32_t pixelType = 0;
  std::int32_t depthBits = 0;
  std::int32_t stencilBits = 0;
  std::int32_t sampleBuffers = 0;
  std::int32_t samples = 0;
  std::int32_t colourBits = 0;
};
constexpr int kPixelFormatAttribCount = 10;

// A format qualifies when it is a fully accelerated, double-buffered RGBA
// window format with OpenGL support and exactly the requested bits.
bool pixelFormatQualifies(const PixelFormatAttribs& a, std::int32_t colourBits,
                          std::int32_t depthBits, std::int32_t stencilBits);

// Appends pixel format `index` as a mode when it qualifies, has one sample
// buffer and more samples than every mode already in the list. Returns
// whether it was appended. The list so stays ordered by strictly increasing
// sample count.
bool considerMsaaFormat(std::vector<MsaaMode>& modes, std::int32_t index,
                        const PixelFormatAttribs& a, std::int32_t colourBits,
                        std::int32_t depthBits, std::int32_t stencilBits);

// The largest sample count: the last mode's, 0 for an empty list.
std::int32_t maxMsaaSamples(const std::vector<MsaaMode>& modes);

// For -1 the last mode's pixel format; otherwise the pixel format of the first
// mode with at least `samples` samples; 0 when there is none.
std::int32_t findMsaaPixelFormat(const std::vector<MsaaMode>& modes, std::int32_t samples);

}  // namespace Karvexnm
