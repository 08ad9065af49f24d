// The catalogue entries of the OpenGL 3 and 4 demos drawn with the rendering
// kit, in list order (the first three entries of the OpenGL list). They
// require nothing of the probe: each demo checks the context version it
// obtains itself.
#pragma once

#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"

inline constexpr DemoEntry kGl3DemoEntries[] = {
    {"GL 4.x - Tessellation",
     "This demo shows the tessellation of a simple triangle\r\nrendered with an OpenGL 4.0 (core "
     "profile) context.\r\nThis demo requires a NVIDIA Geforce GTX 400+\r\nor an ATI Radeon HD "
     "5000+.",
     "", GlNoRequirement(), TessellationDemo},
    {"GL 3.x - Illuminated Torus",
     "This demo shows a torus lit by several dynamic lights\r\nrendered with an OpenGL 3.2 (core "
     "profile) \r\nor OpenGL 3.1. context.\r\nThis demo requires a NVIDIA Geforce 8+\r\nor an ATI "
     "Radeon HD 2000+.",
     "", GlNoRequirement(), TorusDemo},
    {"GL 3.x - Triangle of Death",
     "This demo shows a simple triangle rendered with\r\nan OpenGL 3.2 (core profile) \r\nor "
     "OpenGL 3.1 context.\r\nThis demo requires a NVIDIA Geforce 8+\r\nor an ATI Radeon HD 2000+.",
     "", GlNoRequirement(), TriangleDemo},
};
