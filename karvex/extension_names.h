// Lists of extension names, for every program that splits or searches an
// extension string (OpenGL's, WGL's, OpenCL's). Names are kept in
// ExtensionName's 128-byte buffers.
#pragma once

#include <cstddef>
#include <vector>

namespace Karvexnm {

struct ExtensionName {
  char text[128];
};

// Longest name kept; longer names are cut to this many characters.
constexpr std::size_t kExtensionNameMax = sizeof(ExtensionName::text) - 1;

// Appends one name (cut to kExtensionNameMax characters).
void appendExtensionName(std::vector<ExtensionName>& list, const char* name);

// Appends every name of a space-separated extension string, in order,
// including a last name without a trailing space; runs of spaces make no
// empty names. Returns how many names were appended. A null text appends none.
std::size_t appendExtensionString(std::vector<ExtensionName>& list, const char* text);

// Whether the list holds exactly this name.
bool extensionListed(const std::vector<ExtensionName>& list, const char* name);

// Whether a space-separated extension string holds this name as a whole name.
bool extensionStringHas(const char* text, const char* name);

}  // namespace Karvexnm
