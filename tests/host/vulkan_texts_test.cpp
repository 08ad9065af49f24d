// The Vulkan page's texts, the report's Vulkan section (text and XML) and
// karvexinfo's Vulkan lines, from hand-made snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "karvex/vulkan_info_lines.h"
#include "karvex/vulkan_traits.h"
#include "orvanta/app/pages/vulkan_page_texts.h"
#include "orvanta/app/report/report_generator.h"
#include "orvanta/app/report/report_vulkan.h"
#include "orvanta/resources/vulkan_page_ids.h"

using namespace Karvexnm;

namespace {

// A 1.3 device meeting every requirement but maxImageDimension2D.
VulkanDeviceRecord device() {
  VulkanDeviceRecord d;
  VkPhysicalDeviceProperties& p = d.properties;
  p.apiVersion = VK_MAKE_API_VERSION(0, 1, 3, 230);
  // The driver version is packed in NVIDIA's layout: 546 in the top ten bits, 33 in the eight bits
  // from bit 14, and zeros below. That reads back as 546.33.0.0. The standard Vulkan macros would
  // split the same number as 34.132.0, so the expected texts also prove that the vendor ID below
  // selects the decoding.
  p.driverVersion = (546u << 22) | (33u << 14);
  p.vendorID = 0x10DE;
  p.deviceID = 0x2684;
  p.deviceType = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
  // The name holds every character the XML test wants escaped in an attribute. The page and the
  // plain text report must show it unchanged.
  std::strcpy(p.deviceName, "Test <GPU> & \"Co\"");
  std::size_t n = 0;
  // The limits are filled from the library's own trait table, so a limit added there is filled
  // here without a change to this loop.
  const VulkanLimitTrait* t = VulkanLimitTraits(&n);
  // Every limit at its requirement (ranges at both ends, bits set).
  for (std::size_t i = 0; i < n; ++i) {
    // Trait offsets count bytes from the start of the limits structure, hence the byte pointer.
    // Values go in through memcpy because the member type is known only at run time.
    unsigned char* base = reinterpret_cast<unsigned char*>(&p.limits) + t[i].offset;
    for (std::size_t e = 0; e < t[i].count; ++e) {
      // A limit without a requirement gets 1. Otherwise element e takes its own required value, so
      // a two-element range receives its lower and upper end.
      const double v = t[i].require == VkRequire::None ? 1 : t[i].value[e];
      switch (t[i].type) {
        case VkLimitType::U32: case VkLimitType::Bool32: case VkLimitType::SampleCounts: {
          // For a bit requirement the whole mask sits in the first value. A mask of 5 is sample
          // counts 1 and 4, which the info lines print as "1,4".
          std::uint32_t x = static_cast<std::uint32_t>(t[i].require == VkRequire::Bits ? t[i].value[0] : v);
          std::memcpy(base + 4 * e, &x, 4);
          break;
        }
        case VkLimitType::I32: { std::int32_t x = static_cast<std::int32_t>(v); std::memcpy(base + 4 * e, &x, 4); break; }
        case VkLimitType::U64: { std::uint64_t x = static_cast<std::uint64_t>(v); std::memcpy(base + 8 * e, &x, 8); break; }
        // A size_t is 4 or 8 bytes depending on the build, so the step between elements follows
        // its size instead of a fixed number.
        case VkLimitType::Size: { std::size_t x = static_cast<std::size_t>(v); std::memcpy(base + sizeof x * e, &x, sizeof x); break; }
        case VkLimitType::F32: { float x = static_cast<float>(v); std::memcpy(base + 4 * e, &x, 4); break; }
      }
    }
  }
  // This has to come after the loop, which has just stored the required 4096 here. It is the
  // single unmet limit, and the tests below count on exactly one.
  p.limits.maxImageDimension2D = 2048;  // Vulkan requires 4096
  // These flags say that the 1.1, 1.2 and 1.3 feature structures were read. Without them the
  // detail rows leave out those features, dynamicRendering among them.
  d.hasFeatures11 = d.hasFeatures12 = d.hasFeatures13 = true;
  d.features.geometryShader = VK_TRUE;
  d.features13.dynamicRendering = VK_TRUE;
  // One extension has a description in the detail rows and the other has none, so both row forms
  // are covered. The number is the revision shown after "rev".
  d.extensions = {{"VK_KHR_swapchain", 70}, {"VK_EXT_unknown_one", 1}};
  d.queueFamilies.resize(2);
  // The families hold 1 and 3 queues, so a sum of 4 cannot be confused with the family count of 2.
  d.queueFamilies[0].queueCount = 1;
  d.queueFamilies[1].queueCount = 3;
  d.memory.memoryHeapCount = 2;
  // Only the first heap is device local: 8 << 30 bytes is 8192 MB. The 16384 MB heap must stay out
  // of the device local total.
  d.memory.memoryHeaps[0] = {8ull << 30, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};
  d.memory.memoryHeaps[1] = {16ull << 30, 0};
  return d;
}

VulkanSnapshot snapshot() {
  VulkanSnapshot s;
  s.loaderFound = s.instanceCreated = true;
  // The instance patch number, 239, differs from the device's 230, so a text that took the wrong
  // one would fail.
  s.instanceVersion = VK_MAKE_API_VERSION(0, 1, 3, 239);
  s.devices.push_back(device());
  return s;
}

// An absent control yields a marker instead of an empty string, so it cannot pass for a field
// whose text is empty.
std::string fieldText(const std::vector<FieldText>& fields, std::int32_t control) {
  for (const FieldText& f : fields)
    if (f.control == control) return f.text;
  return "<missing>";
}

}  // namespace

TEST(VulkanPageTexts, SummaryAndDetailRows) {
  VulkanSnapshot s = snapshot();
  EXPECT_EQ(VulkanDeviceCountText(s), "Vulkan devices: 1");
  EXPECT_EQ(VulkanDeviceCountText(VulkanSnapshot{}), "No Vulkan support");
  // The index passed in is zero-based and the number shown starts at 1.
  EXPECT_EQ(VulkanDeviceItem(0, s.devices[0]), "1: Test <GPU> & \"Co\"");
  const auto fields = VulkanDeviceFields(s.devices[0]);
  EXPECT_EQ(fieldText(fields, IDC_VK_TYPE), "DISCRETE_GPU");
  EXPECT_EQ(fieldText(fields, IDC_VK_API_VERSION), "1.3.230");
  EXPECT_EQ(fieldText(fields, IDC_VK_DRIVER_VERSION), "546.33.0.0");
  EXPECT_EQ(fieldText(fields, IDC_VK_IDS), "0x10DE / 0x2684");
  EXPECT_EQ(fieldText(fields, IDC_VK_DRIVER), "N.A.");
  EXPECT_EQ(fieldText(fields, IDC_VK_QUEUES), "2 families, 4 queues");
  EXPECT_EQ(fieldText(fields, IDC_VK_MEMORY), "2 heaps, 8192 MB device local");
  EXPECT_EQ(fieldText(fields, IDC_VK_EXTENSIONS), "2");
  EXPECT_EQ(fieldText(fields, IDC_VK_BELOW), "1");

  const std::vector<std::string> rows = VulkanDetailRows(s.devices[0]);
  // Rows are compared whole, so the two leading spaces and the tab between name and value are part
  // of what is checked.
  auto has = [&](const std::string& r) { return std::find(rows.begin(), rows.end(), r) != rows.end(); };
  EXPECT_TRUE(has("  maxImageDimension2D\t2048  << below required: >= 4096"));
  EXPECT_TRUE(has("  maxImageDimension1D\t4096"));  // at the minimum: not marked
  EXPECT_TRUE(has("  geometryShader\tYES"));
  EXPECT_TRUE(has("  dynamicRendering\tYES"));
  EXPECT_TRUE(has("  maintenance4\tNO"));
  EXPECT_TRUE(has("Extensions (2)"));
  EXPECT_TRUE(has("  VK_KHR_swapchain (rev 70)\tpresenting rendered images to a surface"));
  EXPECT_TRUE(has("  VK_EXT_unknown_one (rev 1)"));
  // Each comparison adds 0 or 1. As the other limits with a requirement sit exactly on it, a total
  // of 1 also shows that meeting a limit exactly is not marked.
  std::size_t marked = 0;
  for (const std::string& r : rows) marked += r.find(kVulkanBelowRequiredMark) != std::string::npos;
  EXPECT_EQ(marked, 1u);
  // Without the 1.1-1.3 structures only the 1.0 features are listed.
  VulkanDeviceRecord old = s.devices[0];
  // The flags are cleared on a copy, leaving the device behind the first set of rows as it was.
  old.hasFeatures11 = old.hasFeatures12 = old.hasFeatures13 = false;
  const auto oldRows = VulkanDetailRows(old);
  // The three structures contribute 12, 47 and 15 features, 74 rows in all. An exact difference
  // means no heading or other row comes or goes with them.
  EXPECT_EQ(rows.size() - oldRows.size(), 12u + 47u + 15u);
}

TEST(VulkanReport, TextAndXmlSectionWithTheMarkAndEscaping) {
  std::string text, xml;
  AppendVulkanReport(snapshot(), text, xml);
  EXPECT_NE(text.find("===================================[ Vulkan Capabilities ]\r\n"), std::string::npos);
  EXPECT_NE(text.find("- Instance version: 1.3.239\r\n"), std::string::npos);
  EXPECT_NE(text.find("- Name: Test <GPU> & \"Co\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t- maxImageDimension2D: 2048 (BELOW REQUIRED: >= 4096)\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t- maxImageDimension3D: 256\r\n"), std::string::npos);
  EXPECT_NE(text.find("- Limits below Vulkan's requirements: 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t- VK_KHR_swapchain (rev 70)\r\n"), std::string::npos);
  EXPECT_NE(text.find("- Queue families: 2\r\n"), std::string::npos);
  // Searching for both heap lines as one string fixes their order, and shows that a heap that is
  // not device local gets no suffix.
  EXPECT_NE(text.find("\t- heap 0: 8192 MB, device local\r\n\t- heap 1: 16384 MB\r\n"), std::string::npos);
  EXPECT_NE(xml.find("<heap size_mb=\"16384\" device_local=\"0\" />"), std::string::npos);
  EXPECT_EQ(text.find("\n\n\n\n"), std::string::npos);
  EXPECT_NE(xml.find("name=\"Test &lt;GPU&gt; &amp; &quot;Co&quot;\""), std::string::npos) << xml.substr(0, 400);
  EXPECT_NE(xml.find("<limit name=\"maxImageDimension2D\" value=\"2048\" below_required=\"&gt;= 4096\" />"),
            std::string::npos);
  EXPECT_NE(xml.find("<limit name=\"maxImageDimension1D\" value=\"4096\" />"), std::string::npos);
  EXPECT_NE(xml.find("<feature name=\"dynamicRendering\" value=\"1\" />"), std::string::npos);
  EXPECT_NE(xml.find("<li spec_version=\"70\">\"VK_KHR_swapchain\"</li>"), std::string::npos);
  // The search starts just past the last closing tag's own bracket, so finding nothing means no
  // tag follows the section. Were the closing tag absent, npos + 1 would wrap to 0 and the search
  // would hit the first tag.
  EXPECT_EQ(xml.find('<', xml.rfind("</vulkan>") + 1), std::string::npos);
  // Equal positions mean that the first vulkan element is the one carrying these attributes.
  EXPECT_EQ(xml.find("<vulkan instance_version=\"1.3.239\" num_devices=\"1\">"), xml.find("<vulkan"));

  // No device: no section at all.
  std::string t2, x2;
  AppendVulkanReport(VulkanSnapshot{}, t2, x2);
  EXPECT_TRUE(t2.empty());
  EXPECT_TRUE(x2.empty());
}

TEST(VulkanReport, BuildReportWritesTheSectionOnlyWithASnapshot) {
  ReportSnapshot rs;
  rs.hasDriver = true;
  const ComputeInventory compute{};
  ReportSources sources{};
  // The sources hold pointers, so the inventory here and the snapshot assigned later must outlive
  // the BuildReport calls that use them.
  sources.compute = &compute;
  const std::string without = BuildReport(rs, sources).text;
  EXPECT_EQ(without.find("Vulkan"), std::string::npos);
  const VulkanSnapshot s = snapshot();
  sources.vulkan = &s;
  const ReportDocuments with = BuildReport(rs, sources);
  // This position also bounds the prefix comparison at the end of the test, so the test stops here
  // if the heading is absent.
  const std::size_t at = with.text.find("[ Vulkan Capabilities ]");
  ASSERT_NE(at, std::string::npos);
  // Inside the graphics controller element of the XML.
  EXPECT_LT(with.xml.find("</vulkan>"), with.xml.find("</graphics_controller>"));
  // Everything before the section is as without it.
  EXPECT_EQ(with.text.compare(0, without.size() < at ? without.size() : at, without, 0,
                              without.size() < at ? without.size() : at),
            0);
}

TEST(VulkanInfoLines, DeviceLinesAndTheNoLoaderCase) {
  const auto lines = vulkanInfoLines(snapshot());
  auto value = [&](const std::string& label) {
    for (const InfoLine& l : lines)
      if (l.first == label) return l.second;
    return std::string("<missing>");
  };
  EXPECT_EQ(value("vulkan.instance_version"), "1.3.239");
  EXPECT_EQ(value("vulkan.device_count"), "1");
  EXPECT_EQ(value("vulkan.device0.vendor_id"), "0x10DE");
  EXPECT_EQ(value("vulkan.device0.driver_version"), "546.33.0.0");
  // The elements of an array limit are joined by commas into one value.
  EXPECT_EQ(value("vulkan.device0.limits.maxComputeWorkGroupSize"), "128,128,64");
  EXPECT_EQ(value("vulkan.device0.limits.framebufferColorSampleCounts"), "1,4");
  EXPECT_EQ(value("vulkan.device0.limits_below_required"), "maxImageDimension2D");
  EXPECT_EQ(value("vulkan.device0.features.geometryShader"), "1");
  EXPECT_EQ(value("vulkan.device0.features.maintenance4"), "0");
  EXPECT_EQ(value("vulkan.device0.extensions"), "VK_KHR_swapchain VK_EXT_unknown_one");
  // A driver name that was not read produces no line at all, whereas the page shows "N.A." for it.
  EXPECT_EQ(value("vulkan.device0.driver_name"), "<missing>");  // not read

  VulkanSnapshot none;
  // The failure text is passed on as the status line. With no device there are exactly two lines,
  // and not even an instance version.
  none.failure = "vulkan-1.dll not found";
  const auto noLines = vulkanInfoLines(none);
  ASSERT_EQ(noLines.size(), 2u);
  EXPECT_EQ(noLines[0], InfoLine("vulkan.device_count", "0"));
  EXPECT_EQ(noLines[1], InfoLine("vulkan.status", "vulkan-1.dll not found"));
}
