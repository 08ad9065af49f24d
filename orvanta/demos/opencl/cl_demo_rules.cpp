/*
 * Turns start-up records and settings into the choices that ClDemoSetup acts on. The functions
 * keep no state of their own, and the one step that may reach the runtime is the resolveSharing
 * callback, run after the cheaper tests have passed. The chosen device feeds the sharing decision,
 * which in turn decides how long the context's property list becomes.
 */
#include "orvanta/demos/opencl/cl_demo_rules.h"

#include <cstring>

const char* ClDeviceTypeWord(cl_device_type type) {
  return type == CL_DEVICE_TYPE_GPU ? "GPU" : "CPU";
}

const char* ClBuildOptions(ClBuildRule rule, const char* platformVersion) {
  if (rule != ClBuildRule::FastMathOnNvidia || platformVersion == nullptr) return "";
  if (std::strstr(platformVersion, "NVIDIA") != nullptr ||
      std::strstr(platformVersion, "CUDA") != nullptr) {
    return "-cl-fast-relaxed-math";
  }
  return "";
}

std::int32_t ClChosenDeviceIndex(std::int32_t selection, std::int32_t count) {
  if (count <= 0) return -1;
  return selection >= 0 && selection < count ? selection : 0;
}

bool ClSharingWanted(bool interopEnabled, cl_device_type type, const char* platformVersion,
                     const OpenClDeviceRecord* device, bool (*resolveSharing)()) {
  if (!interopEnabled) return false;
  // This case is settled by the platform alone: neither the extension list nor the sharing entry
  // points are consulted, and the device may be null.
  if (type == CL_DEVICE_TYPE_GPU && platformVersion != nullptr &&
      std::strstr(platformVersion, "ATI-Stream-v2.0.0") != nullptr) {
    return true;
  }
  if (device == nullptr || resolveSharing == nullptr) return false;
  if (!resolveSharing()) return false;
  return ClExtensionListed(device->extensions, "cl_khr_gl_sharing");
}

std::size_t ClContextProperties(cl_context_properties (&out)[kClContextPropertySlots],
                                cl_platform_id platform, bool sharing, const void* glContext,
                                const void* deviceContext) {
  std::size_t n = 0;
  out[n++] = CL_CONTEXT_PLATFORM;
  out[n++] = reinterpret_cast<cl_context_properties>(platform);
  if (sharing) {
    out[n++] = CL_GL_CONTEXT_KHR;
    out[n++] = reinterpret_cast<cl_context_properties>(glContext);
    out[n++] = CL_WGL_HDC_KHR;
    out[n++] = reinterpret_cast<cl_context_properties>(deviceContext);
  }
  // With sharing, three pairs and this terminator fill all seven slots. Without it n ends at 3 and
  // the loop clears the other four.
  out[n++] = 0;
  for (std::size_t i = n; i < kClContextPropertySlots; ++i) out[i] = 0;
  return n;
}
