// NVAPI and control-panel records as the driver answers them: random bytes
// as the answer (counts and texts included), decoded by the functions the
// NVIDIA back end calls.
//
// Input: byte 0 picks the record and whether the buffer is cut short; bytes
// 1-4 are the performance state asked for (current clocks) and byte 5 an
// earlier state count (the record is decoded twice); the rest is the
// answer, from the record's first byte, zero-filled to the record's size.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "karvex/nvapi_records.h"

namespace {

using namespace Karvexnm;

constexpr float kUnset = -12345.0f;

std::uint32_t word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

void checkThermal(const std::vector<std::uint32_t>& w, bool whole) {
  GpuRecord r;
  r.gpuTemp = r.boardTemp = r.memoryTemp = r.powerSupplyTemp = kUnset;
  r.gpuTempMin = r.gpuTempMax = kUnset;
  FUZZ_CHECK(decodeNvThermal(w.data(), w.size(), r) == whole);
  // Each temperature is the last entry's with its target, else untouched.
  float want[9] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
  if (whole) {
    for (std::size_t s = 0; s < kNvThermalSensorSlots; ++s) {
      const std::uint32_t* e = w.data() + 2 + s * kNvThermalSensorWords;
      if (e[4] <= 8) want[e[4]] = static_cast<float>(static_cast<std::int32_t>(e[3]));
    }
  }
  FUZZ_CHECK(r.gpuTemp == want[kNvTargetGpu]);
  FUZZ_CHECK(r.memoryTemp == want[kNvTargetMemory]);
  FUZZ_CHECK(r.powerSupplyTemp == want[kNvTargetPowerSupply]);
  FUZZ_CHECK(r.boardTemp == want[kNvTargetBoard]);
  FUZZ_CHECK(r.gpuTempMin == kUnset && r.gpuTempMax == kUnset);
}

void checkPerfStates(const std::vector<std::uint32_t>& w, bool whole, std::uint32_t current,
                     std::uint8_t earlierCount) {
  GpuRecord r;
  // An earlier answer with its own count: the levels it made must not shrink
  // the array the second answer fills.
  if (whole) {
    std::vector<std::uint32_t> earlier(w);
    earlier[2] = earlierCount;
    FUZZ_CHECK(decodeNvPerfStates(earlier.data(), earlier.size(), r));
    FUZZ_CHECK(r.perfLevelCount == (earlierCount > kNvPerfStateSlots ? kNvPerfStateSlots : earlierCount));
  }
  const std::uint32_t before = r.perfLevelCount;
  const bool ok = decodeNvPerfStates(w.data(), w.size(), r);
  const bool negative = whole && static_cast<std::int32_t>(w[2]) < 0;
  FUZZ_CHECK(ok == (whole && !negative));
  if (!ok) {
    FUZZ_CHECK(r.perfLevelCount == before);
  } else {
    FUZZ_CHECK(r.perfLevelCount == clampNvCount(w[2], kNvPerfStateSlots));
    FUZZ_CHECK(r.perfLevelCount <= r.perfLevelCapacity());
    for (std::uint32_t i = 0; i < r.perfLevelCount; ++i) {
      const std::uint32_t* s = w.data() + kNvPerfStateFirstByte / 4 + i * (kNvPerfStateBytes / 4);
      FUZZ_CHECK(r.perfLevels[i].levelId == s[0]);
      FUZZ_CHECK(!std::isnan(r.perfLevels[i].volts) && r.perfLevels[i].gpuMHz >= 0.0f);
    }
  }
  NvCurrentClocks clocks;
  const bool found = decodeNvCurrentClocks(w.data(), w.size(), current, clocks);
  if (!whole) FUZZ_CHECK(!found);
  if (found) {
    FUZZ_CHECK(clocks.levelId == static_cast<std::int32_t>(current));
  } else {
    FUZZ_CHECK(clocks.levelId == -1 && clocks.gpuMHz == 0.0f);
  }
  if (found && ok) {
    // The state's clocks are those the state list shows for it.
    for (std::uint32_t i = 0; i < r.perfLevelCount; ++i) {
      if (r.perfLevels[i].levelId != current) continue;
      FUZZ_CHECK(r.perfLevels[i].gpuMHz == clocks.gpuMHz || clocks.gpuMHz == 0.0f);
      break;
    }
  }
}

void checkLevelClocks(const std::vector<std::uint32_t>& w, bool whole) {
  std::uint32_t gpu = 1, memory = 1, shader = 1;
  FUZZ_CHECK(decodeNvLevelClocks(w.data(), w.size(), &gpu, &memory, &shader) == whole);
  if (!whole) {
    FUZZ_CHECK(gpu == 1 && memory == 1 && shader == 1);
    return;
  }
  // Each frequency is zero or an entry's of that domain.
  const std::uint32_t domains[3] = {kNvDomainGpu, kNvDomainMemory, kNvDomainShader};
  const std::uint32_t got[3] = {gpu, memory, shader};
  for (int d = 0; d < 3; ++d) {
    if (got[d] == 0) continue;
    bool seen = false;
    for (std::size_t k = 0; k < kNvLevelClockSlots; ++k) {
      const std::uint32_t* e = w.data() + (kNvLevelClockFirstByte + k * kNvLevelClockEntryBytes) / 4;
      seen = seen || (e[0] == domains[d] && e[2] == got[d]);
    }
    FUZZ_CHECK(seen);
  }
  FUZZ_CHECK(decodeNvLevelClocks(w.data(), w.size(), nullptr, nullptr, nullptr));
  FUZZ_CHECK(nvLevelClockCount(w.data(), w.size()) >= 0);
}

void checkCooler(const std::vector<std::uint32_t>& w, bool whole) {
  float percent = kUnset;
  const bool found = decodeNvCoolerPercent(w.data(), w.size(), percent);
  if (!whole) FUZZ_CHECK(!found);
  if (!found) {
    FUZZ_CHECK(percent == kUnset);
    return;
  }
  const std::uint32_t coolers = clampNvCount(w[1], kNvCoolerSlots);
  bool seen = false;
  for (std::uint32_t i = 0; i < coolers && !seen; ++i) {
    const std::uint32_t* e = w.data() + 2 + i * kNvCoolerWords;
    if (e[0] == 1) {
      FUZZ_CHECK(percent == static_cast<float>(e[6]));
      seen = true;
    }
  }
  FUZZ_CHECK(seen);
}

void checkUsagesAndMemory(const std::vector<std::uint32_t>& w, bool whole) {
  GpuRecord r;
  r.memoryUsagePercent = kUnset;
  FUZZ_CHECK(decodeNvUsages(w.data(), w.size(), r) == (w.size() >= kNvUsagesBytes / 4));
  FUZZ_CHECK(decodeNvDisplayMemory(w.data(), w.size(), r) == (w.size() >= kNvDisplayMemoryBytes / 4));
  if (w.size() >= kNvDisplayMemoryBytes / 4) {
    FUZZ_CHECK(r.dedicatedVideoMemoryKB == w[1] && r.availableVideoMemoryKB == w[5]);
    if (w[1] != 0) FUZZ_CHECK(std::isfinite(r.memoryUsagePercent));
    else FUZZ_CHECK(r.memoryUsagePercent == kUnset);
  }
  (void)whole;
}

void checkDisplayInfo(const std::uint8_t* answer, std::size_t size, bool whole) {
  std::vector<std::uint8_t> bytes(whole ? kNvDisplayInfoBytes : (size < kNvDisplayInfoBytes ? size : kNvDisplayInfoBytes - 1));
  if (!bytes.empty()) std::memcpy(bytes.data(), answer, size < bytes.size() ? size : bytes.size());
  NvcplData d;
  std::memset(d.adapterName, 'x', sizeof d.adapterName);
  std::memset(d.driverText, 'x', sizeof d.driverText);
  d.adapterName[sizeof d.adapterName - 1] = '\0';
  d.driverText[sizeof d.driverText - 1] = '\0';
  decodeNvDisplayInfo(bytes.data(), bytes.size(), d);
  FUZZ_CHECK(fuzz::terminated(d.adapterName));
  FUZZ_CHECK(fuzz::terminated(d.driverText));
  if (bytes.size() < kNvDisplayInfoBytes) {
    FUZZ_CHECK(d.adapterName[0] == 'x' && d.boardFamily == 0);
    return;
  }
  // The texts are the record's, cut at their field's end and the buffer.
  const char* name = reinterpret_cast<const char*>(bytes.data() + kNvDisplayInfoAdapterNameAt);
  std::string wantName(name, strnlen(name, kNvDisplayInfoDriverTextAt - kNvDisplayInfoAdapterNameAt));
  FUZZ_CHECK(wantName.substr(0, 255) == d.adapterName);
  const char* driver = reinterpret_cast<const char*>(bytes.data() + kNvDisplayInfoDriverTextAt);
  std::string wantDriver(driver, strnlen(driver, kNvDisplayInfoBytes - kNvDisplayInfoDriverTextAt));
  FUZZ_CHECK(wantDriver.substr(0, 255) == d.driverText);
  if ((word(bytes.data() + kNvDisplayInfoFlagsAt) & kNvDisplayInfoBoardFamilyValid) == 0) {
    FUZZ_CHECK(d.boardFamily == 0);
  } else {
    FUZZ_CHECK(d.boardFamily == static_cast<std::int32_t>(word(bytes.data() + kNvDisplayInfoBoardFamilyAt)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const std::uint8_t pick = data[0];
  const std::uint32_t current = word(data + 1);
  const std::uint8_t earlierCount = data[5];
  const std::uint8_t* answer = data + 6;
  const std::size_t answerSize = size - 6;
  // The buffer the driver filled: the record's size, or cut to the answer's
  // whole words when it is shorter (a short buffer must be refused).
  const bool cutShort = (pick & 0x80) != 0;
  auto record = [&](std::size_t bytes) {
    std::size_t n = bytes / 4;
    if (cutShort && answerSize / 4 < n) n = answerSize / 4;
    std::vector<std::uint32_t> w(n, 0);
    if (n > 0) std::memcpy(w.data(), answer, answerSize < n * 4 ? answerSize : n * 4);
    return w;
  };
  switch (pick % 6) {
    case 0: {
      const auto w = record(kNvThermalBytes);
      checkThermal(w, w.size() == kNvThermalBytes / 4);
      break;
    }
    case 1: {
      const auto w = record(kNvPerfStatesBytes);
      checkPerfStates(w, w.size() == kNvPerfStatesBytes / 4, current, earlierCount);
      break;
    }
    case 2: {
      const auto w = record(kNvLevelClocksBytes);
      checkLevelClocks(w, w.size() == kNvLevelClocksBytes / 4);
      break;
    }
    case 3: {
      const auto w = record(kNvCoolerBytes);
      checkCooler(w, w.size() == kNvCoolerBytes / 4);
      break;
    }
    case 4: {
      const auto w = record(kNvUsagesBytes);
      checkUsagesAndMemory(w, w.size() == kNvUsagesBytes / 4);
      break;
    }
    default:
      checkDisplayInfo(answer, answerSize, !cutShort || answerSize >= kNvDisplayInfoBytes);
      break;
  }
  return 0;
}
