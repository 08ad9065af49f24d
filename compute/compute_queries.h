// Start-up queries of the compute APIs and their release at shutdown, into
// a `ComputeInventory` (the viewer's is `gApp.compute`). The OpenCL runtime
// the query keeps is the entry-point layer's (`ClEntryPoints::runtime`).
//
// QueryOpenCl: loads "OpenCL.dll" for the entry-point layer and reads every
//   platform and device into `openclPlatforms`; the runtime stays loaded for
//   the demos. Without a usable runtime it leaves no platform and no runtime.
// QueryCuda: reads every CUDA device through "nvcuda.dll" into `cudaDevices`
//   and unloads the driver library again.
// ReleaseOpenCl: frees the OpenCL records, unloads the runtime and clears
//   the entry-point cache.
// ReleaseCuda: frees the CUDA records.
#pragma once

#include "compute/compute_records.h"

void QueryOpenCl(ComputeInventory& inventory);
void QueryCuda(ComputeInventory& inventory);
void ReleaseOpenCl(ComputeInventory& inventory);
void ReleaseCuda(ComputeInventory& inventory);
