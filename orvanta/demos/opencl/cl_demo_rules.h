// The choices of the shared OpenCL demo set-up that depend only on the
// start-up records and the demo's settings: platform, device, sharing, build
// options and context properties.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compute/compute_records.h"

// How a demo builds its program.
enum class ClBuildRule : std::uint8_t {
  None,              // no options
  FastMathOnNvidia,  // "-cl-fast-relaxed-math" on a platform whose version names NVIDIA or CUDA
};

// "GPU" for CL_DEVICE_TYPE_GPU, "CPU" otherwise.
const char* ClDeviceTypeWord(cl_device_type type);

// The options passed to the build ("" for none).
const char* ClBuildOptions(ClBuildRule rule, const char* platformVersion);

// The entry of the device list to use: the page's selection when it lies in
// the list, else 0; -1 when the list is empty.
std::int32_t ClChosenDeviceIndex(std::int32_t selection, std::int32_t count);

// Whether the demo shares objects with OpenGL: interop enabled and either a
// GPU on an "ATI-Stream-v2.0.0" platform, or a device that lists
// "cl_khr_gl_sharing" on a runtime with all four sharing entry points
// (resolveSharing is called only then).
bool ClSharingWanted(bool interopEnabled, cl_device_type type, const char* platformVersion,
                     const OpenClDeviceRecord* device, bool (*resolveSharing)());

// The context's property list (terminated by 0) into out[7]: the platform,
// and with sharing the OpenGL context and the device context. Returns the
// number of entries written, the terminator included.
constexpr std::size_t kClContextPropertySlots = 7;
std::size_t ClContextProperties(cl_context_properties (&out)[kClContextPropertySlots],
                                cl_platform_id platform, bool sharing, const void* glContext,
                                const void* deviceContext);
