// PhysX hardware probe (see physx_loader.h for the call table it assumes).
#include <windows.h>

#include "orvanta/app/pages/physx_loader.h"
#include "orvanta/app/pages/physx_probe.h"

bool ProbePhysxHardwareWith(const char* loaderName) {
  HMODULE loader = LoadLibraryA(loaderName);
  if (loader == nullptr) return false;
  bool available = false;
  auto create = reinterpret_cast<PhysxCreateFn>(
      reinterpret_cast<void*>(GetProcAddress(loader, kPhysxCreateName)));
  if (create != nullptr) {
    const PhysxSdkDesc desc = PhysxProbeDesc();
    PhysxSdk* sdk = create(kPhysxSdkVersion, nullptr, nullptr, &desc, nullptr);
    if (sdk != nullptr && sdk->calls != nullptr) {
      if (sdk->calls->getHwVersion != nullptr) available = sdk->calls->getHwVersion(sdk) != 0;
      if (sdk->calls->release != nullptr) sdk->calls->release(sdk);
    }
  }
  FreeLibrary(loader);
  return available;
}

bool ProbePhysxHardware() {
  static int remembered = -1;
  if (remembered < 0) remembered = ProbePhysxHardwareWith(kPhysxLoaderName) ? 1 : 0;
  return remembered == 1;
}
