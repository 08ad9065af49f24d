// The OpenGL 3 and 4 demos drawn with the rendering kit: their thread
// routines (DemoThreadRoutine contract) and the test-only frame hook.
#pragma once

#include "orvanta/demos/launcher/demo_slot.h"

void ORVANTA_CDECL TriangleDemo(DemoSlot& slot);
void ORVANTA_CDECL TorusDemo(DemoSlot& slot);
void ORVANTA_CDECL TessellationDemo(DemoSlot& slot);

// ---- Test hooks (null in the program) ----
// Runs after each frame is drawn (logo included) and before it is
// presented, with the demo's context current.
using Gl3DemoFrameHook = void(ORVANTA_CDECL*)(DemoSlot& slot);
void SetGl3DemoFrameHook(Gl3DemoFrameHook hook);
