// Instanced drawing through uniform arrays: every instance takes two
// four-float uniforms (a position and a rotation quaternion), so a batch
// holds at most a vertex shader's uniform components / 8 instances. The
// rules here are platform-neutral; mv_instancing_win32.cpp draws.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Maravel_nsp {

class mvMesh;

// Instances per draw: min(arrayLimit, maxVertexUniformComponents / 8), at
// least 1 (a driver that reports fewer than 8 components, or none, still
// draws one instance per call); arrayLimit below 1 counts as 1.
std::int32_t mvInstanceBatchSize(std::int32_t maxVertexUniformComponents, std::int32_t arrayLimit);
// The shader arrays' length for a GPU vendor code: 64 for ATI/AMD (2), else 400.
std::int32_t mvInstanceArrayLimit(std::int32_t vendorCode);
// Draws needed for `total` instances in batches of `batchSize` (ceil); 0
// for no instances; a batch size below 1 counts as 1.
std::int32_t mvInstanceBatchCount(std::int32_t total, std::int32_t batchSize);
// Instances in batch `batch`: min(batchSize, total - batch x batchSize), 0
// past the end.
std::int32_t mvInstancesInBatch(std::int32_t total, std::int32_t batchSize, std::int32_t batch);

// Unit quaternion (x, y, z, w) of the rotation about x, then y, then z by
// the angles in degrees (the same rotation as mvRotationXYZ).
void mvQuaternionFromEuler(const float degrees[3], float q[4]);

// A mesh's vertex and index data in buffer objects on the current context,
// for drawing it many times a frame (instanced). Release on that context.
class mvMeshBuffers {
 public:
  // Uploads positions, normals, texture coordinates and indices; false
  // (nothing kept) without buffer objects or on failure.
  bool upload(const mvMesh& mesh);
  bool isUploaded() const { return buffers_[0] != 0; }
  // Points the vertex, normal and texture coordinate arrays at the buffers.
  void bind() const;
  void unbind() const;
  // Draws the bound buffers `count` times in one instanced call.
  bool drawInstanced(std::int32_t count) const;
  void release();
  ~mvMeshBuffers() = default;

 private:
  unsigned buffers_[2] = {0, 0};  // vertices (positions, normals, uvs), indices
  std::size_t normalsOffset_ = 0, uvsOffset_ = 0;
  std::int32_t indexCount_ = 0;
};

// Draws the mesh's bound vertex data (mvMesh::bindVertexData) `count`
// times in one instanced call. False when the context has no instanced
// drawing entry point or count is below 1 (nothing is drawn).
bool mvDrawInstanced(const mvMesh& mesh, std::int32_t count);

}  // namespace Maravel_nsp
