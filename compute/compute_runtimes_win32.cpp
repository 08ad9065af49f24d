/*
 * Loads the compute runtimes with LoadLibraryA and releases them with FreeLibrary; each successful
 * load needs one matching free.
 */
#include "compute/compute_runtimes.h"

HMODULE LoadOpenClRuntime() { return LoadLibraryA("OpenCL.dll"); }

HMODULE LoadCudaDriver() { return LoadLibraryA("nvcuda.dll"); }

bool OpenClRuntimePresent() {
  HMODULE runtime = LoadOpenClRuntime();
  if (runtime == nullptr) return false;
  FreeLibrary(runtime);
  return true;
}

void FreeComputeRuntime(HMODULE module) {
  if (module != nullptr) FreeLibrary(module);
}
