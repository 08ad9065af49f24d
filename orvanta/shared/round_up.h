// Integer rounding of sizes (work sizes, page counts).
#pragma once

#include <cstdint>

// a / b, plus one when the remainder is not 0; 0 when b is 0.
std::int32_t DivideRoundUp(std::int32_t a, std::int32_t b);
// v when v is a multiple of m, else the next multiple of m above v; v when m is 0.
std::uint32_t RoundUpToMultiple(std::uint32_t m, std::uint32_t v);
