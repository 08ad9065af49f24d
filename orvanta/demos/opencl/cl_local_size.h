// The work-group sizes of the OpenCL demos when they set their local size
// themselves (`clDemoExplicitWorkgroupSize`), derived from the kernel's
// maximum work-group size on the chosen device.
#pragma once

#include <cstdint>

struct ClGroupSize {
  std::uint32_t x;
  std::uint32_t y;
};

// One-dimensional local size: maxGroupSize / 32 when maxGroupSize is above 1,
// else maxGroupSize; never below 1 (a maximum of 2 to 31 gives 1).
std::uint32_t ClGroupX(std::uint32_t maxGroupSize);
// Two-dimensional local size: ClGroupX wide, maxGroupSize / groupX high
// (never below 1), so x * y never exceeds a maximum of 1 or more.
ClGroupSize ClGroup2d(std::uint32_t maxGroupSize);
// The global size for an extent: the extent raised to a multiple of the
// local size (local x ceil(extent / local)); the extent itself for a local
// size of 0.
std::uint64_t ClGlobalSize(std::uint64_t extent, std::uint32_t local);
