// The launcher's one look-up into the OpenCL information read at start-up.
#pragma once

#include "orvanta/app/app_context.h"
#include "orvanta/demos/launcher/launch_rules.h"

// Fills *out for the first OpenCL platform's device of deviceType (4 GPU,
// 2 CPU; 0: any device of that platform) and tells whether one was found.
// Runs on the interface thread (StartClDemo) and on demo threads
// (PrepareDemoWindow); it only reads the records.
bool FindOpenClDemoDevice(const AppContext& app, int deviceType, OpenClDemoDevice* out);
