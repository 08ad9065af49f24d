// Geometry the engine's mesh factories build: plain arrays of positions,
// normals and texture coordinates with a triangle (or line) index list.
// Platform-neutral so that the shapes can be checked without a context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Maravel_nsp {

struct mvMeshData {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> normals;    // unit normal per vertex
  std::vector<float> uvs;        // u, v per vertex
  std::vector<std::uint32_t> indices;
  bool lines = false;            // indices are line pairs, not triangles

  std::size_t vertexCount() const { return positions.size() / 3; }
  // Triangles (or lines for a line mesh).
  std::size_t faceCount() const { return indices.size() / (lines ? 2 : 3); }
};

// A box of width x height x depth centred on the origin; every side is a
// grid of segments x segments quads (two triangles each) with its own
// vertices, outward normals and texture coordinates 0..1 across the side.
// Segments below 1 count as 1.
mvMeshData mvBuildBox(float width, float height, float depth, int segments);

// A torus around the y axis: ring radius `radius`, tube radius `tube`,
// `segments` steps around the ring and around the tube (at least 3).
// Texture coordinates run 0..1 around the ring (u) and the tube (v); the
// seam vertices are doubled so that the texture wraps once.
mvMeshData mvBuildTorus(float radius, float tube, int segments);

// A flat line grid in the y = 0 plane, size x size centred on the origin,
// with `subdivisions` cells along each side (at least 1).
mvMeshData mvBuildGrid(float size, int subdivisions);

// The unique name of one run's object: stem, '_' and the run's id.
std::string mvObjectName(const char* stem, std::uint32_t id);

}  // namespace Maravel_nsp
