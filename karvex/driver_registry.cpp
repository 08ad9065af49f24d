/*
 * Turns raw registry data about the display driver into bounded C strings, and builds the key
 * paths where that data lives. It opens no key itself: callers pass in value bytes or device texts
 * and get text back. The functions share no state, and a false return leaves the output buffer
 * untouched.
 */
#include "karvex/driver_registry.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

void narrowRegistryText(char* out, std::size_t outSize, const std::uint8_t* data,
                        std::size_t length) {
  if (outSize == 0) return;
  std::size_t n = 0;
  const std::size_t limit = length < kRegistryTextBytes - 1 ? length : kRegistryTextBytes - 1;
  // Testing n + 1 keeps one byte free for the terminator. The bytes 41 00 54 00 come out as "AT".
  for (std::size_t i = 0; data != nullptr && i < limit && n + 1 < outSize; ++i) {
    if (data[i] != 0) out[n++] = static_cast<char>(data[i]);
  }
  out[n] = '\0';
}

bool recordRegistryText(char* out, std::size_t outSize, std::uint32_t type,
                        const std::uint8_t* data, std::size_t length) {
  if (type == kRegistryBinary) {
    narrowRegistryText(out, outSize, data, length);
    return true;
  }
  if (type == kRegistryString) {
    // The value need not be terminated: look at its bytes only.
    std::size_t n = 0;
    while (data != nullptr && n < length && n < kRegistryTextBytes - 1 && data[n] != 0) ++n;
    copyTruncatedN(out, outSize, reinterpret_cast<const char*>(data), n);
    return true;
  }
  return false;
}

void displayClassKeyPath(char* out, std::size_t outSize, std::int32_t index) {
  formatTruncated(out, outSize,
                  "SYSTEM\\ControlSet001\\Control\\Class\\"
                  "{4D36E968-E325-11CE-BFC1-08002BE10318}\\000%d",
                  static_cast<int>(index));
}

bool adapterKeyPathFromDeviceKey(const char* deviceKey, char* out, std::size_t outSize) {
  // The match is case-sensitive, so a text spelled only with "SYSTEM" is refused.
  const char* system = deviceKey != nullptr ? std::strstr(deviceKey, "System") : nullptr;
  if (system == nullptr) return false;
  copyTruncated(out, outSize, system);
  return true;
}

bool adapterKeyPathFromDeviceMap(const char* videoValue, char* out, std::size_t outSize) {
  const char* open = videoValue != nullptr ? std::strchr(videoValue, '{') : nullptr;
  const char* close = open != nullptr ? std::strchr(open + 1, '}') : nullptr;
  if (close == nullptr) return false;
  char guid[256];
  // The braces are left out because the format below adds them back: for "{AB}" the length is 3 -
  // 0 - 1 = 2.
  copyTruncatedN(guid, sizeof guid, open + 1, static_cast<std::size_t>(close - open - 1));
  formatTruncated(out, outSize, "SYSTEM\\ControlSet001\\Control\\Video\\{%s}\\0000", guid);
  return true;
}

}  // namespace Karvexnm
