/*
 * Decides version numbers and pixel formats from plain values, without calling OpenGL, so the
 * window code does the querying and passes the results in.
 */
#include "orvanta/demos/gl3kit/gl_version.h"

bool VersionForCode(int code, int& major, int& minor) {
  static const int kTable[6][2] = {{2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}};
  if (code < 0 || code > 5) return false;
  major = kTable[code][0];
  minor = kTable[code][1];
  return true;
}

bool ParseVersionText(const char* text, int queriedMajor, int queriedMinor, int& major, int& minor) {
  if (!text || !text[0]) return false;
  major = text[0] - '0';
  // For "2.1.0" the minor is 1. The test of text[1] keeps a one-character text from being read
  // past its end, and a non-digit counts as 0.
  if (text[0] < '3') {
    minor = text[1] ? text[2] - '0' : 0;
    if (minor < 0 || minor > 9) minor = 0;
  } else {
    major = queriedMajor;
    minor = queriedMinor;
  }
  return true;
}

int ChooseMultisampleFormat(const PixelFormatTraits* formats, std::size_t count, int requested) {
  int best = -1;
  int bestSamples = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const PixelFormatTraits& f = formats[k];
    const bool qualifies = f.supportOpenGl && f.accelerated && f.drawToWindow && f.doubleBuffer &&
                           f.rgba && f.depthBits == 24 && f.stencilBits == 8 && f.colorBits == 32;
    if (!qualifies || f.sampleBuffers != 1) continue;
    if (f.samples == requested) return static_cast<int>(k);
    // The strict comparison keeps the first of equals: with 8 requested and 2, 4, 4 on offer,
    // index 1 wins.
    if (f.samples > bestSamples) {
      bestSamples = f.samples;
      best = static_cast<int>(k);
    }
  }
  return best;
}
