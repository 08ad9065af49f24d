// Test double of the NVIDIA CUDA driver library "nvcuda.dll": devices from
// the scenario file named by ORVANTA_SCENARIO (sections "cuda" and
// "cuda.deviceN"; keys in tests/doubles/README.md). Every entry point uses
// the standard calling convention on 32-bit Windows and is exported
// undecorated. Never shipped.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/doubles/scenario_file.h"

// Answers CUDA driver calls with devices described by a scenario. cuInit parses the scenario once
// into a shared static and, when it succeeds, opens the gate that the other entry points check, so
// a query made before it fails. A device handle is just its ordinal, which also names the scenario
// section. Values are looked up in the parsed file during each call instead of being copied into a
// structure.
#define CUDA_EXPORT extern "C" __declspec(dllexport)

namespace {

using testdoubles::ScenarioFile;
using CUresult = int;
using CUdevice = int;

constexpr CUresult CUDA_SUCCESS = 0;
constexpr CUresult CUDA_ERROR_INVALID_VALUE = 1;
constexpr CUresult CUDA_ERROR_NOT_INITIALIZED = 3;
constexpr CUresult CUDA_ERROR_INVALID_DEVICE = 101;

// The layout is the contract with the caller: 14 consecutive ints, copied out as a whole.
// Reordering or adding a field would shift later values or write past the caller's record.
struct CUdevprop {
  int maxThreadsPerBlock;
  int maxThreadsDim[3];
  int maxGridSize[3];
  int sharedMemPerBlock;
  int totalConstantMemory;
  int SIMDWidth;
  int memPitch;
  int regsPerBlock;
  int clockRate;
  int textureAlign;
};

// loaded stays true once the file has been read, while initialized follows the result of cuInit
// and can become false again. devices counts sections, independently of the device_count key.
struct Simulation {
  bool loaded = false;
  bool initialized = false;
  ScenarioFile file;
  int devices = 0;
};

Simulation& sim() {
  static Simulation s;
  return s;
}

// Sections are counted from 0 up to the first gap, so cuda.device0, 1 and 3 give two devices and
// the last is unreachable.
void load() {
  Simulation& s = sim();
  if (s.loaded) return;
  s.loaded = true;
  s.file = ScenarioFile::fromEnvironment();
  while (s.file.hasSection("cuda.device" + std::to_string(s.devices))) ++s.devices;
}

std::string section(CUdevice d) { return "cuda.device" + std::to_string(d); }

// The bound is the number of sections. If device_count claims 4 but two sections exist, only
// devices 0 and 1 are valid.
bool validDevice(CUdevice d) { return sim().initialized && d >= 0 && d < sim().devices; }

long long value(CUdevice d, const char* key, long long fallback) {
  return sim().file.getInt(section(d), key, fallback);
}

// A list shorter than i + 1 yields the fallback, so a scenario may leave out trailing elements.
int item(CUdevice d, const char* key, std::size_t i, int fallback) {
  const std::vector<long long> v = sim().file.getIntList(section(d), key);
  return i < v.size() ? static_cast<int>(v[i]) : fallback;
}

// Calls that fail for every device (comma list of entry-point names).
bool failing(const char* name) {
  const std::string list = sim().file.getString("cuda", "fail", "");
  std::size_t start = 0;
  // Using <= lets an empty last word take one more pass. For "a, b" the words are "a" and, after
  // trimming, "b"; start then becomes 5, past the size of 4, and the loop ends.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string word = list.substr(start, end - start);
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (word == name) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// This is the only entry point that loads the scenario. Nonzero flags return before initialized is
// touched, so such a call leaves an earlier successful start in force.
CUDA_EXPORT CUresult WINAPI cuInit(unsigned int flags) {
  load();
  if (flags != 0) return CUDA_ERROR_INVALID_VALUE;
  const CUresult result = static_cast<CUresult>(sim().file.getInt("cuda", "init_result", 0));
  // A nonzero init_result is handed back unchanged and keeps the other entry points closed.
  sim().initialized = result == CUDA_SUCCESS;
  return result;
}

// device_count overrides the reported number only; cuDeviceGet still accepts ordinals by the
// number of sections.
CUDA_EXPORT CUresult WINAPI cuDeviceGetCount(int* count) {
  if (!sim().initialized) return CUDA_ERROR_NOT_INITIALIZED;
  if (count == nullptr) return CUDA_ERROR_INVALID_VALUE;
  if (failing("cuDeviceGetCount")) return CUDA_ERROR_INVALID_VALUE;
  *count = static_cast<int>(sim().file.getInt("cuda", "device_count", sim().devices));
  return CUDA_SUCCESS;
}

CUDA_EXPORT CUresult WINAPI cuDeviceGet(CUdevice* device, int ordinal) {
  if (!sim().initialized) return CUDA_ERROR_NOT_INITIALIZED;
  if (device == nullptr || ordinal < 0 || ordinal >= sim().devices) return CUDA_ERROR_INVALID_DEVICE;
  *device = ordinal;
  return CUDA_SUCCESS;
}

CUDA_EXPORT CUresult WINAPI cuDeviceGetName(char* name, int length, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  // A length of zero or less must be refused here, because length - 1 is converted to an unsigned
  // size below and would become huge. With length 8, a ten-character name is cut to 7 characters
  // and the terminator goes to index 7.
  if (name == nullptr || length <= 0) return CUDA_ERROR_INVALID_VALUE;
  const std::string text = sim().file.getString(section(device), "name", "");
  // Like the driver: at most length - 1 characters and a terminator.
  const std::size_t copy = text.size() < static_cast<std::size_t>(length - 1) ? text.size()
                                                                            : static_cast<std::size_t>(length - 1);
  std::memcpy(name, text.data(), copy);
  name[copy] = '\0';
  return CUDA_SUCCESS;
}

// The old entry point: 32 bits, saturated for a card above 4 GB.
CUDA_EXPORT CUresult WINAPI cuDeviceTotalMem(unsigned int* bytes, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  if (bytes == nullptr) return CUDA_ERROR_INVALID_VALUE;
  // The value is compared in 64 bits before narrowing. A total_mem of 4294967296 would otherwise
  // wrap to 0; it becomes 0xFFFFFFFF.
  const unsigned long long total = static_cast<unsigned long long>(value(device, "total_mem", 0));
  *bytes = total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(total);
  return CUDA_SUCCESS;
}

// The size_t entry point of later drivers (saturated where size_t has 32 bits).
CUDA_EXPORT CUresult WINAPI cuDeviceTotalMem_v2(std::size_t* bytes, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  if (bytes == nullptr) return CUDA_ERROR_INVALID_VALUE;
  const unsigned long long total = static_cast<unsigned long long>(value(device, "total_mem", 0));
  const unsigned long long limit = static_cast<std::size_t>(-1);
  *bytes = static_cast<std::size_t>(total > limit ? limit : total);
  return CUDA_SUCCESS;
}

CUDA_EXPORT CUresult WINAPI cuDeviceGetProperties(CUdevprop* prop, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  if (prop == nullptr) return CUDA_ERROR_INVALID_VALUE;
  // Checked after the pointer, since the simulated failure writes to the whole record.
  if (failing("cuDeviceGetProperties")) {
    // A failing call may still scribble over the record.
    std::memset(prop, 0x5A, sizeof *prop);
    return CUDA_ERROR_INVALID_VALUE;
  }
  // Starts zeroed and is filled locally, so a missing key reads as 0 and the caller gets the
  // record in one assignment.
  CUdevprop p{};
  p.maxThreadsPerBlock = static_cast<int>(value(device, "max_threads_per_block", 0));
  for (std::size_t i = 0; i < 3; ++i) {
    p.maxThreadsDim[i] = item(device, "max_threads_dim", i, 0);
    p.maxGridSize[i] = item(device, "max_grid_size", i, 0);
  }
  p.sharedMemPerBlock = static_cast<int>(value(device, "shared_mem_per_block", 0));
  p.totalConstantMemory = static_cast<int>(value(device, "total_constant_memory", 0));
  p.SIMDWidth = static_cast<int>(value(device, "simd_width", 0));
  p.memPitch = static_cast<int>(value(device, "mem_pitch", 0));
  p.regsPerBlock = static_cast<int>(value(device, "regs_per_block", 0));
  // This key is separate from the clock_khz of attribute 13, so a scenario can make the two
  // sources disagree.
  p.clockRate = static_cast<int>(value(device, "properties_clock_khz", 0));
  p.textureAlign = static_cast<int>(value(device, "texture_align", 0));
  *prop = p;
  return CUDA_SUCCESS;
}

CUDA_EXPORT CUresult WINAPI cuDeviceComputeCapability(int* major, int* minor, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  if (major == nullptr || minor == nullptr) return CUDA_ERROR_INVALID_VALUE;
  *major = item(device, "compute", 0, 0);
  *minor = item(device, "compute", 1, 0);
  return CUDA_SUCCESS;
}

// Attributes 10 (warp size), 13 (clock rate, kHz) and 16 (multiprocessors).
CUDA_EXPORT CUresult WINAPI cuDeviceGetAttribute(int* result, int attribute, CUdevice device) {
  if (!validDevice(device)) return CUDA_ERROR_INVALID_DEVICE;
  if (result == nullptr) return CUDA_ERROR_INVALID_VALUE;
  const char* key = nullptr;
  switch (attribute) {
    case 10: key = "warp_size"; break;
    case 13: key = "clock_khz"; break;
    case 16: key = "multiprocessors"; break;
    default: return CUDA_ERROR_INVALID_VALUE;
  }
  // An absent key is an error, not a zero, which lets a scenario describe a driver that does not
  // support the attribute.
  if (!sim().file.has(section(device), key)) return CUDA_ERROR_INVALID_VALUE;
  *result = static_cast<int>(value(device, key, 0));
  return CUDA_SUCCESS;
}
