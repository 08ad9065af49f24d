/*
 * Shared start-up checks, size checks, error boxes and end-of-frame work for the OpenCL demo
 * threads. The checks return false after they have shown their message box, except the path and
 * file helpers, which leave the message to the caller. Limits flow from QueryClDeviceLimits into
 * CheckClBuffer, whose byte count the demos then use for allocation and transfers. The pieces keep
 * no state of their own between calls; what must last lives in the slot, window and OpenCL objects
 * passed in.
 */
#include <windows.h>

#include <cstdio>

#include "compute/cl_entry_points.h"
#include "compute/compute_runtimes.h"
#include "orvanta/demos/cldemos/cl_demos_common.h"
#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/shared/messages.h"

bool CheckOpenClRuntime() {
  if (!OpenClRuntimePresent()) {
    ShowError("%s", kNoOpenClRuntimeText);
    return false;
  }
  return true;
}

bool ProgramMediaPath(const char* relative, char* out, std::size_t size) {
  char program[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  // GetModuleFileNameA returns 0 on failure and the given size when the path was cut off, so a
  // result of MAX_PATH means a truncated path, whose folder could not be relied on.
  if (length == 0 || length >= MAX_PATH) {
    // An empty result is one that MediaFileExists rejects.
    if (out != nullptr && size > 0) out[0] = '\0';
    return false;
  }
  return ResolveMediaPath(program, relative, out, size);
}

bool MediaFileExists(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

ClDeviceLimits QueryClDeviceLimits(cl_device_id device) {
  // The zeroed struct is what makes a failed query mean "unknown": its field is assigned only
  // after CL_SUCCESS.
  ClDeviceLimits limits{};
  cl_ulong value = 0;
  if (clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof value, &value, nullptr) ==
      CL_SUCCESS) {
    limits.maxAlloc = value;
  }
  value = 0;
  if (clGetDeviceInfo(device, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof value, &value, nullptr) ==
      CL_SUCCESS) {
    limits.globalMem = value;
  }
  // The two image limits are size_t queries, 4 bytes in a 32-bit program, while the memory limits
  // are 64-bit cl_ulong; each variable must match its query's type.
  std::size_t side = 0;
  if (clGetDeviceInfo(device, CL_DEVICE_IMAGE2D_MAX_WIDTH, sizeof side, &side, nullptr) ==
      CL_SUCCESS) {
    limits.image2dWidth = side;
  }
  side = 0;
  if (clGetDeviceInfo(device, CL_DEVICE_IMAGE2D_MAX_HEIGHT, sizeof side, &side, nullptr) ==
      CL_SUCCESS) {
    limits.image2dHeight = side;
  }
  return limits;
}

bool CheckClBuffer(const char* what, std::uint64_t count, std::uint64_t unitBytes,
                   const ClDeviceLimits& limits, std::int32_t deviceType, std::size_t* bytes) {
  std::uint64_t product = 0;
  if (!ClBufferFits(count, unitBytes, limits, SIZE_MAX, &product)) {
    char text[512];
    FormatClTooLarge(text, sizeof text, what, product, limits, SIZE_MAX, deviceType);
    ShowError("%s", text);
    return false;
  }
  // The cast cannot lose bits, since ClBufferFits has compared the product with SIZE_MAX. For
  // example, 66049 vertices of 16 bytes give 1056784. On failure *bytes is left untouched.
  if (bytes != nullptr) *bytes = static_cast<std::size_t>(product);
  return true;
}

void ReportClFrameError(const char* what, cl_int error) {
  char text[256];
  FormatClFrameError(text, sizeof text, what, error);
  ShowError("%s", text);
}

void ReleaseSharedGlObject(cl_command_queue queue, cl_mem object, const char* finishWhat,
                           const char* releaseWhat, cl_int* error, const char** failed) {
  // All three calls run whatever the earlier ones returned, so a failed finish does not keep the
  // object from being released. The results are judged afterwards in call order.
  const cl_int finished = clFinish(queue);
  const cl_int released = clEnqueueReleaseGLObjects(queue, 1, &object, 0, nullptr, nullptr);
  const cl_int settled = clFinish(queue);
  const struct {
    cl_int result;
    const char* what;
  } steps[] = {{finished, finishWhat}, {released, releaseWhat}, {settled, "finish of the release"}};
  for (const auto& step : steps) {
    if (*error == CL_SUCCESS && step.result != CL_SUCCESS) {
      *error = step.result;
      *failed = step.what;
    }
  }
}

bool SetClDemoKernelArg(cl_kernel kernel, cl_uint index, std::size_t size, const void* value) {
  const cl_int error = clSetKernelArg(kernel, index, size, value);
  if (error != CL_SUCCESS) {
    ShowError("OpenCL kernel argument %u could not be set (CL error = %d). Bye...", index,
              static_cast<int>(error));
    return false;
  }
  return true;
}

void FinishClDemoFrame(DemoSlot& slot, GlWindow& window, LogoOverlay& logo, ClDemoTitle title,
                       int major, int minor) {
  // The logo goes over the finished picture, and both it and the hook must come before the swap to
  // be part of this frame.
  logo.Draw(slot.clientWidth);
  RunGl3DemoFrameHook(slot);
  window.Swap();
  if (EndDemoFrame(slot)) {
    char text[256];
    FormatClDemoTitle(text, sizeof text, title, major, minor, slot.deviceType, slot.fpsLast.load());
    SetDemoCaption(slot, text);
  }
  SleepDemoFrame();
}

bool CheckClDemoGlVersion(GlWindow& window, int& major, int& minor) {
  if (!window.QueryVersion(major, minor) || !MeetsGl31(major, minor)) {
    ShowError("%s", kNeedsGl31Text);
    return false;
  }
  return true;
}
