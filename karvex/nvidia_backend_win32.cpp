// NVIDIA back end: NVAPI reached through nvapi_QueryInterface by interface
// identifier; enumeration of the physical GPUs and the live refreshes.
//
// Driver answers are outside input: scalar outputs get eight zeroed bytes (a
// driver that writes a 64-bit value stays inside them), counts are cut to the
// arrays they index, texts are copied no further than their 64-byte fields.
#include <windows.h>

#include <cstring>

#include "karvex/driver_calls.h"
#include "karvex/gpu_backend.h"
#include "karvex/hardware_context.h"
#include "karvex/log_channel.h"
#include "karvex/nvapi_access.h"
#include "karvex/nvapi_records.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// The status that counts as success; the code treats every other value as a failure without
// telling them apart.
constexpr int kNvapiOk = 0;
constexpr std::size_t kNvTextChars = 64;

// Eight zeroed bytes for one 32-bit output.
struct OutWord {
  std::uint32_t w[2] = {0, 0};
  std::uint32_t* ptr() { return w; }
  std::uint32_t value() const { return w[0]; }
  // Joins both halves for queries that may answer with 64 bits, such as the frame-buffer size.
  // Words {0, 1} give 4294967296, where value() would give 0.
  std::uint64_t value64() const { return static_cast<std::uint64_t>(w[1]) << 32 | w[0]; }
};

// 64 handles plus room for a driver that writes one more than it may.
struct HandleArray {
  // Readers must still cut the count to 64; the last slot is spare space and its content is not
  // used.
  NvHandle h[65] = {};
};

// The cast is unchecked: the caller must pair the identifier with the matching function type, or
// the call goes out with wrong arguments. A missing entry point stays null, so test the result
// before calling.
template <typename Fn>
Fn entryAs(NvapiState& s, std::uint32_t id) {
  return reinterpret_cast<Fn>(nvapiEntry(s, id));
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing
// instead of dropping a reference twice.
void freeModule(void*& module) {
  if (module != nullptr) FreeLibrary(static_cast<HMODULE>(module));
  module = nullptr;
}

// Asks the driver which GPUs drive the display and searches that list for the handle. A failed
// query counts as "not listed".
bool displayListsGpu(NvapiState& s, NvHandle display, NvHandle gpu) {
  auto fn = entryAs<NvDisplayGpusFn>(s, nvapi_id::kPhysicalGpusOfDisplay);
  if (fn == nullptr) return false;
  HandleArray list;
  OutWord count;
  if (fn(display, list.h, count.ptr()) != kNvapiOk) return false;
  // A count of 200 becomes 64 and a negative one becomes 0, so the loop stays inside the array
  // whatever the driver reports.
  const std::uint32_t n = clampNvCount(count.value(), 64);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (list.h[i] == gpu) return true;
  }
  return false;
}

bool queryGpuText(NvapiState& s, std::uint32_t id, NvHandle gpu, char* out, std::size_t outSize) {
  auto fn = entryAs<NvGpuTextFn>(s, id);
  if (fn == nullptr) return false;
  // One character longer than the field and zeroed, so there is a terminator even when the driver
  // fills all 64. The text goes to the caller's buffer only after the call succeeds.
  char text[kNvTextChars + 1] = {};
  if (fn(gpu, text) != kNvapiOk) return false;
  // A text without terminator ends at its field's 63rd character.
  copyTruncatedN(out, outSize, text, kNvTextChars - 1);
  return true;
}

// The caller's array must have room for 64 handles. On failure neither the array nor the count is
// changed, so the count must already hold a valid value.
bool queryHandleArray(NvapiState& s, std::uint32_t id, NvHandle* out, std::int32_t& count) {
  auto fn = entryAs<NvHandleArrayFn>(s, id);
  if (fn == nullptr) return false;
  HandleArray list;
  OutWord n;
  if (fn(list.h, n.ptr()) != kNvapiOk) return false;
  const std::uint32_t c = clampNvCount(n.value(), 64);
  // The driver writes to the local list first, so a handle too many never reaches the caller's
  // array.
  for (std::uint32_t i = 0; i < c; ++i) out[i] = list.h[i];
  count = static_cast<std::int32_t>(c);
  return true;
}

// Rounds down and stops at the largest signed 32-bit value: 1048576 KB gives 1024, 1023 KB gives
// 0.
std::int32_t saturatedMB(std::uint64_t kb) {
  const std::uint64_t mb = kb / 1024u;
  return mb > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(mb);
}

}  // namespace

const char* nvapiLibraryName() {
#if defined(_WIN64)
  // A process can load only libraries of its own word size, so the name is fixed at compile time.
  return "nvapi64.dll";
#else
  return "nvapi.dll";
#endif
}

// Looks in the table of resolved entries first and asks the driver's query function on a miss. The
// pointers hold only while the library stays loaded, which is why releaseNvapi clears the table
// along with the modules.
void* nvapiEntry(NvapiState& s, std::uint32_t id) {
  if (s.queryInterface == nullptr) return nullptr;
  for (std::int32_t i = 0; i < s.entryCount; ++i) {
    if (s.entries[i].id == id) return s.entries[i].function;
  }
  void* fn = reinterpret_cast<NvQueryInterfaceFn>(s.queryInterface)(id);
  // Null answers are stored too, so an entry point the driver lacks is asked for once. When the
  // table is full the pointer is still returned, but it is resolved again on every call.
  if (s.entryCount < static_cast<std::int32_t>(sizeof s.entries / sizeof s.entries[0])) {
    s.entries[s.entryCount].id = id;
    s.entries[s.entryCount].function = fn;
    ++s.entryCount;
  }
  return fn;
}

bool nvQueryGpuWord(NvapiState& s, std::uint32_t id, NvHandle gpu, std::uint32_t& out) {
  auto fn = entryAs<NvGpuWordFn>(s, id);
  if (fn == nullptr) return false;
  // The answer passes through a local, so out changes only on success and callers can keep a
  // default in it.
  OutWord w;
  if (fn(gpu, w.ptr()) != kNvapiOk) return false;
  out = w.value();
  return true;
}

// The buffer is overwritten before the driver is called, so its old content is lost even when the
// call fails. Callers here use local buffers and decode them only after true.
bool nvQueryGpuRecord(NvapiState& s, std::uint32_t id, NvHandle gpu, std::int64_t arg,
                      std::uint32_t* words, std::size_t bytes, std::uint32_t version) {
  void* fn = nvapiEntry(s, id);
  if (fn == nullptr) return false;
  std::memset(words, 0, bytes);
  // Must follow the memset, which would wipe it. For the thermal record, 68 bytes and version 1
  // give 0x00010044.
  words[0] = nvRecordVersionWord(static_cast<std::uint32_t>(bytes), version);
  // The sign of arg picks the function type: -1 means the entry point takes no index, while 0 is a
  // real index and is passed on.
  const int status =
      arg >= 0 ? reinterpret_cast<NvGpuIndexRecordFn>(fn)(gpu, static_cast<std::uint32_t>(arg), words)
               : reinterpret_cast<NvGpuRecordFn>(fn)(gpu, words);
  return status == kNvapiOk;
}

NvHandle nvPhysicalGpuAt(const NvapiState& s, std::int32_t index) {
  if (index < 0 || index >= s.physicalGpuCount) return 0;
  return s.physicalGpus[index];
}

// Starts from a released state, loads NVAPI, collects the display and GPU handles, then appends
// one record per physical GPU. Single queries may fail without stopping the rest; the field
// concerned then keeps its default. The GPU list is not cleared here, so records from an earlier
// run stay in it.
void HardwareContext::enumerateNvidiaGpus() {
  releaseNvapi();
  NvapiState& s = nvapi;
  const char* dll = nvapiLibraryName();
  // Two loads take two references to the library, and releaseNvapi gives back both.
  s.ownModule = LoadLibraryA(dll);
  // The interface loader: its own reference to the library and its query function.
  s.driverModule = LoadLibraryA(dll);
  if (s.driverModule != nullptr) {
    s.queryInterface = reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(s.driverModule), "nvapi_QueryInterface"));
  }
  // Also covers a failed load: the query function is then null, so no entry point resolves and the
  // state is released with no record added.
  auto init = entryAs<NvNoArgFn>(s, nvapi_id::kInitialize);
  if (init == nullptr || init() != kNvapiOk) {
    releaseNvapi();
    return;
  }
  s.initialized = true;

  // 1. Display handles, until the driver has no more.
  if (auto byIndex = entryAs<NvDisplayByIndexFn>(s, nvapi_id::kDisplayHandleByIndex)) {
    for (std::uint32_t i = 0; i < 128; ++i) {
      // One handle of spare room behind the one that is kept.
      NvHandle display[2] = {0, 0};
      if (byIndex(i, display) != kNvapiOk) break;
      s.displays[s.displayCount++] = display[0];
    }
  }
  // 2. Logical and physical GPU handles.
  queryHandleArray(s, nvapi_id::kLogicalGpus, s.logicalGpus, s.logicalGpuCount);
  // Without physical handles the count stays at its reset value and the loops below add no
  // records.
  queryHandleArray(s, nvapi_id::kPhysicalGpus, s.physicalGpus, s.physicalGpuCount);
  // 3. Per-GPU table with the frame-buffer sizes.
  for (std::int32_t i = 0; i < s.physicalGpuCount; ++i) {
    // This table shares its index with physicalGpus, and step 4 reads the memory size back by the
    // same index.
    s.perGpu[i].handle = s.physicalGpus[i];
    auto fb = entryAs<NvGpuWordFn>(s, nvapi_id::kFrameBufferSize);
    OutWord kb;
    if (fb != nullptr && fb(s.physicalGpus[i], kb.ptr()) == kNvapiOk) {
      s.perGpu[i].frameBufferKB = kb.value64();
    }
  }
  // 4. One record per physical GPU, in handle order.
  for (std::int32_t i = 0; i < s.physicalGpuCount; ++i) {
    // The list takes ownership; r refers to the record inside it and is filled in place.
    std::unique_ptr<GpuRecord> owned(new GpuRecord());
    GpuRecord& r = *gpus.append(std::move(owned));
    // The kind and the handle must be set before the refresh calls below, which refuse a record of
    // another vendor and pass the handle to the driver.
    r.vendorKind = kVendorNvidia;
    r.gpuHandle = s.physicalGpus[i];
    // The first display that lists this GPU wins. If none does, the display handle keeps its
    // default, and refreshNvidiaVideoMemory refuses a handle of 0.
    for (std::int32_t d = 0; d < s.displayCount; ++d) {
      if (displayListsGpu(s, s.displays[d], r.gpuHandle)) {
        r.displayHandle = s.displays[d];
        break;
      }
    }
    // Shared by the queries below. Each one uses it only after its own success, so a value left
    // from an earlier query is not stored.
    std::uint32_t word = 0;
    if (nvQueryGpuWord(s, nvapi_id::kBusNumber, r.gpuHandle, word)) {
      r.busId = static_cast<std::int32_t>(word);
    }
    if (auto pci = entryAs<NvGpuFourWordsFn>(s, nvapi_id::kPciIdentifiers)) {
      OutWord device, subsystem, revision, extended;
      if (pci(r.gpuHandle, device.ptr(), subsystem.ptr(), revision.ptr(), extended.ptr()) ==
          kNvapiOk) {
        // One word packs two identifiers, vendor low and device high: 0x060410DE gives vendor
        // 0x10DE and device 0x0604.
        r.vendorId = device.value() & 0xFFFFu;
        r.deviceId = device.value() >> 16;
        r.subVendorId = subsystem.value() & 0xFFFFu;
        r.subDeviceId = subsystem.value() >> 16;
      }
    }
    // The driver's own name is a fallback, asked for only when the database lookup does not
    // succeed.
    if (!nameGpuRecordFromDatabase(r)) {
      queryGpuText(s, nvapi_id::kFullName, r.gpuHandle, r.name, sizeof r.name);
    }
    // The result is ignored on purpose of the flow: a board without readable sensors still gets
    // its record.
    refreshNvidiaTemperatures(r);
    if (auto bus = entryAs<NvGpuTwoWordsFn>(s, nvapi_id::kMemoryBus)) {
      OutWord width, location;
      if (bus(r.gpuHandle, width.ptr(), location.ptr()) == kNvapiOk) {
        r.memoryBusWidth = static_cast<std::int32_t>(width.value());
        r.memoryLocation = static_cast<std::int32_t>(location.value());
      }
    }
    if (nvQueryGpuWord(s, nvapi_id::kMemoryType, r.gpuHandle, word)) {
      copyTruncated(r.memoryType, nvMemoryTypeText(static_cast<std::int32_t>(word), s.gddr5Named));
    }
    if (nvQueryGpuWord(s, nvapi_id::kCoreCount, r.gpuHandle, word)) {
      r.shaderCores = static_cast<std::int32_t>(word);
    }
    if (nvQueryGpuWord(s, nvapi_id::kTpcCount, r.gpuHandle, word)) {
      r.tpcCount = static_cast<std::int32_t>(word);
    }
    if (nvQueryGpuWord(s, nvapi_id::kTpcMask, r.gpuHandle, word)) r.tpcMask = word;
    if (nvQueryGpuWord(s, nvapi_id::kSmCount, r.gpuHandle, word)) {
      r.smCount = static_cast<std::int32_t>(word);
    }
    if (nvQueryGpuWord(s, nvapi_id::kSpCount, r.gpuHandle, word)) {
      r.spCount = static_cast<std::int32_t>(word);
    }
    refreshNvidiaPerfLevels(r);
    r.memorySizeMB = saturatedMB(s.perGpu[i].frameBufferKB);
    readGpuDriverData(r);
    char bios[kNvTextChars] = {};
    if (queryGpuText(s, nvapi_id::kVbiosVersion, r.gpuHandle, bios, sizeof bios)) {
      copyTruncated(r.biosString, bios);
    }
  }
}

bool HardwareContext::refreshNvidiaTemperatures(GpuRecord& r) {
  if (r.vendorKind != kVendorNvidia) return false;
  std::uint32_t words[kNvThermalBytes / 4];
  // The sensor argument asks for all sensors in one call, so a single 68-byte record serves every
  // target.
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kThermalSettings, r.gpuHandle, kNvAllSensors, words,
                        sizeof words, kNvThermalVersion)) {
    return false;
  }
  return decodeNvThermal(words, sizeof words / 4, r);
}

bool HardwareContext::refreshNvidiaPerfLevels(GpuRecord& r) {
  if (r.vendorKind != kVendorNvidia) return false;
  // The buffer is 9364 bytes: a 20-byte head and 16 states of 584 bytes. The driver learns that
  // size from the version word, so the layout constants must change together.
  std::uint32_t words[kNvPerfStatesBytes / 4];
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kPerfStates, r.gpuHandle, -1, words, sizeof words,
                        kNvPerfStatesVersion)) {
    return false;
  }
  return decodeNvPerfStates(words, sizeof words / 4, r);
}

// Thin wrapper that reads the current clocks without touching the stored levels. Any output may be
// null. On failure levelId becomes -1 and the other outputs keep their old values, so check the
// result before using them.
bool HardwareContext::readNvidiaCurrentClocks(GpuRecord& r, std::int32_t* levelId, float* gpuMHz,
                                              float* memMHz, float* shaderMHz, float* volts) {
  if (levelId != nullptr) *levelId = -1;
  GpuCurrentClocks c;
  if (!readNvidiaPerfStates(r, false, &c) || c.levelId < 0) return false;
  if (levelId != nullptr) *levelId = c.levelId;
  if (gpuMHz != nullptr) *gpuMHz = c.gpuMHz;
  if (memMHz != nullptr) *memMHz = c.memoryMHz;
  if (shaderMHz != nullptr) *shaderMHz = c.shaderMHz;
  if (volts != nullptr) *volts = c.volts;
  return true;
}

// Serves the level table and the current clocks from one read of the large record. When both are
// asked for, true can mean that only the levels were read; current then stays reset, so callers
// should check hasLevelId.
bool HardwareContext::readNvidiaPerfStates(GpuRecord& r, bool levels, GpuCurrentClocks* current) {
  if (current != nullptr) *current = GpuCurrentClocks{};
  if (r.vendorKind != kVendorNvidia) return false;
  // The current state's number first: without it there are no current clocks
  // (and, when only they are asked for, no reason to read the states).
  std::uint32_t state = 0;
  // The null test comes first, so the driver is not asked needlessly, and a known state implies
  // that current can be written below.
  const bool stateKnown =
      current != nullptr && nvQueryGpuWord(nvapi, nvapi_id::kCurrentPerfState, r.gpuHandle, state);
  if (!levels && !stateKnown) return false;
  std::uint32_t words[kNvPerfStatesBytes / 4];
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kPerfStates, r.gpuHandle, -1, words, sizeof words,
                        kNvPerfStatesVersion)) {
    return false;
  }
  bool ok = true;
  // A failed decode does not end the method; the current clocks are still tried, and the result
  // reports the levels.
  if (levels) ok = decodeNvPerfStates(words, sizeof words / 4, r);
  if (stateKnown) {
    NvCurrentClocks c;
    if (decodeNvCurrentClocks(words, sizeof words / 4, state, c)) {
      current->levelId = c.levelId;
      current->hasLevelId = true;
      current->gpuMHz = c.gpuMHz;
      current->memoryMHz = c.memoryMHz;
      current->shaderMHz = c.shaderMHz;
      current->volts = c.volts;
    } else if (!levels) {
      // A state number that matches no entry is a failure only when the current clocks were all
      // that was wanted.
      ok = false;
    }
  }
  return ok;
}

// Speed in rpm and in percent come from separate queries. The result speaks for the percentage
// alone, so fanRpm may be new even when this gives false.
bool HardwareContext::refreshNvidiaFan(GpuRecord& r) {
  if (r.vendorKind != kVendorNvidia) return false;
  std::uint32_t rpm = 0;
  if (nvQueryGpuWord(nvapi, nvapi_id::kFanTachometer, r.gpuHandle, rpm)) {
    r.fanRpm = static_cast<float>(rpm);
  }
  std::uint32_t words[kNvCoolerBytes / 4];
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kCoolerSettings, r.gpuHandle, kNvAllCoolers, words,
                        sizeof words, kNvCoolerVersion)) {
    return false;
  }
  float percent = 0.0f;
  if (!decodeNvCoolerPercent(words, sizeof words / 4, percent)) return false;
  r.fanSpeedPercent = percent;
  return true;
}

bool HardwareContext::refreshNvidiaUsage(GpuRecord& r) {
  if (r.vendorKind != kVendorNvidia) return false;
  std::uint32_t words[kNvUsagesBytes / 4];
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kUsages, r.gpuHandle, -1, words, sizeof words,
                        kNvUsagesVersion)) {
    return false;
  }
  decodeNvUsages(words, sizeof words / 4, r);
  LogChannel& log = nvapiLog();
  if (log.enabled()) {
    log.log("*********************** GPU Usages *********************");
    // The usage words start after the version word, so the logged index is one lower than the
    // word's: Usage[2] is word 3, the graphics load, and Usage[6] is word 7, the memory
    // controller. The last step reads word 33 of a 34-word record.
    for (std::uint32_t i = 0; i < kNvUsageWords; ++i) {
      log.log("Usage[%d] = %d", static_cast<int>(i), static_cast<int>(words[i + 1]));
    }
  }
  return true;
}

bool HardwareContext::readNvidiaPerfLimit(GpuRecord& r, std::uint32_t* reasons) {
  if (r.vendorKind != kVendorNvidia || reasons == nullptr) return false;
  auto fn = entryAs<NvPerfDecreaseFn>(nvapi, nvapi_id::kPerfDecreaseInfo);
  // A record without a GPU handle is refused before the driver is called, and reasons is written
  // only on success.
  if (fn == nullptr || r.gpuHandle == 0) return false;
  std::uint32_t bits = 0;
  if (fn(r.gpuHandle, &bits) != 0) return false;
  *reasons = bits;
  return true;
}

bool HardwareContext::refreshNvidiaVideoMemory(GpuRecord& r) {
  if (r.vendorKind != kVendorNvidia) return false;
  // A GPU that drives no display has no display handle. NVAPI takes handle 0
  // for "the default display" and would answer with the primary display's
  // memory: such a GPU reports nothing, and the driver is not asked.
  if (r.displayHandle == 0) return false;
  // Six words, of which the decoder uses word 1 and the last one, word 5.
  std::uint32_t words[kNvDisplayMemoryBytes / 4];
  // The display driver's memory report is asked of the record's display.
  if (!nvQueryGpuRecord(nvapi, nvapi_id::kDisplayDriverMemory, r.displayHandle, -1, words,
                        sizeof words, kNvDisplayMemoryVersion)) {
    return false;
  }
  return decodeNvDisplayMemory(words, sizeof words / 4, r);
}

namespace {

// The back-end table passes its state as an untyped pointer; it must point to a HardwareContext,
// since the cast cannot check it.
HardwareContext& contextOf(void* state) { return *static_cast<HardwareContext*>(state); }

// Works on the context's own list and ignores the one passed in. Success means that the list grew,
// so a loaded driver that reports no GPU gives false.
bool nvidiaEnumerate(void* state, GpuList&) {
  HardwareContext& hw = contextOf(state);
  const std::int32_t before = hw.gpus.size();
  hw.enumerateNvidiaGpus();
  return hw.gpus.size() > before;
}
bool nvidiaTemperatures(void* state, GpuRecord& r) {
  return contextOf(state).refreshNvidiaTemperatures(r);
}
bool nvidiaPerfStates(void* state, GpuRecord& r, bool levels, GpuCurrentClocks* current) {
  return contextOf(state).readNvidiaPerfStates(r, levels, current);
}
bool nvidiaFan(void* state, GpuRecord& r) { return contextOf(state).refreshNvidiaFan(r); }
bool nvidiaUsage(void* state, GpuRecord& r) { return contextOf(state).refreshNvidiaUsage(r); }
bool nvidiaVideoMemory(void* state, GpuRecord& r) {
  return contextOf(state).refreshNvidiaVideoMemory(r);
}
bool nvidiaPerfLimit(void* state, GpuRecord& r, std::uint32_t* reasons) {
  return contextOf(state).readNvidiaPerfLimit(r, reasons);
}
void nvidiaRelease(void* state) { contextOf(state).releaseNvapi(); }

// Filled by position, so the order must match the members of GpuBackend. The temperature, fan,
// usage and video memory functions share one signature, and swapping two of them would still
// compile.
const GpuBackend kNvidiaBackend = {
    "NVIDIA",        kVendorNvidia, nvidiaEnumerate,   nvidiaTemperatures, nvidiaPerfStates,
    nvidiaFan,       nvidiaUsage,   nvidiaVideoMemory, nvidiaRelease,      false,
    nvidiaPerfLimit,
};

}  // namespace

const GpuBackend& nvidiaGpuBackend() { return kNvidiaBackend; }

// Safe to repeat, as cleared modules are skipped. Resetting the whole state also drops the cached
// entry points and handles, which mean nothing once the library is unloaded.
void HardwareContext::releaseNvapi() {
  // This is a caller's setting, not driver state. Enumeration begins with a release, so without
  // the copy the setting would be lost before the memory type is named.
  const bool gddr5Named = nvapi.gddr5Named;
  freeModule(nvapi.driverModule);
  freeModule(nvapi.ownModule);
  nvapi = NvapiState{};
  nvapi.gddr5Named = gddr5Named;
}

}  // namespace Karvexnm
