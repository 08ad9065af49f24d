// The NVIDIA control-panel library (nvcpl.dll): board family, bus mode, SLI
// state and the driver text, read once; the core temperature, read live.
#include <windows.h>

#include <cstring>

#include "karvex/driver_calls.h"
#include "karvex/hardware_context.h"
#include "karvex/nvapi_records.h"
#include "karvex/nvcpl_access.h"

namespace Karvexnm {

namespace {

// One output with eight zeroed bytes behind it.
struct OutLong {
  // A long has 32 bits on Windows, so v[1] catches the upper half if a call stores 64 bits. Only
  // v[0] is read back.
  long v[2] = {0, 0};
};

void* procAddress(HMODULE module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

// The slot starts with the field's current value and the field is written only on success, so a
// failed call leaves the caller's default standing.
bool dataInt(NvcplDataIntFn fn, long index, std::int32_t& field) {
  OutLong out;
  out.v[0] = field;
  if (!fn(index, out.v)) return false;
  field = static_cast<std::int32_t>(out.v[0]);
  return true;
}

}  // namespace

bool HardwareContext::loadNvcpl() {
  HMODULE module = LoadLibraryA("nvcpl.dll");
  if (module == nullptr) return false;
  // The old module is freed only after the new load succeeded, so a failed load changes nothing.
  // freeNvcpl also resets nvcpl, so the new handle must be stored after it.
  freeNvcpl();
  nvcpl.module = module;
  return true;
}

// True means that the library is loaded; each entry point may still be missing, and its fields
// then keep their values.
bool HardwareContext::readNvcplData() {
  if (mainVendorKind != kVendorNvidia) return false;
  if (nvcpl.module == nullptr && !loadNvcpl()) return false;
  HMODULE module = static_cast<HMODULE>(nvcpl.module);
  nvcpl.thermalEntry = procAddress(module, "NvCplGetThermalSettings");

  if (auto info = reinterpret_cast<NvcplDisplayInfoFn>(procAddress(module, "NvGetDisplayInfo"))) {
    // Room past the record's end for a driver that writes a little more.
    static_assert(kNvDisplayInfoBytes % 4 == 0, "word-sized record");
    std::uint32_t record[kNvDisplayInfoBytes / 4 + 16];
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(record);
    prepareNvDisplayInfo(bytes);
    std::memset(bytes + kNvDisplayInfoBytes, 0, sizeof record - kNvDisplayInfoBytes);
    if (info("0", record)) decodeNvDisplayInfo(bytes, kNvDisplayInfoBytes, nvcpl);
  }

  if (auto data = reinterpret_cast<NvcplDataIntFn>(procAddress(module, "NvCplGetDataInt"))) {
    dataInt(data, kNvcplBusMode, nvcpl.busMode);
    dataInt(data, kNvcplBusRate, nvcpl.busRate);
    dataInt(data, kNvcplVideoMemory, nvcpl.videoMemoryMB);
    // The start value -1 marks a count that was not answered; normalizing turns it into 1 GPU and
    // 0 SLI GPUs.
    std::int32_t gpuCount = -1;
    std::int32_t sliCount = -1;
    dataInt(data, kNvcplGpuCount, gpuCount);
    dataInt(data, kNvcplSliGpuCount, sliCount);
    nvcpl.gpuCount = nvcplNormalizedGpuCount(gpuCount);
    nvcpl.sliGpuCount = nvcplNormalizedSliCount(sliCount);
    // The mode flags are asked for only when SLI GPUs are reported; otherwise sliMode stays as it
    // was.
    if (nvcpl.sliGpuCount > 0) {
      std::int32_t flags = 0;
      if (dataInt(data, kNvcplSliModeFlags, flags)) {
        nvcpl.sliMode = nvcplSliModeFromFlags(static_cast<std::uint32_t>(flags));
      }
    }
  }
  return true;
}

void HardwareContext::freeNvcpl() {
  if (nvcpl.module != nullptr) FreeLibrary(static_cast<HMODULE>(nvcpl.module));
  // The reset also drops thermalEntry, which would otherwise point into an unloaded library.
  nvcpl = NvcplData{};
}

float nvcplCoreTemperature(const NvcplData& data) {
  auto fn = reinterpret_cast<NvcplThermalFn>(data.thermalEntry);
  if (fn == nullptr) return 0.0f;
  // The call fills three outputs; only the first word of core is used.
  DWORD core[2] = {0, 0}, ambient[2] = {0, 0}, upper[2] = {0, 0};
  if (!fn(0, core, ambient, upper)) return 0.0f;
  return static_cast<float>(core[0]);
}

}  // namespace Karvexnm
