// vulkan-1.dll, bound here and nowhere else: loaded at the first probe and
// kept for the life of the process; every entry point resolved by name.
#include <windows.h>

#include <mutex>

#include "karvex/vulkan_caps.h"

namespace Karvexnm {

namespace {

VulkanSnapshot g_snapshot;
std::once_flag g_once;

template <typename F>
void global(PFN_vkGetInstanceProcAddr gipa, const char* name, F& out) {
  out = reinterpret_cast<F>(gipa(VK_NULL_HANDLE, name));
}

}  // namespace

void probeVulkanLoader(VulkanSnapshot& out) {
  out = VulkanSnapshot{};
  HMODULE dll = LoadLibraryA("vulkan-1.dll");
  if (dll == nullptr) {
    out.failure = "vulkan-1.dll not found";
    return;
  }
  auto gipa = reinterpret_cast<PFN_vkGetInstanceProcAddr>(
      reinterpret_cast<void*>(GetProcAddress(dll, "vkGetInstanceProcAddr")));
  if (gipa == nullptr) {
    out.failure = "vkGetInstanceProcAddr not found";
    return;
  }
  out.loaderFound = true;
  VulkanDispatch d;
  d.getInstanceProcAddr = gipa;
  global(gipa, "vkEnumerateInstanceVersion", d.enumerateInstanceVersion);
  global(gipa, "vkEnumerateInstanceExtensionProperties", d.enumerateInstanceExtensionProperties);
  global(gipa, "vkEnumerateInstanceLayerProperties", d.enumerateInstanceLayerProperties);
  global(gipa, "vkCreateInstance", d.createInstance);
  probeVulkan(d, out);
}

const VulkanSnapshot& vulkanSnapshot() { return g_snapshot; }

const VulkanSnapshot& probeVulkanOnce() {
  std::call_once(g_once, [] { probeVulkanLoader(g_snapshot); });
  return g_snapshot;
}

}  // namespace Karvexnm
