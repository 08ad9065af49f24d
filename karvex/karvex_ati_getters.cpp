// ATI/AMD-specific getters.
#include "karvex/facade_access.h"

namespace Karvexnm {

// Reads ATI adapter data from the current hardware context, giving 0, null or false without one.
std::int32_t Karvex::getAtiPhysicalAdapterCount() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->adl.atiGpuCount : 0;
}

const AdlAdapterRecord* Karvex::getAdlAdapterRecord(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr || hw->adl.module == nullptr || i < 0 ||
      static_cast<std::size_t>(i) >= hw->adl.adapters.size()) {
    return nullptr;
  }
  // The pointer refers to the context's own element, so it must not outlive that context.
  return &hw->adl.adapters[static_cast<std::size_t>(i)];
}

bool Karvex::readAdlAdapterPerfLevels(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  return hw != nullptr && hw->readAdlAdapterPerfLevels(i);
}

}  // namespace Karvexnm
