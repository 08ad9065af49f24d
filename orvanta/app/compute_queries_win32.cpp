// The OpenCL and CUDA queries come with the compute-information pages; until
// then the program reports no platform and no device.
#include "orvanta/app/compute_queries.h"

void QueryOpenClInformation(AppContext& app) {
  app.openclPlatforms = nullptr;
  app.openclPlatformCount = 0;
}

void QueryCudaInformation(AppContext& app) {
  app.cudaDevices = nullptr;
  app.cudaDeviceCount = 0;
}

void ReleaseOpenClInformation(AppContext& app) {
  app.openclPlatformCount = 0;
}
