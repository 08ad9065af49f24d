// DirectX and PhysX getters.
#include "karvex/directx_version.h"
#include "karvex/facade_access.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

// The detection asks DxDiag (seconds on Windows, almost 4 s under Wine): it
// runs at the first call of the process and its answer is kept for every
// later one, across library restarts.
const char* Karvex::getDirectXVersion() {
  static bool measured = false;
  static char measuredText[sizeof libraryState().directXText] = {};
  if (!measured) {
    DirectXVersion v;
    if (detectDirectXVersion(v)) formatDirectXVersion(measuredText, sizeof measuredText, v);
    measured = true;
  }
  char* text = libraryState().directXText;
  copyTruncated(text, sizeof libraryState().directXText, measuredText);
  return text;
}

std::uint32_t Karvex::getPhysXVersion() { return libraryState().physXVersion; }
bool Karvex::isPhysXOnGpu() { return libraryState().physXOnGpu; }

}  // namespace Karvexnm
