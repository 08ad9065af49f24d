// VertexMesh: an indexed triangle mesh kept in vertex buffer objects, with
// the builders of the kit's four meshes (triangle, quad, torus, grid).
// Builders and data are platform-neutral; Draw is in vertex_mesh_win32.cpp.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define GL3KIT_CDECL __cdecl
#else
#define GL3KIT_CDECL
#endif

// Per-draw switches, zero-filled by the owner. Positions are always used.
struct DrawSwitches {
  std::int32_t useNormals;
  std::int32_t useTexCoords;
  std::int32_t useColors;
  std::uint8_t patches;  // draw as patches (tessellation) instead of triangles
};

enum class IndexKind : std::int32_t { None = 0, Bits16 = 1, Bits32 = 2 };

// More than this many faces need 32-bit indices.
constexpr std::uint32_t kMaxFaces16 = 65535;

class VertexMesh {
 public:
  VertexMesh() = default;
  ~VertexMesh();
  VertexMesh(const VertexMesh&) = delete;
  VertexMesh& operator=(const VertexMesh&) = delete;

  bool BuildTriangle();
  bool BuildQuad();
  bool BuildTorus(float ringRadius, float tubeRadius, int n);
  bool BuildGrid(float width, float depth, int nx, int nz);

  void SetColor(float r, float g, float b, float a);
  // Attribute locations (set from the program before drawing; negative ones
  // are not used).
  void SetPositionLocation(int location) { locations_[0] = location; }
  void SetNormalLocation(int location) { locations_[1] = location; }
  void SetColorLocation(int location) { locations_[2] = location; }
  void SetTexCoordLocation(int location) { locations_[3] = location; }

  // Uploads on the first call, then draws from the buffer objects; no
  // allocation. Needs the current context and GlEntryPoints.
  void Draw(const DrawSwitches& switches);
  // Frees the arrays and, when Draw made buffer objects, deletes them on
  // the current context (without one they went with their context). Call
  // it before the context goes; a mesh built again uploads afresh.
  void Release();

  std::uint32_t vertexCount() const { return vertexCount_; }
  std::uint32_t faceCount() const { return faceCount_; }
  IndexKind indexKind() const { return indexKind_; }
  const float* positions() const { return arrays_[0]; }
  const float* normals() const { return arrays_[1]; }
  const float* colors() const { return arrays_[2]; }
  const float* texCoords() const { return arrays_[3]; }
  // Index k of the index array, whichever kind it is.
  std::uint32_t index(std::uint32_t k) const;

 private:
  bool Allocate(std::uint32_t vertices, std::uint32_t faces, bool withNormals);
  void SetFace(std::uint32_t face, std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // positions, normals, colours, texture coordinates: 4 floats per vertex.
  float* arrays_[4] = {nullptr, nullptr, nullptr, nullptr};
  std::uint32_t vertexCount_ = 0;
  std::uint32_t buffers_[4] = {0, 0, 0, 0};
  int locations_[4] = {0, 1, 1, 3};
  std::uint16_t* indices16_ = nullptr;
  std::uint32_t* indices32_ = nullptr;
  std::uint32_t faceCount_ = 0;
  IndexKind indexKind_ = IndexKind::None;
  std::uint32_t indexBuffer_ = 0;
  // Set by Draw when it makes buffer objects: deletes them and clears the names.
  void(GL3KIT_CDECL* dropBuffers_)(VertexMesh&) = nullptr;
  friend struct VertexMeshBuffers;
};
