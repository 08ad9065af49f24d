// NVIDIA-specific getters: NVAPI per-GPU queries and the control-panel data.
#include "karvex/facade_access.h"
#include "karvex/nvapi_access.h"
#include "karvex/nvapi_records.h"
#include "karvex/nvcpl_access.h"
#include "karvex/nvcpl_names.h"

namespace Karvexnm {

namespace {
// Combines live NVAPI queries of a physical GPU with control-panel values already held in the
// hardware context. The NVAPI getters address a GPU by its place in the driver's order, which can
// differ from the record index once the records are sorted by bus id. Their helpers turn a missing
// context, an unknown GPU or a failed query into 0 or false, while the control-panel getters
// choose a default when there is no context.
const NvcplData* nvcpl() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? &hw->nvcpl : nullptr;
}
const char kEmpty[] = "";
}  // namespace

namespace {

// A live 32-bit query of physical GPU i in the driver's order; 0 when it fails.
std::int32_t physicalGpuWord(std::int32_t i, std::uint32_t id) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr) return 0;
  const NvHandle gpu = nvPhysicalGpuAt(hw->nvapi, i);
  std::uint32_t value = 0;
  // A zero handle means that there is no GPU at this index. Callers cannot tell a failed query
  // from a real value of 0.
  if (gpu == 0 || !nvQueryGpuWord(hw->nvapi, id, gpu, value)) return 0;
  return static_cast<std::int32_t>(value);
}

bool levelClocksRecord(std::int32_t i, std::int32_t level, std::uint32_t* words) {
  HardwareContext* hw = currentHardware();
  if (hw == nullptr || level < 0) return false;
  const NvHandle gpu = nvPhysicalGpuAt(hw->nvapi, i);
  // words must have room for kNvLevelClocksBytes bytes; both callers size their arrays from that
  // constant.
  return gpu != 0 && nvQueryGpuRecord(hw->nvapi, nvapi_id::kLevelClocks, gpu, level, words,
                                      kNvLevelClocksBytes, kNvLevelClocksVersion);
}

}  // namespace

std::int32_t Karvex::getNvMemoryTypeCode(std::int32_t i) {
  return physicalGpuWord(i, nvapi_id::kMemoryType);
}
std::int32_t Karvex::getNvTpcCount(std::int32_t i) { return physicalGpuWord(i, nvapi_id::kTpcCount); }
std::int32_t Karvex::getNvSmCount(std::int32_t i) { return physicalGpuWord(i, nvapi_id::kSmCount); }

std::int32_t Karvex::getNvClockLevelCount(std::int32_t i) {
  std::uint32_t words[kNvLevelClocksBytes / 4];
  // The level count is taken from the record of level 0, so a failed query for that level reports
  // no levels at all.
  if (!levelClocksRecord(i, 0, words)) return 0;
  return nvLevelClockCount(words, sizeof words / 4);
}

bool Karvex::readNvLevelClocks(std::int32_t i, std::int32_t level, std::uint32_t* gpuKHz,
                               std::uint32_t* memoryKHz, std::uint32_t* shaderKHz) {
  std::uint32_t words[kNvLevelClocksBytes / 4];
  if (!levelClocksRecord(i, level, words)) return false;
  // The decoder gets the array length in 32-bit words, not bytes: a 64-byte record would be passed
  // as 16.
  return decodeNvLevelClocks(words, sizeof words / 4, gpuKHz, memoryKHz, shaderKHz);
}

float Karvex::getNvcplCoreTemperature() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? nvcplCoreTemperature(*d) : 0.0f;
}

const char* Karvex::getNvcplAdapterName() {
  const NvcplData* d = nvcpl();
  return d != nullptr ? d->adapterName : kEmpty;
}

const char* Karvex::getNvcplBoardFamily() {
  const NvcplData* d = nvcpl();
  char* text = libraryState().nvcplBoardFamilyText;
  // The text is built in one shared buffer, so the next call overwrites it. The size is taken from
  // the member because sizeof text would give only the size of a pointer.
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
  // Without a context, mode 0 goes through the same mapping, so the text still comes from the one
  // table of names.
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
  // The fallback is 1 here, unlike the 0 of the SLI count below.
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
