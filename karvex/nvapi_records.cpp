/*
 * Turns the raw buffers filled by NVAPI and the control-panel library into fields of GpuRecord,
 * NvCurrentClocks and NvcplData. Each decoder checks for a null or short buffer before it reads,
 * and driver counts that steer a loop are first cut to the slots of the record. The two
 * performance-state decoders share one walk over a state's clocks and voltages, but treat missing
 * domains differently. Nothing is kept between calls. For the display-info record,
 * prepareNvDisplayInfo must run before the driver call and decodeNvDisplayInfo after it.
 */
#include "karvex/nvapi_records.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// Turns byte sizes and offsets into word counts. The division drops a remainder, so the layout
// constants passed in must be multiples of 4, as 68 (17 words) and 9364 (2341 words) are.
constexpr std::size_t words(std::size_t bytes) { return bytes / 4; }

// The division is done in integers, so the fraction of a MHz is dropped: 1512500 kHz gives 1512.
float mhzFromKHz(std::uint32_t kHz) { return static_cast<float>(kHz / 1000u); }

// Copies the bytes instead of casting the pointer, so the offset needs no alignment.
std::uint32_t wordAt(const std::uint8_t* bytes, std::size_t offset) {
  std::uint32_t w;
  std::memcpy(&w, bytes + offset, sizeof w);
  return w;
}

}  // namespace

// The sign is tested first because a negative count is a huge unsigned number: 0xFFFFFFFF must
// give 0, not the capacity. With capacity 16, a count of 20 gives 16.
std::uint32_t clampNvCount(std::uint32_t rawCount, std::size_t capacity) {
  if (static_cast<std::int32_t>(rawCount) < 0) return 0;
  return rawCount > capacity ? static_cast<std::uint32_t>(capacity) : rawCount;
}

const char* nvMemoryTypeText(std::int32_t code, bool gddr5Named) {
  switch (code) {
    case 1: return "SDRAM";
    case 2: return "DDR1";
    case 3: return "DDR2";
    case 4: return "GDDR2";
    case 5: return "GDDR3";
    case 6: return "GDDR4";
    case 7: return "DDR3";
    case 8: return gddr5Named ? "GDDR5" : "unknown";
    default: return "unknown";
  }
}

bool decodeNvThermal(const std::uint32_t* w, std::size_t wordCount, GpuRecord& r) {
  if (w == nullptr || wordCount < words(kNvThermalBytes)) return false;
  // The three entries are read whatever the sensor count says: unused ones
  // are zero (target 0) and ignored.
  for (std::size_t s = 0; s < kNvThermalSensorSlots; ++s) {
    // Entries start after two header words and take five each, so the third ends at word 17, the
    // exact size of the record.
    const std::uint32_t* e = w + 2 + s * kNvThermalSensorWords;
    // The signed cast keeps temperatures below zero. If two entries have the same target, the
    // later one is stored.
    const float current = static_cast<float>(static_cast<std::int32_t>(e[3]));
    switch (e[4]) {
      case kNvTargetGpu: r.gpuTemp = current; break;
      case kNvTargetBoard: r.boardTemp = current; break;
      case kNvTargetMemory: r.memoryTemp = current; break;
      case kNvTargetPowerSupply: r.powerSupplyTemp = current; break;
      default: break;
    }
  }
  return true;
}

namespace {

// State i starts at word 5 + 146 * i. The last slot, 15, starts at word 2195 and ends at 2341, the
// record's end, so i must stay below kNvPerfStateSlots.
const std::uint32_t* perfState(const std::uint32_t* w, std::size_t i) {
  return w + words(kNvPerfStateFirstByte) + i * words(kNvPerfStateBytes);
}

// The flags tell a domain that was not reported from one reported as 0.
struct StateClocks {
  bool gpu = false, memory = false, shader = false, volts = false;
  float gpuMHz = 0, memoryMHz = 0, shaderMHz = 0, voltage = 0;
};

// Both counts must already be clamped, since they are used here unchecked. When a domain occurs
// twice, the later entry is kept.
StateClocks readState(const std::uint32_t* state, std::uint32_t clocks, std::uint32_t voltages) {
  StateClocks c;
  const std::uint32_t* clock = state + 2;
  for (std::uint32_t k = 0; k < clocks; ++k) {
    const std::uint32_t* e = clock + 3 * k;
    if (e[0] == kNvDomainGpu) { c.gpu = true; c.gpuMHz = mhzFromKHz(e[2]); }
    else if (e[0] == kNvDomainMemory) { c.memory = true; c.memoryMHz = mhzFromKHz(e[2]); }
    else if (e[0] == kNvDomainShader) { c.shader = true; c.shaderMHz = mhzFromKHz(e[2]); }
  }
  // Voltages follow all 32 clock slots, however many clocks are reported: 2 + 96 + 48 words make
  // up the 146 of a state.
  const std::uint32_t* volt = clock + 3 * kNvPerfClockSlots;
  for (std::uint32_t k = 0; k < voltages; ++k) {
    const std::uint32_t* e = volt + 3 * k;
    if (e[0] == kNvVoltageDomainCore) {
      c.volts = true;
      c.voltage = static_cast<float>(static_cast<double>(e[2]) / 1000.0);
    }
  }
  return c;
}

}  // namespace

bool decodeNvPerfStates(const std::uint32_t* w, std::size_t wordCount, GpuRecord& r) {
  if (w == nullptr || wordCount < words(kNvPerfStatesBytes)) return false;
  if (static_cast<std::int32_t>(w[2]) < 0) return false;  // keep what the record had
  const std::uint32_t states = clampNvCount(w[2], kNvPerfStateSlots);
  const std::uint32_t clocks = clampNvCount(w[3], kNvPerfClockSlots);
  const std::uint32_t voltages = clampNvCount(w[4], kNvPerfVoltageSlots);
  // The array must be grown before the loop below indexes it.
  r.ensurePerfLevelCapacity(states);
  r.perfLevelCount = states;
  for (std::uint32_t i = 0; i < states; ++i) {
    const std::uint32_t* s = perfState(w, i);
    PerfLevel& level = r.perfLevels[i];
    level.levelId = s[0];
    const StateClocks c = readState(s, clocks, voltages);
    // A domain that the state does not report leaves the level's earlier value in place.
    if (c.gpu) level.gpuMHz = c.gpuMHz;
    if (c.memory) level.memoryMHz = c.memoryMHz;
    if (c.shader) level.shaderMHz = c.shaderMHz;
    if (c.volts) level.volts = c.voltage;
  }
  return true;
}

bool decodeNvCurrentClocks(const std::uint32_t* w, std::size_t wordCount,
                           std::uint32_t currentState, NvCurrentClocks& out) {
  // Reset first, so that every failure leaves levelId at -1. A domain missing from the matching
  // state gives 0 here.
  out = NvCurrentClocks{};
  if (w == nullptr || wordCount < words(kNvPerfStatesBytes)) return false;
  const std::uint32_t states = clampNvCount(w[2], kNvPerfStateSlots);
  const std::uint32_t clocks = clampNvCount(w[3], kNvPerfClockSlots);
  const std::uint32_t voltages = clampNvCount(w[4], kNvPerfVoltageSlots);
  for (std::uint32_t i = 0; i < states; ++i) {
    const std::uint32_t* s = perfState(w, i);
    if (s[0] != currentState) continue;
    const StateClocks c = readState(s, clocks, voltages);
    out.levelId = static_cast<std::int32_t>(s[0]);
    out.gpuMHz = c.gpuMHz;
    out.memoryMHz = c.memoryMHz;
    out.shaderMHz = c.shaderMHz;
    out.volts = c.voltage;
    return true;
  }
  return false;
}

bool decodeNvLevelClocks(const std::uint32_t* w, std::size_t wordCount, std::uint32_t* gpuKHz,
                         std::uint32_t* memoryKHz, std::uint32_t* shaderKHz) {
  if (w == nullptr || wordCount < words(kNvLevelClocksBytes)) return false;
  std::uint32_t gpu = 0, memory = 0, shader = 0;
  for (std::size_t k = 0; k < kNvLevelClockSlots; ++k) {
    const std::uint32_t* e = w + words(kNvLevelClockFirstByte + k * kNvLevelClockEntryBytes);
    // Entries with frequency 0 are skipped. Until all three domains are known, a later non-zero
    // entry replaces an earlier one of its domain; a domain never found is reported as 0 and the
    // result is still true.
    if (e[2] != 0) {
      if (e[0] == kNvDomainGpu) gpu = e[2];
      else if (e[0] == kNvDomainMemory) memory = e[2];
      else if (e[0] == kNvDomainShader) shader = e[2];
    }
    if (gpu > 0 && memory > 0 && shader > 0) break;
  }
  if (gpuKHz != nullptr) *gpuKHz = gpu;
  if (memoryKHz != nullptr) *memoryKHz = memory;
  if (shaderKHz != nullptr) *shaderKHz = shader;
  return true;
}

// Needs just the first two words, not the full record, and does not cut the count to any slot
// number.
std::int32_t nvLevelClockCount(const std::uint32_t* w, std::size_t wordCount) {
  if (w == nullptr || wordCount < 2) return 0;
  const std::int32_t n = static_cast<std::int32_t>(w[1]);
  return n < 0 ? 0 : n;
}

bool decodeNvCoolerPercent(const std::uint32_t* w, std::size_t wordCount, float& percent) {
  if (w == nullptr || wordCount < words(kNvCoolerBytes)) return false;
  const std::uint32_t coolers = clampNvCount(w[1], kNvCoolerSlots);
  for (std::uint32_t i = 0; i < coolers; ++i) {
    // Twelve words per cooler after two header words: 20 slots end at word 242, the record's size.
    // percent is written only when a type 1 entry is found.
    const std::uint32_t* e = w + 2 + i * kNvCoolerWords;
    if (e[0] == 1) {
      percent = static_cast<float>(e[6]);
      return true;
    }
  }
  return false;
}

bool decodeNvUsages(const std::uint32_t* w, std::size_t wordCount, GpuRecord& r) {
  if (w == nullptr || wordCount < words(kNvUsagesBytes)) return false;
  r.gpuUsagePercent = static_cast<float>(w[3]);
  r.memoryControllerUsagePercent = static_cast<float>(w[7]);
  return true;
}

bool decodeNvDisplayMemory(const std::uint32_t* w, std::size_t wordCount, GpuRecord& r) {
  if (w == nullptr || wordCount < words(kNvDisplayMemoryBytes)) return false;
  r.dedicatedVideoMemoryKB = w[1];
  r.availableVideoMemoryKB = w[5];
  // With 262144 KB dedicated and 65536 KB available the result is 75. A dedicated size of 0 would
  // divide by zero, so the earlier percentage is kept.
  if (w[1] != 0) {
    // In double precision: available x 100 overflows 32 bits above 42 MB.
    r.memoryUsagePercent =
        static_cast<float>(100.0 - static_cast<double>(w[5]) * 100.0 / static_cast<double>(w[1]));
  }
  return true;
}

void prepareNvDisplayInfo(std::uint8_t* bytes) {
  // Clearing comes first, as it would wipe the words set below. Bytes 8 to 11, the flags, stay
  // zero.
  std::memset(bytes, 0, kNvDisplayInfoBytes);
  const std::uint32_t size = static_cast<std::uint32_t>(kNvDisplayInfoBytes);
  const std::uint32_t ones = 0xFFFFFFFFu;
  std::memcpy(bytes, &size, 4);
  std::memcpy(bytes + 4, &ones, 4);
  std::memcpy(bytes + 12, &ones, 4);
}

void decodeNvDisplayInfo(const std::uint8_t* bytes, std::size_t size, NvcplData& data) {
  if (bytes == nullptr || size < kNvDisplayInfoBytes) return;
  const char* text = reinterpret_cast<const char*>(bytes);
  // The name's field ends where the driver text begins; the driver text runs
  // to the record's end at most.
  copyTruncatedN(data.adapterName, sizeof data.adapterName, text + kNvDisplayInfoAdapterNameAt,
                 kNvDisplayInfoDriverTextAt - kNvDisplayInfoAdapterNameAt);
  // Without the flag the field keeps its earlier value.
  if (wordAt(bytes, kNvDisplayInfoFlagsAt) & kNvDisplayInfoBoardFamilyValid) {
    data.boardFamily = static_cast<std::int32_t>(wordAt(bytes, kNvDisplayInfoBoardFamilyAt));
  }
  copyTruncatedN(data.driverText, sizeof data.driverText, text + kNvDisplayInfoDriverTextAt,
                 kNvDisplayInfoBytes - kNvDisplayInfoDriverTextAt);
}

// Without bit 0x10000000 the mode is 0. Otherwise the lowest set bit of the three decides, so
// 0x10000003 gives 1, and none of them gives 5. The results are the codes nvcplSliModeText names.
std::int32_t nvcplSliModeFromFlags(std::uint32_t flags) {
  if ((flags & 0x10000000u) == 0) return 0;
  if (flags & 0x1u) return 1;
  if (flags & 0x2u) return 3;
  if (flags & 0x4u) return 4;
  return 5;
}

std::int32_t nvcplNormalizedGpuCount(std::int32_t count) { return count < 1 ? 1 : count; }

std::int32_t nvcplNormalizedSliCount(std::int32_t count) { return count < 0 ? 0 : count; }

}  // namespace Karvexnm
