// DirectX version and PhysX detection. Neither is read yet.
#include "karvex/library_state.h"

namespace Karvexnm {

void readPhysXRegistry(std::uint32_t& version, bool& onGpu) {
  version = 0;
  onGpu = false;
}

}  // namespace Karvexnm
