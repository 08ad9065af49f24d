#include "orvanta/app/online/web_addresses.h"

#include "karvex/safe_text.h"

std::string MakerHostFromSetting(const char* value) { return Karvexnm::webHostFromSetting(value); }

std::string MakerRedirectAddress(const std::string& host, std::int32_t redirectId) {
  return "http://" + host + "/redirect.php?id=" + std::to_string(redirectId);
}

const char* CudaHomeAddress() { return "https://developer.nvidia.com/cuda-zone?from=Orvanta"; }

const char* KhronosOpenClAddress() { return "https://www.khronos.org/opencl/?from=Orvanta"; }

void FormatMakerLinkCaption(char* out, std::size_t size, const char* api) {
  Karvexnm::formatTruncated(out, size, "%s @ %s", api != nullptr ? api : "", kMakerSiteName);
}
