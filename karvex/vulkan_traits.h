// One table of traits for Vulkan's device limits and one for its features:
// the member's own name, how it is stored, how it is shown, and for a limit
// the value Vulkan requires of every implementation (its required-limits
// table). The probe reads whole structures; the page, the report, the XML and
// karvexinfo all list and format through these tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "karvex/vulkan_caps.h"

namespace Karvexnm {

enum class VkLimitType : std::uint8_t {
  U32,
  I32,
  U64,           // VkDeviceSize
  Size,          // size_t
  F32,
  Bool32,        // shown 0/1
  SampleCounts,  // VkSampleCountFlags, shown as the counts "1,4"
};

enum class VkRequire : std::uint8_t {
  None,
  Min,    // every element at least `value`
  Max,    // every element at most `value`
  Bits,   // every bit of `value[0]` set
  Range,  // element 0 at most value[0], element 1 at least value[1]
};

constexpr std::size_t kNoFeature = static_cast<std::size_t>(-1);

struct VulkanLimitTrait {
  const char* name;       // the VkPhysicalDeviceLimits member
  VkLimitType type;
  std::uint8_t count;     // array length, 1 for a scalar
  std::size_t offset;     // in VkPhysicalDeviceLimits
  VkRequire require;
  double value[3];        // the requirement per element (Range: both ends)
  // The requirement holds only when this VkPhysicalDeviceFeatures member is
  // set (offset), kNoFeature when it always holds.
  std::size_t feature;
};

// Every VkPhysicalDeviceLimits member, in the structure's order.
const VulkanLimitTrait* VulkanLimitTraits(std::size_t* count);
const VulkanLimitTrait* VulkanLimitTraitFor(const char* name);

// The value as text: numbers in decimal, arrays joined by ",", booleans 0/1,
// sample counts as the counts they hold ("1,4"; "0" when none).
std::string formatVulkanLimit(const VulkanLimitTrait& t, const VkPhysicalDeviceLimits& limits);
// The requirement as text (">= 4096", "<= 256", "has 1,4", "<= -8192 / >= 8191"),
// "" for none.
std::string describeVulkanRequirement(const VulkanLimitTrait& t);
// Whether the device misses the requirement (false when there is none or it
// depends on a feature the device does not have).
bool vulkanLimitBelowRequired(const VulkanLimitTrait& t, const VkPhysicalDeviceLimits& limits,
                              const VkPhysicalDeviceFeatures& features);

// ---- Features ----

enum class VkFeatureSet : std::uint8_t { Core10, Core11, Core12, Core13 };

struct VulkanFeatureTrait {
  const char* name;  // the member of its structure
  VkFeatureSet set;
  std::size_t offset;  // of the VkBool32 in its structure
};

// VkPhysicalDeviceFeatures, then the 1.1, 1.2 and 1.3 structures, each in its order.
const VulkanFeatureTrait* VulkanFeatureTraits(std::size_t* count);
// "VkPhysicalDeviceFeatures", "VkPhysicalDeviceVulkan11Features", ...
const char* vulkanFeatureSetName(VkFeatureSet set);
// 1 or 0; -1 when the device's structure was not read.
int vulkanFeatureValue(const VulkanFeatureTrait& t, const VulkanDeviceRecord& device);

// The number of limits of a device below Vulkan's requirements.
std::size_t countVulkanLimitsBelowRequired(const VulkanDeviceRecord& device);

}  // namespace Karvexnm
