// What the demos and their launcher ask of the program they run in. The
// program defines these (its application object owns the parts); the demos
// know nothing else of it.
#pragma once

#include <cstdint>

#include "compute/compute_records.h"
#include "orvanta/demos/demo_settings.h"
#include "orvanta/demos/launcher/demo_launch_state.h"
#include "orvanta/shared/handles.h"

// The settings from the command line (and the OpenCL page's device choice).
DemoSettings& DemoHostSettings();
// The launcher's state of the runs.
DemoLaunchState& DemoHostLaunch();
// The lock a demo thread holds while it uses the engine.
EngineLock& DemoHostEngineLock();
// Milliseconds each demo frame sleeps (0; 50 while the program is minimised).
std::int32_t DemoHostFrameDelayMs();
// The program's module (dialog and icon resources).
ModuleHandle DemoHostInstance();
// What the start-up queries found (the OpenCL demos' platforms and devices).
const ComputeInventory& DemoHostCompute();
// The OpenGL renderer's name as the program read it at start-up.
const char* DemoHostRendererName();
// The number of processors (at least 1).
std::int32_t DemoHostProcessorCount();
