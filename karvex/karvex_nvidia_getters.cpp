// NVIDIA-specific getters: NVAPI per-GPU queries and the control-panel data.
#include "karvex/facade_access.h"
#include "karvex/nvcpl_names.h"

namespace Karvexnm {

namespace {
const NvcplData* nvcpl() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? &hw->nvcpl : nullptr;
}
const char kEmpty[] = "";
}  // namespace

// NVAPI per-GPU queries are not read yet.
std::int32_t Karvex::getNvMemoryTypeCode(std::int32_t) { return 0; }
std::int32_t Karvex::getNvTpcCount(std::int32_t) { return 0; }
std::int32_t Karvex::getNvSmCount(std::int32_t) { return 0; }
std::int32_t Karvex::getNvClockLevelCount(std::int32_t) { return 0; }
bool Karvex::readNvLevelClocks(std::int32_t, std::int32_t, std::uint32_t*, std::uint32_t*,
                               std::uint32_t*) {
  return false;
}
float Karvex::getNvcplCoreTemperature() { return 0.0f; }

const char* Karvex::getNvcplAdapterName() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->adapterName : kEmpty;
}

const char* Karvex::getNvcplBoardFamily() {
  const NvcplData* d = nvcpl();
  char* text = libraryState().nvcplBoardFamilyText;
  nvcplBoardFamilyText(text, sizeof libraryState().nvcplBoardFamilyText,
                       d != nullptr ? d->boardFamily : 0);
  return text;
}

const char* Karvex::getNvcplDriverText() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->driverText : kEmpty;
}

const char* Karvex::getNvcplBusMode() {
  const NvcplData* d = nvcpl();
  return nvcplBusModeText(d != nullptr ? d->busMode : 0);
}

std::int32_t Karvex::getNvcplBusRate() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->busRate : 0;
}

std::int32_t Karvex::getNvcplVideoMemoryMB() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->videoMemoryMB : 0;
}

std::int32_t Karvex::getNvcplGpuCount() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->gpuCount : 1;
}

std::int32_t Karvex::getNvcplSliGpuCount() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->sliGpuCount : 0;
}

const char* Karvex::getNvcplSliMode() {
  const NvcplData* d = nvcpl();
  return nvcplSliModeText(d != nullptr ? d->sliMode : 0);
}

}  // namespace Karvexnm
