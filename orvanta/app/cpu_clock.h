// The CPU clock in MHz, as the report and the validation record show it.
#pragma once

#include <cstdint>

// Measured once per process on a worker thread started first thing at
// start-up; a caller before the measurement has ended waits for its result
// (never for a second measurement).
std::int32_t CpuSpeedMhz();
