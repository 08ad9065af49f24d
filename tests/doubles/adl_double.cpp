// Test double of the AMD Display Library (atiadlxx.dll): serves simulated
// adapters described by the scenario file named by ORVANTA_SCENARIO (sections
// "ati" and "ati.adapterN"; keys in tests/doubles/README.md). The scenario is
// read by ADL_Main_Control_Create and dropped by ADL_Main_Control_Destroy.
//
// Built twice: the full library, and (ADL_DOUBLE_NO_OVERDRIVE) one that
// exports no Overdrive 5 entry points, like drivers without Overdrive.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "karvex/driver_calls.h"
#include "tests/doubles/double_query.h"
#include "tests/doubles/scenario_file.h"

using testdoubles::ScenarioFile;

namespace {

// ADL's result codes.
constexpr int kOk = 0;
constexpr int kErr = -1;
constexpr int kErrNotInit = -2;
constexpr int kErrInvalidParam = -3;
constexpr int kErrInvalidParamSize = -4;
// Stride of the adapter records in ADL_Adapter_AdapterInfo_Get. The last field written there
// starts at byte 1312 and takes 256 bytes, so it ends at 1568 and stays inside the record.
constexpr std::size_t kInfoSize = 1572;

// A list of values handed out in turn, one per call.
struct Cycle {
  std::vector<long long> values;
  std::size_t next = 0;
  // Returns the value at the cursor and moves the cursor on, wrapping at the end: 60,65 yields 60,
  // 65, 60 and so on. An empty list yields 0, and that early return also keeps the modulus below
  // from dividing by zero.
  long long take() {
    if (values.empty()) return 0;
    const long long v = values[next];
    next = (next + 1) % values.size();
    return v;
  }
};

// One "ati.adapterN" section. Callers address an adapter by its index field, which the scenario
// may set to something other than N. The *Result fields are answers to force: anything but kOk is
// returned before data is written.
struct SimAdapter {
  int index = 0;
  std::string udid, name, display, pnp;
  int bus = 0, device = 0, vendor = 0x1002, present = 1, exist = 1;
  // Fields to write without a terminator, by their scenario key: udid, name, display, pnp or
  // memory_type. Other names in the set have no effect.
  std::set<std::string> unterminated;
  long long memorySize = 0, memoryBandwidth = 0;
  std::string memoryType;
  int memoryResult = kOk;
  Cycle temperature, fanPercent, fanRpm;
  int temperatureResult = kOk, fanPercentResult = kOk, fanRpmResult = kOk;
  // Kept apart from the level lists so that a scenario can report a count that differs from the
  // data it supplies.
  long long odLevelCount = 0;
  int odParametersResult = kOk, odLevelsResult = kOk;
  // Flat triples: six values make two levels, and level 1 starts at element 3.
  std::vector<long long> defaultLevels, currentLevels;  // engine, memory, vddc per level
};

// State behind all the exports. Create refills the adapters and the forced results; calls and
// levelCalls keep counting across Create and Destroy, while levelSizeRejections restarts with each
// load.
struct Double {
  bool created = false;
  int createResult = kOk;
  // The enumConnected argument of the latest Create that got past its callback check; -1 until
  // then. Destroy leaves it in place so that it can still be queried.
  int connected = -1;
  long long reportedAdapters = 0;
  int numberResult = kOk, infoResult = kOk;
  std::vector<SimAdapter> adapters;
  long long calls = 0;
  long long levelCalls = 0;  // Overdrive performance-level queries
  long long levelSizeRejections = 0;  // level buffers not sized for the adapter's levels
  void* kept = nullptr;  // memory obtained through the caller's allocation callback
};

Double g;

// Blanks around a name are trimmed and empty items dropped: " name , pnp,," gives name and pnp.
std::set<std::string> splitNames(const std::string& text) {
  std::set<std::string> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    const std::size_t b = item.find_first_not_of(" \t");
    const std::size_t e = item.find_last_not_of(" \t");
    // An item of blanks alone has no first character to keep. Otherwise both ends exist, and the
    // length counts both: " pnp " has b = 1 and e = 3, so 3 characters.
    if (b != std::string::npos) out.insert(item.substr(b, e - b + 1));
  }
  return out;
}

// Runs on every Create that has a callback, so a changed scenario takes effect after a new Create.
// The old adapters go first, or a second Create would append to them.
void load() {
  const ScenarioFile s = ScenarioFile::fromEnvironment();
  g.adapters.clear();
  g.levelSizeRejections = 0;
  for (int i = 0;; ++i) {
    const std::string sec = "ati.adapter" + std::to_string(i);
    // Sections must be numbered without gaps from 0: with adapter0 and adapter2 present, the loop
    // stops at 1 and adapter2 is not served.
    if (!s.hasSection(sec)) break;
    SimAdapter a;
    a.index = static_cast<int>(s.getInt(sec, "index", i));
    a.udid = s.getString(sec, "udid");
    a.name = s.getString(sec, "name");
    a.display = s.getString(sec, "display");
    a.pnp = s.getString(sec, "pnp");
    a.bus = static_cast<int>(s.getInt(sec, "bus", 0));
    a.device = static_cast<int>(s.getInt(sec, "device", 0));
    a.vendor = static_cast<int>(s.getInt(sec, "vendor", 0x1002));
    a.present = static_cast<int>(s.getInt(sec, "present", 1));
    a.exist = static_cast<int>(s.getInt(sec, "exist", 1));
    a.unterminated = splitNames(s.getString(sec, "unterminated"));
    a.memorySize = s.getInt(sec, "memory_size", 0);
    a.memoryBandwidth = s.getInt(sec, "memory_bandwidth", 0);
    a.memoryType = s.getString(sec, "memory_type");
    a.memoryResult = static_cast<int>(s.getInt(sec, "memory_info_result", kOk));
    a.temperature.values = s.getIntList(sec, "temperature");
    a.fanPercent.values = s.getIntList(sec, "fan_percent");
    a.fanRpm.values = s.getIntList(sec, "fan_rpm");
    a.temperatureResult = static_cast<int>(s.getInt(sec, "temperature_result", kOk));
    a.fanPercentResult = static_cast<int>(s.getInt(sec, "fan_percent_result", kOk));
    a.fanRpmResult = static_cast<int>(s.getInt(sec, "fan_rpm_result", kOk));
    a.defaultLevels = s.getIntList(sec, "default_levels");
    a.currentLevels = s.getIntList(sec, "current_levels");
    // Without default levels, both kinds of level query return the current ones.
    if (a.defaultLevels.empty()) a.defaultLevels = a.currentLevels;
    // Three values make a level and an incomplete one is not counted: seven values give a count of
    // 2. An explicit od_level_count overrides this.
    a.odLevelCount = s.getInt(sec, "od_level_count", static_cast<long long>(a.currentLevels.size() / 3));
    a.odParametersResult = static_cast<int>(s.getInt(sec, "od_parameters_result", kOk));
    a.odLevelsResult = static_cast<int>(s.getInt(sec, "od_levels_result", kOk));
    g.adapters.push_back(a);
  }
  g.createResult = static_cast<int>(s.getInt("ati", "create_result", kOk));
  // Read after the loop because its default is the number of adapters found. A scenario can report
  // more or fewer than AdapterInfo fills in.
  g.reportedAdapters = s.getInt("ati", "adapter_count", static_cast<long long>(g.adapters.size()));
  g.numberResult = static_cast<int>(s.getInt("ati", "number_of_adapters_result", kOk));
  g.infoResult = static_cast<int>(s.getInt("ati", "adapter_info_result", kOk));
}

// Looks up by the index field, not by position. With duplicate indexes the first adapter wins. The
// pointer goes into g.adapters, so it holds only until the next load or Destroy.
SimAdapter* find(int adapterIndex) {
  for (SimAdapter& a : g.adapters) {
    if (a.index == adapterIndex) return &a;
  }
  return nullptr;
}

// Keeps the low 32 bits of the value. Copying bytes avoids any need for the caller's buffer to be
// aligned.
void putWord(unsigned char* p, std::size_t offset, long long value) {
  const std::int32_t v = static_cast<std::int32_t>(value);
  std::memcpy(p + offset, &v, 4);
}

// Reads what the caller filled in beforehand, such as a record's size word or the fan speed type.
std::int32_t getWord(const unsigned char* p, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, p + offset, 4);
  return v;
}

// A 256-byte text field; an unterminated one is filled to the end with the
// text repeated (or 'X') and no terminator.
void putText(unsigned char* p, std::size_t offset, const std::string& text, bool unterminated) {
  char* field = reinterpret_cast<char*>(p + offset);
  // Clearing the whole field removes text left in a reused buffer and supplies the terminator for
  // the copy below.
  std::memset(field, 0, 256);
  if (unterminated) {
    const std::string fill = text.empty() ? std::string("X") : text;
    // "AB" fills the field as ABAB up to byte 255, so a reader that relies on a terminator runs on
    // into the next field.
    for (std::size_t i = 0; i < 256; ++i) field[i] = fill[i % fill.size()];
  } else {
    // Copies 255 bytes at most, which leaves the last byte zero; longer text is cut.
    std::memcpy(field, text.data(), text.size() < 255 ? text.size() : 255);
  }
}

// Also counts the call, even one that is then refused, so an export must use it exactly once.
// Create and Destroy count for themselves because they do not require the created state.
bool ready() {
  ++g.calls;
  return g.created;
}

}  // namespace

// ADL's entry points are __cdecl; the allocation callback it is handed is __stdcall.
#define ADL_EXPORT extern "C" __declspec(dllexport)
using MallocCallback = void*(__stdcall*)(int);

// A null callback is refused before the scenario is read, leaving earlier state as it was. Loading
// comes before the result check because create_result is itself part of the scenario.
ADL_EXPORT int __cdecl ADL_Main_Control_Create(MallocCallback callback, int enumConnected) {
  ++g.calls;
  if (callback == nullptr) return kErrInvalidParam;
  load();
  g.connected = enumConnected;
  // A forced failure returns before the callback is used, though the scenario is already loaded
  // and enumConnected recorded.
  if (g.createResult != kOk) return g.createResult;
  // ADL hands out memory from the caller's allocator; keep one block as it does.
  g.kept = callback(64);
  if (g.kept == nullptr) return kErr;
  // Writes all 64 bytes, so the callback must return a block of at least the size it was asked
  // for.
  std::memset(g.kept, 0xA5, 64);
  g.created = true;
  return kOk;
}

// Answers from the created state alone; the scenario is not read again.
ADL_EXPORT int __cdecl ADL_Main_Control_Refresh() { return ready() ? kOk : kErrNotInit; }

// Succeeds even when nothing was created. The counters survive, so a test can query them after the
// library has shut ADL down.
ADL_EXPORT int __cdecl ADL_Main_Control_Destroy() {
  ++g.calls;
  g.created = false;
  g.adapters.clear();
  g.kept = nullptr;  // the caller's memory; ADL does not free it
  return kOk;
}

ADL_EXPORT int __cdecl ADL_Adapter_NumberOfAdapters_Get(int* count) {
  if (!ready()) return kErrNotInit;
  if (count == nullptr) return kErrInvalidParam;
  // On a forced failure the caller's count stays untouched.
  if (g.numberResult != kOk) return g.numberResult;
  *count = static_cast<int>(g.reportedAdapters);
  return kOk;
}

// inputSize is in bytes and the number of records follows from it: 3144 gives two. Bytes beyond
// the last whole record are ignored.
ADL_EXPORT int __cdecl ADL_Adapter_AdapterInfo_Get(void* info, int inputSize) {
  if (!ready()) return kErrNotInit;
  if (info == nullptr || inputSize <= 0) return kErrInvalidParam;
  if (g.infoResult != kOk) return g.infoResult;
  unsigned char* base = static_cast<unsigned char*>(info);
  const std::size_t records = static_cast<std::size_t>(inputSize) / kInfoSize;
  // The caller must put the record size in word 0 of each record, even those beyond the adapters
  // served. Checking them all before writing means one bad record leaves the whole buffer
  // unchanged.
  for (std::size_t i = 0; i < records; ++i) {
    if (getWord(base + i * kInfoSize, 0) != static_cast<std::int32_t>(kInfoSize)) {
      return kErrInvalidParam;
    }
  }
  // Stops at the smaller of buffer and adapter list: with room for three and two adapters, the
  // third record keeps the caller's contents. Bytes between the fields written here also stay as
  // they were.
  for (std::size_t i = 0; i < records && i < g.adapters.size(); ++i) {
    unsigned char* r = base + i * kInfoSize;
    const SimAdapter& a = g.adapters[i];
    putWord(r, 4, a.index);
    putText(r, 8, a.udid, a.unterminated.count("udid") != 0);
    putWord(r, 264, a.bus);
    putWord(r, 268, a.device);
    putWord(r, 276, a.vendor);
    putText(r, 280, a.name, a.unterminated.count("name") != 0);
    putText(r, 536, a.display, a.unterminated.count("display") != 0);
    putWord(r, 792, a.present);
    putWord(r, 796, a.exist);
    putText(r, 1312, a.pnp, a.unterminated.count("pnp") != 0);
  }
  return kOk;
}

// This record has no size word to check, so the caller must supply at least 272 bytes: 8 for the
// size, 256 for the type text and 8 for the bandwidth.
ADL_EXPORT int __cdecl ADL_Adapter_MemoryInfo_Get(int adapterIndex, void* info) {
  if (!ready()) return kErrNotInit;
  SimAdapter* a = find(adapterIndex);
  if (a == nullptr || info == nullptr) return kErrInvalidParam;
  if (a->memoryResult != kOk) return a->memoryResult;
  unsigned char* p = static_cast<unsigned char*>(info);
  std::memcpy(p, &a->memorySize, 8);
  putText(p, 8, a->memoryType, a->unterminated.count("memory_type") != 0);
  std::memcpy(p + 264, &a->memoryBandwidth, 8);
  return kOk;
}

#if !defined(ADL_DOUBLE_NO_OVERDRIVE)

ADL_EXPORT int __cdecl ADL_Overdrive5_Temperature_Get(int adapterIndex, int controller, void* record) {
  if (!ready()) return kErrNotInit;
  SimAdapter* a = find(adapterIndex);
  if (a == nullptr || record == nullptr || controller != 0) return kErrInvalidParam;
  unsigned char* p = static_cast<unsigned char*>(record);
  if (getWord(p, 0) != 8) return kErrInvalidParam;
  if (a->temperatureResult != kOk) return a->temperatureResult;
  // Taken only after the checks, so a refused or failing call does not use up a value of the
  // sequence.
  putWord(p, 4, a->temperature.take());
  return kOk;
}

ADL_EXPORT int __cdecl ADL_Overdrive5_FanSpeed_Get(int adapterIndex, int controller, void* record) {
  if (!ready()) return kErrNotInit;
  SimAdapter* a = find(adapterIndex);
  if (a == nullptr || record == nullptr || controller != 0) return kErrInvalidParam;
  unsigned char* p = static_cast<unsigned char*>(record);
  if (getWord(p, 0) != 16) return kErrInvalidParam;
  // The caller chooses the unit in word 4, and the answer goes to word 8. Percent and rpm have
  // separate sequences and forced results, so reading one does not advance the other.
  const std::int32_t type = getWord(p, 4);
  if (type == 1) {
    if (a->fanPercentResult != kOk) return a->fanPercentResult;
    putWord(p, 8, a->fanPercent.take());
  } else if (type == 2) {
    if (a->fanRpmResult != kOk) return a->fanRpmResult;
    putWord(p, 8, a->fanRpm.take());
  } else {
    return kErrInvalidParam;
  }
  return kOk;
}

ADL_EXPORT int __cdecl ADL_Overdrive5_ODParameters_Get(int adapterIndex, void* record) {
  if (!ready()) return kErrNotInit;
  SimAdapter* a = find(adapterIndex);
  if (a == nullptr || record == nullptr) return kErrInvalidParam;
  unsigned char* p = static_cast<unsigned char*>(record);
  if (getWord(p, 0) != 56) return kErrInvalidParam;
  if (a->odParametersResult != kOk) return a->odParametersResult;
  // Only the level count is filled in; the rest of the 56 bytes stays as the caller left it. The
  // count determines the record size that ODPerformanceLevels accepts.
  putWord(p, 4, a->odLevelCount);
  return kOk;
}

ADL_EXPORT int __cdecl ADL_Overdrive5_ODPerformanceLevels_Get(int adapterIndex, int isDefault, void* record) {
  if (!ready()) return kErrNotInit;
  // Counted before the arguments are checked, so rejected queries are included, but not those made
  // before Create.
  ++g.levelCalls;
  SimAdapter* a = find(adapterIndex);
  if (a == nullptr || record == nullptr) return kErrInvalidParam;
  unsigned char* p = static_cast<unsigned char*>(record);
  // As the driver: the record must be sized for exactly the adapter's own
  // level count (the one ODParameters reports), not for fewer or more.
  const long long size = getWord(p, 0);
  // The size is an 8-byte header plus 12 bytes per level: three levels need 44, and 32 or 56 is
  // rejected. The arithmetic is 64-bit, so a large count from the scenario does not wrap into a
  // plausible 32-bit size.
  if (a->odLevelCount < 0 || size != 8 + 12 * a->odLevelCount) {
    ++g.levelSizeRejections;
    return kErrInvalidParamSize;
  }
  if (a->odLevelsResult != kOk) return a->odLevelsResult;
  const std::vector<long long>& levels = isDefault ? a->defaultLevels : a->currentLevels;
  const std::size_t room = static_cast<std::size_t>(a->odLevelCount);
  // Copies only levels whose three values all exist. With a count of 3 and seven values, levels 0
  // and 1 are written and level 2 keeps the caller's bytes, yet the call succeeds.
  for (std::size_t i = 0; i < room && (i + 1) * 3 <= levels.size(); ++i) {
    putWord(p, 8 + i * 12, levels[i * 3]);
    putWord(p, 12 + i * 12, levels[i * 3 + 1]);
    putWord(p, 16 + i * 12, levels[i * 3 + 2]);
  }
  return kOk;
}

#endif

// Test hook: a few facts the tests check about how the library drove ADL.
ADL_EXPORT long long __cdecl AdlDouble_Query(const char* what) {
  // Does not go through ready(), so queries work before Create and after Destroy and do not change
  // the call count.
  if (what == nullptr) return -1;
  if (std::strcmp(what, "calls") == 0) return g.calls;
  if (std::strcmp(what, "connected") == 0) return g.connected;
  if (std::strcmp(what, "created") == 0) return g.created ? 1 : 0;
  if (std::strcmp(what, "callback_memory") == 0) return g.kept != nullptr ? 1 : 0;
  if (std::strcmp(what, "level_size_rejections") == 0) return g.levelSizeRejections;
  if (std::strcmp(what, "level_calls") == 0) return g.levelCalls;
  return -1;
}

// The exports have exactly the types the library calls them through: a
// different calling convention on either side fails the 32-bit build here.
#define ADL_SAME_TYPE(fn, type) static_assert(std::is_same_v<decltype(&fn), Karvexnm::type>, #fn)
// In 32-bit builds __stdcall and __cdecl give distinct function pointer types, so this also fixes
// the callback's convention.
static_assert(std::is_same_v<MallocCallback, Karvexnm::AdlMallocCallback>, "allocation callback");
ADL_SAME_TYPE(ADL_Main_Control_Create, AdlMainControlCreateFn);
ADL_SAME_TYPE(ADL_Main_Control_Refresh, AdlNoArgFn);
ADL_SAME_TYPE(ADL_Main_Control_Destroy, AdlNoArgFn);
ADL_SAME_TYPE(ADL_Adapter_NumberOfAdapters_Get, AdlCountFn);
ADL_SAME_TYPE(ADL_Adapter_AdapterInfo_Get, AdlAdapterInfoFn);
ADL_SAME_TYPE(ADL_Adapter_MemoryInfo_Get, AdlAdapterRecordFn);
#if !defined(ADL_DOUBLE_NO_OVERDRIVE)
// Guarded like the definitions, since these functions do not exist in the build without Overdrive.
ADL_SAME_TYPE(ADL_Overdrive5_Temperature_Get, AdlAdapterIndexRecordFn);
ADL_SAME_TYPE(ADL_Overdrive5_FanSpeed_Get, AdlAdapterIndexRecordFn);
ADL_SAME_TYPE(ADL_Overdrive5_ODParameters_Get, AdlAdapterRecordFn);
ADL_SAME_TYPE(ADL_Overdrive5_ODPerformanceLevels_Get, AdlAdapterIndexRecordFn);
#endif
static_assert(std::is_same_v<decltype(&AdlDouble_Query), testdoubles::DoubleQueryFn>, "AdlDouble_Query");
