// The names of the driver's performance-decrease reasons, one table for the
// monitor's detailed view, its sensor log and karvexinfo's watch mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brontide {

// The names of the set reasons in the table's order; a bit the table does
// not know is "unknown" (once).
std::vector<std::string> perfLimitNames(std::uint32_t reasons);

// "thermal, power", or "none" when no reason is set.
std::string perfLimitText(std::uint32_t reasons);

}  // namespace Brontide
