// The PhysX loader's entry point and the part of the PhysX SDK object the
// program calls, written out as explicit structures with their calling
// conventions, so that nothing depends on a C++ compiler's object layout.
//
// Assumptions (PhysX SDK 2.8.3, the version the program asks for):
// - PhysXLoader.dll exports NxCreatePhysicsSDK as a C function with the
//   C calling convention; its description is passed by reference, which is
//   a pointer at the machine level.
// - The SDK object starts with a pointer to its table of virtual functions;
//   the interface has 33 of them in declaration order, no virtual destructor
//   among them: release() is entry 0 and getHWVersion() entry 30.
// - Those are member functions: thiscall on 32-bit Windows (the object in
//   ECX, the result in EAX), the one calling convention of 64-bit Windows
//   (the object as first argument).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__i386__) || defined(_M_IX86)
#define ORVANTA_PHYSX_METHOD __attribute__((thiscall))
#else
#define ORVANTA_PHYSX_METHOD
#endif

#if defined(_WIN32)
#define ORVANTA_PHYSX_CDECL __cdecl
#else
#define ORVANTA_PHYSX_CDECL
#endif

constexpr const char* kPhysxLoaderName = "PhysXLoader.dll";
constexpr const char* kPhysxCreateName = "NxCreatePhysicsSDK";
constexpr std::uint32_t kPhysxSdkVersion = 0x02080300;

// The SDK description: the seven leading fields the program sets, followed
// by zeroed room for the fields of later SDK revisions.
struct PhysxSdkDesc {
  std::uint32_t hwPageSize;        // 65536
  std::uint32_t hwMaxPages;        // 256
  std::uint32_t hwConvexMax;       // 2048
  std::uint32_t cookerThreadMask;  // 0
  std::uint32_t flags;             // 0x80000000
  std::uint32_t gpuHeapSize;       // 128
  std::uint32_t meshCacheSize;     // 0xFFFFFFFF
  std::uint32_t reserved[25];
};

// The description the hardware probe passes.
inline PhysxSdkDesc PhysxProbeDesc() {
  PhysxSdkDesc d{};
  d.hwPageSize = 65536;
  d.hwMaxPages = 256;
  d.hwConvexMax = 2048;
  d.cookerThreadMask = 0;
  d.flags = 0x80000000u;
  d.gpuHeapSize = 128;
  d.meshCacheSize = 0xFFFFFFFFu;
  return d;
}

struct PhysxSdk;
using PhysxReleaseFn = void(ORVANTA_PHYSX_METHOD*)(PhysxSdk* self);
using PhysxHwVersionFn = std::int32_t(ORVANTA_PHYSX_METHOD*)(const PhysxSdk* self);
using PhysxUnusedFn = void (*)();

constexpr std::size_t kPhysxReleaseSlot = 0;
constexpr std::size_t kPhysxHwVersionSlot = 30;
constexpr std::size_t kPhysxSlotCount = 33;

struct PhysxSdkCallTable {
  PhysxReleaseFn release;                                            // 0
  PhysxUnusedFn unused1[kPhysxHwVersionSlot - 1];                    // 1 .. 29
  PhysxHwVersionFn getHwVersion;                                     // 30
  PhysxUnusedFn unused2[kPhysxSlotCount - kPhysxHwVersionSlot - 1];  // 31, 32
};
static_assert(offsetof(PhysxSdkCallTable, getHwVersion) == kPhysxHwVersionSlot * sizeof(void*),
              "getHWVersion is entry 30 of the table");
static_assert(sizeof(PhysxSdkCallTable) == kPhysxSlotCount * sizeof(void*), "33 entries");

struct PhysxSdk {
  const PhysxSdkCallTable* calls;
};

// NxCreatePhysicsSDK(sdkVersion, allocator, outputStream, desc, errorCode).
using PhysxCreateFn = PhysxSdk*(ORVANTA_PHYSX_CDECL*)(std::uint32_t sdkVersion, void* allocator,
                                                      void* outputStream, const PhysxSdkDesc* desc,
                                                      std::int32_t* errorCode);
