/*
 * Prints the DirectX version when asked, then the PhysX version and its GPU state in every case.
 */
#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printDirectXSection(Karvexnm::Karvex& k, bool detectDirectX) {
  if (detectDirectX) printText("directx.version", k.getDirectXVersion());
  printHex("physx.version", k.getPhysXVersion());
  printBool("physx.on_gpu", k.isPhysXOnGpu());
}

}  // namespace karvexinfo
