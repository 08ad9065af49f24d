// Shortcuts for the facade's getters (internal to the library).
#pragma once

#include "karvex/Karvex.h"
#include "karvex/library_state.h"

namespace Karvexnm {

inline HardwareContext* currentHardware() {
  RenderWindow* rw = libraryState().current;
  return rw != nullptr ? &rw->hardware() : nullptr;
}

inline GpuRecord* gpuRecordAt(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->gpus.at(i) : nullptr;
}

inline const AdapterSummary& summary() { return libraryState().summary; }

}  // namespace Karvexnm
