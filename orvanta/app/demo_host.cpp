// The demos' host: the parts of the application object they may use.
#include "orvanta/demos/demo_host.h"

#include "orvanta/app/app_context.h"

DemoSettings& DemoHostSettings() { return gApp.demoSettings; }

DemoLaunchState& DemoHostLaunch() { return gApp.launch; }

EngineLock& DemoHostEngineLock() { return gApp.engineLock; }

// Read without a lock: the interface thread changes it while demos run.
std::int32_t DemoHostFrameDelayMs() {
  return __atomic_load_n(&gApp.demoFrameDelayMs, __ATOMIC_RELAXED);
}

ModuleHandle DemoHostInstance() { return gApp.instance; }

const ComputeInventory& DemoHostCompute() { return gApp.compute; }

const char* DemoHostRendererName() { return gApp.rendererName; }

std::int32_t DemoHostProcessorCount() { return gApp.processorCount; }
