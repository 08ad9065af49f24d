// The OpenGL version and vendor rules of the probe, free of any driver call.
#pragma once

#include <cstdint>

namespace Karvexnm {

// True when the GL_VERSION text names version 3 or later (its first character
// is '3' or above): major and minor then come from GL_MAJOR_VERSION and
// GL_MINOR_VERSION rather than from the text.
bool glVersionNeedsIntegerQuery(const char* versionText);

// The context version from its GL_VERSION text: the first character gives the
// major version; below '3' the third character gives the minor version,
// otherwise both come from the integer queries (queriedMajor, queriedMinor).
// When the integer query gave nothing, the text's own digits are used; a text
// that does not start with a digit leaves major and minor as they are.
void parseGlVersion(const char* versionText, std::int32_t queriedMajor, std::int32_t queriedMinor,
                    std::int32_t& major, std::int32_t& minor);

// The vendor kind named by a GL_VENDOR text, used when no primary adapter
// was found: "NVIDIA" 1, "ATI" 2, "S3" 3, anything else 5.
std::int32_t vendorKindFromGlVendor(const char* vendorText);

}  // namespace Karvexnm
