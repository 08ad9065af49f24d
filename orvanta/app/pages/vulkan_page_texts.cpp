#include "orvanta/app/pages/vulkan_page_texts.h"

#include <cstdio>
#include <cstring>

#include "karvex/safe_text.h"
#include "karvex/vulkan_traits.h"
#include "orvanta/resources/vulkan_page_ids.h"

using Karvexnm::copyTruncated;
using Karvexnm::VulkanDeviceRecord;
using Karvexnm::VulkanSnapshot;

const char kNoVulkanSupportText[] = "No Vulkan support";
const char kVulkanBelowRequiredMark[] = "  << below required: ";

namespace {

struct ExtensionNote {
  const char* name;
  const char* note;
};

// Short notes on the extensions users most often look for.
const ExtensionNote kNotes[] = {
    {"VK_KHR_swapchain", "presenting rendered images to a surface"},
    {"VK_KHR_dynamic_rendering", "rendering without render pass objects (core in 1.3)"},
    {"VK_KHR_synchronization2", "simpler pipeline barriers and events (core in 1.3)"},
    {"VK_KHR_timeline_semaphore", "semaphores with a 64-bit counter (core in 1.2)"},
    {"VK_KHR_buffer_device_address", "GPU addresses of buffers in shaders (core in 1.2)"},
    {"VK_KHR_driver_properties", "driver ID, name and conformance version (core in 1.2)"},
    {"VK_KHR_maintenance4", "assorted fixes and additions (core in 1.3)"},
    {"VK_KHR_push_descriptor", "descriptors pushed with the command buffer"},
    {"VK_KHR_ray_tracing_pipeline", "ray tracing shaders and pipelines"},
    {"VK_KHR_acceleration_structure", "acceleration structures for ray tracing"},
    {"VK_KHR_ray_query", "ray queries from any shader stage"},
    {"VK_KHR_fragment_shading_rate", "variable rate shading"},
    {"VK_KHR_external_memory_win32", "sharing memory through Windows handles"},
    {"VK_EXT_descriptor_indexing", "bindless descriptor arrays (core in 1.2)"},
    {"VK_EXT_mesh_shader", "mesh and task shaders"},
    {"VK_EXT_extended_dynamic_state", "more pipeline state set at draw time (core in 1.3)"},
    {"VK_EXT_memory_budget", "the memory budget and usage of each heap"},
    {"VK_EXT_robustness2", "null descriptors and stricter bounds checks"},
    {"VK_EXT_transform_feedback", "capturing vertex output into buffers"},
    {"VK_EXT_custom_border_color", "sampler border colours of any value"},
};

std::string sizeText(std::uint64_t bytes) {
  char text[48];
  std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(bytes >> 20));
  return text;
}

FieldText field(std::int32_t control, const std::string& text) {
  FieldText f{control, {}};
  copyTruncated(f.text, sizeof f.text, text.c_str());
  return f;
}

}  // namespace

std::string VulkanDeviceCountText(const VulkanSnapshot& s) {
  if (s.devices.empty()) return kNoVulkanSupportText;
  return "Vulkan devices: " + std::to_string(s.devices.size());
}

std::string VulkanDeviceItem(std::size_t index, const VulkanDeviceRecord& d) {
  return std::to_string(index + 1) + ": " +
         std::string(d.properties.deviceName,
                     strnlen(d.properties.deviceName, sizeof d.properties.deviceName));
}

std::vector<FieldText> VulkanDeviceFields(const VulkanDeviceRecord& d) {
  const VkPhysicalDeviceProperties& p = d.properties;
  std::vector<FieldText> out;
  out.push_back(field(IDC_VK_TYPE, Karvexnm::vulkanDeviceTypeName(p.deviceType)));
  out.push_back(field(IDC_VK_API_VERSION, Karvexnm::formatVulkanApiVersion(p.apiVersion)));
  out.push_back(field(IDC_VK_DRIVER_VERSION,
                      Karvexnm::formatVulkanDriverVersion(p.vendorID, p.driverVersion)));
  char ids[48];
  std::snprintf(ids, sizeof ids, "0x%04X / 0x%04X", p.vendorID, p.deviceID);
  out.push_back(field(IDC_VK_IDS, ids));
  if (d.hasDriverProperties) {
    std::string driver(d.driver.driverName,
                       strnlen(d.driver.driverName, sizeof d.driver.driverName));
    const std::string info(d.driver.driverInfo,
                           strnlen(d.driver.driverInfo, sizeof d.driver.driverInfo));
    if (!info.empty()) driver += " - " + info;
    out.push_back(field(IDC_VK_DRIVER, driver));
    const VkConformanceVersion& c = d.driver.conformanceVersion;
    char conf[32];
    std::snprintf(conf, sizeof conf, "%u.%u.%u.%u", c.major, c.minor, c.subminor, c.patch);
    out.push_back(field(IDC_VK_CONFORMANCE, conf));
  } else {
    out.push_back(field(IDC_VK_DRIVER, "N.A."));
    out.push_back(field(IDC_VK_CONFORMANCE, "N.A."));
  }
  std::uint32_t queues = 0;
  for (const VkQueueFamilyProperties& q : d.queueFamilies) queues += q.queueCount;
  out.push_back(field(IDC_VK_QUEUES, std::to_string(d.queueFamilies.size()) + " families, " +
                                         std::to_string(queues) + " queues"));
  std::uint64_t local = 0;
  for (std::uint32_t i = 0; i < d.memory.memoryHeapCount && i < VK_MAX_MEMORY_HEAPS; ++i) {
    if ((d.memory.memoryHeaps[i].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0)
      local += d.memory.memoryHeaps[i].size;
  }
  out.push_back(field(IDC_VK_MEMORY, std::to_string(d.memory.memoryHeapCount) + " heaps, " +
                                         sizeText(local) + " device local"));
  out.push_back(field(IDC_VK_EXTENSIONS, std::to_string(d.extensions.size())));
  const std::size_t below = Karvexnm::countVulkanLimitsBelowRequired(d);
  out.push_back(field(IDC_VK_BELOW, below == 0 ? std::string("none") : std::to_string(below)));
  return out;
}

std::vector<std::int32_t> VulkanPageValueControls() {
  return {IDC_VK_INSTANCE_VERSION, IDC_VK_TYPE,   IDC_VK_API_VERSION,
          IDC_VK_DRIVER_VERSION,   IDC_VK_IDS,    IDC_VK_DRIVER,
          IDC_VK_CONFORMANCE,      IDC_VK_QUEUES, IDC_VK_MEMORY,
          IDC_VK_EXTENSIONS,       IDC_VK_BELOW};
}

const char* VulkanExtensionNote(const char* name) {
  for (const ExtensionNote& n : kNotes) {
    if (std::strcmp(n.name, name) == 0) return n.note;
  }
  return "";
}

std::vector<std::string> VulkanDetailRows(const VulkanDeviceRecord& d) {
  std::vector<std::string> rows;
  std::size_t n = 0;
  const Karvexnm::VulkanLimitTrait* limits = Karvexnm::VulkanLimitTraits(&n);
  rows.push_back("Limits");
  for (std::size_t i = 0; i < n; ++i) {
    std::string row = std::string("  ") + limits[i].name + "\t" +
                      Karvexnm::formatVulkanLimit(limits[i], d.properties.limits);
    if (Karvexnm::vulkanLimitBelowRequired(limits[i], d.properties.limits, d.features)) {
      row += kVulkanBelowRequiredMark + Karvexnm::describeVulkanRequirement(limits[i]);
    }
    rows.push_back(row);
  }
  const Karvexnm::VulkanFeatureTrait* features = Karvexnm::VulkanFeatureTraits(&n);
  rows.push_back("Features");
  for (std::size_t i = 0; i < n; ++i) {
    const int v = Karvexnm::vulkanFeatureValue(features[i], d);
    if (v < 0) continue;
    rows.push_back(std::string("  ") + features[i].name + "\t" + (v != 0 ? "YES" : "NO"));
  }
  rows.push_back("Extensions (" + std::to_string(d.extensions.size()) + ")");
  for (const Karvexnm::VulkanExtension& e : d.extensions) {
    std::string row = "  " + e.name + " (rev " + std::to_string(e.specVersion) + ")";
    const char* note = VulkanExtensionNote(e.name.c_str());
    if (*note != '\0') row += std::string("\t") + note;
    rows.push_back(row);
  }
  return rows;
}
