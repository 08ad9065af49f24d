/*
 * Routes GPU readings to the back end registered for a record's vendor kind and gathers them into
 * one sample. A reading goes from a list index to its record, from the record's vendorKind to a
 * back end and its state, and then through a function pointer that may be null. Back ends write
 * into the record, and the sample is copied from there. The second half is a scripted back end
 * that replays prepared readings from a NullGpuState, with counters in that state deciding which
 * entry comes next. Records must be enumerated before they can be read.
 */
#include "karvex/gpu_backend.h"

#include <cstddef>
#include <memory>

#include "karvex/safe_text.h"

namespace Karvexnm {

// Registers the back end under its own vendorKind; the overload below lets it serve a different
// kind.
void GpuBackendSet::add(const GpuBackend* backend, void* state) {
  if (backend != nullptr) add(backend->vendorKind, backend, state);
}

// Keeps at most one entry per vendor kind: a second add for a kind replaces back end and state in
// place, without calling release on the old state. Null back ends are refused, which is why find
// and releaseAll can use the pointer unchecked.
void GpuBackendSet::add(std::int32_t vendorKind, const GpuBackend* backend, void* state) {
  if (backend == nullptr) return;
  for (Entry& e : entries_) {
    if (e.vendorKind == vendorKind) {
      e.backend = backend;
      e.state = state;
      return;
    }
  }
  entries_.push_back(Entry{vendorKind, backend, state});
}

const GpuBackend* GpuBackendSet::find(std::int32_t vendorKind, void** state) const {
  for (const Entry& e : entries_) {
    if (e.vendorKind == vendorKind) {
      if (state != nullptr) *state = e.state;
      return e.backend;
    }
  }
  // A miss also clears the caller's state, so no pointer from an earlier lookup survives.
  if (state != nullptr) *state = nullptr;
  return nullptr;
}

// Runs once per entry, so a back end registered under two kinds is released twice, each time with
// that entry's state. The entries stay in the set.
void GpuBackendSet::releaseAll() {
  for (const Entry& e : entries_) {
    if (e.backend->release != nullptr) e.backend->release(e.state);
  }
}

namespace {

// The record at i and its back end; false when either is missing.
struct Target {
  GpuRecord* record = nullptr;
  const GpuBackend* backend = nullptr;
  void* state = nullptr;
};

bool targetOf(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i, Target& t) {
  t.record = gpus.at(i);
  if (t.record == nullptr) return false;
  t.backend = set.find(t.record->vendorKind, &t.state);
  return t.backend != nullptr;
}

// Shared path of the single readings: fn selects which GpuBackend pointer to call, and a null
// pointer counts as a failed read.
template <typename Fn>
bool callRead(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i, Fn GpuBackend::*fn) {
  Target t;
  if (!targetOf(set, gpus, i, t) || t.backend->*fn == nullptr) return false;
  return (t.backend->*fn)(t.state, *t.record);
}

}  // namespace

bool readRecordTemperatures(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i) {
  return callRead(set, gpus, i, &GpuBackend::readTemperatures);
}
bool readRecordFan(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i) {
  return callRead(set, gpus, i, &GpuBackend::readFan);
}
bool readRecordUsage(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i) {
  return callRead(set, gpus, i, &GpuBackend::readUsage);
}
bool readRecordVideoMemory(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i) {
  return callRead(set, gpus, i, &GpuBackend::readVideoMemory);
}

// Asks for the levels only; the null last argument tells the back end that current clocks are not
// wanted.
bool readRecordPerfLevels(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i) {
  Target t;
  if (!targetOf(set, gpus, i, t) || t.backend->readPerfStates == nullptr) return false;
  return t.backend->readPerfStates(t.state, *t.record, true, nullptr);
}

// The reverse request: false leaves the record's levels alone and only out is filled.
bool readRecordCurrentClocks(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i,
                             GpuCurrentClocks& out) {
  Target t;
  if (!targetOf(set, gpus, i, t) || t.backend->readPerfStates == nullptr) return false;
  return t.backend->readPerfStates(t.state, *t.record, false, &out);
}

// Takes all readings of one record in a single pass. True means that the record and its back end
// were found, not that any reading succeeded; the separate Read flags tell that. Values are copied
// even after a failed read, so they then show what the record last held.
bool sampleGpuRecord(const GpuBackendSet& set, const GpuList& gpus, std::int32_t i,
                     GpuSample& out) {
  out = GpuSample{};
  Target t;
  if (!targetOf(set, gpus, i, t)) return false;
  const GpuBackend& b = *t.backend;
  GpuRecord& r = *t.record;

  out.temperaturesRead = b.readTemperatures != nullptr && b.readTemperatures(t.state, r);
  // Folding comes after the read and before the copies, so the minima and maxima in the sample
  // already include this reading.
  foldTemperatureMinima(r);
  foldTemperatureMaxima(r);
  out.gpuTemp = r.gpuTemp;
  out.boardTemp = r.boardTemp;
  out.memoryTemp = r.memoryTemp;
  out.powerSupplyTemp = r.powerSupplyTemp;
  out.gpuTempMin = r.gpuTempMin;
  out.boardTempMin = r.boardTempMin;
  out.memoryTempMin = r.memoryTempMin;
  out.powerSupplyTempMin = r.powerSupplyTempMin;
  out.gpuTempMax = r.gpuTempMax;
  out.boardTempMax = r.boardTempMax;
  out.memoryTempMax = r.memoryTempMax;
  out.powerSupplyTempMax = r.powerSupplyTempMax;

  // One performance-state query gives the levels and the current clocks.
  if (b.readPerfStates != nullptr) {
    GpuCurrentClocks current;
    out.perfLevelsRead =
        b.readPerfStates(t.state, r, true, b.currentFromLevels ? nullptr : &current);
    // Accepted by hasLevelId and not by the call's result, so a query that names no current level
    // leaves currentClocksRead false.
    if (!b.currentFromLevels && current.hasLevelId) {
      out.currentClocksRead = true;
      out.current = current;
    }
  }
  if (r.perfLevels != nullptr) {
    // The sample borrows the record's array instead of copying it, so it depends on the record and
    // sees later changes to the levels.
    out.perfLevels = r.perfLevels;
    const std::uint32_t capacity = r.perfLevelCapacity();
    // Limits the count to the allocated entries: a count of 12 with a capacity of 8 is reported as
    // 8.
    out.perfLevelCount = r.perfLevelCount < capacity ? r.perfLevelCount : capacity;
  }
  if (b.currentFromLevels && out.perfLevelsRead) {
    out.currentClocksRead = highestClocksOfLevels(out.perfLevels, out.perfLevelCount, out.current);
  }

  out.fanRead = b.readFan != nullptr && b.readFan(t.state, r);
  out.fanPercent = r.fanSpeedPercent;
  out.fanRpm = r.fanRpm;
  out.usageRead = b.readUsage != nullptr && b.readUsage(t.state, r);
  out.gpuUsagePercent = r.gpuUsagePercent;
  out.memoryControllerUsagePercent = r.memoryControllerUsagePercent;
  out.videoMemoryRead = b.readVideoMemory != nullptr && b.readVideoMemory(t.state, r);
  out.dedicatedVideoMemoryKB = r.dedicatedVideoMemoryKB;
  out.availableVideoMemoryKB = r.availableVideoMemoryKB;
  out.memoryUsagePercent = r.memoryUsagePercent;
  out.perfLimitRead =
      b.readPerfLimit != nullptr && b.readPerfLimit(t.state, r, &out.perfLimitReasons);
  // Drops reason bits that a failing call may have written.
  if (!out.perfLimitRead) out.perfLimitReasons = 0;
  return true;
}

// Takes each maximum separately, so the result may match no single level: 300/2000 MHz and
// 900/1500 MHz give 900/2000. That is why hasLevelId is false. With no levels it returns false and
// leaves out untouched.
bool highestClocksOfLevels(const PerfLevel* levels, std::uint32_t count, GpuCurrentClocks& out) {
  if (levels == nullptr || count == 0) return false;
  GpuCurrentClocks h;
  h.levelId = 0;
  h.hasLevelId = false;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (levels[k].gpuMHz > h.gpuMHz) h.gpuMHz = levels[k].gpuMHz;
    if (levels[k].memoryMHz > h.memoryMHz) h.memoryMHz = levels[k].memoryMHz;
    if (levels[k].volts > h.volts) h.volts = levels[k].volts;
  }
  out = h;
  return true;
}

// ---- Null back end ----------------------------------------------------------------

namespace {

NullGpuState& nullState(void* state) { return *static_cast<NullGpuState*>(state); }

// Finds a record's script through adapterIndex, which nullEnumerate set to the script's position.
// A script with failEverything yields null, so its readings fail without advancing their counters.
NullGpuScript* scriptOf(void* state, const GpuRecord& r) {
  NullGpuState& s = nullState(state);
  if (r.adapterIndex < 0 || static_cast<std::size_t>(r.adapterIndex) >= s.gpus.size()) {
    return nullptr;
  }
  NullGpuScript& g = s.gpus[static_cast<std::size_t>(r.adapterIndex)];
  return g.failEverything ? nullptr : &g;
}

// The reading of this pass: the sequence's n-th entry, its last one repeating.
template <typename T>
const T* reading(const std::vector<T>& sequence, std::size_t n) {
  if (sequence.empty()) return nullptr;
  // With the entries 60 and 65, readings 0, 1 and 2 give 60, 65 and 65.
  return &sequence[n < sequence.size() ? n : sequence.size() - 1];
}

// The index of this reading in a sequence, counted per GPU and reading.
std::size_t nextReading(std::size_t& counter) { return counter++; }

bool nullEnumerate(void* state, GpuList& gpus) {
  NullGpuState& s = nullState(state);
  ++s.enumerations;
  for (std::size_t i = 0; i < s.gpus.size(); ++i) {
    const NullGpuScript& g = s.gpus[i];
    std::unique_ptr<GpuRecord> owned(new GpuRecord());
    GpuRecord& r = *gpus.append(std::move(owned));
    // The kind comes from the state, so the back end must be registered under that same kind for
    // find to reach these records.
    r.vendorKind = s.vendorKind;
    r.adapterIndex = static_cast<std::int32_t>(i);
    r.busId = g.busId;
    r.vendorId = g.vendorId;
    r.deviceId = g.deviceId;
    if (!g.name.empty()) copyTruncated(r.name, g.name.c_str());
    if (!g.levels.empty()) {
      // Only room and count are set here; the level values arrive with the first nullPerfStates
      // call that asks for levels.
      r.ensurePerfLevelCapacity(static_cast<std::uint32_t>(g.levels.size()));
      r.perfLevelCount = static_cast<std::uint32_t>(g.levels.size());
    }
  }
  return !s.gpus.empty();
}

bool nullTemperatures(void* state, GpuRecord& r) {
  // Counted before the script lookup, so failed queries are included.
  ++nullState(state).temperatureQueries;
  NullGpuScript* g = scriptOf(state, r);
  if (g == nullptr) return false;
  const NullGpuTemps* t = reading(g->temps, nextReading(g->temperatureReads));
  if (t == nullptr) return false;
  r.gpuTemp = t->gpu;
  r.boardTemp = t->board;
  r.memoryTemp = t->memory;
  r.powerSupplyTemp = t->powerSupply;
  return true;
}

bool nullPerfStates(void* state, GpuRecord& r, bool levels, GpuCurrentClocks* current) {
  ++nullState(state).perfStateQueries;
  NullGpuScript* g = scriptOf(state, r);
  if (g == nullptr || g->levels.empty()) return false;
  if (levels) {
    const std::uint32_t n = static_cast<std::uint32_t>(g->levels.size());
    r.ensurePerfLevelCapacity(n);
    r.perfLevelCount = n;
    for (std::uint32_t k = 0; k < n; ++k) r.perfLevels[k] = g->levels[k];
  }
  if (current != nullptr) {
    // An index outside the levels means no current state: current is reset, yet the query still
    // succeeds.
    if (g->currentLevel < 0 || static_cast<std::size_t>(g->currentLevel) >= g->levels.size()) {
      *current = GpuCurrentClocks{};
    } else {
      const PerfLevel& p = g->levels[static_cast<std::size_t>(g->currentLevel)];
      current->hasLevelId = true;
      current->levelId = static_cast<std::int32_t>(p.levelId);
      current->gpuMHz = p.gpuMHz;
      current->memoryMHz = p.memoryMHz;
      current->shaderMHz = p.shaderMHz;
      current->volts = p.volts;
    }
  }
  return true;
}

bool nullFan(void* state, GpuRecord& r) {
  NullGpuScript* g = scriptOf(state, r);
  if (g == nullptr) return false;
  // One counter serves both sequences, keeping percent and rpm in step. If one sequence is empty,
  // the other value is still stored although the result is false.
  const std::size_t n = nextReading(g->fanReads);
  const float* percent = reading(g->fanPercent, n);
  const float* rpm = reading(g->fanRpm, n);
  if (percent != nullptr) r.fanSpeedPercent = *percent;
  if (rpm != nullptr) r.fanRpm = *rpm;
  return percent != nullptr && rpm != nullptr;
}

bool nullUsage(void* state, GpuRecord& r) {
  NullGpuScript* g = scriptOf(state, r);
  if (g == nullptr) return false;
  const float* u = reading(g->usage, nextReading(g->usageReads));
  if (u == nullptr) return false;
  r.gpuUsagePercent = *u;
  // The script has no separate memory controller value, so half the usage stands in: 80 gives 40.
  r.memoryControllerUsagePercent = *u / 2.0f;
  return true;
}

bool nullPerfLimit(void* state, GpuRecord& r, std::uint32_t* reasons) {
  NullGpuScript* g = scriptOf(state, r);
  if (g == nullptr) return false;
  const std::uint32_t* bits = reading(g->perfLimits, nextReading(g->perfLimitReads));
  if (bits == nullptr) return false;
  *reasons = *bits;
  return true;
}

void nullRelease(void* state) { ++nullState(state).releases; }

// Initialised by position, so the order must follow GpuBackend's fields.
const GpuBackend kNullBackend = {
    "null", kVendorNone, nullEnumerate, nullTemperatures, nullPerfStates, nullFan, nullUsage,
    nullptr,  // no video memory report
    nullRelease,
    false,  // the script names its current state
    nullPerfLimit,
};

// The same GPUs for a driver that names no current state.
const GpuBackend kNullLevelsOnlyBackend = {
    "null (levels only)", kVendorNone, nullEnumerate, nullTemperatures, nullPerfStates, nullFan,
    nullUsage, nullptr, nullRelease,
    true,  // current clocks: the highest of the levels
    nullPerfLimit,
};

}  // namespace

const GpuBackend& nullGpuBackend() { return kNullBackend; }
const GpuBackend& nullGpuBackendLevelsOnly() { return kNullLevelsOnlyBackend; }

}  // namespace Karvexnm
