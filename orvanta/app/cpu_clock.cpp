#include "orvanta/app/cpu_clock.h"

#include "karvex/system_info.h"

std::int32_t CpuSpeedMhz() { return Karvexnm::processCpuClockMHz(); }
