// DirectX and PhysX getters.
#include "karvex/directx_version.h"
#include "karvex/facade_access.h"

namespace Karvexnm {

// Detects the DirectX version at every call; empty when no method gives one.
const char* Karvex::getDirectXVersion() {
  char* text = libraryState().directXText;
  DirectXVersion v;
  if (detectDirectXVersion(v)) {
    formatDirectXVersion(text, sizeof libraryState().directXText, v);
  } else {
    text[0] = '\0';
  }
  return text;
}

std::uint32_t Karvex::getPhysXVersion() { return libraryState().physXVersion; }
bool Karvex::isPhysXOnGpu() { return libraryState().physXOnGpu; }

}  // namespace Karvexnm
