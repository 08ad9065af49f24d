/*
 * Splits a number of instances into draws that fit the shader's uniform arrays, and converts Euler
 * angles to the quaternion an instance carries. The batch size comes from the uniform limit and
 * the array length; the batch count and the size of a given batch then follow from it.
 */
#include "tevrin/mv_instancing.h"

#include <cmath>

namespace Maravel_nsp {

std::int32_t mvInstanceBatchSize(std::int32_t maxVertexUniformComponents, std::int32_t arrayLimit) {
  if (arrayLimit < 1) arrayLimit = 1;
  // 1024 components allow 128 instances; an array limit of 400 keeps 128, a limit of 64 cuts it to
  // 64.
  const std::int32_t byUniforms = maxVertexUniformComponents > 0 ? maxVertexUniformComponents / 8 : 0;
  const std::int32_t g = byUniforms < arrayLimit ? byUniforms : arrayLimit;
  return g < 1 ? 1 : g;
}

std::int32_t mvInstanceArrayLimit(std::int32_t vendorCode) { return vendorCode == 2 ? 64 : 400; }

std::int32_t mvInstanceBatchCount(std::int32_t total, std::int32_t batchSize) {
  if (total < 1) return 0;
  if (batchSize < 1) batchSize = 1;
  // Rounds up without a sum that could overflow: 130 instances in batches of 64 give 2 + 1 = 3
  // draws.
  return total / batchSize + (total % batchSize != 0 ? 1 : 0);
}

std::int32_t mvInstancesInBatch(std::int32_t total, std::int32_t batchSize, std::int32_t batch) {
  if (batchSize < 1) batchSize = 1;
  if (batch < 0 || total < 1) return 0;
  // Computed in 64 bits, as batch * batchSize may not fit in 32. For 130 instances in batches of
  // 64, batch 2 starts at 128 and holds 2.
  const std::int64_t start = static_cast<std::int64_t>(batch) * batchSize;
  if (start >= total) return 0;
  const std::int64_t left = total - start;
  return static_cast<std::int32_t>(left < batchSize ? left : batchSize);
}

void mvQuaternionFromEuler(const float degrees[3], float q[4]) {
  const double k = 3.14159265358979323846 / 360.0;  // half angle in radians
  const double cx = std::cos(degrees[0] * k), sx = std::sin(degrees[0] * k);
  const double cy = std::cos(degrees[1] * k), sy = std::sin(degrees[1] * k);
  const double cz = std::cos(degrees[2] * k), sz = std::sin(degrees[2] * k);
  // q = qz * qy * qx (x applied first).
  q[0] = static_cast<float>(sx * cy * cz - cx * sy * sz);
  q[1] = static_cast<float>(cx * sy * cz + sx * cy * sz);
  q[2] = static_cast<float>(cx * cy * sz - sx * sy * cz);
  q[3] = static_cast<float>(cx * cy * cz + sx * sy * sz);
}

}  // namespace Maravel_nsp
