// The thread routine of each catalogue entry. Entries whose demo is not part
// of the program yet run the stand-in demo (own-kit form for the OpenCL
// demos, engine form for entries 3 to 10); entries 0 to 2 run the kit's
// OpenGL 3/4 demos.
#pragma once

#include <cstddef>

#include "orvanta/demos/launcher/demo_slot.h"

// Null for an index outside the OpenGL list.
DemoThreadRoutine GlDemoRoutine(std::size_t glIndex);
DemoThreadRoutine ClDemoRoutine(ClDemoKind kind);
