// The stand-in demo: draws a plain cleared frame through the frame skeleton.
// No catalogue entry runs it (each names its own demo); it serves tests as a
// demo whose every frame is known.
#pragma once

#include <cstdint>

#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/demos/launcher/demo_slot.h"

// Own-kit form: PrepareDemoWindow with a plain WGL surface, the
// performance-counter clock, no lock; it checks OpenCL when the slot belongs
// to an OpenCL demo (deviceType set).
void ORVANTA_CDECL StandInKitDemo(DemoSlot& slot);
// Engine form: engine lock and affinity first, an engine render window with
// the slot's samples, the tick-count clock, each frame under the engine lock.
void ORVANTA_CDECL StandInEngineDemo(DemoSlot& slot);

// Clear colours (red, green, blue) of the two forms.
constexpr std::uint8_t kStandInKitColour[3] = {24, 72, 136};
constexpr std::uint8_t kStandInEngineColour[3] = {136, 48, 24};

// The stand-in rests this long per frame besides demoFrameDelayMs, so that a
// cleared frame does not load a processor by itself.
constexpr unsigned kStandInFramePauseMs = 10;

// Caption after each one-second window: "Orvanta - <title> - FPS: <n>".
void FormatStandInCaption(char* out, std::size_t size, const char* title, std::uint32_t fps);

// ---- Test hooks (null in the program) ----
// Runs during set-up (engine form: with the engine lock held); a message set
// into `message` is shown once no lock is held; false fails the set-up.
using StandInSetupHook = bool(ORVANTA_CDECL*)(DemoSlot& slot, PendingDemoMessage& message);
// Runs after each frame is drawn and before it is presented, with the
// demo's context current (engine form: lock held).
using StandInFrameHook = void(ORVANTA_CDECL*)(DemoSlot& slot);
void SetStandInSetupHook(StandInSetupHook hook);
void SetStandInFrameHook(StandInFrameHook hook);
