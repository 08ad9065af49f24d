/*
 * Flattens a Vulkan snapshot into an ordered list of key and text pairs for printing. It makes no
 * Vulkan calls: the values come from the snapshot, while the trait tables supply the names and
 * readers for limits and features. Lines about the whole probe come first, followed by one block
 * per device under its own key prefix. Data that was not read mostly leaves its line out, so a
 * reader of the list must not expect a fixed set of keys.
 */
#include "karvex/vulkan_info_lines.h"

#include <cstdio>
#include <cstring>

#include "karvex/vulkan_traits.h"

namespace Karvexnm {

namespace {

// Pads to at least four digits, so 0x2 becomes "0x0002". Larger values simply use more: eight
// digits, the prefix and the terminator need 11 of the 16 bytes.
std::string hex4(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", v);
  return text;
}

// The length is bounded by the array size, so a text that fills its array without a terminator is
// not read past its end.
std::string fixedText(const char* chars, std::size_t size) {
  return std::string(chars, strnlen(chars, size));
}

}  // namespace

std::vector<InfoLine> vulkanInfoLines(const VulkanSnapshot& s) {
  std::vector<InfoLine> out;
  if (s.loaderFound) out.emplace_back("vulkan.instance_version", formatVulkanApiVersion(s.instanceVersion));
  // Written even when the probe failed, with "0" for an empty device list.
  out.emplace_back("vulkan.device_count", std::to_string(s.devices.size()));
  if (!s.failure.empty()) out.emplace_back("vulkan.status", s.failure);
  std::size_t limitCount = 0, featureCount = 0;
  const VulkanLimitTrait* limits = VulkanLimitTraits(&limitCount);
  const VulkanFeatureTrait* features = VulkanFeatureTraits(&featureCount);
  for (std::size_t n = 0; n < s.devices.size(); ++n) {
    const VulkanDeviceRecord& d = s.devices[n];
    const VkPhysicalDeviceProperties& p = d.properties;
    // Devices count from 0 in snapshot order, so the first one's keys start with
    // "vulkan.device0.".
    const std::string pre = "vulkan.device" + std::to_string(n) + ".";
    out.emplace_back(pre + "name", fixedText(p.deviceName, sizeof p.deviceName));
    out.emplace_back(pre + "type", vulkanDeviceTypeName(p.deviceType));
    out.emplace_back(pre + "api_version", formatVulkanApiVersion(p.apiVersion));
    out.emplace_back(pre + "driver_version", formatVulkanDriverVersion(p.vendorID, p.driverVersion));
    out.emplace_back(pre + "vendor_id", hex4(p.vendorID));
    out.emplace_back(pre + "device_id", hex4(p.deviceID));
    if (d.hasDriverProperties) {
      out.emplace_back(pre + "driver_id", std::to_string(static_cast<int>(d.driver.driverID)));
      out.emplace_back(pre + "driver_name", fixedText(d.driver.driverName, sizeof d.driver.driverName));
      out.emplace_back(pre + "driver_info", fixedText(d.driver.driverInfo, sizeof d.driver.driverInfo));
      const VkConformanceVersion& c = d.driver.conformanceVersion;
      out.emplace_back(pre + "conformance_version", std::to_string(c.major) + "." +
                                                        std::to_string(c.minor) + "." +
                                                        std::to_string(c.subminor) + "." +
                                                        std::to_string(c.patch));
    }
    std::string below;
    for (std::size_t i = 0; i < limitCount; ++i) {
      out.emplace_back(pre + "limits." + limits[i].name, formatVulkanLimit(limits[i], p.limits));
      // The check also receives the device's features, not just its limits. Names that fall short
      // are gathered in table order, separated by single spaces.
      if (vulkanLimitBelowRequired(limits[i], p.limits, d.features)) {
        if (!below.empty()) below += ' ';
        below += limits[i].name;
      }
    }
    out.emplace_back(pre + "limits_below_required", below.empty() ? std::string("none") : below);
    for (std::size_t i = 0; i < featureCount; ++i) {
      // A negative value marks a feature that could not be read; its line is dropped, so it is not
      // mistaken for an unsupported one.
      const int v = vulkanFeatureValue(features[i], d);
      if (v >= 0) out.emplace_back(pre + "features." + features[i].name, std::to_string(v));
    }
    std::string names;
    for (const VulkanExtension& e : d.extensions) {
      if (!names.empty()) names += ' ';
      names += e.name;
    }
    // Without extensions this line is still written, with an empty text rather than the "none"
    // used for the limits.
    out.emplace_back(pre + "extensions", names);
  }
  return out;
}

}  // namespace Karvexnm
