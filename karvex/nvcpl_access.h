// Live call into the control-panel library (internal to the library; Win32).
#pragma once

#include "karvex/nvidia_state.h"

namespace Karvexnm {

// The core temperature from NvCplGetThermalSettings for display 0; 0 when the
// entry point is missing or the call fails.
float nvcplCoreTemperature(const NvcplData& data);

}  // namespace Karvexnm
