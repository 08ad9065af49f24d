/*
 * Builds the link addresses and captions of the program, and checks a host setting before it can
 * become part of an address. A setting is taken whole or replaced by the default host, never
 * repaired.
 */
#include "orvanta/app/web_addresses.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace {

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

}  // namespace

std::string MakerHostFromSetting(const char* value) {
  // The address goes to the shell's "open": nothing that could make it a
  // path, another scheme or extra arguments is taken.
  if (value == nullptr || value[0] == '\0' || value[0] == '-' || value[0] == '.') {
    return kDefaultMakerHost;
  }
  const std::size_t length = std::strlen(value);
  if (length > 253) return kDefaultMakerHost;
  std::size_t i = 0;
  while (i < length && isHostCharacter(value[i])) ++i;
  // Whatever stopped the scan must be a colon followed by one to five digits. "host:8080" stops at
  // i = 4, leaves 9 - 4 - 1 = 4 digits and is taken, while "host:" and "host/x" give the default
  // host.
  if (i < length) {
    if (value[i] != ':' || i + 1 == length || length - i - 1 > 5) return kDefaultMakerHost;
    for (std::size_t k = i + 1; k < length; ++k) {
      if (value[k] < '0' || value[k] > '9') return kDefaultMakerHost;
    }
  }
  return value;
}

std::string MakerRedirectAddress(const std::string& host, std::int32_t redirectId) {
  return "http://" + host + "/redirect.php?id=" + std::to_string(redirectId);
}

const char* CudaHomeAddress() { return "https://developer.nvidia.com/cuda-zone?from=Orvanta"; }

const char* KhronosOpenClAddress() { return "https://www.khronos.org/opencl/?from=Orvanta"; }

void FormatMakerLinkCaption(char* out, std::size_t size, const char* api) {
  Karvexnm::formatTruncated(out, size, "%s @ %s", api != nullptr ? api : "", kMakerSiteName);
}
