// VertexMesh Draw: buffer objects uploaded on the first draw.
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"

struct VertexMeshBuffers {
  // Deletes the mesh's buffer objects on the current context; without a
  // context they went with the one that made them. Either way the names are
  // cleared, so that a mesh built again never draws the old buffers.
  static void GL3KIT_CDECL Drop(VertexMesh& mesh) {
    if (wglGetCurrentContext() && gGl.glDeleteBuffers) {
      gGl.glDeleteBuffers(4, mesh.buffers_);
      gGl.glDeleteBuffers(1, &mesh.indexBuffer_);
    }
    for (std::uint32_t& name : mesh.buffers_) name = 0;
    mesh.indexBuffer_ = 0;
  }
};

void VertexMesh::Draw(const DrawSwitches& switches) {
  if (!arrays_[0] || faceCount_ == 0) return;
  dropBuffers_ = &VertexMeshBuffers::Drop;
  const bool use[4] = {true, switches.useNormals != 0, switches.useColors != 0,
                       switches.useTexCoords != 0};
  for (int k = 0; k < 4; ++k) {
    if (!use[k] || !arrays_[k] || locations_[k] < 0) continue;
    if (!buffers_[k]) {
      gGl.glGenBuffers(1, &buffers_[k]);
      gGl.glBindBuffer(GL_ARRAY_BUFFER, buffers_[k]);
      gGl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount_) * 16, arrays_[k],
                       GL_STATIC_DRAW);
    } else {
      gGl.glBindBuffer(GL_ARRAY_BUFFER, buffers_[k]);
    }
    const GLuint at = static_cast<GLuint>(locations_[k]);
    gGl.glEnableVertexAttribArray(at);
    gGl.glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  const bool wide = indexKind_ == IndexKind::Bits32;
  if (!indexBuffer_) {
    gGl.glGenBuffers(1, &indexBuffer_);
    gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const void* data = wide ? static_cast<const void*>(indices32_) : static_cast<const void*>(indices16_);
    gGl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(faceCount_) * (wide ? 12 : 6), data, GL_STATIC_DRAW);
  } else {
    gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  }
  glDrawElements(switches.patches ? GL_PATCHES : GL_TRIANGLES, static_cast<GLsizei>(faceCount_ * 3),
                 wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
  gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  for (int k = 0; k < 4; ++k) {
    if (locations_[k] >= 0) gGl.glDisableVertexAttribArray(static_cast<GLuint>(locations_[k]));
  }
}
