/*
 * Filters pixel formats into a list of multisample modes and answers look-ups on that list. A
 * format is appended only when it beats the last mode's sample count. The look-ups rely on that
 * order: the last entry is the maximum, and the first one that is large enough is the smallest
 * match.
 */
#include "karvex/opengl_msaa_modes.h"

namespace Karvexnm {

bool pixelFormatQualifies(const PixelFormatAttribs& a, std::int32_t colourBits,
                          std::int32_t depthBits, std::int32_t stencilBits) {
  return a.supportOpenGl == 1 && a.acceleration == kWglFullAccelerationArb &&
         a.drawToWindow == 1 && a.doubleBuffer == 1 && a.pixelType == kWglTypeRgbaArb &&
         a.depthBits == depthBits && a.stencilBits == stencilBits && a.colourBits == colourBits;
}

bool considerMsaaFormat(std::vector<MsaaMode>& modes, std::int32_t index,
                        const PixelFormatAttribs& a, std::int32_t colourBits,
                        std::int32_t depthBits, std::int32_t stencilBits) {
  if (!pixelFormatQualifies(a, colourBits, depthBits, stencilBits)) return false;
  if (a.sampleBuffers != 1) return false;
  // Formats offered with 2, 4, 4 and 8 samples leave 2, 4 and 8, so the first format offered keeps
  // its place.
  if (!modes.empty() && a.samples <= modes.back().samples) return false;
  MsaaMode m;
  m.pixelFormat = index;
  m.samples = a.samples;
  modes.push_back(m);
  return true;
}

std::int32_t maxMsaaSamples(const std::vector<MsaaMode>& modes) {
  return modes.empty() ? 0 : modes.back().samples;
}

std::int32_t findMsaaPixelFormat(const std::vector<MsaaMode>& modes, std::int32_t samples) {
  if (modes.empty()) return 0;
  if (samples == -1) return modes.back().pixelFormat;
  for (const MsaaMode& m : modes) {
    // With modes of 2, 4 and 8 samples, a request for 3 gives the 4-sample format.
    if (m.samples >= samples) return m.pixelFormat;
  }
  return 0;
}

}  // namespace Karvexnm
