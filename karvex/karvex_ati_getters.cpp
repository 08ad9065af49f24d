// ATI/AMD-specific getters.
#include "karvex/facade_access.h"

namespace Karvexnm {

std::int32_t Karvex::getAtiPhysicalAdapterCount() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->adl.atiGpuCount : 0;
}

// Null when the ADL module is not loaded or i is out of range. The result points into the adapters
// vector, so do not keep it across anything that changes or frees that list.
const AdlAdapterRecord* Karvex::getAdlAdapterRecord(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr || hw->adl.module == nullptr || i < 0 ||
      static_cast<std::size_t>(i) >= hw->adl.adapters.size()) {
    return nullptr;
  }
  return &hw->adl.adapters[static_cast<std::size_t>(i)];
}

bool Karvex::readAdlAdapterPerfLevels(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  return hw != nullptr && hw->readAdlAdapterPerfLevels(i);
}

// Without hardware the answer is 1, the same value detection stores when no linked GPUs are
// reported.
std::int32_t Karvex::getAtiLinkedGpuCount() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->adl.linkedGpuCount : 1;
}

std::int32_t Karvex::getAdlAdapterCount() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? static_cast<std::int32_t>(hw->adl.adapters.size()) : 0;
}

// Unlike getMainGpuTemperature, this does not fall back to readAtidlTemperature.
float Karvex::readAdlAdapterTemperature(std::int32_t i) {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->readAdlTemperature(i) : 0.0f;
}

}  // namespace Karvexnm
