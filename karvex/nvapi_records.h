// NVAPI interface identifiers, the layouts of the records the driver fills and
// their decoding into GpuRecord fields; the control-panel library's record and
// codes. Everything here works on plain word/byte buffers (no Win32), so a
// malformed driver answer can be tested natively.
//
// Every record is little-endian 32-bit words; word 0 is the version word (size
// in bytes in the low 16 bits, version number in the high 16 bits).
#pragma once

#include <cstddef>
#include <cstdint>

#include "karvex/gpu_record.h"
#include "karvex/memory_type_names.h"
#include "karvex/nvidia_state.h"

namespace Karvexnm {

namespace nvapi_id {
constexpr std::uint32_t kInitialize = 0x0150E828;
constexpr std::uint32_t kDisplayHandleByIndex = 0x9ABDD40D;
constexpr std::uint32_t kLogicalGpus = 0x48B3EA59;
constexpr std::uint32_t kPhysicalGpus = 0xE5AC921F;
constexpr std::uint32_t kPhysicalGpusOfDisplay = 0x34EF9506;
constexpr std::uint32_t kBusNumber = 0x1BE0B8E5;
constexpr std::uint32_t kPciIdentifiers = 0x2DDFB66E;
constexpr std::uint32_t kFullName = 0xCEEE8E9F;
constexpr std::uint32_t kThermalSettings = 0xE3640A56;
constexpr std::uint32_t kMemoryBus = 0x11104158;
constexpr std::uint32_t kMemoryType = 0x57F7CAAC;
constexpr std::uint32_t kCoreCount = 0xC7026A87;
constexpr std::uint32_t kTpcCount = 0x4E2F76A8;
constexpr std::uint32_t kTpcMask = 0x4A35DF54;
constexpr std::uint32_t kSmCount = 0xAE5FBCFE;
constexpr std::uint32_t kSpCount = 0xB6D62591;
constexpr std::uint32_t kPerfStates = 0xBA94C56E;
constexpr std::uint32_t kFrameBufferSize = 0x46FBEB03;
constexpr std::uint32_t kVbiosVersion = 0xA561FD7D;
constexpr std::uint32_t kLevelClocks = 0x1EA54A3B;
constexpr std::uint32_t kCurrentPerfState = 0x927DA4F6;
constexpr std::uint32_t kFanTachometer = 0x5F608315;
constexpr std::uint32_t kCoolerSettings = 0xDA141340;
constexpr std::uint32_t kUsages = 0x189A1FDF;
constexpr std::uint32_t kDisplayDriverMemory = 0x774AA982;
constexpr std::uint32_t kPerfDecreaseInfo = 0x7F7F4600;
}  // namespace nvapi_id

constexpr std::uint32_t nvRecordVersionWord(std::uint32_t bytes, std::uint32_t version) {
  return (bytes & 0xFFFFu) | (version << 16);
}

// Record sizes (bytes) and versions.
constexpr std::size_t kNvThermalBytes = 68;
constexpr std::uint32_t kNvThermalVersion = 1;
constexpr std::uint32_t kNvAllSensors = 15;
constexpr std::size_t kNvThermalSensorSlots = 3;
constexpr std::size_t kNvThermalSensorWords = 5;

constexpr std::size_t kNvPerfStatesBytes = 9364;
constexpr std::uint32_t kNvPerfStatesVersion = 2;
constexpr std::size_t kNvPerfStateSlots = 16;
constexpr std::size_t kNvPerfStateBytes = 584;
constexpr std::size_t kNvPerfStateFirstByte = 20;
constexpr std::size_t kNvPerfClockSlots = 32;
constexpr std::size_t kNvPerfVoltageSlots = 16;

constexpr std::size_t kNvLevelClocksBytes = 10868;
constexpr std::uint32_t kNvLevelClocksVersion = 1;
constexpr std::size_t kNvLevelClockFirstByte = 28;
constexpr std::size_t kNvLevelClockEntryBytes = 28;
constexpr std::size_t kNvLevelClockSlots = 32;

constexpr std::size_t kNvCoolerBytes = 968;
constexpr std::uint32_t kNvCoolerVersion = 2;
constexpr std::uint32_t kNvAllCoolers = 7;
constexpr std::size_t kNvCoolerSlots = 20;
constexpr std::size_t kNvCoolerWords = 12;

constexpr std::size_t kNvUsagesBytes = 136;
constexpr std::uint32_t kNvUsagesVersion = 1;
constexpr std::size_t kNvUsageWords = 33;

constexpr std::size_t kNvDisplayMemoryBytes = 24;
constexpr std::uint32_t kNvDisplayMemoryVersion = 2;

// Clock and voltage domains used.
constexpr std::uint32_t kNvDomainGpu = 0;
constexpr std::uint32_t kNvDomainMemory = 4;
constexpr std::uint32_t kNvDomainShader = 7;
constexpr std::uint32_t kNvVoltageDomainCore = 0;

// Thermal targets.
constexpr std::uint32_t kNvTargetGpu = 1;
constexpr std::uint32_t kNvTargetMemory = 2;
constexpr std::uint32_t kNvTargetPowerSupply = 4;
constexpr std::uint32_t kNvTargetBoard = 8;

// A driver count as the record's capacity allows: negative counts give 0,
// larger ones are cut to capacity.
std::uint32_t clampNvCount(std::uint32_t rawCount, std::size_t capacity);

// Thermal settings: stores the current temperature of each of the three sensor
// entries by its target. Entries with another target are ignored; the minima
// and maxima are not touched. False when the buffer is shorter than the record.
bool decodeNvThermal(const std::uint32_t* words, std::size_t wordCount, GpuRecord& record);

// Performance states: sets perfLevelCount, grows the level array and fills
// every reported state. A negative state count keeps the record as it was and
// gives false; counts above the record's slots are cut to them.
bool decodeNvPerfStates(const std::uint32_t* words, std::size_t wordCount, GpuRecord& record);

struct NvCurrentClocks {
  std::int32_t levelId = -1;
  float gpuMHz = 0.0f;
  float memoryMHz = 0.0f;
  float shaderMHz = 0.0f;
  float volts = 0.0f;
};
// The state entry whose identifier equals currentState; false (levelId -1)
// when no reported state matches.
bool decodeNvCurrentClocks(const std::uint32_t* words, std::size_t wordCount,
                           std::uint32_t currentState, NvCurrentClocks& out);

// Per-level clocks: the first non-zero GPU, memory and shader frequencies (kHz)
// in entry order, stopping once all three are known. Outputs may be null.
bool decodeNvLevelClocks(const std::uint32_t* words, std::size_t wordCount, std::uint32_t* gpuKHz,
                         std::uint32_t* memoryKHz, std::uint32_t* shaderKHz);
// Word 1 of the per-level record: the number of clock levels (negative gives 0).
std::int32_t nvLevelClockCount(const std::uint32_t* words, std::size_t wordCount);

// Cooler settings: the current level of the first fan (type 1) among the
// reported coolers; false when there is none.
bool decodeNvCoolerPercent(const std::uint32_t* words, std::size_t wordCount, float& percent);

// GPU usages: graphics engine (word 3) and memory controller (word 7) loads.
bool decodeNvUsages(const std::uint32_t* words, std::size_t wordCount, GpuRecord& record);

// Display driver memory: dedicated (word 1) and available (word 5) KB and,
// when dedicated is non-zero, the share in use.
bool decodeNvDisplayMemory(const std::uint32_t* words, std::size_t wordCount, GpuRecord& record);

// ---- Control-panel library (nvcpl.dll) ----

constexpr std::size_t kNvDisplayInfoBytes = 2316;
constexpr std::size_t kNvDisplayInfoAdapterNameAt = 280;
constexpr std::size_t kNvDisplayInfoDriverTextAt = 536;
constexpr std::size_t kNvDisplayInfoFlagsAt = 8;
constexpr std::size_t kNvDisplayInfoBoardFamilyAt = 1744;
constexpr std::uint32_t kNvDisplayInfoBoardFamilyValid = 0x40000000u;

// NvCplGetDataInt indices.
constexpr std::int32_t kNvcplBusMode = 1;
constexpr std::int32_t kNvcplVideoMemory = 2;
constexpr std::int32_t kNvcplBusRate = 3;
constexpr std::int32_t kNvcplGpuCount = 7;
constexpr std::int32_t kNvcplSliGpuCount = 8;
constexpr std::int32_t kNvcplSliModeFlags = 9;

// The request record handed to NvGetDisplayInfo: size word, all-ones words at
// bytes 4 and 12, the rest zero. bytes must hold kNvDisplayInfoBytes.
void prepareNvDisplayInfo(std::uint8_t* bytes);
// Copies the adapter name, the driver text and (when flagged) the board family
// out of an answered record; texts stop at the record's end.
void decodeNvDisplayInfo(const std::uint8_t* bytes, std::size_t size, NvcplData& data);
// SLI rendering mode from the mode flags.
std::int32_t nvcplSliModeFromFlags(std::uint32_t flags);
// A GPU count below 1 becomes 1; an SLI count of -1 (not answered) becomes 0.
std::int32_t nvcplNormalizedGpuCount(std::int32_t count);
std::int32_t nvcplNormalizedSliCount(std::int32_t count);

}  // namespace Karvexnm
