// What the library knows about Vulkan: the instance and, per physical device,
// its properties, limits, features, extensions, queues, memory and formats.
// Filled once by probeVulkan through a table of entry points; the Windows side
// resolves the table from vulkan-1.dll, the host tests from a fake.
#pragma once

#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Karvexnm {

struct VulkanExtension {
  std::string name;
  std::uint32_t specVersion = 0;
};

struct VulkanFormatRecord {
  VkFormat format = VK_FORMAT_UNDEFINED;
  VkFormatProperties properties{};
};

struct VulkanDeviceRecord {
  VkPhysicalDeviceProperties properties{};
  VkPhysicalDeviceFeatures features{};
  // The 1.1-1.3 feature structures; each flag says whether it was read.
  VkPhysicalDeviceVulkan11Features features11{};
  VkPhysicalDeviceVulkan12Features features12{};
  VkPhysicalDeviceVulkan13Features features13{};
  bool hasFeatures11 = false;
  bool hasFeatures12 = false;
  bool hasFeatures13 = false;
  // Driver ID, name, info and conformance version (1.2 core or VK_KHR_driver_properties).
  VkPhysicalDeviceDriverProperties driver{};
  bool hasDriverProperties = false;
  std::vector<VulkanExtension> extensions;
  std::vector<VkQueueFamilyProperties> queueFamilies;
  VkPhysicalDeviceMemoryProperties memory{};
  std::vector<VulkanFormatRecord> formats;  // formats with any supported feature
};

struct VulkanSnapshot {
  bool loaderFound = false;       // vulkan-1.dll and vkGetInstanceProcAddr
  bool instanceCreated = false;
  std::uint32_t instanceVersion = 0;  // VK_API_VERSION_1_0 without vkEnumerateInstanceVersion
  std::vector<VulkanExtension> instanceExtensions;
  std::vector<VulkanExtension> layers;  // name and implementation version
  std::vector<VulkanDeviceRecord> devices;
  // Why the probe stopped early ("" when it did not): the first failed step.
  std::string failure;
};

// The entry points the probe uses. A null member is a missing entry point:
// the data it would give is left out, nothing else changes.
struct VulkanDispatch {
  PFN_vkEnumerateInstanceVersion enumerateInstanceVersion = nullptr;
  PFN_vkEnumerateInstanceExtensionProperties enumerateInstanceExtensionProperties = nullptr;
  PFN_vkEnumerateInstanceLayerProperties enumerateInstanceLayerProperties = nullptr;
  PFN_vkCreateInstance createInstance = nullptr;
  // Resolved after the instance exists (through vkGetInstanceProcAddr).
  PFN_vkGetInstanceProcAddr getInstanceProcAddr = nullptr;
  PFN_vkDestroyInstance destroyInstance = nullptr;
  PFN_vkEnumeratePhysicalDevices enumeratePhysicalDevices = nullptr;
  PFN_vkGetPhysicalDeviceProperties getPhysicalDeviceProperties = nullptr;
  PFN_vkGetPhysicalDeviceProperties2 getPhysicalDeviceProperties2 = nullptr;
  PFN_vkGetPhysicalDeviceFeatures getPhysicalDeviceFeatures = nullptr;
  PFN_vkGetPhysicalDeviceFeatures2 getPhysicalDeviceFeatures2 = nullptr;
  PFN_vkEnumerateDeviceExtensionProperties enumerateDeviceExtensionProperties = nullptr;
  PFN_vkGetPhysicalDeviceQueueFamilyProperties getPhysicalDeviceQueueFamilyProperties = nullptr;
  PFN_vkGetPhysicalDeviceMemoryProperties getPhysicalDeviceMemoryProperties = nullptr;
  PFN_vkGetPhysicalDeviceFormatProperties getPhysicalDeviceFormatProperties = nullptr;
};

// Creates an instance through `d` (only the four pre-instance entry points
// and getInstanceProcAddr need be set), resolves the instance-level entry
// points into `d` by name, reads everything into `out` and destroys the
// instance. A failed call leaves out what it would have given.
void probeVulkan(VulkanDispatch& d, VulkanSnapshot& out);

// Loads vulkan-1.dll once (Windows; the host build has no loader), resolves
// the entry points and probes. A missing DLL or no device leaves `out` empty
// with loaderFound/failure saying why.
void probeVulkanLoader(VulkanSnapshot& out);

// The snapshot of the last probeVulkanLoader call of this process (empty
// before the first).
const VulkanSnapshot& vulkanSnapshot();
// Probes once (the first call) and keeps the snapshot; later calls return it.
const VulkanSnapshot& probeVulkanOnce();

// ---- Versions ----

// "1.3.230" of a VK_MAKE_API_VERSION number (the variant bits are ignored).
std::string formatVulkanApiVersion(std::uint32_t version);
// The driver version as its vendor numbers it: NVIDIA (0x10DE) 10.8.8.6 bits,
// Intel (0x8086) on Windows 18.14 bits, everyone else as an API version.
std::string formatVulkanDriverVersion(std::uint32_t vendorId, std::uint32_t driverVersion);
// "CPU", "DISCRETE_GPU", ... (the type without its VK_PHYSICAL_DEVICE_TYPE_ prefix).
const char* vulkanDeviceTypeName(VkPhysicalDeviceType type);

}  // namespace Karvexnm
