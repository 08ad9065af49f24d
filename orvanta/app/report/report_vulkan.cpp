/*
 * Appends a Vulkan section to the report's text and XML in a single pass, so both documents list
 * the same devices in the same order. AppendVulkanReport writes the heading and the outer element
 * and calls device() for each record; Out holds references to the caller's two strings and adds to
 * their ends. Since the XML is built by plain appending, the order of the calls is also the
 * nesting of the elements.
 */
#include "orvanta/app/report/report_vulkan.h"

#include <cstdio>
#include <cstring>

#include "karvex/vulkan_traits.h"
#include "orvanta/app/report/xml_escape.h"

namespace {

std::string attr(const std::string& v) { return XmlValue(v.c_str(), XmlValueKind::Attribute); }

// The length is bounded by the array's size, so a name without a terminator is not read past its
// end.
std::string fixed(const char* chars, std::size_t size) {
  return std::string(chars, strnlen(chars, size));
}

// Four digits are the minimum, not a limit: 0x2 prints as 0x0002 and 0x10005 as 0x10005. The
// longest result, ten characters and the terminator, fits the buffer.
std::string hex4(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", v);
  return text;
}

struct Out {
  std::string& text;
  std::string& xml;
  void line(const std::string& l) { text += l + "\r\n"; }
  // "- Label: value" in the text, label_name="value" in the current element.
  void field(const char* label, const char* xmlName, const std::string& value) {
    line(std::string("- ") + label + ": " + value);
    xml += std::string("\n\t\t\t\t") + xmlName + "=\"" + attr(value) + "\"";
  }
};

void device(Out& o, std::size_t index, const Karvexnm::VulkanDeviceRecord& d) {
  const VkPhysicalDeviceProperties& p = d.properties;
  o.line("");
  // Devices are numbered from 1 in the text, while the memory heaps below are numbered from 0.
  o.line("- Device " + std::to_string(index + 1) + ":");
  o.xml += "\n\t\t\t<device ";
  o.field("Name", "name", fixed(p.deviceName, sizeof p.deviceName));
  o.field("Type", "type", Karvexnm::vulkanDeviceTypeName(p.deviceType));
  o.field("API version", "api_version", Karvexnm::formatVulkanApiVersion(p.apiVersion));
  o.field("Driver version", "driver_version",
          Karvexnm::formatVulkanDriverVersion(p.vendorID, p.driverVersion));
  o.field("Vendor ID", "vendor_id", hex4(p.vendorID));
  o.field("Device ID", "device_id", hex4(p.deviceID));
  // Without driver properties these three lines and attributes are left out altogether, so a
  // reader of the XML must accept their absence.
  if (d.hasDriverProperties) {
    o.field("Driver name", "driver_name", fixed(d.driver.driverName, sizeof d.driver.driverName));
    o.field("Driver info", "driver_info", fixed(d.driver.driverInfo, sizeof d.driver.driverInfo));
    const VkConformanceVersion& c = d.driver.conformanceVersion;
    o.field("Conformance version", "conformance_version",
            std::to_string(c.major) + "." + std::to_string(c.minor) + "." +
                std::to_string(c.subminor) + "." + std::to_string(c.patch));
  }
  const std::size_t below = Karvexnm::countVulkanLimitsBelowRequired(d);
  o.field("Limits below Vulkan's requirements", "limits_below_required", std::to_string(below));
  // Closes the start tag that field() has been adding to, so further device attributes must be
  // written before this line. The lists from here on are elements of their own that follow device.
  o.xml += "\n\t\t\t />";

  std::size_t n = 0;
  // Sets n to the length of the returned table. The same variable is set again for the feature
  // table, so each loop must directly follow its own call.
  const Karvexnm::VulkanLimitTrait* limits = Karvexnm::VulkanLimitTraits(&n);
  o.line("- Limits:");
  o.xml += "\n\t\t\t\t<limits>";
  for (std::size_t i = 0; i < n; ++i) {
    const std::string value = Karvexnm::formatVulkanLimit(limits[i], p.limits);
    std::string l = std::string("\t- ") + limits[i].name + ": " + value;
    // The trait's name goes in unescaped, which relies on the table's names having no XML special
    // characters; the value is escaped.
    o.xml += std::string("\n\t\t\t\t\t<limit name=\"") + limits[i].name + "\" value=\"" +
             attr(value) + "\"";
    // The text line is held back in l until this is known, as the note goes at its end. In the XML
    // the extra attribute appears only for a limit that falls short, and its absence means the
    // requirement is met or does not apply.
    if (Karvexnm::vulkanLimitBelowRequired(limits[i], p.limits, d.features)) {
      const std::string req = Karvexnm::describeVulkanRequirement(limits[i]);
      l += " (BELOW REQUIRED: " + req + ")";
      o.xml += " below_required=\"" + attr(req) + "\"";
    }
    o.xml += " />";
    o.line(l);
  }
  o.xml += "\n\t\t\t\t</limits>";
  const Karvexnm::VulkanFeatureTrait* features = Karvexnm::VulkanFeatureTraits(&n);
  o.line("- Features:");
  o.xml += "\n\t\t\t\t<features>";
  for (std::size_t i = 0; i < n; ++i) {
    const int v = Karvexnm::vulkanFeatureValue(features[i], d);
    // A negative value leaves the feature out of both documents, which keeps it apart from 0,
    // shown as "no" in the text and 0 in the XML.
    if (v < 0) continue;
    o.line(std::string("\t- ") + features[i].name + ": " + (v != 0 ? "yes" : "no"));
    o.xml += std::string("\n\t\t\t\t\t<feature name=\"") + features[i].name + "\" value=\"" +
             std::to_string(v) + "\" />";
  }
  o.xml += "\n\t\t\t\t</features>";
  o.line("- Queue families: " + std::to_string(d.queueFamilies.size()));
  o.xml += "\n\t\t\t\t<queue_families>";
  for (const VkQueueFamilyProperties& q : d.queueFamilies) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", q.queueFlags);
    o.line(std::string("\t- flags ") + flags + ", " + std::to_string(q.queueCount) + " queues, " +
           std::to_string(q.timestampValidBits) + " timestamp bits");
    o.xml += std::string("\n\t\t\t\t\t<family flags=\"") + flags + "\" queues=\"" +
             std::to_string(q.queueCount) + "\" timestamp_bits=\"" +
             std::to_string(q.timestampValidBits) + "\" />";
  }
  o.xml += "\n\t\t\t\t</queue_families>";
  o.line("- Memory heaps: " + std::to_string(d.memory.memoryHeapCount) +
         ", types: " + std::to_string(d.memory.memoryTypeCount));
  o.xml += "\n\t\t\t\t<memory>";
  // The count is also bounded by the fixed length of memoryHeaps, so the loop stays inside the
  // array.
  for (std::uint32_t i = 0; i < d.memory.memoryHeapCount && i < VK_MAX_MEMORY_HEAPS; ++i) {
    const VkMemoryHeap& h = d.memory.memoryHeaps[i];
    const bool local = (h.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0;
    // Shifting by 20 turns bytes into units of 1048576 and rounds down: 8589934592 bytes show as
    // 8192 MB, and a heap under one unit shows as 0.
    o.line("\t- heap " + std::to_string(i) + ": " + std::to_string(h.size >> 20) + " MB" +
           (local ? ", device local" : ""));
    o.xml += "\n\t\t\t\t\t<heap size_mb=\"" + std::to_string(h.size >> 20) + "\" device_local=\"" +
             (local ? "1" : "0") + "\" />";
  }
  o.xml += "\n\t\t\t\t</memory>";
  const VkPhysicalDeviceSparseProperties& sp = p.sparseProperties;
  // Comparing with 0 reduces each flag to 0 or 1. A device with both 2D shapes but not the 3D one
  // gives "1,1,0", in the order named by the text line below.
  const std::string shapes = std::to_string(sp.residencyStandard2DBlockShape != 0) + "," +
                             std::to_string(sp.residencyStandard2DMultisampleBlockShape != 0) +
                             "," + std::to_string(sp.residencyStandard3DBlockShape != 0);
  const std::string mips = std::to_string(sp.residencyAlignedMipSize != 0) + "," +
                           std::to_string(sp.residencyNonResidentStrict != 0);
  o.line("- Sparse standard block shapes (2D, 2D multisample, 3D): " + shapes);
  o.line("- Sparse aligned mip size, non-resident strict: " + mips);
  o.xml +=
      "\n\t\t\t\t<sparse standard_block_shapes=\"" + shapes + "\" mip_strict=\"" + mips + "\" />";
  o.line("- Formats with features: " + std::to_string(d.formats.size()));
  o.xml += "\n\t\t\t\t<formats count=\"" + std::to_string(d.formats.size()) + "\" />";
  o.line("- Extensions: " + std::to_string(d.extensions.size()));
  o.xml += "\n\t\t\t\t<extensions>";
  for (const Karvexnm::VulkanExtension& e : d.extensions) {
    o.line("\t- " + e.name + " (rev " + std::to_string(e.specVersion) + ")");
    // The quotation marks around the name are part of the element's content, so a reader of the
    // XML gets them along with it.
    o.xml += "\n\t\t\t\t\t<li spec_version=\"" + std::to_string(e.specVersion) + "\">\"" +
             XmlValue(e.name.c_str(), XmlValueKind::Text) + "\"</li>";
  }
  o.xml += "\n\t\t\t\t</extensions>";
}

}  // namespace

void AppendVulkanReport(const Karvexnm::VulkanSnapshot& s, std::string& text, std::string& xml) {
  // With no devices neither document is touched, so the section is missing rather than empty.
  if (s.devices.empty()) return;
  Out o{text, xml};
  o.line("");
  o.line("");
  o.line("===================================[ Vulkan Capabilities ]");
  const std::string instance = Karvexnm::formatVulkanApiVersion(s.instanceVersion);
  o.line("- Instance version: " + instance);
  o.line("- Num Vulkan devices: " + std::to_string(s.devices.size()));
  // Written to xml directly, which is the same string as o.xml, so it lands ahead of what device()
  // appends. The start tag stays open around the devices until the closing tag after the loop.
  xml += "\n\t\t<vulkan instance_version=\"" + attr(instance) + "\" num_devices=\"" +
         std::to_string(s.devices.size()) + "\">";
  for (std::size_t i = 0; i < s.devices.size(); ++i) device(o, i, s.devices[i]);
  xml += "\n\t\t</vulkan>";
}
