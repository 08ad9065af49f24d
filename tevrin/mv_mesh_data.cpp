/*
 * Generates boxes, tori and line grids as flat arrays. The builders append vertices through
 * addVertex, which keeps positions, normals and texture coordinates in step, and then add indices
 * that refer to them by number. Solid shapes become triangles wound counter-clockwise seen from
 * outside; the grid becomes pairs of line ends. mvObjectName joins a stem and a number into a
 * name.
 */
#include "tevrin/mv_mesh_data.h"

#include <cmath>

namespace Maravel_nsp {

namespace {

constexpr float kTwoPi = 6.28318530718f;

void addVertex(mvMeshData& m, float x, float y, float z, float nx, float ny, float nz, float u,
               float v) {
  m.positions.insert(m.positions.end(), {x, y, z});
  m.normals.insert(m.normals.end(), {nx, ny, nz});
  m.uvs.insert(m.uvs.end(), {u, v});
}

// One side: origin corner o, edge vectors a and b (spanning the side), normal n.
void addSide(mvMeshData& m, const float o[3], const float a[3], const float b[3],
             const float n[3], int segments) {
  // Taken before this side's vertices are added, so that its indices skip those of earlier sides.
  const auto base = static_cast<std::uint32_t>(m.vertexCount());
  // Both loops include the end point: 2 segments need 3 x 3 = 9 vertices for 4 quads.
  for (int j = 0; j <= segments; ++j) {
    for (int i = 0; i <= segments; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(segments);
      const float t = static_cast<float>(j) / static_cast<float>(segments);
      addVertex(m, o[0] + s * a[0] + t * b[0], o[1] + s * a[1] + t * b[1],
                o[2] + s * a[2] + t * b[2], n[0], n[1], n[2], s, t);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j < segments; ++j) {
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t v0 = base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      // v1 is one step along a, v2 one step along b, v3 the opposite corner. With 2 segments, base
      // 9 and i = j = 1, the quad is 13, 14, 16, 17. Reordering the indices below would turn the
      // faces inward.
      const std::uint32_t v1 = v0 + 1, v2 = v0 + row, v3 = v2 + 1;
      m.indices.insert(m.indices.end(), {v0, v1, v3, v0, v3, v2});
    }
  }
}

}  // namespace

// Sides share no vertices, because a corner needs a different normal on each side it touches. One
// segment gives 24 vertices and 12 triangles.
mvMeshData mvBuildBox(float width, float height, float depth, int segments) {
  if (segments < 1) segments = 1;
  const float x = width / 2, y = height / 2, z = depth / 2;
  mvMeshData m;
  // Each side: corner, the two spanning edges (a x b points outward), normal.
  struct Side {
    float o[3], a[3], b[3], n[3];
  };
  const Side sides[6] = {
      {{-x, -y, z}, {width, 0, 0}, {0, height, 0}, {0, 0, 1}},     // front
      {{x, -y, -z}, {-width, 0, 0}, {0, height, 0}, {0, 0, -1}},   // back
      {{x, -y, z}, {0, 0, -depth}, {0, height, 0}, {1, 0, 0}},     // right
      {{-x, -y, -z}, {0, 0, depth}, {0, height, 0}, {-1, 0, 0}},   // left
      {{-x, y, z}, {width, 0, 0}, {0, 0, -depth}, {0, 1, 0}},      // top
      {{-x, -y, -z}, {width, 0, 0}, {0, 0, depth}, {0, -1, 0}},    // bottom
  };
  for (const Side& s : sides) addSide(m, s.o, s.a, s.b, s.n, segments);
  return m;
}

mvMeshData mvBuildTorus(float radius, float tube, int segments) {
  if (segments < 3) segments = 3;
  mvMeshData m;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTwoPi;
    const float ca = std::cos(a), sa = std::sin(a);
    for (int j = 0; j <= segments; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(segments);
      const float b = v * kTwoPi;
      const float cb = std::cos(b), sb = std::sin(b);
      // Distance of the vertex from the y axis: radius + tube on the outer rim, radius - tube on
      // the inner one.
      const float ring = radius + tube * cb;
      // The normal points from the tube's centre line to the vertex and has unit length by
      // construction, independent of both radii.
      addVertex(m, ring * ca, tube * sb, ring * sa, cb * ca, sb, cb * sa, u, v);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < segments; ++j) {
      const std::uint32_t v0 = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
      // Here v1 is a step around the tube and v2 a step around the ring; this assignment makes the
      // triangles face outward.
      const std::uint32_t v1 = v0 + 1, v2 = v0 + row, v3 = v2 + 1;
      m.indices.insert(m.indices.end(), {v0, v1, v3, v0, v3, v2});
    }
  }
  return m;
}

mvMeshData mvBuildGrid(float size, int subdivisions) {
  if (subdivisions < 1) subdivisions = 1;
  mvMeshData m;
  // Makes faceCount() divide by 2 and tells drawing code to read the indices as line pairs.
  m.lines = true;
  const float h = size / 2;
  for (int i = 0; i <= subdivisions; ++i) {
    // Derived from i rather than accumulated, so rounding does not build up: size 10 with 5
    // subdivisions gives -5, -3, -1, 1, 3, 5. Each p adds one line along z and one along x, 12 in
    // total.
    const float p = -h + size * static_cast<float>(i) / static_cast<float>(subdivisions);
    const auto base = static_cast<std::uint32_t>(m.vertexCount());
    addVertex(m, p, 0, -h, 0, 1, 0, 0, 0);
    addVertex(m, p, 0, h, 0, 1, 0, 0, 0);
    addVertex(m, -h, 0, p, 0, 1, 0, 0, 0);
    addVertex(m, h, 0, p, 0, 1, 0, 0, 0);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 3});
  }
  return m;
}

// A null stem counts as empty: "box" with 7 gives "box_7", null gives "_7".
std::string mvObjectName(const char* stem, std::uint32_t id) {
  return std::string(stem != nullptr ? stem : "") + "_" + std::to_string(id);
}

}  // namespace Maravel_nsp
