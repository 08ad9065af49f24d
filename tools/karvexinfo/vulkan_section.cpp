/*
 * Prints each label and value pair that vulkanInfoLines makes from the snapshot, in the order it
 * gives.
 */
#include "karvex/vulkan_caps.h"
#include "karvex/vulkan_info_lines.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printVulkanSection(const Karvexnm::VulkanSnapshot& s) {
  for (const Karvexnm::InfoLine& line : Karvexnm::vulkanInfoLines(s)) {
    printText(line.first.c_str(), line.second.c_str());
  }
}

}  // namespace karvexinfo
