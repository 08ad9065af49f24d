// AMD Display Library answers: random bytes as what the driver wrote into
// the buffers the ATI back end prepares (adapter array, memory, temperature,
// fan, Overdrive levels, the linked-GPU escape), counts and texts included.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "karvex/adl_records.h"
#include "karvex/pci_identifier.h"

namespace {

using namespace Karvexnm;

// The driver's answer: the provider's next bytes over the buffer, the rest
// as the preparation left it.
void answer(FuzzedDataProvider& in, unsigned char* buf, std::size_t size) {
  const std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(size);
  if (!bytes.empty()) std::memcpy(buf, bytes.data(), bytes.size());
}

std::int32_t le32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// A text field as it must come out: up to its NUL, the field's end or 255 characters.
std::string field(const unsigned char* p, std::size_t size) {
  const char* t = reinterpret_cast<const char*>(p);
  return std::string(t, strnlen(t, size)).substr(0, kAdlTextSize - 1);
}

void checkAdapters(FuzzedDataProvider& in) {
  const std::int32_t reported = in.ConsumeIntegral<std::int32_t>();
  std::vector<unsigned char> buf;
  const std::int32_t n = prepareAdlAdapterInfoArray(buf, reported);
  FUZZ_CHECK(n == clampAdlCount(reported, kAdlMaxAdapters) && n >= 0 && n <= kAdlMaxAdapters);
  FUZZ_CHECK(buf.size() == static_cast<std::size_t>(n) * kAdlAdapterInfoSize);
  for (std::int32_t i = 0; i < n; ++i) {
    FUZZ_CHECK(le32(buf.data() + static_cast<std::size_t>(i) * kAdlAdapterInfoSize) ==
               static_cast<std::int32_t>(kAdlAdapterInfoSize));
  }
  // The answer fills as many records as the input holds; the array is
  // handed over at its full size or cut inside a record.
  answer(in, buf.data(), buf.size());
  if (in.ConsumeBool() && !buf.empty()) buf.resize(buf.size() - 1 - in.ConsumeIntegralInRange<std::size_t>(0, kAdlAdapterInfoSize - 1));
  const std::int32_t whole = static_cast<std::int32_t>(buf.size() / kAdlAdapterInfoSize);
  std::vector<AdlAdapterInfo> adapters;
  for (std::int32_t i = -1; i <= n; ++i) {
    AdlAdapterInfo a;
    const bool ok = decodeAdlAdapterInfo(buf, i, a);
    FUZZ_CHECK(ok == (i >= 0 && i < whole));
    if (!ok) continue;
    const unsigned char* r = buf.data() + static_cast<std::size_t>(i) * kAdlAdapterInfoSize;
    FUZZ_CHECK(fuzz::terminated(a.udid) && fuzz::terminated(a.adapterName));
    FUZZ_CHECK(fuzz::terminated(a.displayName) && fuzz::terminated(a.pnp));
    FUZZ_CHECK(field(r + kAdlInfoUdid, kAdlTextSize) == a.udid);
    FUZZ_CHECK(field(r + kAdlInfoAdapterName, kAdlTextSize) == a.adapterName);
    FUZZ_CHECK(field(r + kAdlInfoDisplayName, kAdlTextSize) == a.displayName);
    FUZZ_CHECK(field(r + kAdlInfoPnp, kAdlTextSize) == a.pnp);
    FUZZ_CHECK(a.adapterIndex == le32(r + kAdlInfoAdapterIndex) && a.busNumber == le32(r + kAdlInfoBusNumber));
    FUZZ_CHECK(a.vendorId == le32(r + kAdlInfoVendorId) && a.exist == le32(r + kAdlInfoExist));
    // The UDID's IDs follow the PCI identifier rule.
    const AdlPciIds ids = parseAdlUdidIds(a.udid);
    char cut[5];
    cutPciField(a.udid, kPciVendorPos, cut);
    FUZZ_CHECK(ids.vendorId == parsePciField(cut));
    cutPciField(a.udid, kPciSubVendorPos, cut);
    FUZZ_CHECK(ids.subVendorId == parsePciField(cut));
    adapters.push_back(a);
  }
  // Chosen adapters: ATI, enabled, one per bus, in order; every other
  // enabled ATI adapter shares a bus with an earlier chosen one.
  const std::vector<std::int32_t> chosen = chooseAtiGpuAdapters(adapters);
  std::size_t next = 0;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    const AdlAdapterInfo& a = adapters[i];
    const bool candidate = parseAdlUdidIds(a.udid).vendorId == 0x1002 && adlAdapterEnabled(a);
    bool busTaken = false;
    for (std::size_t k = 0; k < next; ++k) busTaken = busTaken || adapters[static_cast<std::size_t>(chosen[k])].busNumber == a.busNumber;
    if (candidate && !busTaken) {
      FUZZ_CHECK(next < chosen.size() && chosen[next] == static_cast<std::int32_t>(i));
      ++next;
    }
  }
  FUZZ_CHECK(next == chosen.size());
}

void checkSmallRecords(FuzzedDataProvider& in) {
  unsigned char memory[kAdlMemoryInfoSize];
  prepareAdlMemoryInfo(memory);
  answer(in, memory, sizeof memory);
  const AdlMemoryInfo m = decodeAdlMemoryInfo(memory);
  FUZZ_CHECK(fuzz::terminated(m.type));
  FUZZ_CHECK(field(memory + kAdlMemoryType, kAdlTextSize) == m.type);
  FUZZ_CHECK(static_cast<std::uint32_t>(m.sizeBytes) == static_cast<std::uint32_t>(le32(memory)));

  unsigned char temperature[kAdlTemperatureSize];
  prepareAdlTemperature(temperature);
  FUZZ_CHECK(le32(temperature) == static_cast<std::int32_t>(kAdlTemperatureSize));
  answer(in, temperature, sizeof temperature);
  FUZZ_CHECK(decodeAdlTemperature(temperature) == static_cast<float>(le32(temperature + 4)) / 1000.0f);

  unsigned char fan[kAdlFanSpeedSize];
  prepareAdlFanSpeed(fan, kAdlFanSpeedPercent);
  FUZZ_CHECK(le32(fan + 4) == kAdlFanSpeedPercent);
  answer(in, fan, sizeof fan);
  FUZZ_CHECK(decodeAdlFanSpeed(fan) == le32(fan + 8));

  unsigned char escape[kAtiLinkedGpuEscapeSize];
  buildAtiLinkedGpuEscape(escape);
  answer(in, escape, sizeof escape);
  unsigned char reply[kAtiLinkedGpuReplySize] = {};
  answer(in, reply, sizeof reply);
  FUZZ_CHECK(atiLinkedGpuResult(true, atiLinkedGpuCountFromEscape(escape)) >= 1);
  FUZZ_CHECK(atiLinkedGpuResult(true, atiLinkedGpuCountFromReply(reply)) >= 1);
  FUZZ_CHECK(atiLinkedGpuResult(false, atiLinkedGpuCountFromReply(reply)) == 1);
}

void checkOverdrive(FuzzedDataProvider& in) {
  unsigned char parameters[kAdlOdParametersSize];
  prepareAdlOdParameters(parameters);
  answer(in, parameters, sizeof parameters);
  const std::int32_t count = decodeAdlOdLevelCount(parameters);
  FUZZ_CHECK(count >= 0 && count <= kAdlMaxPerfLevels);
  // The shared level buffer: prepared for an earlier count, then this one.
  std::vector<unsigned char> levels;
  prepareAdlOdLevels(levels, in.ConsumeIntegral<std::int32_t>());
  const std::size_t earlier = levels.size();
  const std::int32_t prepared = prepareAdlOdLevels(levels, count);
  FUZZ_CHECK(prepared == count);
  FUZZ_CHECK(levels.size() >= kAdlOdLevelsHeader + static_cast<std::size_t>(count) * kAdlOdLevelSize);
  FUZZ_CHECK(levels.size() >= earlier);
  answer(in, levels.data(), levels.size());
  // Asked with the driver's raw count too: never past the buffer.
  const std::int32_t raw = le32(parameters + 4);
  for (std::int32_t asked : {count, raw}) {
    const std::int32_t best = highestEngineClockLevel(levels, asked);
    FUZZ_CHECK(best >= -1 && best < (asked > 0 ? asked : 0));
    if (best < 0) continue;
    AdlOdLevel top;
    FUZZ_CHECK(decodeAdlOdLevel(levels, best, top));
    AdlOdLevel l;
    for (std::int32_t i = 0; i < asked && decodeAdlOdLevel(levels, i, l); ++i) {
      FUZZ_CHECK(l.engineClock <= top.engineClock);
      if (i < best) FUZZ_CHECK(l.engineClock < top.engineClock);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: checkAdapters(in); break;
    case 1: checkSmallRecords(in); break;
    default: checkOverdrive(in); break;
  }
  return 0;
}
