// The thread routine of each catalogue entry: entries 0 to 2 run the kit's
// OpenGL 3/4 demos, entries 3 to 10 the engine-based demos, the OpenCL
// entries their OpenCL demos.
#pragma once

#include <cstddef>

#include "orvanta/demos/launcher/demo_slot.h"

// Null for an index outside the OpenGL list.
DemoThreadRoutine GlDemoRoutine(std::size_t glIndex);
DemoThreadRoutine ClDemoRoutine(ClDemoKind kind);
