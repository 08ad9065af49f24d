// The Vulkan section of the text report and of the XML document, from the
// library's Vulkan snapshot. Nothing is written without a Vulkan device.
#pragma once

#include <string>

#include "karvex/vulkan_caps.h"

// Appends the section to the text report (lines ended by CR LF) and the XML
// body (escaped as the other sections' values).
void AppendVulkanReport(const Karvexnm::VulkanSnapshot& s, std::string& text, std::string& xml);
