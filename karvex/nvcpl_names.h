// Name texts of the NVIDIA control-panel library's codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Karvexnm {

// "GeForce", "Quadro", "NVS", otherwise the code as "0x%08lX".
void nvcplBoardFamilyText(char* out, std::size_t outSize, std::int32_t family);
const char* nvcplBusModeText(std::int32_t mode);
const char* nvcplSliModeText(std::int32_t mode);

}  // namespace Karvexnm
