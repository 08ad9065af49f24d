/*
 * Builds a sphere and a flat grid as indexed triangle meshes. Both builders raise low step counts
 * to a minimum, write vertices row by row, then join neighbouring rows into two triangles per
 * cell. The index arithmetic relies on that row order, so the vertex and index loops must change
 * together.
 */
#include "tevrin/mv_shapes.h"

#include <cmath>

namespace Maravel_nsp {

mvMeshData mvBuildSphere(float radius, int rings, int segments) {
  if (rings < 3) rings = 3;
  if (segments < 3) segments = 3;
  mvMeshData d;
  const double pi = 3.14159265358979323846;
  // One column more than there are segments: the last repeats the first one's place but has u = 1,
  // so the texture does not run backwards across the seam.
  const std::size_t columns = static_cast<std::size_t>(segments) + 1;
  d.positions.reserve((static_cast<std::size_t>(rings) + 1) * columns * 3);
  for (int r = 0; r <= rings; ++r) {
    const double theta = pi * r / rings;  // 0 at the north pole
    const double y = std::cos(theta), ring = std::sin(theta);
    for (int s = 0; s <= segments; ++s) {
      const double phi = 2.0 * pi * s / segments;
      const double x = ring * std::cos(phi), z = ring * std::sin(phi);
      d.positions.push_back(static_cast<float>(x * radius));
      d.positions.push_back(static_cast<float>(y * radius));
      d.positions.push_back(static_cast<float>(z * radius));
      // The unscaled direction already has length 1, so the radius must not enter the normal.
      d.normals.push_back(static_cast<float>(x));
      d.normals.push_back(static_cast<float>(y));
      d.normals.push_back(static_cast<float>(z));
      d.uvs.push_back(static_cast<float>(s) / static_cast<float>(segments));
      d.uvs.push_back(1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
  }
  d.indices.reserve(static_cast<std::size_t>(rings) * static_cast<std::size_t>(segments) * 6);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 4 segments a row has 5 columns, so r = 1, s = 2 gives a = 7 and b = 12, hence
      // triangles 7, 8, 12 and 8, 13, 12.
      const auto a = static_cast<std::uint32_t>(static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(s));
      const auto b = static_cast<std::uint32_t>(a + columns);
      // Counter-clockwise seen from outside.
      d.indices.insert(d.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return d;
}

mvMeshData mvBuildPlane(float width, float depth, int subdivisionsX, int subdivisionsZ) {
  if (subdivisionsX < 1) subdivisionsX = 1;
  if (subdivisionsZ < 1) subdivisionsZ = 1;
  mvMeshData d;
  // Cells need a vertex on both sides, hence one more than the subdivisions; the raised minimum
  // also keeps the divisions below from dividing by zero.
  const std::size_t nx = static_cast<std::size_t>(subdivisionsX) + 1;
  const std::size_t nz = static_cast<std::size_t>(subdivisionsZ) + 1;
  d.positions.reserve(nx * nz * 3);
  d.normals.reserve(nx * nz * 3);
  d.uvs.reserve(nx * nz * 2);
  for (std::size_t j = 0; j < nz; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(subdivisionsZ);
    for (std::size_t i = 0; i < nx; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(subdivisionsX);
      // Subtracting 0.5 centres the grid: width 10 with 4 subdivisions puts x at -5, -2.5, 0, 2.5
      // and 5.
      d.positions.insert(d.positions.end(), {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth});
      d.normals.insert(d.normals.end(), {0.0f, 1.0f, 0.0f});
      d.uvs.insert(d.uvs.end(), {u, v});
    }
  }
  d.indices.reserve(static_cast<std::size_t>(subdivisionsX) * static_cast<std::size_t>(subdivisionsZ) * 6);
  // The last row and column only close cells and start none.
  for (std::size_t j = 0; j + 1 < nz; ++j) {
    for (std::size_t i = 0; i + 1 < nx; ++i) {
      const auto a = static_cast<std::uint32_t>(j * nx + i);
      const auto b = static_cast<std::uint32_t>(a + nx);
      // Counter-clockwise seen from above (+y).
      d.indices.insert(d.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return d;
}

}  // namespace Maravel_nsp
