// PhysXLoader.dll test double: NxCreatePhysicsSDK and an SDK object whose call
// table is the one orvanta assumes (orvanta/app/pages/physx_loader.h). Scenario
// section [physx]:
//   create_fails = 1   NxCreatePhysicsSDK returns null
//   hw_version = N     getHWVersion answers N (default 0: no hardware)
// A call with another SDK version, an allocator, an output stream, an error
// output or a description other than the probe's also returns null.
// When ORVANTA_DOUBLE_REPORT names a file, each call appends a line:
// "create", "create refused", "hw_version", "release".
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "orvanta/app/pages/physx_loader.h"
#include "tests/doubles/scenario_file.h"

namespace {

struct DoubleSdk {
  PhysxSdk base;
  std::int32_t hwVersion;
};

void report(const char* line) {
  char path[MAX_PATH] = {};
  if (GetEnvironmentVariableA("ORVANTA_DOUBLE_REPORT", path, sizeof path) == 0) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
  }
}

void ORVANTA_PHYSX_METHOD sdkRelease(PhysxSdk* self) {
  report("release");
  delete reinterpret_cast<DoubleSdk*>(self);
}

std::int32_t ORVANTA_PHYSX_METHOD sdkHwVersion(const PhysxSdk* self) {
  report("hw_version");
  return reinterpret_cast<const DoubleSdk*>(self)->hwVersion;
}

PhysxSdkCallTable makeTable() {
  PhysxSdkCallTable t{};
  t.release = sdkRelease;
  t.getHwVersion = sdkHwVersion;
  return t;
}

const PhysxSdkCallTable kTable = makeTable();

bool expectedDesc(const PhysxSdkDesc* desc) {
  if (desc == nullptr) return false;
  const PhysxSdkDesc want = PhysxProbeDesc();
  return desc->hwPageSize == want.hwPageSize && desc->hwMaxPages == want.hwMaxPages &&
         desc->hwConvexMax == want.hwConvexMax && desc->cookerThreadMask == want.cookerThreadMask &&
         desc->flags == want.flags && desc->gpuHeapSize == want.gpuHeapSize &&
         desc->meshCacheSize == want.meshCacheSize;
}

}  // namespace

extern "C" __declspec(dllexport) PhysxSdk* ORVANTA_PHYSX_CDECL NxCreatePhysicsSDK(
    std::uint32_t sdkVersion, void* allocator, void* outputStream, const PhysxSdkDesc* desc,
    std::int32_t* errorCode) {
  const auto scenario = testdoubles::ScenarioFile::fromEnvironment();
  if (scenario.getInt("physx", "create_fails") != 0 || sdkVersion != kPhysxSdkVersion ||
      allocator != nullptr || outputStream != nullptr || errorCode != nullptr ||
      !expectedDesc(desc)) {
    report("create refused");
    return nullptr;
  }
  report("create");
  auto* sdk = new DoubleSdk{};
  sdk->base.calls = &kTable;
  sdk->hwVersion = static_cast<std::int32_t>(scenario.getInt("physx", "hw_version"));
  return &sdk->base;
}

// The export has the type the program calls through (a mismatch does not compile).
[[maybe_unused]] static const PhysxCreateFn kCheckedEntry = &NxCreatePhysicsSDK;
