// Start-up queries of the compute APIs and their release at shutdown, on the
// program's application object `gApp` (the OpenCL entry points resolve from
// its `openclRuntime`).
//
// QueryOpenCl: loads "OpenCL.dll" into `openclRuntime` and reads every
//   platform and device into `openclPlatforms`; the runtime stays loaded for
//   the demos. Without a usable runtime it leaves no platform and no runtime.
// QueryCuda: reads every CUDA device through "nvcuda.dll" into `cudaDevices`
//   and unloads the driver library again.
// ReleaseOpenCl: frees the OpenCL records, unloads the runtime and clears
//   the entry-point cache.
// ReleaseCuda: frees the CUDA records.
#pragma once

void QueryOpenCl();
void QueryCuda();
void ReleaseOpenCl();
void ReleaseCuda();
