// Board makers by PCI subsystem vendor ID.
#pragma once

#include <cstdint>

namespace Brontide {

// The maker's name, "Unknown" for an ID the table does not hold.
const char* boardMakerName(std::uint32_t subVendorId);

}  // namespace Brontide
