// Instanced drawing of a mesh's bound vertex data (OpenGL 3.1 or the
// EXT/ARB draw_instanced extensions).
#include <windows.h>

#include <GL/gl.h>

#include "tevrin/mv_instancing.h"
#include "tevrin/mv_scene.h"

namespace Maravel_nsp {

namespace {
using DrawElementsInstancedFn = void(WINAPI*)(GLenum, GLsizei, GLenum, const void*, GLsizei);

DrawElementsInstancedFn drawElementsInstanced() {
  const char* names[] = {"glDrawElementsInstanced", "glDrawElementsInstancedARB",
                         "glDrawElementsInstancedEXT"};
  for (const char* name : names) {
    if (PROC p = wglGetProcAddress(name)) {
      return reinterpret_cast<DrawElementsInstancedFn>(reinterpret_cast<void*>(p));
    }
  }
  return nullptr;
}
}  // namespace

bool mvDrawInstanced(const mvMesh& mesh, std::int32_t count) {
  const mvMeshData& d = mesh.getData();
  if (count < 1 || d.indices.empty()) return false;
  const DrawElementsInstancedFn draw = drawElementsInstanced();
  if (draw == nullptr) return false;
  draw(d.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(d.indices.size()), GL_UNSIGNED_INT,
       d.indices.data(), count);
  return true;
}

}  // namespace Maravel_nsp
