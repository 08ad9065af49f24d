#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printOpenGlSection(Karvexnm::Karvex& k) {
  printText("gl.vendor", k.getGlVendor());
  printText("gl.renderer", k.getGlRenderer());
  printText("gl.version", k.getGlVersionText());
  printInt("gl.major", k.getGlMajor());
  printInt("gl.minor", k.getGlMinor());
}

}  // namespace karvexinfo
