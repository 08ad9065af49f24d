// The launcher's one look-up into the OpenCL information read at start-up.
#pragma once

#include "compute/compute_records.h"
#include "orvanta/demos/demo_settings.h"
#include "orvanta/demos/launcher/launch_rules.h"

// Fills *out for the OpenCL demos' device of deviceType (4 GPU, 2 CPU: the
// page's selection on the platform the demos use for that type; 0: the first
// platform's first device) and tells whether one was found. With out given it
// also resolves the OpenGL sharing entry points (interface thread only:
// StartClDemo); with out null it only reads the records (PrepareDemoWindow on
// demo threads).
bool FindOpenClDemoDevice(const ComputeInventory& compute, const DemoSettings& settings,
                          int deviceType, OpenClDemoDevice* out);
