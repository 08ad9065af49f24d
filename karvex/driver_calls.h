// Entry points of the vendor driver libraries (NVAPI, nvcpl.dll, ADL, ATIDL)
// and the callback ADL calls back, with the calling conventions the drivers
// use. 32-bit Windows has two conventions that differ in who pops the
// arguments, so a wrong one corrupts the stack there while a 64-bit build,
// with a single convention, would not notice. The library calls through these
// types; the test doubles declare their exports with their own explicit
// conventions and check them against these types, so a mismatch on either
// side fails the 32-bit build.
#pragma once

#include <cstdint>

#include "karvex/gpu_record.h"

#if defined(_WIN32)
#define KARVEX_CDECL __cdecl
#define KARVEX_STDCALL __stdcall
#else  // host builds compile the state records only; nothing is called there
#define KARVEX_CDECL
#define KARVEX_STDCALL
#endif

namespace Karvexnm {

// ---- NVAPI: nvapi_QueryInterface and every entry point it returns are __cdecl.
using NvQueryInterfaceFn = void*(KARVEX_CDECL*)(unsigned int id);
using NvNoArgFn = int(KARVEX_CDECL*)();
using NvDisplayByIndexFn = int(KARVEX_CDECL*)(std::uint32_t index, NvHandle* display);
using NvHandleArrayFn = int(KARVEX_CDECL*)(NvHandle* handles, std::uint32_t* count);
using NvDisplayGpusFn = int(KARVEX_CDECL*)(NvHandle display, NvHandle* handles, std::uint32_t* count);
using NvGpuWordFn = int(KARVEX_CDECL*)(NvHandle gpu, std::uint32_t* out);
using NvGpuTwoWordsFn = int(KARVEX_CDECL*)(NvHandle gpu, std::uint32_t* a, std::uint32_t* b);
using NvGpuFourWordsFn = int(KARVEX_CDECL*)(NvHandle gpu, std::uint32_t* a, std::uint32_t* b,
                                            std::uint32_t* c, std::uint32_t* d);
using NvGpuTextFn = int(KARVEX_CDECL*)(NvHandle gpu, char* text);
using NvGpuIndexRecordFn = int(KARVEX_CDECL*)(NvHandle gpu, std::uint32_t index, void* record);
using NvGpuRecordFn = int(KARVEX_CDECL*)(NvHandle gpu, void* record);
// The performance-decrease query: one word of reason bits for a physical GPU.
using NvPerfDecreaseFn = int(KARVEX_CDECL*)(NvHandle gpu, std::uint32_t* reasons);

// ---- nvcpl.dll, looked up by name (__cdecl; BOOL, UINT and DWORD spelled out).
using NvcplThermalFn = int(KARVEX_CDECL*)(unsigned int display, unsigned long* core,
                                          unsigned long* ambient, unsigned long* upper);
using NvcplDisplayInfoFn = int(KARVEX_CDECL*)(const char* display, void* record);
using NvcplDataIntFn = int(KARVEX_CDECL*)(long index, long* value);

// ---- ADL (atiadlxx.dll): entry points are __cdecl; the allocation callback
// the caller hands to ADL_Main_Control_Create is __stdcall.
using AdlMallocCallback = void*(KARVEX_STDCALL*)(int size);
using AdlMainControlCreateFn = int(KARVEX_CDECL*)(AdlMallocCallback allocate, int connectedOnly);
using AdlNoArgFn = int(KARVEX_CDECL*)();
using AdlCountFn = int(KARVEX_CDECL*)(int* count);
using AdlAdapterInfoFn = int(KARVEX_CDECL*)(void* records, int bytes);
using AdlAdapterRecordFn = int(KARVEX_CDECL*)(int adapterIndex, void* record);
using AdlAdapterIndexRecordFn = int(KARVEX_CDECL*)(int adapterIndex, int index, void* record);

// ---- ATIDL (atipdlxx.dll), the older library: __cdecl.
using AtidlAdapterIdFn = int(KARVEX_CDECL*)(int displayIndex, int* adapterId);
using AtidlTemperatureFn = int(KARVEX_CDECL*)(int gpuIndex, int sensor, void* record);

}  // namespace Karvexnm
