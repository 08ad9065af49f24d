// A bounded reader of 3DS model files (the chunked binary format): named
// triangle-mesh objects with vertices, faces and texture coordinates.
// Platform-neutral; the input is outside data, so every chunk length is
// checked against its parent and the file, every count against the bytes
// that hold it, and every face index against its object's vertices. Any
// fault makes the whole load fail (nothing partial is returned).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tevrin/mv_mesh_data.h"

namespace Maravel_nsp {

struct mv3dsObject {
  std::string name;
  std::vector<float> positions;         // x, y, z per vertex
  std::vector<float> uvs;               // u, v per vertex (empty when the file has none)
  std::vector<std::uint32_t> indices;   // three per face
};

struct mv3dsModel {
  std::vector<mv3dsObject> objects;     // only objects with at least one face
};

// Limits of what a load accepts.
constexpr int kMv3dsMaxDepth = 16;                   // chunk nesting
constexpr std::size_t kMv3dsMaxObjects = 1024;
constexpr std::size_t kMv3dsMaxTotalVertices = 1u << 21;

// True and `out` filled when the block is a well-formed 3DS file with at
// least one mesh object with faces; false (out empty, `error` saying why
// when given) otherwise.
bool mvLoad3ds(const void* bytes, std::size_t size, mv3dsModel& out, std::string* error);

// The same from a file (at most kMv3dsMaxFileBytes long); false when the
// file cannot be read.
constexpr std::size_t kMv3dsMaxFileBytes = 64u << 20;
bool mvLoad3dsFile(const char* path, mv3dsModel& out, std::string* error);

// The object as engine mesh data: its triangles with smooth normals
// (averaged face normals), texture coordinates (0 when the file has none).
mvMeshData mv3dsToMeshData(const mv3dsObject& object);

}  // namespace Maravel_nsp
