// Test double of the NVIDIA control-panel library (nvcpl.dll): serves the
// "nvcpl" section of the scenario file named by ORVANTA_SCENARIO (keys in
// tests/doubles/README.md). Never shipped.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <type_traits>

#include "karvex/driver_calls.h"
#include "tests/doubles/scenario_file.h"

namespace {

using testdoubles::ScenarioFile;

// Holds one snapshot of the scenario's "nvcpl" section. `file` is kept beside the parsed fields
// because NvCplGetDataInt looks its keys up at call time, and `failing` holds the indices which
// that call must refuse.
struct Simulation {
  bool loaded = false;
  std::string adapterName, driverText;
  bool textsUnterminated = false;
  bool hasBoardFamily = false;
  long long boardFamily = 0;
  bool displayInfoFails = false, thermalFails = false;
  long long coreTemp = 0, ambientTemp = 0, upperLimit = 0;
  ScenarioFile file;
  std::set<long long> failing;
};

// Reads the scenario on the first call and hands out the same object from then on, so a later
// change to the file or the variable is not seen while the library stays loaded.
Simulation& sim() {
  static Simulation s;
  if (!s.loaded) {
    s.loaded = true;
    s.file = ScenarioFile::fromEnvironment();
    const std::string sec = "nvcpl";
    s.adapterName = s.file.getString(sec, "adapter_name", "");
    s.driverText = s.file.getString(sec, "driver_text", "");
    s.textsUnterminated = s.file.getInt(sec, "texts_unterminated") != 0;
    s.hasBoardFamily = s.file.has(sec, "board_family");
    s.boardFamily = s.file.getInt(sec, "board_family");
    s.displayInfoFails = s.file.getInt(sec, "display_info_fails") != 0;
    s.thermalFails = s.file.getInt(sec, "thermal_fails") != 0;
    s.coreTemp = s.file.getInt(sec, "core_temp");
    s.ambientTemp = s.file.getInt(sec, "ambient_temp");
    s.upperLimit = s.file.getInt(sec, "upper_limit");
    for (long long i : s.file.getIntList(sec, "fail")) s.failing.insert(i);
  }
  return s;
}

// Terminated text is cut to field - 1 characters and no zero is added, so the bytes behind it stay
// as the caller left them. With `unterminated` the text repeats over the whole field: "AB" in five
// bytes gives "ABABA", and an empty text gives a run of X.
void putField(std::uint8_t* record, std::size_t at, std::size_t field, const std::string& text,
              bool unterminated) {
  char* out = reinterpret_cast<char*>(record + at);
  if (unterminated) {
    for (std::size_t i = 0; i < field; ++i) out[i] = text.empty() ? 'X' : text[i % text.size()];
    return;
  }
  std::memcpy(out, text.data(), text.size() < field - 1 ? text.size() : field - 1);
}

}  // namespace

extern "C" __declspec(dllexport) BOOL __cdecl NvCplGetThermalSettings(UINT display, DWORD* core,
                                                                      DWORD* ambient, DWORD* upper) {
  const Simulation& s = sim();
  // Only display 0 exists here. A refused call returns before the three outputs are touched.
  if (s.thermalFails || display != 0) return FALSE;
  *core = static_cast<DWORD>(s.coreTemp);
  *ambient = static_cast<DWORD>(s.ambientTemp);
  *upper = static_cast<DWORD>(s.upperLimit);
  return TRUE;
}

extern "C" __declspec(dllexport) BOOL __cdecl NvGetDisplayInfo(const char* display, void* info) {
  const Simulation& s = sim();
  std::uint8_t* record = static_cast<std::uint8_t*>(info);
  // The caller must fill in the head of the record first: its size at offset 0 and all-ones words
  // at 4 and 12. These are read before any check, so `info` must point to at least 16 readable
  // bytes.
  std::uint32_t size = 0, four = 0, twelve = 0;
  std::memcpy(&size, record, 4);
  std::memcpy(&four, record + 4, 4);
  std::memcpy(&twelve, record + 12, 4);
  if (s.displayInfoFails || display == nullptr || std::strcmp(display, "0") != 0 || size != 2316 ||
      four != 0xFFFFFFFFu || twelve != 0xFFFFFFFFu) {
    return FALSE;
  }
  // The flag word tells the caller whether the family at offset 1744 was filled in; without a
  // "board_family" key both the bit and that field are left out.
  std::uint32_t flags = s.hasBoardFamily ? 0x40000000u : 0u;
  std::memcpy(record + 8, &flags, 4);
  if (s.hasBoardFamily) {
    const std::uint32_t family = static_cast<std::uint32_t>(s.boardFamily);
    std::memcpy(record + 1744, &family, 4);
  }
  // Unterminated texts fill their fields to the record's end.
  putField(record, 280, 256, s.adapterName, s.textsUnterminated);
  putField(record, 536, s.textsUnterminated ? 2316 - 536 : 256, s.driverText, s.textsUnterminated);
  // The unterminated driver text has just covered bytes 536 to 2315, which include the family at
  // 1744, so the family must be written again after it.
  if (s.textsUnterminated && s.hasBoardFamily) {
    const std::uint32_t family = static_cast<std::uint32_t>(s.boardFamily);
    std::memcpy(record + 1744, &family, 4);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) BOOL __cdecl NvCplGetDataInt(long index, long* value) {
  const Simulation& s = sim();
  // A listed index fails even when the scenario also gives it a value.
  if (s.failing.count(index) != 0) return FALSE;
  static const char* const keys[] = {nullptr,          "bus_mode",  "video_memory_mb",
                                     "bus_rate",       nullptr,     nullptr,
                                     nullptr,          "gpu_count", "sli_gpu_count",
                                     "sli_flags"};
  // The index is a position in `keys`, so 7 reads "gpu_count". The range test has to come before
  // the table access, and a key absent from the scenario is a failure, not a zero.
  if (index < 0 || index > 9 || keys[index] == nullptr || !s.file.has("nvcpl", keys[index])) {
    return FALSE;
  }
  *value = static_cast<long>(s.file.getInt("nvcpl", keys[index]));
  return TRUE;
}

// The exports have exactly the types the library calls them through: a
// different calling convention on either side fails the 32-bit build here.
static_assert(std::is_same_v<decltype(&NvCplGetThermalSettings), Karvexnm::NvcplThermalFn>,
              "NvCplGetThermalSettings");
static_assert(std::is_same_v<decltype(&NvGetDisplayInfo), Karvexnm::NvcplDisplayInfoFn>,
              "NvGetDisplayInfo");
static_assert(std::is_same_v<decltype(&NvCplGetDataInt), Karvexnm::NvcplDataIntFn>,
              "NvCplGetDataInt");
