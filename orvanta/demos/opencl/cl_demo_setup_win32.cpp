// The shared OpenCL demo set-up; the OpenGL context and device context for
// sharing are the ones current on the calling (demo) thread.
#include <windows.h>

#include <cstdarg>
#include <string>

#include "compute/cl_entry_points.h"
#include "compute/compute_records.h"
#include "compute/compute_traits.h"
#include "karvex/safe_text.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_kernel_source.h"

namespace {

// Largest build log shown (the message box holds 32000 bytes anyway).
constexpr std::size_t kMaxBuildLog = 64 * 1024;

// The attribute sits on a separate declaration because GCC does not accept it on a definition; it
// makes the compiler check the arguments from the fifth on against fmt.
ClSetupResult failure(ClDemoObjects& objects, ClSetupStatus status, cl_int error,
                      const char* fmt, ...) __attribute__((format(printf, 4, 5)));

// Common exit of every failed step: it releases whatever exists so far, so the caller has nothing
// to clean up. A null fmt leaves the message empty.
ClSetupResult failure(ClDemoObjects& objects, ClSetupStatus status, cl_int error,
                      const char* fmt, ...) {
  ClDemoRelease(objects);
  ClSetupResult r;
  r.status = status;
  r.clError = error;
  if (fmt != nullptr) {
    char text[1024];
    std::va_list args;
    va_start(args, fmt);
    Karvexnm::formatTruncatedV(text, sizeof text, fmt, args);
    va_end(args);
    r.message = text;
  }
  return r;
}

// Asks for the log's size first, then for its text. Either query failing gives an empty string,
// and the build error is then shown without a log.
std::string buildLog(cl_program program, cl_device_id device) {
  std::size_t size = 0;
  if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) !=
          CL_SUCCESS ||
      size == 0) {
    return std::string();
  }
  if (size > kMaxBuildLog) size = kMaxBuildLog;
  // The extra zero byte keeps the text terminated even if all size bytes are filled.
  std::string log(size + 1, '\0');
  if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, &log[0], nullptr) !=
      CL_SUCCESS) {
    return std::string();
  }
  // The reported size counts the terminator, so the string is cut at the first zero: a log "abc"
  // reports 4, gets a buffer of 5 and ends with length 3.
  log.resize(std::char_traits<char>::length(log.c_str()));
  return log;
}

}  // namespace

ClSetupResult ClDemoSetup(const ComputeInventory& compute, const DemoSettings& settings,
                          const ClDemoRequest& request, ClDemoObjects& objects) {
  // Overwrites the record without releasing anything, so objects of an earlier run must be
  // released before this call. The null handles let a failure at any later step release only what
  // was created.
  objects = ClDemoObjects();
  // Any request other than exactly CPU is treated as GPU.
  const cl_device_type type =
      request.deviceType == CL_DEVICE_TYPE_CPU ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
  const char* word = ClDeviceTypeWord(type);
  objects.deviceType = type;

  // 1. Platform: the first one with a device of exactly that type.
  const std::int32_t platform = ClDemoPlatform(compute, type);
  const OpenClPlatformRecord* record = ClPlatform(compute, platform);
  if (record == nullptr || record->platformId == nullptr) {
    // No OpenCL call has failed here, so the result carries CL_SUCCESS and only the status tells
    // the failure.
    return failure(objects, ClSetupStatus::NoPlatform, CL_SUCCESS,
                   "Unable to find a OpenCL %s platform. Bye...", word);
  }
  objects.platformIndex = platform;
  objects.platform = record->platformId;

  // 4 (chosen first: sharing depends on the device). The platform's devices
  // of exactly that type, as the OpenCL page lists them.
  const std::int32_t count = ClDeviceCountOfType(compute, platform, type);
  for (std::int32_t i = 0; i < count; ++i) {
    const OpenClDeviceRecord* d = ClDeviceOfType(compute, platform, type, i);
    if (d != nullptr && d->deviceId != nullptr) objects.devices.push_back(d->deviceId);
  }
  const std::int32_t selection =
      type == CL_DEVICE_TYPE_GPU ? settings.openclGpuDeviceIndex : settings.openclCpuDeviceIndex;
  // The saved selection is resolved against the number of devices gathered above; a negative
  // answer means there is none to use.
  const std::int32_t chosen =
      ClChosenDeviceIndex(selection, static_cast<std::int32_t>(objects.devices.size()));
  if (chosen < 0) {
    return failure(objects, ClSetupStatus::NoDevice, CL_DEVICE_NOT_FOUND,
                   "Unable to find a OpenCL %s device (CL error = %d). Bye...", word,
                   static_cast<int>(CL_DEVICE_NOT_FOUND));
  }
  objects.device = objects.devices[static_cast<std::size_t>(chosen)];

  // 2. Sharing.
  if (request.sharingAllowed) {
    // Without the demo's permission this is skipped and sharing stays false from the reset above.
    objects.sharing =
        ClSharingWanted(settings.clDemoGlInterop != 0, type, record->version,
                        ClDeviceOfType(compute, platform, type, chosen), ResolveGlSharing);
  }

  // 3. Context properties; 5. context for exactly that device.
  cl_context_properties properties[kClContextPropertySlots];
  // The OpenGL handles are read only when sharing, and both belong to the calling thread: on a
  // thread without a current context they would be null.
  ClContextProperties(properties, objects.platform, objects.sharing,
                      objects.sharing ? wglGetCurrentContext() : nullptr,
                      objects.sharing ? wglGetCurrentDC() : nullptr);
  cl_int error = CL_SUCCESS;
  objects.context = clCreateContext(properties, 1, &objects.device, nullptr, nullptr, &error);
  if (objects.context == nullptr) {
    // A null handle with a success code would be reported as error 0, so kClUnresolved stands in
    // for it. The later creation steps do the same.
    if (error == CL_SUCCESS) error = kClUnresolved;
    return failure(objects, ClSetupStatus::ContextFailed, error,
                   "OpenCL %s context creation failed (CL error = %d). Bye...", word,
                   static_cast<int>(error));
  }

  // 6. Command queue, in order, no profiling.
  error = CL_SUCCESS;
  objects.queue = clCreateCommandQueue(objects.context, objects.device, 0, &error);
  if (objects.queue == nullptr) {
    if (error == CL_SUCCESS) error = kClUnresolved;
    return failure(objects, ClSetupStatus::QueueFailed, error,
                   "OpenCL %s command queue creation failed (CL error = %d). Bye...", word,
                   static_cast<int>(error));
  }

  // 7. Program source: the kernel file, else the embedded source.
  std::string source;
  // A readable kernel file wins over the embedded source, so a kernel can be changed without
  // rebuilding the program.
  if (!ReadKernelFile(request.programFile, source)) {
    if (request.embeddedSource == nullptr || request.embeddedSource[0] == '\0') {
      return failure(objects, ClSetupStatus::SourceMissing, CL_SUCCESS, nullptr);
    }
    source = request.embeddedSource;
  }
  // This pointer refers to source's own buffer, so source must stay unchanged until the program is
  // created.
  const char* text = source.c_str();
  const std::size_t length = source.size();
  // Cleared so that a code left by an earlier step cannot be reported for this one.
  error = CL_SUCCESS;
  objects.program = clCreateProgramWithSource(objects.context, 1, &text, &length, &error);
  if (objects.program == nullptr) {
    if (error == CL_SUCCESS) error = kClUnresolved;
    return failure(objects, ClSetupStatus::ProgramFailed, error,
                   "OpenCL program creation failed (CL error = %d). Bye...",
                   static_cast<int>(error));
  }

  // 8-9. Build for the context's device.
  const char* options = ClBuildOptions(request.buildRule, record->version);
  // With no callback given, the call returns only when the build has finished, so the log can be
  // read straight after it.
  error = clBuildProgram(objects.program, 1, &objects.device, options, nullptr, nullptr);
  if (error != CL_SUCCESS) {
    // The log must be copied before failure() runs, because that releases the program it is read
    // from.
    const std::string log = buildLog(objects.program, objects.device);
    return failure(objects, ClSetupStatus::BuildFailed, error, "CL kernel compil error: %s",
                   log.c_str());
  }

  // 10. Kernel by name: a program holding no such kernel is a failure.
  error = CL_SUCCESS;
  // A null name is replaced so that neither this call nor the message below receives a null
  // pointer.
  objects.kernel = clCreateKernel(objects.program, request.kernelName != nullptr ? request.kernelName : "",
                                  &error);
  if (objects.kernel == nullptr) {
    if (error == CL_SUCCESS) error = kClUnresolved;
    return failure(objects, ClSetupStatus::KernelFailed, error,
                   "OpenCL kernel %s creation failed (CL error = %d). Bye...",
                   request.kernelName != nullptr ? request.kernelName : "",
                   static_cast<int>(error));
  }

  // 11. The kernel's maximum work-group size (a size_t, narrowed).
  if (settings.clDemoExplicitWorkgroupSize != 0) {
    // The query writes a size_t, 8 bytes in a 64-bit build, so it needs this local rather than the
    // 32-bit field.
    std::size_t groupSize = 1024;
    error = clGetKernelWorkGroupInfo(objects.kernel, objects.device, CL_KERNEL_WORK_GROUP_SIZE,
                                     sizeof groupSize, &groupSize, nullptr);
    if (error != CL_SUCCESS) {
      return failure(objects, ClSetupStatus::GroupSizeFailed, error,
                     "OpenCL kernel %s work-group size query failed (CL error = %d). Bye...",
                     request.kernelName, static_cast<int>(error));
    }
    objects.maxGroupSize = NarrowClSize(groupSize);
  }
  // The default result means Ok; from here the caller owns the objects and must pass them to
  // ClDemoRelease.
  return ClSetupResult();
}

// Clearing each handle makes a second call do nothing. The platform and device are not released,
// since they come from the inventory and were not created here.
void ClDemoRelease(ClDemoObjects& objects) {
  if (objects.kernel != nullptr) clReleaseKernel(objects.kernel);
  if (objects.program != nullptr) clReleaseProgram(objects.program);
  if (objects.queue != nullptr) clReleaseCommandQueue(objects.queue);
  if (objects.context != nullptr) clReleaseContext(objects.context);
  objects.kernel = nullptr;
  objects.program = nullptr;
  objects.queue = nullptr;
  objects.context = nullptr;
}
