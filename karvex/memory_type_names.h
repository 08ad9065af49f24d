// Names of the video memory types the NVIDIA driver reports, for every page
// and report that shows a board's memory type.
#pragma once

#include <cstdint>

namespace Karvexnm {

// Memory type name of an NVAPI memory type code; with gddr5Named false code 8
// is "unknown" as well.
const char* nvMemoryTypeText(std::int32_t code, bool gddr5Named = true);

}  // namespace Karvexnm
