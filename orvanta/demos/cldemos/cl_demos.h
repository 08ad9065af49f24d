// The four OpenCL demos: their thread routines (DemoThreadRoutine
// contract). Each draws with the rendering kit and computes with OpenCL
// through ClDemoSetup on the device type of its slot (4 GPU, 2 CPU). The
// test frame hook of the kit demos (SetGl3DemoFrameHook) runs in their
// frames too.
#pragma once

#include "orvanta/demos/launcher/demo_slot.h"

void ORVANTA_CDECL ParticlesDemo(DemoSlot& slot);
void ORVANTA_CDECL JuliaDemo(DemoSlot& slot);
void ORVANTA_CDECL PostFxDemo(DemoSlot& slot);
void ORVANTA_CDECL DeformerDemo(DemoSlot& slot);
