// The display driver's registry data: the HardwareInformation text rule
// (UTF-16 or narrow bytes, REG_BINARY or REG_SZ, any length, unterminated)
// into buffers of any size, and the driver key paths cut from the device's
// key text and the device map's value.
//
// Input: byte 0 picks the value type and byte 1 the output buffer's size;
// the rest is the value's data.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "karvex/driver_registry.h"

namespace {

using namespace Karvexnm;

constexpr std::size_t kOutSizes[] = {1, 2, 3, 8, 64, 255, 256, 257, 600};

// What the rule must give: the non-zero bytes of the first 255 (binary) or
// the bytes before the first zero among the first 255 (string), cut to the
// buffer.
std::string expected(std::uint32_t type, const std::uint8_t* data, std::size_t length,
                     std::size_t outSize) {
  std::string s;
  const std::size_t limit = length < 255 ? length : 255;
  for (std::size_t i = 0; i < limit; ++i) {
    if (data[i] == 0) {
      if (type == kRegistryString) break;
      continue;
    }
    s.push_back(static_cast<char>(data[i]));
  }
  if (s.size() > outSize - 1) s.resize(outSize - 1);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t types[] = {kRegistryBinary, kRegistryString, 0, 4, 7};
  const std::uint32_t type = types[data[0] % 5];
  const std::size_t outSize = kOutSizes[data[1] % (sizeof kOutSizes / sizeof kOutSizes[0])];
  // The value exactly as long as the registry says, so a read past it is caught.
  const std::size_t length = size - 2;
  std::unique_ptr<std::uint8_t[]> value(new std::uint8_t[length == 0 ? 1 : length]);
  if (length > 0) std::memcpy(value.get(), data + 2, length);
  std::unique_ptr<char[]> out(new char[outSize]);
  std::memset(out.get(), 'x', outSize);

  const bool written = recordRegistryText(out.get(), outSize, type, value.get(), length);
  FUZZ_CHECK(written == (type == kRegistryBinary || type == kRegistryString));
  if (written) {
    FUZZ_CHECK(fuzz::terminatedWithin(out.get(), outSize));
    FUZZ_CHECK(expected(type, value.get(), length, outSize) == out.get());
  } else {
    for (std::size_t i = 0; i < outSize; ++i) FUZZ_CHECK(out[i] == 'x');
  }
  if (type == kRegistryBinary) {
    // A narrow text and its UTF-16 form (zero high bytes) read the same.
    std::string narrow(out.get());
    std::unique_ptr<std::uint8_t[]> wide(new std::uint8_t[narrow.size() * 2 + 1]);
    for (std::size_t i = 0; i < narrow.size(); ++i) {
      wide[2 * i] = static_cast<std::uint8_t>(narrow[i]);
      wide[2 * i + 1] = 0;
    }
    char again[256];
    narrowRegistryText(again, sizeof again, wide.get(), narrow.size() * 2);
    FUZZ_CHECK(narrow.substr(0, 127) == std::string(again).substr(0, 127));
  }

  // The key paths from the same bytes as a text.
  const std::string text = fuzz::text(value.get(), length);
  std::memset(out.get(), 'x', outSize);
  const bool fromKey = adapterKeyPathFromDeviceKey(text.c_str(), out.get(), outSize);
  const std::size_t system = text.find("System");
  FUZZ_CHECK(fromKey == (system != std::string::npos));
  if (fromKey) {
    FUZZ_CHECK(fuzz::terminatedWithin(out.get(), outSize));
    FUZZ_CHECK(text.substr(system, outSize - 1) == out.get());
  }
  std::memset(out.get(), 'x', outSize);
  const bool fromMap = adapterKeyPathFromDeviceMap(text.c_str(), out.get(), outSize);
  const std::size_t open = text.find('{');
  const std::size_t close = open == std::string::npos ? open : text.find('}', open + 1);
  FUZZ_CHECK(fromMap == (close != std::string::npos));
  if (fromMap) {
    FUZZ_CHECK(fuzz::terminatedWithin(out.get(), outSize));
    std::string guid = text.substr(open + 1, close - open - 1).substr(0, 255);
    const std::string path = "SYSTEM\\ControlSet001\\Control\\Video\\{" + guid + "}\\0000";
    FUZZ_CHECK(path.substr(0, outSize - 1) == out.get());
  }
  return 0;
}
