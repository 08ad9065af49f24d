// ATI/AMD back end. ADL is not read yet: the back end adds no GPU records and
// reports one linked GPU.
#include "karvex/hardware_context.h"

namespace Karvexnm {

std::int32_t HardwareContext::queryAtiLinkedGpuCount() { return 1; }
bool HardwareContext::enumerateAtiGpus() { return false; }
bool HardwareContext::refreshAtiTemperature(GpuRecord&) { return false; }
bool HardwareContext::refreshAtiFan(GpuRecord&) { return false; }
bool HardwareContext::refreshAtiPerfLevels(GpuRecord&, bool) { return false; }
bool HardwareContext::readAtiCurrentClocks(GpuRecord&, float*, float*, float*) { return false; }
float HardwareContext::readAdlTemperature(std::int32_t) { return 0.0f; }
float HardwareContext::readAtidlTemperature(std::int32_t) { return 0.0f; }
void HardwareContext::releaseAdl() {}

}  // namespace Karvexnm
