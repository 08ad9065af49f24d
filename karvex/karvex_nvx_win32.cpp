// Live queries of the NVIDIA memory extension on the current context.
#include <windows.h>
#include <GL/gl.h>

#include "karvex/Karvex.h"

namespace Karvexnm {

namespace {

std::int32_t queryNvx(GLenum name) {
  if (wglGetCurrentContext() == nullptr) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint value = 0;
  glGetIntegerv(name, &value);
  return glGetError() == GL_NO_ERROR ? value : 0;
}

}  // namespace

std::int32_t Karvex::getNvxDedicatedVideoMemoryKB() { return queryNvx(0x9047); }
std::int32_t Karvex::getNvxTotalAvailableMemoryKB() { return queryNvx(0x9048); }
std::int32_t Karvex::getNvxCurrentAvailableVideoMemoryKB() { return queryNvx(0x9049); }
std::int32_t Karvex::getNvxEvictionCount() { return queryNvx(0x904A); }
std::int32_t Karvex::getNvxEvictedMemoryKB() { return queryNvx(0x904B); }

}  // namespace Karvexnm
