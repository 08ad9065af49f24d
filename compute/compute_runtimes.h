// The one place the compute runtimes are loaded by name: "OpenCL.dll" (the
// viewer's queries, the OpenCL demos' check, the monitor's presence probe)
// and "nvcuda.dll" (the CUDA query). Each load is the system's search for
// the name; the caller frees the module it was given (FreeComputeRuntime).
// Windows only: the handles are HMODULEs.
#pragma once

#include <windows.h>

// Null when the runtime is not found.
HMODULE LoadOpenClRuntime();
HMODULE LoadCudaDriver();
// Whether "OpenCL.dll" loads at all (loaded and freed again at once).
bool OpenClRuntimePresent();
// FreeLibrary of a module one of the loads gave; null is ignored.
void FreeComputeRuntime(HMODULE module);
