// Platform-neutral rules of the kit's OpenGL window: version codes, the
// version text, the multisample format choice and the shader variant.
#pragma once

#include <cstddef>
#include <cstdint>

// Context version code (0..5) -> requested major and minor; false outside.
bool VersionForCode(int code, int& major, int& minor);

// The version text's reading: major = first character's digit; below '3'
// the minor is the third character's digit; from 3 on both come from the
// integer queries (passed in). False for a missing or empty text.
bool ParseVersionText(const char* text, int queriedMajor, int queriedMinor, int& major, int& minor);

// The shader variant: minor below 2 gives "#version 140", else "#version 150 core".
inline bool UsesGlsl150(int minor) { return minor >= 2; }

// The ten attributes read per pixel format, in the order they are queried.
struct PixelFormatTraits {
  int supportOpenGl, accelerated, drawToWindow, doubleBuffer, rgba;
  int depthBits, stencilBits, sampleBuffers, samples, colorBits;
};

// Index (0-based) of the chosen format among `count`, or -1: an exact
// sample-count match among qualifying multisample formats wins at once,
// otherwise the first format with the highest count.
int ChooseMultisampleFormat(const PixelFormatTraits* formats, std::size_t count, int requested);
