/*
 * Discards pending OpenGL errors, giving up after 64 reads.
 */
#include "karvex/gl_error_drain_win32.h"

#include <windows.h>
#include <GL/gl.h>

namespace Karvexnm {

void drainGlErrors() {
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace Karvexnm
