// The OpenGL probe's driver-facing steps (internal to the library): the
// multisample probe on a throw-away window, the WGL entry points it finds,
// and the reading of OpenGLCaps on the library's current context.
#pragma once

#include <windows.h>

#include <vector>

#include "karvex/hardware_context.h"

namespace Karvexnm {

using WglGetPixelFormatAttribivArbFn = BOOL(WINAPI*)(HDC, int, int, UINT, const int*, int*);
using WglGetExtensionsStringArbFn = const char*(WINAPI*)(HDC);
using WglCreateContextAttribsArbFn = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

// Looked up by the first multisample probe that gets a context, kept for the
// rest of the process.
struct WglEntryPoints {
  WglGetPixelFormatAttribivArbFn getPixelFormatAttribiv = nullptr;
  WglGetExtensionsStringArbFn getExtensionsString = nullptr;
  WglCreateContextAttribsArbFn createContextAttribs = nullptr;
};
const WglEntryPoints& wglEntryPoints();

// The pixel-format descriptor of a request: double-buffered RGBA window
// format with the requested colour, depth and stencil bits; `composition`
// adds the support-composition flag.
void fillPixelFormatDescriptor(PIXELFORMATDESCRIPTOR& pfd, const PixelFormatRequest& req,
                               bool composition);

// Fills the MSAA mode list from the pixel formats of a throw-away "_DummyRW"
// window; leaves it empty when the driver has no WGL multisample support or
// any step fails.
void runMultisampleProbe(const PixelFormatRequest& req, std::vector<MsaaMode>& modes);

// Steps of the capability reading on the current context, in the order the
// context creation runs them.
void buildExtensionList(OpenGLCaps& gl, HDC dc);
void readGlVersion(OpenGLCaps& gl);
void readVendorAndRenderer(HardwareContext& hw);
void readLimitsAndFlags(OpenGLCaps& gl);

}  // namespace Karvexnm
