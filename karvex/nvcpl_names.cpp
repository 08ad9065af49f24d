/*
 * Maps numeric codes of the control-panel library to display text. The family text goes into the
 * caller's buffer because its fallback is formatted; the other two functions return string
 * literals.
 */
#include "karvex/nvcpl_names.h"

#include "karvex/safe_text.h"

namespace Karvexnm {

void nvcplBoardFamilyText(char* out, std::size_t outSize, std::int32_t family) {
  switch (family) {
    case 0: copyTruncated(out, outSize, "GeForce"); break;
    case 1: copyTruncated(out, outSize, "Quadro"); break;
    case 2: copyTruncated(out, outSize, "NVS"); break;
    default:
      // The 32-bit cast before widening stops sign extension, so -1 prints as 0xFFFFFFFF.
      formatTruncated(out, outSize, "0x%08lX",
                      static_cast<unsigned long>(static_cast<std::uint32_t>(family)));
  }
}

const char* nvcplBusModeText(std::int32_t mode) {
  switch (mode) {
    case 1: return "PCI";
    case 4: return "AGP";
    case 8: return "PCI-Express";
    default: return "n.a.";
  }
}

const char* nvcplSliModeText(std::int32_t mode) {
  switch (mode) {
    case 1: return "AFR";
    case 3: return "SFR";
    case 4: return "SINGLE_GPU";
    case 5: return "AUTO_SELECT";
    default: return "DISABLED";
  }
}

}  // namespace Karvexnm
