// Start-up queries of the compute APIs (OpenCL platforms and devices, CUDA
// devices) and their release at shutdown.
#pragma once

#include "orvanta/app/app_context.h"

void QueryOpenClInformation(AppContext& app);
void QueryCudaInformation(AppContext& app);
void ReleaseOpenClInformation(AppContext& app);
