/*
 * Derives the context version and the vendor kind from driver texts, preferring queried integers
 * over the text from major version 3 on.
 */
#include "karvex/opengl_version.h"

#include <cstring>

#include "karvex/gpu_record.h"

namespace Karvexnm {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool glVersionNeedsIntegerQuery(const char* versionText) {
  return versionText != nullptr && isDigit(versionText[0]) && versionText[0] >= '3';
}

void parseGlVersion(const char* versionText, std::int32_t queriedMajor, std::int32_t queriedMinor,
                    std::int32_t& major, std::int32_t& minor) {
  if (versionText == nullptr || !isDigit(versionText[0])) return;
  if (glVersionNeedsIntegerQuery(versionText) && queriedMajor > 0) {
    major = queriedMajor;
    // A negative minor counts as 0, while the queried major still stands.
    minor = queriedMinor >= 0 ? queriedMinor : 0;
    return;
  }
  // The second character is tested before the third is read, so the text "2" gives 2.0 without
  // reading past its end.
  major = versionText[0] - '0';
  // "M.m": the minor digit is the third character.
  minor = versionText[1] != '\0' && isDigit(versionText[2]) ? versionText[2] - '0' : 0;
}

std::int32_t vendorKindFromGlVendor(const char* vendorText) {
  if (vendorText == nullptr) return kVendorOther;
  // The searches are case-sensitive and the first hit decides.
  if (std::strstr(vendorText, "NVIDIA") != nullptr) return kVendorNvidia;
  if (std::strstr(vendorText, "ATI") != nullptr) return kVendorAti;
  if (std::strstr(vendorText, "S3") != nullptr) return kVendorS3;
  return kVendorOther;
}

}  // namespace Karvexnm
