// NVIDIA back end. NVAPI and nvcpl.dll are not read yet: the back end adds no
// GPU records and every refresh reports failure.
#include "karvex/hardware_context.h"

namespace Karvexnm {

void HardwareContext::enumerateNvidiaGpus() {}
bool HardwareContext::refreshNvidiaTemperatures(GpuRecord&) { return false; }
bool HardwareContext::refreshNvidiaPerfLevels(GpuRecord&) { return false; }
bool HardwareContext::readNvidiaCurrentClocks(GpuRecord&, std::int32_t* levelId, float*, float*,
                                              float*, float*) {
  if (levelId != nullptr) *levelId = -1;
  return false;
}
bool HardwareContext::refreshNvidiaFan(GpuRecord&) { return false; }
bool HardwareContext::refreshNvidiaUsage(GpuRecord&) { return false; }
bool HardwareContext::refreshNvidiaVideoMemory(GpuRecord&) { return false; }
void HardwareContext::releaseNvapi() {}
bool HardwareContext::loadNvcpl() { return false; }
bool HardwareContext::readNvcplData() { return false; }
void HardwareContext::freeNvcpl() {}

}  // namespace Karvexnm
