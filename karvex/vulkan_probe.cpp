// The Vulkan probe over a table of entry points (no loader here: the Windows
// side and the host tests hand in the table).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "karvex/vulkan_caps.h"

namespace Karvexnm {

namespace {

// PCI vendor ids, compared with the vendorId argument of formatVulkanDriverVersion to choose how a
// packed driver version is split.
constexpr std::uint32_t kNvidia = 0x10DE;
constexpr std::uint32_t kIntel = 0x8086;

// The step name and the numeric code go into one line, as in "vkCreateInstance failed (VkResult
// -9)". snprintf cuts an overlong step at 95 characters instead of overrunning the buffer.
std::string resultText(const char* step, VkResult r) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (VkResult %d)", step, static_cast<int>(r));
  return text;
}

// The two-call idiom; VK_INCOMPLETE (the list grew in between) asks again.
template <typename T, typename Call>
bool enumerate(Call call, std::vector<T>& out) {
  // Four rounds bound the retry, so a list that changes on every call ends in false instead of
  // looping forever.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::uint32_t n = 0;
    VkResult r = call(&n, nullptr);
    if (r != VK_SUCCESS) return false;
    // Sized to the count just reported; the second call takes n as the capacity and writes back
    // how many it filled.
    out.assign(n, T{});
    if (n == 0) return true;
    r = call(&n, out.data());
    if (r == VK_SUCCESS) {
      // The list may have shrunk between the two calls, so the value-initialised tail is cut off.
      // With 12 reported and 11 written, 11 remain.
      out.resize(n);
      return true;
    }
    if (r != VK_INCOMPLETE) break;
  }
  out.clear();
  return false;
}

// Turns the fixed-size name arrays into strings. strnlen stops at the array's end, so a name that
// fills it without a terminator is not read past.
std::vector<VulkanExtension> toExtensions(const std::vector<VkExtensionProperties>& props) {
  std::vector<VulkanExtension> out;
  out.reserve(props.size());
  for (const VkExtensionProperties& p : props) {
    VulkanExtension e;
    e.name.assign(p.extensionName, strnlen(p.extensionName, sizeof p.extensionName));
    e.specVersion = p.specVersion;
    out.push_back(e);
  }
  return out;
}

bool hasExtension(const std::vector<VulkanExtension>& list, const char* name) {
  return std::any_of(list.begin(), list.end(),
                     [name](const VulkanExtension& e) { return e.name == name; });
}

// Stores whatever the lookup returns, null included, which is why the users of these pointers test
// them before calling.
template <typename F>
void resolve(const VulkanDispatch& d, VkInstance instance, const char* name, F& out) {
  out = reinterpret_cast<F>(d.getInstanceProcAddr(instance, name));
}

// Reduces a version to one comparable number: 1.3.250 gives 3, and a major version above 1 gives
// 99, so that it ranks above every 1.x in the comparisons and the std::min calls.
std::uint32_t minorOf(std::uint32_t v) {
  return VK_API_VERSION_MAJOR(v) > 1 ? 99u : VK_API_VERSION_MINOR(v);
}

// Fills one record, skipping each query whose entry point is null. The order matters: the
// properties supply apiVersion for the minor version below, and the extension list must be in
// place before the driver properties are considered.
void probeDevice(const VulkanDispatch& d, VkPhysicalDevice pd, std::uint32_t instanceApi,
                 bool hasProps2, VulkanDeviceRecord& dev) {
  if (d.getPhysicalDeviceProperties != nullptr) d.getPhysicalDeviceProperties(pd, &dev.properties);
  if (d.getPhysicalDeviceFeatures != nullptr) d.getPhysicalDeviceFeatures(pd, &dev.features);
  if (d.enumerateDeviceExtensionProperties != nullptr) {
    std::vector<VkExtensionProperties> props;
    if (enumerate<VkExtensionProperties>(
            [&](std::uint32_t* n, VkExtensionProperties* p) {
              return d.enumerateDeviceExtensionProperties(pd, nullptr, n, p);
            },
            props)) {
      dev.extensions = toExtensions(props);
    }
  }
  // The structures a device may be asked for: what both it and the instance know.
  const std::uint32_t minor = std::min(minorOf(dev.properties.apiVersion), minorOf(instanceApi));

  // Driver properties are core from 1.2 and an extension before that, so a 1.1 device qualifies
  // only if it lists the extension. Of this query only the chained driver block is kept; the core
  // properties were already read above.
  if (hasProps2 && d.getPhysicalDeviceProperties2 != nullptr &&
      (minor >= 2 || hasExtension(dev.extensions, VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME))) {
    VkPhysicalDeviceProperties2 p2{};
    p2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    VkPhysicalDeviceDriverProperties driver{};
    driver.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES;
    p2.pNext = &driver;
    d.getPhysicalDeviceProperties2(pd, &p2);
    driver.pNext = nullptr;
    dev.driver = driver;
    dev.hasDriverProperties = true;
  }
  // The 1.1 and 1.2 feature blocks both arrived with Vulkan 1.2, so a 1.1 device is asked for
  // neither and keeps only its core features.
  if (hasProps2 && d.getPhysicalDeviceFeatures2 != nullptr && minor >= 2) {
    VkPhysicalDeviceFeatures2 f2{};
    f2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2;
    VkPhysicalDeviceVulkan11Features f11{};
    f11.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES;
    VkPhysicalDeviceVulkan12Features f12{};
    f12.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES;
    VkPhysicalDeviceVulkan13Features f13{};
    f13.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES;
    f2.pNext = &f11;
    f11.pNext = &f12;
    // The 1.3 block joins the chain only when device and instance both reach 1.3. A 1.3 device
    // under a 1.2 instance gives minor 2 and goes without it.
    if (minor >= 3) f12.pNext = &f13;
    d.getPhysicalDeviceFeatures2(pd, &f2);
    // The links point at locals of this block. They are cleared before the copies below, or the
    // record would carry dangling pointers.
    f11.pNext = f12.pNext = f13.pNext = nullptr;
    dev.features = f2.features;
    dev.features11 = f11;
    dev.features12 = f12;
    dev.hasFeatures11 = dev.hasFeatures12 = true;
    if (minor >= 3) {
      dev.features13 = f13;
      dev.hasFeatures13 = true;
    }
  }
  if (d.getPhysicalDeviceQueueFamilyProperties != nullptr) {
    std::uint32_t n = 0;
    d.getPhysicalDeviceQueueFamilyProperties(pd, &n, nullptr);
    // This query returns no result code, so there is no VK_INCOMPLETE to retry on. The second call
    // writes the filled count into n, and the resize only ever shrinks the list to it.
    dev.queueFamilies.assign(n, VkQueueFamilyProperties{});
    if (n > 0) d.getPhysicalDeviceQueueFamilyProperties(pd, &n, dev.queueFamilies.data());
    dev.queueFamilies.resize(std::min<std::size_t>(n, dev.queueFamilies.size()));
  }
  if (d.getPhysicalDeviceMemoryProperties != nullptr) {
    d.getPhysicalDeviceMemoryProperties(pd, &dev.memory);
    // Both counts are capped at the lengths of the fixed arrays in the structure, so a loop over
    // either count stays inside its array.
    dev.memory.memoryTypeCount = std::min<std::uint32_t>(dev.memory.memoryTypeCount, VK_MAX_MEMORY_TYPES);
    dev.memory.memoryHeapCount = std::min<std::uint32_t>(dev.memory.memoryHeapCount, VK_MAX_MEMORY_HEAPS);
  }
  if (d.getPhysicalDeviceFormatProperties != nullptr) {
    // Walks the contiguous block of core 1.0 formats, 1 to 184. VK_FORMAT_UNDEFINED (0) and the
    // formats numbered outside that block are not queried, and a format without any feature bit
    // leaves no record.
    for (int f = VK_FORMAT_R4G4_UNORM_PACK8; f <= VK_FORMAT_ASTC_12x12_SRGB_BLOCK; ++f) {
      VulkanFormatRecord rec;
      rec.format = static_cast<VkFormat>(f);
      d.getPhysicalDeviceFormatProperties(pd, rec.format, &rec.properties);
      if (rec.properties.linearTilingFeatures != 0 || rec.properties.optimalTilingFeatures != 0 ||
          rec.properties.bufferFeatures != 0) {
        dev.formats.push_back(rec);
      }
    }
  }
}

}  // namespace

// Works in two stages: global queries that need no instance, then a temporary instance through
// which each device is read. The instance-level pointers are written into d along the way. Layers
// and devices are appended, so out should come in fresh, as probeVulkanLoader hands it over.
void probeVulkan(VulkanDispatch& d, VulkanSnapshot& out) {
  // A 1.0 loader has no vkEnumerateInstanceVersion, so a null pointer, like a failed call, leaves
  // 1.0 standing.
  out.instanceVersion = VK_API_VERSION_1_0;
  if (d.enumerateInstanceVersion != nullptr) {
    std::uint32_t v = 0;
    if (d.enumerateInstanceVersion(&v) == VK_SUCCESS) out.instanceVersion = v;
  }
  if (d.enumerateInstanceExtensionProperties != nullptr) {
    std::vector<VkExtensionProperties> props;
    if (enumerate<VkExtensionProperties>(
            [&](std::uint32_t* n, VkExtensionProperties* p) {
              return d.enumerateInstanceExtensionProperties(nullptr, n, p);
            },
            props)) {
      out.instanceExtensions = toExtensions(props);
    }
  }
  if (d.enumerateInstanceLayerProperties != nullptr) {
    std::vector<VkLayerProperties> layers;
    if (enumerate<VkLayerProperties>(
            [&](std::uint32_t* n, VkLayerProperties* p) {
              return d.enumerateInstanceLayerProperties(n, p);
            },
            layers)) {
      for (const VkLayerProperties& l : layers) {
        VulkanExtension e;
        e.name.assign(l.layerName, strnlen(l.layerName, sizeof l.layerName));
        // Layers share the extension record; here specVersion carries the layer's implementation
        // version.
        e.specVersion = l.implementationVersion;
        out.layers.push_back(e);
      }
    }
  }
  // Tested only now, so the version, extensions and layers gathered above survive in the snapshot
  // even when no instance can be made.
  if (d.createInstance == nullptr || d.getInstanceProcAddr == nullptr) {
    out.failure = "vkCreateInstance not found";
    return;
  }

  // Ask for the newest version this program knows, no newer than the loader's;
  // a 1.0 loader must be asked for 1.0.
  const std::uint32_t loaderMinor = minorOf(out.instanceVersion);
  // A 1.4 loader gives min(4, 3) and so 1.3.0; a 1.1 loader gives 1.1.0. The patch number is
  // always 0.
  const std::uint32_t apiUsed =
      loaderMinor == 0 ? VK_API_VERSION_1_0 : VK_MAKE_API_VERSION(0, 1, std::min(loaderMinor, 3u), 0);
  VkApplicationInfo app{};
  app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  app.pApplicationName = "Karvex";
  app.pEngineName = "Karvex";
  app.apiVersion = apiUsed;
  const char* enabled[1];
  std::uint32_t enabledCount = 0;
  const bool props2Ext =
      hasExtension(out.instanceExtensions, VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME);
  // From 1.1 the "2" queries are core, so the extension is enabled only on a 1.0 instance. The
  // array has room for this one name; enabling another means enlarging it.
  if (minorOf(apiUsed) == 0 && props2Ext) {
    enabled[enabledCount++] = VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME;
  }
  VkInstanceCreateInfo info{};
  info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
  info.pApplicationInfo = &app;
  info.enabledExtensionCount = enabledCount;
  info.ppEnabledExtensionNames = enabledCount > 0 ? enabled : nullptr;
  VkInstance instance = VK_NULL_HANDLE;
  const VkResult created = d.createInstance(&info, nullptr, &instance);
  if (created != VK_SUCCESS || instance == VK_NULL_HANDLE) {
    out.failure = resultText("vkCreateInstance", created);
    return;
  }
  out.instanceCreated = true;

  // These are instance-level commands, which the loader hands out only for a live instance; looked
  // up with a null handle they would come back null.
  resolve(d, instance, "vkDestroyInstance", d.destroyInstance);
  resolve(d, instance, "vkEnumeratePhysicalDevices", d.enumeratePhysicalDevices);
  resolve(d, instance, "vkGetPhysicalDeviceProperties", d.getPhysicalDeviceProperties);
  resolve(d, instance, "vkGetPhysicalDeviceFeatures", d.getPhysicalDeviceFeatures);
  resolve(d, instance, "vkEnumerateDeviceExtensionProperties",
          d.enumerateDeviceExtensionProperties);
  resolve(d, instance, "vkGetPhysicalDeviceQueueFamilyProperties",
          d.getPhysicalDeviceQueueFamilyProperties);
  resolve(d, instance, "vkGetPhysicalDeviceMemoryProperties", d.getPhysicalDeviceMemoryProperties);
  resolve(d, instance, "vkGetPhysicalDeviceFormatProperties", d.getPhysicalDeviceFormatProperties);
  bool hasProps2 = false;
  if (minorOf(apiUsed) >= 1) {
    resolve(d, instance, "vkGetPhysicalDeviceProperties2", d.getPhysicalDeviceProperties2);
    resolve(d, instance, "vkGetPhysicalDeviceFeatures2", d.getPhysicalDeviceFeatures2);
    hasProps2 = true;
  } else if (enabledCount > 0) {
    // The KHR names have the same signatures as the core ones and land in the same fields, so
    // probeDevice need not know which route was taken.
    resolve(d, instance, "vkGetPhysicalDeviceProperties2KHR", d.getPhysicalDeviceProperties2);
    resolve(d, instance, "vkGetPhysicalDeviceFeatures2KHR", d.getPhysicalDeviceFeatures2);
    hasProps2 = true;
  }

  std::vector<VkPhysicalDevice> handles;
  // None of these failures returns early: the instance exists by now, and control has to reach
  // vkDestroyInstance at the end.
  if (d.enumeratePhysicalDevices == nullptr) {
    out.failure = "vkEnumeratePhysicalDevices not found";
  } else if (!enumerate<VkPhysicalDevice>(
                 [&](std::uint32_t* n, VkPhysicalDevice* p) {
                   return d.enumeratePhysicalDevices(instance, n, p);
                 },
                 handles)) {
    out.failure = "vkEnumeratePhysicalDevices failed";
  } else if (handles.empty()) {
    out.failure = "no Vulkan device";
  }
  // Physical device handles die with their instance, so every device is read in full before the
  // instance is destroyed.
  for (VkPhysicalDevice pd : handles) {
    VulkanDeviceRecord dev;
    probeDevice(d, pd, apiUsed, hasProps2, dev);
    out.devices.push_back(std::move(dev));
  }
  if (d.destroyInstance != nullptr) d.destroyInstance(instance, nullptr);
}

// Unpacks the standard layout: 4206842 gives "1.3.250". The variant bits at the top are not
// printed.
std::string formatVulkanApiVersion(std::uint32_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u", VK_API_VERSION_MAJOR(v), VK_API_VERSION_MINOR(v),
                VK_API_VERSION_PATCH(v));
  return text;
}

// Driver versions are packed in vendor-specific ways. The kIntel split is 18 and 14 bits: 1656895
// gives "101.2111", where the standard layout would read "0.404.2111". The kNvidia split is 10, 8,
// 8 and 6 bits. Other vendors fall back to the standard layout.
std::string formatVulkanDriverVersion(std::uint32_t vendorId, std::uint32_t v) {
  char text[40];
  if (vendorId == kNvidia) {
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (v >> 22) & 0x3FFu, (v >> 14) & 0xFFu,
                  (v >> 6) & 0xFFu, v & 0x3Fu);
    return text;
  }
  if (vendorId == kIntel) {
    std::snprintf(text, sizeof text, "%u.%u", v >> 14, v & 0x3FFFu);
    return text;
  }
  return formatVulkanApiVersion(v);
}

// Returns string literals, which the caller need not free; a value outside the five known types
// gives "UNKNOWN".
const char* vulkanDeviceTypeName(VkPhysicalDeviceType type) {
  switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_OTHER: return "OTHER";
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return "INTEGRATED_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return "DISCRETE_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return "VIRTUAL_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return "CPU";
    default: return "UNKNOWN";
  }
}

}  // namespace Karvexnm
