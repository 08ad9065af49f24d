// Vendor back ends of the GPU list: each is a table of functions (enumerate,
// the live reads, release), looked up by the record's vendor kind, so that
// the facade reads a GPU without knowing whose it is. A null back end serves
// scripted GPUs to the host tests.
//
// One sample per GPU and pass: sampleGpuRecord reads temperatures (and folds
// their minima and maxima), fan, performance levels and current clocks (one
// performance-state query for both), usage and video memory, and hands them
// back in a GpuSample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "karvex/gpu_record.h"

namespace Karvexnm {

// The clocks of the state a GPU runs in now.
struct GpuCurrentClocks {
  bool hasLevelId = false;  // false: the driver names no state (levelId stays -1)
  std::int32_t levelId = -1;
  float gpuMHz = 0.0f;
  float memoryMHz = 0.0f;
  float shaderMHz = 0.0f;
  float volts = 0.0f;
};

// Everything one pass reads of one GPU; each group has its own success flag,
// and a group that failed keeps the record's previous values.
struct GpuSample {
  bool temperaturesRead = false;
  float gpuTemp = 0, boardTemp = 0, memoryTemp = 0, powerSupplyTemp = 0;
  float gpuTempMin = 0, boardTempMin = 0, memoryTempMin = 0, powerSupplyTempMin = 0;
  float gpuTempMax = 0, boardTempMax = 0, memoryTempMax = 0, powerSupplyTempMax = 0;
  bool perfLevelsRead = false;
  std::uint32_t perfLevelCount = 0;
  const PerfLevel* perfLevels = nullptr;  // the record's levels, valid until its next sample
  bool currentClocksRead = false;
  GpuCurrentClocks current;
  bool fanRead = false;
  float fanPercent = 0, fanRpm = 0;
  bool usageRead = false;
  float gpuUsagePercent = 0, memoryControllerUsagePercent = 0;
  bool videoMemoryRead = false;
  std::uint32_t dedicatedVideoMemoryKB = 0, availableVideoMemoryKB = 0;
  float memoryUsagePercent = 0;
  // Why the driver holds the GPU below its full performance (bits of
  // kPerfLimit*); NVIDIA only.
  bool perfLimitRead = false;
  std::uint32_t perfLimitReasons = 0;
};

// The driver's performance-decrease reasons as NVAPI reports them.
constexpr std::uint32_t kPerfLimitThermal = 0x01;
constexpr std::uint32_t kPerfLimitPower = 0x02;
constexpr std::uint32_t kPerfLimitAcPower = 0x04;
constexpr std::uint32_t kPerfLimitApi = 0x08;
constexpr std::uint32_t kPerfLimitPowerSupply = 0x10;
constexpr std::uint32_t kPerfLimitUnknown = 0x80000000u;

// One vendor's functions. state is what the back end was registered with.
// A missing function means the vendor has no such reading.
struct GpuBackend {
  const char* name;
  std::int32_t vendorKind;
  // Appends the vendor's GPUs to the list; false when it found none.
  bool (*enumerate)(void* state, GpuList& gpus);
  bool (*readTemperatures)(void* state, GpuRecord& r);
  // One performance-state query: refreshes the record's levels when levels
  // is true and gives the current clocks when current is not null.
  bool (*readPerfStates)(void* state, GpuRecord& r, bool levels, GpuCurrentClocks* current);
  bool (*readFan)(void* state, GpuRecord& r);
  bool (*readUsage)(void* state, GpuRecord& r);
  bool (*readVideoMemory)(void* state, GpuRecord& r);
  void (*release)(void* state);
  // True when the driver reports no current state and a sample's current
  // clocks are the highest clock, memory clock and voltage of its levels.
  bool currentFromLevels;
  // The driver's performance-decrease reasons; null when the vendor has none.
  bool (*readPerfLimit)(void* state, GpuRecord& r, std::uint32_t* reasons);
};

// The back ends a library instance uses, at most one per vendor kind.
class GpuBackendSet {
 public:
  // Serves records of backend->vendorKind (or of the kind given).
  void add(const GpuBackend* backend, void* state);
  void add(std::int32_t vendorKind, const GpuBackend* backend, void* state);
  // The back end of a vendor kind and its state; null when none serves it.
  const GpuBackend* find(std::int32_t vendorKind, void** state) const;
  void releaseAll();
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::int32_t vendorKind;
    const GpuBackend* backend;
    void* state;
  };
  std::vector<Entry> entries_;
};

// The per-GPU reads of the facade, dispatched to the record's back end.
// Every function answers false for a bad index or a vendor without the reading.
bool sampleGpuRecord(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i,
                     GpuSample& out);
bool readRecordTemperatures(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i);
bool readRecordPerfLevels(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i);
bool readRecordCurrentClocks(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i,
                             GpuCurrentClocks& out);
bool readRecordFan(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i);
bool readRecordUsage(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i);
bool readRecordVideoMemory(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i);

// The highest GPU clock, memory clock and voltage over the first count levels,
// each on its own; level 0 and shader 0 (how the ATI/AMD current clocks of
// a sample are given). False when count is 0.
bool highestClocksOfLevels(const PerfLevel* levels, std::uint32_t count, GpuCurrentClocks& out);

// ---- Null back end ----------------------------------------------------------------

// One scripted GPU: its facts and, per reading, a sequence whose last entry repeats.
// An empty sequence is a missing sensor (its reading fails).
struct NullGpuTemps {
  float gpu = 0, board = 0, memory = 0, powerSupply = 0;
};
struct NullGpuScript {
  std::int32_t busId = 0;
  std::uint32_t vendorId = 0, deviceId = 0;
  std::string name;
  std::vector<NullGpuTemps> temps;
  std::vector<PerfLevel> levels;  // the states; empty: no performance states
  std::int32_t currentLevel = -1;  // index into levels of the current state; -1: none
  std::vector<float> fanPercent;   // with fanRpm: one entry per reading
  std::vector<float> fanRpm;
  std::vector<float> usage;
  std::vector<std::uint32_t> perfLimits;  // reason bits per reading
  bool failEverything = false;
  // Readings taken so far (the position in each sequence).
  std::size_t temperatureReads = 0, fanReads = 0, usageReads = 0, perfLimitReads = 0;
};

// The null back end's state: the scripted GPUs and how often it was asked.
struct NullGpuState {
  std::int32_t vendorKind = kVendorNvidia;  // the kind its records carry
  std::vector<NullGpuScript> gpus;
  std::int32_t enumerations = 0;
  std::int32_t perfStateQueries = 0;
  std::int32_t temperatureQueries = 0;
  std::int32_t releases = 0;
};

// The null back end's table; its records take state.vendorKind, and their
// adapterIndex is the script's position.
const GpuBackend& nullGpuBackend();
// The same for a driver that names no current state (as ATI/AMD's): a
// sample's current clocks are the highest of its levels.
const GpuBackend& nullGpuBackendLevelsOnly();

// The vendors' back ends (nvidia_backend_win32.cpp, ati_backend_win32.cpp);
// their state is the library's HardwareContext.
const GpuBackend& nvidiaGpuBackend();
const GpuBackend& atiGpuBackend();

}  // namespace Karvexnm
