// The probe's extension-name list: GL names first, then the WGL names that
// are not listed yet (the generic list rules are in extension_names.h).
#pragma once

#include <cstddef>
#include <vector>

#include "karvex/extension_names.h"
#include "karvex/opengl_caps.h"

namespace Karvexnm {

// Appends the names of a WGL extension string that are not in the list yet
// (equal in their first kExtensionNameMax characters), so a name that two WGL
// strings both report is listed once. Returns how many names were appended.
std::size_t appendWglExtensionString(std::vector<ExtensionName>& list, const char* text);

}  // namespace Karvexnm
