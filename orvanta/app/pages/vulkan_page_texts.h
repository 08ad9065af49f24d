// Texts of the "Vulkan" page, computed from the library's Vulkan snapshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "karvex/vulkan_caps.h"
#include "orvanta/app/pages/compute_texts.h"

// "No Vulkan support" without a device, else "Vulkan devices: N".
std::string VulkanDeviceCountText(const Karvexnm::VulkanSnapshot& s);
extern const char kNoVulkanSupportText[];  // "No Vulkan support"
// The device combo box item: "1: llvmpipe (LLVM 15.0.6, 256 bits)".
std::string VulkanDeviceItem(std::size_t index, const Karvexnm::VulkanDeviceRecord& d);
// The summary fields of a device (value controls of the page).
std::vector<FieldText> VulkanDeviceFields(const Karvexnm::VulkanDeviceRecord& d);
// The value controls, for emptying the page without a device.
std::vector<std::int32_t> VulkanPageValueControls();
// The list: "Limits", every limit ("name<TAB>value", a limit below Vulkan's
// requirement followed by "  << below required: >= 4096"), "Features" (YES/NO,
// the structures read), "Extensions" ("name (rev N)" and a short note where
// the table below has one).
std::vector<std::string> VulkanDetailRows(const Karvexnm::VulkanDeviceRecord& d);
// A short note on a device extension, "" when there is none.
const char* VulkanExtensionNote(const char* name);
extern const char kVulkanBelowRequiredMark[];  // "  << below required: "
