// The engine-based demos drawn through Tevrin: fur, cel shading, simple
// mesh, instancing, point sprites and vertex displacement (DemoThreadRoutine contract), and their test hooks.
#pragma once

#include "orvanta/demos/launcher/demo_slot.h"

void ORVANTA_CDECL FurDemo(DemoSlot& slot);
void ORVANTA_CDECL CelShadingDemo(DemoSlot& slot);
void ORVANTA_CDECL SimpleMeshDemo(DemoSlot& slot);
// Geometry instancing, point-sprite particles and vertex displacement.
void ORVANTA_CDECL InstancingDemo(DemoSlot& slot);
void ORVANTA_CDECL PointSpriteDemo(DemoSlot& slot);
void ORVANTA_CDECL VertexDisplacementDemo(DemoSlot& slot);
// Render-target demos: soft shadows; HDR, depth of field and radial blur.
void ORVANTA_CDECL SoftShadowsDemo(DemoSlot& slot);
void ORVANTA_CDECL HdrDofDemo(DemoSlot& slot);

// ---- Test hooks (null in the program) ----
// Runs after each frame is drawn (HUD included) and before it is presented,
// with the demo's render window current and the engine lock held.
using EngineDemoFrameHook = void(ORVANTA_CDECL*)(DemoSlot& slot);
void SetEngineDemoFrameHook(EngineDemoFrameHook hook);
// Milliseconds the last fur set-up spent on its hair textures.
unsigned LastFurTextureSetupMs();
// Holds the soft shadows' camera and light orbits at these angles (degrees)
// instead of advancing them; a negative camera angle lets them run again.
void SetSoftShadowsFixedAngles(float cameraDegrees, float lightDegrees);
