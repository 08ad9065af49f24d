// Live queries of the NVIDIA memory extension on the current context.
#include <windows.h>
#include <GL/gl.h>

#include "karvex/Karvex.h"
#include "karvex/gl_error_drain_win32.h"

namespace Karvexnm {

namespace {

// One GL_NVX_gpu_memory_info value of the current context; 0 without a
// context, or when the driver does not know the query.
std::int32_t queryNvx(GLenum name) {
  if (wglGetCurrentContext() == nullptr) return 0;
  drainGlErrors();
  GLint value = 0;
  glGetIntegerv(name, &value);
  if (glGetError() != GL_NO_ERROR) {
    drainGlErrors();
    return 0;
  }
  return value;
}

}  // namespace

std::int32_t Karvex::getNvxDedicatedVideoMemoryKB() { return queryNvx(0x9047); }
std::int32_t Karvex::getNvxTotalAvailableMemoryKB() { return queryNvx(0x9048); }
std::int32_t Karvex::getNvxCurrentAvailableVideoMemoryKB() { return queryNvx(0x9049); }
std::int32_t Karvex::getNvxEvictionCount() { return queryNvx(0x904A); }
std::int32_t Karvex::getNvxEvictedMemoryKB() { return queryNvx(0x904B); }

}  // namespace Karvexnm
