// Instanced drawing of a mesh's bound vertex data (OpenGL 3.1 or the
// EXT/ARB draw_instanced extensions).
#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "tevrin/mv_instancing.h"
#include "tevrin/mv_scene.h"

namespace Maravel_nsp {

namespace {
using DrawElementsInstancedFn = void(WINAPI*)(GLenum, GLsizei, GLenum, const void*, GLsizei);

// The core name is tried before the extension names. All three entry points take the same
// parameters, so one pointer type serves whichever the driver exports.
DrawElementsInstancedFn lookUpDrawElementsInstanced() {
  const char* names[] = {"glDrawElementsInstanced", "glDrawElementsInstancedARB",
                         "glDrawElementsInstancedEXT"};
  for (const char* name : names) {
    if (PROC p = wglGetProcAddress(name)) {
      return reinterpret_cast<DrawElementsInstancedFn>(reinterpret_cast<void*>(p));
    }
  }
  return nullptr;
}

// Looked up once per context a thread makes current (entry points belong to
// a context), not on each of a frame's batches.
struct CachedDraw {
  // A null context pairs with a null draw, so a thread with no current context gets null without a
  // lookup.
  HGLRC context = nullptr;
  DrawElementsInstancedFn draw = nullptr;
};
// The current context is a per-thread setting, so each thread keeps its own pair and needs no
// lock.
thread_local CachedDraw gDraw;

DrawElementsInstancedFn drawElementsInstanced() {
  const HGLRC context = wglGetCurrentContext();
  // Only the last context is remembered: a thread that alternates between two contexts repeats the
  // lookup at each switch.
  if (context != gDraw.context) {
    gDraw.context = context;
    gDraw.draw = context != nullptr ? lookUpDrawElementsInstanced() : nullptr;
  }
  return gDraw.draw;
}
using GenBuffersFn = void(WINAPI*)(GLsizei, GLuint*);
using DeleteBuffersFn = void(WINAPI*)(GLsizei, const GLuint*);
using BindBufferFn = void(WINAPI*)(GLenum, GLuint);
using BufferDataFn = void(WINAPI*)(GLenum, std::ptrdiff_t, const void*, GLenum);
constexpr GLenum kArrayBuffer = 0x8892, kElementArrayBuffer = 0x8893, kStaticDraw = 0x88E4;

// Null when the driver lacks the function or no context is current, so callers test the result
// before calling it.
template <typename Fn>
Fn entry(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}
}  // namespace

// Packs positions, normals and texture coordinates one after another into a single buffer, with
// the indices in a second one.
bool mvMeshBuffers::upload(const mvMesh& mesh) {
  // Frees an earlier upload first, so every early return below leaves the object empty.
  release();
  const mvMeshData& d = mesh.getData();
  const auto gen = entry<GenBuffersFn>("glGenBuffers");
  const auto bindBuffer = entry<BindBufferFn>("glBindBuffer");
  const auto data = entry<BufferDataFn>("glBufferData");
  // Line meshes are refused because drawInstanced always draws triangles.
  if (!gen || !bindBuffer || !data || d.indices.empty() || d.lines) return false;
  // Sizes in bytes: 24 vertices give p = 288, n = 288 and t = 192, so normals start at byte 288
  // and texture coordinates at 576.
  const std::size_t p = d.positions.size() * sizeof(float), n = d.normals.size() * sizeof(float),
                    t = d.uvs.size() * sizeof(float);
  std::vector<float> vertices;
  vertices.reserve(d.positions.size() + d.normals.size() + d.uvs.size());
  vertices.insert(vertices.end(), d.positions.begin(), d.positions.end());
  vertices.insert(vertices.end(), d.normals.begin(), d.normals.end());
  vertices.insert(vertices.end(), d.uvs.begin(), d.uvs.end());
  // Drains errors left by earlier calls, so that the check at the end reports this upload alone.
  // The limit of 16 ends the loop even if glGetError never comes back clean.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  gen(2, buffers_);
  bindBuffer(kArrayBuffer, buffers_[0]);
  data(kArrayBuffer, static_cast<std::ptrdiff_t>(p + n + t), vertices.data(), kStaticDraw);
  bindBuffer(kElementArrayBuffer, buffers_[1]);
  data(kElementArrayBuffer, static_cast<std::ptrdiff_t>(d.indices.size() * sizeof(std::uint32_t)),
       d.indices.data(), kStaticDraw);
  // While a buffer is bound, OpenGL reads pointer arguments as offsets into it, which would break
  // later draws from client memory such as mvDrawInstanced.
  bindBuffer(kArrayBuffer, 0);
  bindBuffer(kElementArrayBuffer, 0);
  normalsOffset_ = p;
  uvsOffset_ = p + n;
  indexCount_ = static_cast<std::int32_t>(d.indices.size());
  if (buffers_[0] == 0 || buffers_[1] == 0 || glGetError() != GL_NO_ERROR) {
    release();
    return false;
  }
  return true;
}

void mvMeshBuffers::bind() const {
  const auto bindBuffer = entry<BindBufferFn>("glBindBuffer");
  if (!bindBuffer || !isUploaded()) return;
  // Must precede the pointer calls: each one records the array buffer bound at that moment and
  // takes its last argument as a byte offset.
  bindBuffer(kArrayBuffer, buffers_[0]);
  bindBuffer(kElementArrayBuffer, buffers_[1]);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(normalsOffset_));
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(uvsOffset_));
}

void mvMeshBuffers::unbind() const {
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (const auto bindBuffer = entry<BindBufferFn>("glBindBuffer")) {
    bindBuffer(kArrayBuffer, 0);
    bindBuffer(kElementArrayBuffer, 0);
  }
}

bool mvMeshBuffers::drawInstanced(std::int32_t count) const {
  if (count < 1 || !isUploaded()) return false;
  const DrawElementsInstancedFn draw = drawElementsInstanced();
  if (draw == nullptr) return false;
  // The null index pointer means offset 0 in the bound element buffer, so bind() has to come
  // first.
  draw(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
  return true;
}

// The destructor does not call this, so the owner must. A repeated call finds zero names and
// deletes nothing.
void mvMeshBuffers::release() {
  if (buffers_[0] != 0 || buffers_[1] != 0) {
    if (const auto del = entry<DeleteBuffersFn>("glDeleteBuffers")) {
      if (wglGetCurrentContext() != nullptr) del(2, buffers_);
    }
  }
  buffers_[0] = buffers_[1] = 0;
  indexCount_ = 0;
}

bool mvDrawInstanced(const mvMesh& mesh, std::int32_t count) {
  const mvMeshData& d = mesh.getData();
  if (count < 1 || d.indices.empty()) return false;
  const DrawElementsInstancedFn draw = drawElementsInstanced();
  if (draw == nullptr) return false;
  // The indices come from client memory here, so no element buffer may be bound.
  draw(d.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(d.indices.size()), GL_UNSIGNED_INT,
       d.indices.data(), count);
  return true;
}

}  // namespace Maravel_nsp
