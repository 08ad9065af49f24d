// DirectX and PhysX getters.
#include "karvex/facade_access.h"

namespace Karvexnm {

// The DirectX version is not detected yet: the text stays empty.
const char* Karvex::getDirectXVersion() {
  libraryState().directXText[0] = '\0';
  return libraryState().directXText;
}

std::uint32_t Karvex::getPhysXVersion() { return libraryState().physXVersion; }
bool Karvex::isPhysXOnGpu() { return libraryState().physXOnGpu; }

}  // namespace Karvexnm
