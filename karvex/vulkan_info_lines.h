// The console diagnostic's Vulkan lines, computed from a snapshot.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "karvex/vulkan_caps.h"

namespace Karvexnm {

using InfoLine = std::pair<std::string, std::string>;

// vulkan.instance_version, vulkan.device_count, then per device N
// vulkan.deviceN.name/.type/.api_version/.driver_version/.vendor_id/.device_id,
// the driver properties where read, .limits.<member> and .features.<member>
// (structures not read are left out), .limits_below_required and .extensions.
// A probe that stopped early adds vulkan.status with the reason.
std::vector<InfoLine> vulkanInfoLines(const VulkanSnapshot& s);

}  // namespace Karvexnm
