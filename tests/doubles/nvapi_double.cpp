// Test double of the NVIDIA NVAPI library (nvapi.dll; nvapi64.dll in 64-bit
// builds): exports nvapi_QueryInterface and serves simulated GPUs from the
// scenario file named by ORVANTA_SCENARIO (sections "nvidia", "nvidia.gpuN",
// "nvidia.displayN"; keys in tests/doubles/README.md). Never shipped.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "karvex/driver_calls.h"
#include "tests/doubles/scenario_file.h"

namespace {

using testdoubles::ScenarioFile;
using Handle = std::uintptr_t;

constexpr int kOk = 0;
constexpr int kError = -1;
constexpr int kInvalidHandle = -8;
// Answer of displayByIndex past the last display, which ends a caller's enumeration.
constexpr int kEndEnumeration = -7;

// Handles use high bits in 64-bit builds, so a library that keeps them in 32
// bits loses them.
constexpr Handle kGpuBase = sizeof(void*) == 8 ? static_cast<Handle>(0x7FA100000000ull) : 0x51000000u;
// The bases lie so far apart that a handle of one kind is refused as another: a display handle
// read as a GPU handle yields an index far beyond the GPU list.
constexpr Handle kDisplayBase = sizeof(void*) == 8 ? static_cast<Handle>(0x7FB200000000ull) : 0x52000000u;
// Logical handles are only given out. No lookup accepts them, so passing one to a physical GPU
// call returns kInvalidHandle.
constexpr Handle kLogicalBase = sizeof(void*) == 8 ? static_cast<Handle>(0x7FC300000000ull) : 0x53000000u;

// One "nvidia.gpuN" section, plus the counters thermalCalls and perfCalls, which the entry points
// advance and which decide some later answers.
struct SimGpu {
  long long bus = 0;
  std::uint32_t deviceWord = 0, subsystemWord = 0, revision = 0;
  std::string name, bios;
  bool nameUnterminated = false, biosUnterminated = false;
  unsigned long long frameBufferKB = 0;
  bool frameBufferWrite64 = false;
  std::uint32_t busWidth = 0, location = 0, memoryType = 0;
  std::uint32_t cores = 0, tpc = 0, tpcMask = 0, sm = 0, sp = 0;
  long long sensorCount = 0;
  // sensorTargets and sensorTemps run in parallel by sensor. tempSequence holds offsets added to
  // all the sensors, one offset per accepted thermal query.
  std::vector<long long> sensorTargets, sensorTemps, tempSequence;
  unsigned thermalCalls = 0;
  // states is the count at first. Once more than statesAfterCalls queries were accepted,
  // statesAfter replaces it; a negative statesAfter turns the switch off.
  long long states = 0, statesAfter = -1, statesAfterCalls = 0;
  // Separate flags, because any number, 0 and negatives included, may be a raw count to report.
  bool hasRawStateCount = false, hasRawClockCount = false, hasRawVoltageCount = false;
  long long rawStateCount = 0, rawClockCount = 0, rawVoltageCount = 0;
  // Parallel lists by performance state. One that is too short reads as 0, except stateIds, where
  // the position stands in for the id.
  std::vector<long long> stateIds, gpuKHz, memKHz, shaderKHz, millivolts;
  unsigned perfCalls = 0;
  long long currentState = 0;
  long long levelCount = 0;
  long long fanRpm = 0, fanPercent = 0, coolerCount = 1, coolerType = 1;
  long long gpuUsage = 0, memoryControllerUsage = 0;
  long long usageDelayMs = 0;  // every usage call takes this long
  long long perfDecrease = -1;  // reason bits; -1: the query fails
};

// The gpus are zero-based positions in Simulation::gpus, not handles.
struct SimDisplay {
  std::vector<long long> gpus;
  long long dedicatedKB = 0, availableKB = 0;
};

// Filled once by load. The vectors do not change size afterwards, so pointers from gpuOf and
// displayOf stay valid while the library is loaded.
struct Simulation {
  bool loaded = false;
  bool initializeFails = false;
  std::vector<SimGpu> gpus;
  std::vector<SimDisplay> displays;
  long long logicalCount = 1;
  bool hasRawPhysicalCount = false, hasRawLogicalCount = false;
  long long rawPhysicalCount = 0, rawLogicalCount = 0;
  // Function ids. A missing one resolves to null; a failing one resolves to a function that
  // returns kError.
  std::set<std::uint32_t> missing, failing;
  // Display driver memory calls, and those of them for handle 0 (the default display).
  long long displayMemoryCalls = 0, defaultDisplayMemoryCalls = 0;
  std::string unloadReport;  // ORVANTA_DOUBLE_REPORT: file for slow calls and unsafe unloads
};

// Calls that have not returned yet (a slow usage call).
std::atomic<int> g_callsInProgress{0};

// Declared ahead because report needs the path stored in it.
Simulation& sim();

// Appends a line to the file ORVANTA_DOUBLE_REPORT names (when set).
void report(const char* line) {
  const std::string& path = sim().unloadReport;
  if (path.empty()) return;
  // Opened, appended to and closed for each line, with sharing allowed, so a test can read the
  // file while the double is still loaded.
  HANDLE f = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A report that cannot be written is dropped; the simulated call gives the same answer either
  // way.
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  CloseHandle(f);
}

Simulation& sim() {
  static Simulation s;
  return s;
}

// Lets scenario lists be shorter than the counts they go with: an index past the end gives the
// fallback.
long long at(const std::vector<long long>& v, std::size_t i, long long fallback = 0) {
  return i < v.size() ? v[i] : fallback;
}

// Called on each nvapi_QueryInterface, but only the first call reads anything. Later changes to
// the scenario file or the environment have no effect until the library is loaded anew.
void load() {
  Simulation& s = sim();
  if (s.loaded) return;
  s.loaded = true;
  const ScenarioFile f = ScenarioFile::fromEnvironment();
  const std::string top = "nvidia";
  s.initializeFails = f.getInt(top, "initialize_fails") != 0;
  s.logicalCount = f.getInt(top, "logical_gpus", 1);
  // Overrides the count that is reported, not the handles that are written: with two GPUs and
  // physical_count 100, the caller gets two handles and a count of 100.
  if (f.has(top, "physical_count")) {
    s.hasRawPhysicalCount = true;
    s.rawPhysicalCount = f.getInt(top, "physical_count");
  }
  if (f.has(top, "logical_count")) {
    s.hasRawLogicalCount = true;
    s.rawLogicalCount = f.getInt(top, "logical_count");
  }
  for (long long id : f.getIntList(top, "missing")) s.missing.insert(static_cast<std::uint32_t>(id));
  for (long long id : f.getIntList(top, "fail")) s.failing.insert(static_cast<std::uint32_t>(id));
  char report[MAX_PATH] = {};
  const DWORD reportLength = GetEnvironmentVariableA("ORVANTA_DOUBLE_REPORT", report, sizeof report);
  // GetEnvironmentVariableA returns 0 for an unset variable and the size needed when the buffer is
  // too small, so both tests are required to accept only a complete path.
  if (reportLength > 0 && reportLength < sizeof report) s.unloadReport = report;
  // The limit matters beyond this loop: physicalGpus writes one handle per GPU without a check of
  // its own. A gap in the section numbers ends the list early.
  for (int i = 0; i < 64; ++i) {
    const std::string sec = "nvidia.gpu" + std::to_string(i);
    if (!f.hasSection(sec)) break;
    SimGpu g;
    g.bus = f.getInt(sec, "bus", i + 1);
    // The device id goes in the high half and the vendor id in the low half: device 0x0640 with
    // vendor 0x10DE gives 0x064010DE.
    g.deviceWord = static_cast<std::uint32_t>((f.getInt(sec, "device", 0) << 16) |
                                              (f.getInt(sec, "vendor", 0x10DE) & 0xFFFF));
    g.subsystemWord = static_cast<std::uint32_t>((f.getInt(sec, "sub_device", 0) << 16) |
                                                 (f.getInt(sec, "sub_vendor", 0) & 0xFFFF));
    g.revision = static_cast<std::uint32_t>(f.getInt(sec, "revision", 0xA1));
    g.name = f.getString(sec, "name", "GeForce");
    g.nameUnterminated = f.getInt(sec, "name_unterminated") != 0;
    g.bios = f.getString(sec, "bios", "");
    g.biosUnterminated = f.getInt(sec, "bios_unterminated") != 0;
    g.frameBufferKB = static_cast<unsigned long long>(f.getInt(sec, "frame_buffer_kb", 0));
    g.frameBufferWrite64 = f.getInt(sec, "frame_buffer_write64") != 0;
    g.busWidth = static_cast<std::uint32_t>(f.getInt(sec, "bus_width", 0));
    g.location = static_cast<std::uint32_t>(f.getInt(sec, "memory_location", 0));
    g.memoryType = static_cast<std::uint32_t>(f.getInt(sec, "memory_type", 0));
    g.cores = static_cast<std::uint32_t>(f.getInt(sec, "cores", 0));
    g.tpc = static_cast<std::uint32_t>(f.getInt(sec, "tpc", 0));
    g.tpcMask = static_cast<std::uint32_t>(f.getInt(sec, "tpc_mask", 0));
    g.sm = static_cast<std::uint32_t>(f.getInt(sec, "sm", 0));
    g.sp = static_cast<std::uint32_t>(f.getInt(sec, "sp", 0));
    g.sensorTargets = f.getIntList(sec, "sensor_targets");
    g.sensorTemps = f.getIntList(sec, "sensor_temps");
    // May exceed the sensors listed, to report more sensors than thermalSettings fills in.
    g.sensorCount = f.getInt(sec, "sensor_count", static_cast<long long>(g.sensorTargets.size()));
    g.tempSequence = f.getIntList(sec, "temp_sequence");
    g.stateIds = f.getIntList(sec, "state_ids");
    g.gpuKHz = f.getIntList(sec, "gpu_khz");
    g.memKHz = f.getIntList(sec, "mem_khz");
    g.shaderKHz = f.getIntList(sec, "shader_khz");
    g.millivolts = f.getIntList(sec, "millivolts");
    // Must follow state_ids, whose length is its default. level_count further down in turn
    // defaults to this value.
    g.states = f.getInt(sec, "states", static_cast<long long>(g.stateIds.size()));
    g.statesAfter = f.getInt(sec, "states_after", -1);
    g.statesAfterCalls = f.getInt(sec, "states_after_calls", 1);
    if (f.has(sec, "raw_state_count")) {
      g.hasRawStateCount = true;
      g.rawStateCount = f.getInt(sec, "raw_state_count");
    }
    if (f.has(sec, "raw_clock_count")) {
      g.hasRawClockCount = true;
      g.rawClockCount = f.getInt(sec, "raw_clock_count");
    }
    if (f.has(sec, "raw_voltage_count")) {
      g.hasRawVoltageCount = true;
      g.rawVoltageCount = f.getInt(sec, "raw_voltage_count");
    }
    // Without an explicit value the first listed state is the current one, or 0 when no ids are
    // given.
    g.currentState = f.getInt(sec, "current_state", at(g.stateIds, 0));
    g.levelCount = f.getInt(sec, "level_count", g.states);
    g.fanRpm = f.getInt(sec, "fan_rpm", 0);
    g.fanPercent = f.getInt(sec, "fan_percent", 0);
    g.coolerCount = f.getInt(sec, "cooler_count", 1);
    g.coolerType = f.getInt(sec, "cooler_type", 1);
    g.gpuUsage = f.getInt(sec, "gpu_usage", 0);
    g.memoryControllerUsage = f.getInt(sec, "mc_usage", 0);
    g.usageDelayMs = f.getInt(sec, "usage_delay_ms", 0);
    g.perfDecrease = f.getInt(sec, "perf_decrease", -1);
    s.gpus.push_back(g);
  }
  for (int i = 0; i < 128; ++i) {
    const std::string sec = "nvidia.display" + std::to_string(i);
    if (!f.hasSection(sec)) break;
    SimDisplay d;
    d.gpus = f.getIntList(sec, "gpus");
    d.dedicatedKB = f.getInt(sec, "dedicated_kb", 0);
    d.availableKB = f.getInt(sec, "available_kb", 0);
    s.displays.push_back(d);
  }
}

// Inverse of gpuHandle: base + 0x100 is GPU 0 and base + 0x200 is GPU 1. The base itself and
// values between steps are refused. The lower bound comes first because the unsigned subtraction
// would wrap for smaller handles.
SimGpu* gpuOf(Handle h) {
  Simulation& s = sim();
  if (h < kGpuBase + 0x100 || (h - kGpuBase) % 0x100 != 0) return nullptr;
  const std::size_t i = (h - kGpuBase) / 0x100 - 1;
  return i < s.gpus.size() ? &s.gpus[i] : nullptr;
}

// The i + 1 keeps the bare base from being a valid handle.
Handle gpuHandle(std::size_t i) { return kGpuBase + 0x100 * (i + 1); }

// Same scheme as gpuOf with steps of 0x10, matching displayByIndex: base + 0x20 is display 1.
SimDisplay* displayOf(Handle h) {
  Simulation& s = sim();
  if (h < kDisplayBase + 0x10 || (h - kDisplayBase) % 0x10 != 0) return nullptr;
  const std::size_t i = (h - kDisplayBase) / 0x10 - 1;
  return i < s.displays.size() ? &s.displays[i] : nullptr;
}

// Wraps modulo 2^32, so a scenario value of -1 reaches the caller as 0xFFFFFFFF.
std::uint32_t u32(long long v) { return static_cast<std::uint32_t>(v); }

// The caller's buffer must hold 64 bytes, as both branches write all of them.
void putText(char* out, const std::string& text, bool unterminated) {
  if (unterminated) {
    // All 64 bytes used, no terminator.
    for (std::size_t i = 0; i < 64; ++i) out[i] = text.empty() ? 'X' : text[i % text.size()];
    return;
  }
  std::memset(out, 0, 64);
  // At most 63 bytes are copied, so the zero in the last byte stays as terminator.
  std::memcpy(out, text.data(), text.size() < 63 ? text.size() : 63);
}

// ---- Entry points ----

int __cdecl initialize() { return sim().initializeFails ? kError : kOk; }

int __cdecl displayByIndex(std::uint32_t index, Handle* display) {
  if (index >= sim().displays.size()) return kEndEnumeration;
  *display = kDisplayBase + 0x10 * (index + 1);
  return kOk;
}

int __cdecl logicalGpus(Handle* handles, std::uint32_t* count) {
  Simulation& s = sim();
  // Limits the handles written to 64. A logical_count in the scenario changes only the number
  // reported.
  const long long n = s.logicalCount < 64 ? s.logicalCount : 64;
  for (long long i = 0; i < n; ++i) handles[i] = kLogicalBase + 0x100 * (static_cast<Handle>(i) + 1);
  *count = u32(s.hasRawLogicalCount ? s.rawLogicalCount : n);
  return kOk;
}

// The caller's array needs room for all simulated GPUs, up to 64, whatever count the scenario
// makes this report.
int __cdecl physicalGpus(Handle* handles, std::uint32_t* count) {
  Simulation& s = sim();
  for (std::size_t i = 0; i < s.gpus.size(); ++i) handles[i] = gpuHandle(i);
  *count = u32(s.hasRawPhysicalCount ? s.rawPhysicalCount : static_cast<long long>(s.gpus.size()));
  return kOk;
}

int __cdecl physicalGpusOfDisplay(Handle display, Handle* handles, std::uint32_t* count) {
  SimDisplay* d = displayOf(display);
  if (d == nullptr) return kInvalidHandle;
  std::uint32_t n = 0;
  for (long long g : d->gpus) {
    // GPU numbers that do not exist are skipped and the rest close up: with two GPUs, the list
    // 0,5,1 yields the handles of 0 and 1 and a count of 2. Order and repeats are kept.
    if (g >= 0 && static_cast<std::size_t>(g) < sim().gpus.size() && n < 64) {
      handles[n++] = gpuHandle(static_cast<std::size_t>(g));
    }
  }
  *count = n;
  return kOk;
}

// Declares g for the code after it and returns before any output is written when the handle is
// unknown. It expands to two statements, so it must stand directly in a function body, not under
// an unbraced if.
#define GPU_OR_FAIL(h)              \
  SimGpu* g = gpuOf(h);             \
  if (g == nullptr) return kInvalidHandle

int __cdecl busNumber(Handle h, std::uint32_t* out) {
  GPU_OR_FAIL(h);
  *out = u32(g->bus);
  return kOk;
}

int __cdecl pciIdentifiers(Handle h, std::uint32_t* device, std::uint32_t* subsystem,
                           std::uint32_t* revision, std::uint32_t* extended) {
  GPU_OR_FAIL(h);
  *device = g->deviceWord;
  *subsystem = g->subsystemWord;
  *revision = g->revision;
  *extended = g->deviceWord >> 16;
  return kOk;
}

int __cdecl fullName(Handle h, char* text) {
  GPU_OR_FAIL(h);
  putText(text, g->name, g->nameUnterminated);
  return kOk;
}

int __cdecl vbiosVersion(Handle h, char* text) {
  GPU_OR_FAIL(h);
  // A GPU without BIOS text fails the query, unless an unterminated text was asked for; putText
  // then fills the buffer with X.
  if (g->bios.empty() && !g->biosUnterminated) return kError;
  putText(text, g->bios, g->biosUnterminated);
  return kOk;
}

// Word 0 of a record holds its size in the low half and its version in the high half: 68 bytes at
// version 1 is 0x00010044. The caller must set it before the call.
bool versionIs(const std::uint32_t* record, std::uint32_t bytes, std::uint32_t version) {
  return record[0] == ((bytes & 0xFFFFu) | (version << 16));
}

int __cdecl thermalSettings(Handle h, std::uint32_t sensor, std::uint32_t* record) {
  GPU_OR_FAIL(h);
  if (!versionIs(record, 68, 1) || sensor != 15) return kError;
  // The index is the number of earlier accepted queries: offsets 0,5 on a temperature of 60 give
  // 60, 65, 60. Refused calls return above and do not advance it.
  const long long offset =
      g->tempSequence.empty() ? 0 : g->tempSequence[g->thermalCalls % g->tempSequence.size()];
  ++g->thermalCalls;
  record[1] = u32(g->sensorCount);
  // The 68-byte record has room for three entries: 2 header words plus 3 times 5 words make 17.
  // The count in word 1 is not limited in this way.
  for (std::size_t i = 0; i < 3 && i < g->sensorTargets.size(); ++i) {
    std::uint32_t* e = record + 2 + 5 * i;
    e[0] = 1;
    e[1] = 0;
    e[2] = 127;
    e[3] = u32(at(g->sensorTemps, i) + offset);
    e[4] = u32(g->sensorTargets[i]);
  }
  return kOk;
}

int __cdecl memoryBus(Handle h, std::uint32_t* width, std::uint32_t* location) {
  GPU_OR_FAIL(h);
  *width = g->busWidth;
  *location = g->location;
  return kOk;
}

// Generates the getters that copy one SimGpu field to the caller. The function and the field may
// share a name, since the field is reached only through g.
#define GPU_WORD(fn, field)                       \
  int __cdecl fn(Handle h, std::uint32_t* out) {  \
    GPU_OR_FAIL(h);                               \
    *out = g->field;                              \
    return kOk;                                   \
  }
GPU_WORD(memoryType, memoryType)
GPU_WORD(coreCount, cores)
GPU_WORD(tpcCount, tpc)
GPU_WORD(tpcMask, tpcMask)
GPU_WORD(smCount, sm)
GPU_WORD(spCount, sp)
#undef GPU_WORD

int __cdecl frameBufferSize(Handle h, std::uint32_t* out) {
  GPU_OR_FAIL(h);
  if (g->frameBufferWrite64) {
    // A driver that writes the size as a 64-bit value.
    const std::uint64_t v = g->frameBufferKB;
    // Writes eight bytes through a pointer typed for four, so the upper half lands just after
    // *out. A caller that reserves only 32 bits gets the neighbouring memory overwritten.
    std::memcpy(out, &v, sizeof v);
  } else {
    *out = u32(static_cast<long long>(g->frameBufferKB));
  }
  return kOk;
}

// The 9364 bytes are 5 header words plus 16 states of 146 words, 2341 words in all. The header
// counts can be forced independently of the states actually filled in.
int __cdecl perfStates(Handle h, std::uint32_t* record) {
  GPU_OR_FAIL(h);
  if (!versionIs(record, 9364, 2)) return kError;
  ++g->perfCalls;
  long long states = g->states;
  // perfCalls already includes this call. With states_after_calls at 1, the first query reports
  // states and the second is the first to report statesAfter.
  if (g->statesAfter >= 0 && g->perfCalls > static_cast<unsigned long long>(g->statesAfterCalls)) {
    states = g->statesAfter;
  }
  // The record holds 16 states, so no more are written even if the header reports a higher number.
  const long long filled = states < 16 ? states : 16;
  record[2] = u32(g->hasRawStateCount ? g->rawStateCount : states);
  record[3] = u32(g->hasRawClockCount ? g->rawClockCount : 3);
  record[4] = u32(g->hasRawVoltageCount ? g->rawVoltageCount : 1);
  for (long long i = 0; i < filled; ++i) {
    // A state takes 146 words: 2 of its own, 32 clock slots of 3 words and 16 voltage slots of 3
    // words.
    std::uint32_t* s = record + 5 + 146 * i;
    const std::size_t k = static_cast<std::size_t>(i);
    // A state without a listed id gets its position as id.
    s[0] = u32(at(g->stateIds, k, i));
    s[1] = 0;
    std::uint32_t* c = s + 2;
    // In each slot word 0 is the domain and word 2 the value; word 1 is left as the caller had it.
    // The domains used are 0 for the GPU, 4 for memory and 7 for the shader clock.
    c[0] = 0; c[2] = u32(at(g->gpuKHz, k));
    c[3] = 4; c[5] = u32(at(g->memKHz, k));
    c[6] = 7; c[8] = u32(at(g->shaderKHz, k));
    // Further clock slots hold another domain, so a count beyond the real
    // entries changes nothing.
    for (int extra = 3; extra < 32; ++extra) c[3 * extra] = 99;
    // The voltages start after the 32 clock slots, 32 times 3 words further on.
    std::uint32_t* v = c + 96;
    v[0] = 0; v[2] = u32(at(g->millivolts, k));
    for (int extra = 1; extra < 16; ++extra) v[3 * extra] = 99;
  }
  return kOk;
}

int __cdecl levelClocks(Handle h, std::uint32_t level, std::uint32_t* record) {
  GPU_OR_FAIL(h);
  if (!versionIs(record, 10868, 1)) return kError;
  // Level 0 is answered even when the level count is 0. Otherwise the level must be below the
  // count: with three levels, level 3 fails.
  if (static_cast<long long>(level) >= g->levelCount && level != 0) return kError;
  record[1] = u32(g->levelCount);
  std::uint32_t* e = record + 7;  // entries of 7 words from byte 28
  // A zero GPU entry first: only non-zero frequencies count.
  e[0] = 0; e[2] = 0;
  // Domain 0 again, now with the real frequency. A reader that stops at the first entry of the
  // domain would report 0.
  e[7] = 0; e[9] = u32(at(g->gpuKHz, level));
  e[14] = 4; e[16] = u32(at(g->memKHz, level));
  e[21] = 7; e[23] = u32(at(g->shaderKHz, level));
  return kOk;
}

int __cdecl currentPerfState(Handle h, std::uint32_t* state) {
  GPU_OR_FAIL(h);
  *state = u32(g->currentState);
  return kOk;
}

int __cdecl fanTachometer(Handle h, std::uint32_t* rpm) {
  GPU_OR_FAIL(h);
  *rpm = u32(g->fanRpm);
  return kOk;
}

int __cdecl coolerSettings(Handle h, std::uint32_t index, std::uint32_t* record) {
  GPU_OR_FAIL(h);
  if (!versionIs(record, 968, 2) || index != 7) return kError;
  // The count comes from the scenario, but only the first cooler's entry is written below, so a
  // count of 2 leaves the second entry as the caller had it.
  record[1] = u32(g->coolerCount);
  std::uint32_t* e = record + 2;
  e[0] = u32(g->coolerType);
  e[6] = u32(g->fanPercent);
  return kOk;
}

int __cdecl perfDecreaseInfo(Handle h, std::uint32_t* reasons) {
  GPU_OR_FAIL(h);
  // Only negative values mean failure; 0 is a successful answer with no reason bits set.
  if (g->perfDecrease < 0) return kError;
  *reasons = u32(g->perfDecrease);
  return kOk;
}

int __cdecl usages(Handle h, std::uint32_t* record) {
  GPU_OR_FAIL(h);
  if (!versionIs(record, 136, 1)) return kError;
  if (g->usageDelayMs > 0) {
    // A driver call that blocks: the caller's thread stays inside this library.
    ++g_callsInProgress;
    // Written after the counter was raised, so a test that waits for this line finds the call in
    // progress.
    report("slow usage call started\n");
    Sleep(static_cast<DWORD>(g->usageDelayMs));
    // Lowered as soon as the wait ends, before the record is filled in.
    --g_callsInProgress;
  }
  record[1] = 1;
  record[3] = u32(g->gpuUsage);
  record[7] = u32(g->memoryControllerUsage);
  return kOk;
}

int __cdecl displayDriverMemory(Handle display, std::uint32_t* record) {
  Simulation& s = sim();
  // Counted before any check, so queries with a bad handle or version are included.
  ++s.displayMemoryCalls;
  // As the driver: handle 0 means the default display, the first one.
  SimDisplay* d = nullptr;
  if (display == 0) {
    ++s.defaultDisplayMemoryCalls;
    if (!s.displays.empty()) d = &s.displays[0];
  } else {
    d = displayOf(display);
  }
  // The handle is checked before the version, so a call with both wrong gets kInvalidHandle.
  if (d == nullptr) return kInvalidHandle;
  if (!versionIs(record, 24, 2)) return kError;
  // Words 1 and 2 both carry the dedicated size; words 3 and 4 are not written.
  record[1] = u32(d->dedicatedKB);
  record[2] = u32(d->dedicatedKB);
  record[5] = u32(d->availableKB);
  return kOk;
}

int __cdecl failing() { return kError; }
// Stands in for every failing function except initialize, including those with more parameters.
// Under __cdecl the caller removes the arguments, so the ones not declared here do no harm to the
// stack.
int __cdecl failing1(Handle) { return kError; }

// Pairs a function id with its address. The address is untyped so that functions of different
// signatures fit in one table.
struct EntryPoint {
  std::uint32_t id;
  void* function;
};

// NVAPI hands out __cdecl entry points only: a function of another calling
// convention does not convert here, so a 32-bit build refuses it.
template <typename R, typename... Args>
void* fp(R(__cdecl* f)(Args...)) {
  // The signature is lost here, so whoever resolves the function must cast it back to the exact
  // type before calling.
  return reinterpret_cast<void*>(f);
}

}  // namespace

// Test hook: how the library drove the double. "display_memory_calls",
// "default_display_memory_calls" (handle 0), "calls_in_progress",
// "perf_state_calls" (performance-state queries over every GPU) and
// "perf_state_calls.<n>" (those of GPU n); -1 otherwise.
extern "C" __declspec(dllexport) long long __cdecl NvapiDouble_Query(const char* what) {
  if (what == nullptr) return -1;
  // Does not load the scenario: before the first nvapi_QueryInterface call the counters are 0 and
  // there are no GPUs.
  const Simulation& s = sim();
  if (std::strcmp(what, "display_memory_calls") == 0) return s.displayMemoryCalls;
  if (std::strcmp(what, "default_display_memory_calls") == 0) return s.defaultDisplayMemoryCalls;
  if (std::strcmp(what, "calls_in_progress") == 0) return g_callsInProgress.load();
  if (std::strcmp(what, "perf_state_calls") == 0) {
    long long sum = 0;
    // perfCalls grows only for queries with a valid handle and version word, so refused ones are
    // missing from this sum.
    for (const SimGpu& gpu : s.gpus) sum += gpu.perfCalls;
    return sum;
  }
  if (std::strncmp(what, "perf_state_calls.", 17) == 0) {
    const long long n = std::atoll(what + 17);
    // The number follows the 17 characters of the prefix and is the zero-based GPU position:
    // "perf_state_calls.1" asks for the second GPU.
    if (n < 0 || n >= static_cast<long long>(s.gpus.size())) return -1;
    return s.gpus[static_cast<std::size_t>(n)].perfCalls;
  }
  return -1;
}

// Unloaded by FreeLibrary (reserved is null; at process exit it is not) while
// a call still runs inside the double: the caller would return into unmapped
// code. Reported for the test to see.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // The counter covers only usage calls with a delay, so other calls still running do not trigger
  // the report.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr && g_callsInProgress.load() > 0) {
    report("unloaded during a call\n");
  }
  return TRUE;
}

// Loads the scenario on first use and then resolves an id without requiring initialize to have
// been called. An id that is neither in the table nor listed as failing gives null, the same
// answer as for a missing one.
extern "C" __declspec(dllexport) void* __cdecl nvapi_QueryInterface(unsigned int id) {
  load();
  const Simulation& s = sim();
  // Checked before the failing set, so an id listed in both is missing.
  if (s.missing.count(id) != 0) return nullptr;
  // The failing set is consulted before the table, so even an id the table lacks resolves to a
  // failing function. The initialize id gets the variant without parameters.
  if (s.failing.count(id) != 0) return id == 0x0150E828u ? fp(&failing) : fp(&failing1);
  // A new entry point needs its row here to be reachable. fp checks the calling convention but not
  // the parameters, so those must be matched to the library's types by hand.
  static const EntryPoint table[] = {
      {0x0150E828u, fp(&initialize)},
      {0x9ABDD40Du, fp(&displayByIndex)},
      {0x48B3EA59u, fp(&logicalGpus)},
      {0xE5AC921Fu, fp(&physicalGpus)},
      {0x34EF9506u, fp(&physicalGpusOfDisplay)},
      {0x1BE0B8E5u, fp(&busNumber)},
      {0x2DDFB66Eu, fp(&pciIdentifiers)},
      {0xCEEE8E9Fu, fp(&fullName)},
      {0xE3640A56u, fp(&thermalSettings)},
      {0x11104158u, fp(&memoryBus)},
      {0x57F7CAACu, fp(&memoryType)},
      {0xC7026A87u, fp(&coreCount)},
      {0x4E2F76A8u, fp(&tpcCount)},
      {0x4A35DF54u, fp(&tpcMask)},
      {0xAE5FBCFEu, fp(&smCount)},
      {0xB6D62591u, fp(&spCount)},
      {0xBA94C56Eu, fp(&perfStates)},
      {0x46FBEB03u, fp(&frameBufferSize)},
      {0xA561FD7Du, fp(&vbiosVersion)},
      {0x1EA54A3Bu, fp(&levelClocks)},
      {0x927DA4F6u, fp(&currentPerfState)},
      {0x5F608315u, fp(&fanTachometer)},
      {0xDA141340u, fp(&coolerSettings)},
      {0x189A1FDFu, fp(&usages)},
      {0x774AA982u, fp(&displayDriverMemory)},
      {0x7F7F4600u, fp(&perfDecreaseInfo)},
  };
  for (const EntryPoint& e : table) {
    if (e.id == id) return e.function;
  }
  return nullptr;
}

// Compares the full signature, parameters included, which the table's conversion through fp does
// not do.
static_assert(std::is_same_v<decltype(&perfDecreaseInfo), Karvexnm::NvPerfDecreaseFn>,
              "the performance-decrease query has the type the library calls it through");
static_assert(std::is_same_v<decltype(&nvapi_QueryInterface), Karvexnm::NvQueryInterfaceFn>,
              "nvapi_QueryInterface has the type the library calls it through");
