// The GPU monitor's sensor log: CSV rows from slots whose names hold any
// bytes and whose sensor values are any floats, and the /log_csv= and
// /log_interval= options read from any command line. Each row must stay one
// CSV record of the header's fields, read back to the slot's name.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "gpu/board_maker_table.h"
#include "gpu/sensor_log.h"

namespace {

using namespace Brontide;

using Record = std::vector<std::string>;

// RFC 4180 reading of a whole text: records end with CR LF outside quotes,
// fields are split at commas outside quotes, a quoted field's doubled quote
// is one quote. False on anything else (a bare CR or LF, a quote inside an
// unquoted field, text after a closing quote, a missing line end).
bool readCsv(const std::string& text, std::vector<Record>& records) {
  std::size_t i = 0;
  while (i < text.size()) {
    Record record;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) return false;
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          field += text[i++];
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') return false;
          field += text[i++];
        }
      }
      record.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (text.compare(i, 2, "\r\n") != 0) return false;
      i += 2;
      break;
    }
    records.push_back(record);
  }
  return true;
}

// A number field: empty, or digits with an optional "-" and up to three decimals.
bool numberField(const std::string& f) {
  if (f.empty()) return true;
  std::size_t i = f[0] == '-' ? 1 : 0;
  const std::size_t digitsStart = i;
  while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
  if (i == digitsStart) return false;
  if (i == f.size()) return true;
  if (f[i] != '.') return false;
  const std::size_t decimals = f.size() - i - 1;
  if (decimals < 1 || decimals > 3) return false;
  for (++i; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
  }
  return true;
}

float anyFloat(FuzzedDataProvider& in) {
  const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void checkRows(FuzzedDataProvider& in) {
  std::vector<Record> header;
  FUZZ_CHECK(readCsv(sensorLogHeader(), header) && header.size() == 1);
  const std::size_t columns = header[0].size();

  const std::uint32_t count = in.ConsumeIntegralInRange<std::uint32_t>(1, 3);
  std::vector<MonitorGpuSlot> slots(count);
  std::memset(slots.data(), 0, slots.size() * sizeof(MonitorGpuSlot));
  for (MonitorGpuSlot& s : slots) {
    const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
    s.vendorId = pick % 3 == 0 ? kVendorIdNvidia : pick % 3 == 1 ? kVendorIdAti : in.ConsumeIntegral<std::uint32_t>();
    s.gpuTemp = anyFloat(in);
    s.memoryTemp = anyFloat(in);
    s.pcbTemp = anyFloat(in);
    s.vrmTemp = anyFloat(in);
    s.currentGpuMHz = anyFloat(in);
    s.currentMemoryMHz = anyFloat(in);
    s.currentShaderMHz = anyFloat(in);
    s.fanPercent = anyFloat(in);
    s.fanRpm = anyFloat(in);
    s.gpuUsage = anyFloat(in);
    s.currentPerfState = in.ConsumeIntegral<std::int32_t>();
    s.usedVideoMemoryMB = in.ConsumeIntegral<std::uint32_t>();
    const std::string name = in.ConsumeRandomLengthString(kSlotTextSize - 1);
    std::memcpy(s.name, name.c_str(), name.size() + 1);  // a C text: up to its first NUL
  }
  LogTime time{in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
               in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
               in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
               in.ConsumeIntegral<std::int32_t>()};
  const std::uint64_t elapsed = in.ConsumeIntegral<std::uint64_t>();

  const std::string rows = sensorLogRows(slots.data(), count, time, elapsed);
  std::vector<Record> records;
  FUZZ_CHECK(readCsv(rows, records));
  FUZZ_CHECK(records.size() == count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const Record& r = records[i];
    FUZZ_CHECK(r.size() == columns);
    FUZZ_CHECK(r[2] == std::to_string(i + 1));
    FUZZ_CHECK(r[3] == boardMakerName(slots[i].vendorId));
    FUZZ_CHECK(r[4] == slots[i].name);
    for (std::size_t k = 5; k < r.size(); ++k) FUZZ_CHECK(numberField(r[k]));
    FUZZ_CHECK(numberField(r[1]) && !r[1].empty());
  }
  // One field alone reads back as itself.
  std::vector<Record> one;
  FUZZ_CHECK(readCsv(csvField(slots[0].name) + "\r\n", one));
  FUZZ_CHECK(one.size() == 1 && one[0].size() == 1 && one[0][0] == slots[0].name);
}

void checkOptions(FuzzedDataProvider& in) {
  const std::string line = in.ConsumeRemainingBytesAsString();
  const SensorLogOptions o = parseSensorLogOptions(line.c_str());
  FUZZ_CHECK(o.interval >= 1 && o.interval <= kMaxLogInterval);
  if (o.enabled) {
    FUZZ_CHECK(!o.path.empty() && o.error.empty());
    FUZZ_CHECK(o.path.find('"') == std::string::npos);
    // Given again, quoted, the options read the same.
    const std::string again = "gpu.exe \"/log_csv=" + o.path + "\" /log_interval=" + std::to_string(o.interval);
    const SensorLogOptions back = parseSensorLogOptions(again.c_str());
    FUZZ_CHECK(back.enabled && back.path == o.path && back.interval == o.interval);
  } else if (o.error.empty()) {
    FUZZ_CHECK(o.path.empty() && o.interval == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    checkOptions(in);
  } else {
    checkRows(in);
  }
  return 0;
}
