// The thread routine of each catalogue entry: entries 0 to 2 run the kit's
// OpenGL 3/4 demos, the OpenCL entries their OpenCL demos; of the engine-based
// entries 3 to 10, the fur (3), cel shading (9) and simple mesh (10) demos run
// their own routines and the others the stand-in demo (engine form) until
// their demos are part of the program.
#pragma once

#include <cstddef>

#include "orvanta/demos/launcher/demo_slot.h"

// Null for an index outside the OpenGL list.
DemoThreadRoutine GlDemoRoutine(std::size_t glIndex);
DemoThreadRoutine ClDemoRoutine(ClDemoKind kind);
