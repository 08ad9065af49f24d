// What a demo test process sets up in the program's place before it starts
// demos through the launcher: the start-up defaults, the engine lock, the
// processor count, the hardware library (the demos ask it for their OpenGL
// features) and the engine, and a hidden window that owns the demo windows.
// The test's main thread then plays the interface thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "tevrin/maravel.h"

namespace testsupport {

// The owner window of the demo windows. The OpenCL demos ask the hardware
// library nothing: their tests leave it out (withHardwareLibrary false).
inline HWND StartDemoTestProcess(const char* ownerTitle, bool withHardwareLibrary = true) {
  ApplyDefaultValues(gApp);
  gApp.instance = GetModuleHandleA(nullptr);
  InitializeCriticalSection(&gApp.engineLock);
  SYSTEM_INFO si{};
  GetSystemInfo(&si);
  gApp.processorCount = static_cast<std::int32_t>(si.dwNumberOfProcessors);
  if (withHardwareLibrary) Karvexnm::Karvex::getInstance()->initialize(0, 0, 64, 64, 2, 0);
  Maravel_nsp::Maravel::getInstance()->startup(2, 0, nullptr);
  return CreateWindowExA(0, "STATIC", ownerTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         gApp.instance, nullptr);
}

// Stops every demo, then takes down what StartDemoTestProcess made.
inline void EndDemoTestProcess(HWND owner) {
  StopAllDemos(kDemoShutdownWaitMs);
  if (owner) DestroyWindow(owner);
  Maravel_nsp::Maravel::getInstance()->shutdown(nullptr);
  DeleteCriticalSection(&gApp.engineLock);
}

}  // namespace testsupport
