/*
 * Builds indexed triangle meshes in CPU memory with four floats per vertex attribute. The Build
 * methods call Allocate, which drops the old contents and sizes the arrays, then fill in vertices
 * and faces. arrays_ holds positions at 0, normals at 1, colours at 2 and texture coordinates at
 * 3. Faces go into either a 16-bit or a 32-bit index array, and SetFace and index() hide which one
 * is in use.
 */
#include <cmath>
#include <new>

#include "orvanta/demos/gl3kit/vertex_mesh.h"

namespace {
constexpr double kTwoPi = 6.28318530717958647692;

void Set4(float* a, std::uint32_t v, float x, float y, float z, float w) {
  a[4 * v + 0] = x;
  a[4 * v + 1] = y;
  a[4 * v + 2] = z;
  a[4 * v + 3] = w;
}
}  // namespace

VertexMesh::~VertexMesh() { Release(); }

void VertexMesh::Release() {
  // Runs before the arrays are freed and is then cleared, so a later Release, from Allocate or the
  // destructor, does not call it again.
  if (dropBuffers_) dropBuffers_(*this);
  dropBuffers_ = nullptr;
  for (float*& a : arrays_) {
    delete[] a;
    a = nullptr;
  }
  delete[] indices16_;
  delete[] indices32_;
  indices16_ = nullptr;
  indices32_ = nullptr;
  vertexCount_ = 0;
  faceCount_ = 0;
  indexKind_ = IndexKind::None;
}

bool VertexMesh::Allocate(std::uint32_t vertices, std::uint32_t faces, bool withNormals) {
  Release();
  for (int i = 0; i < 4; ++i) {
    // Without normals arrays_[1] stays null, so only builders that ask for normals may write to
    // it.
    if (i == 1 && !withNormals) continue;
    arrays_[i] = new (std::nothrow) float[4u * vertices]();
    if (!arrays_[i]) {
      Release();
      return false;
    }
  }
  // The face count alone decides the index width; exactly one of the two arrays is allocated.
  if (faces > kMaxFaces16) {
    indices32_ = new (std::nothrow) std::uint32_t[3u * faces]();
    indexKind_ = IndexKind::Bits32;
  } else {
    indices16_ = new (std::nothrow) std::uint16_t[3u * faces]();
    indexKind_ = IndexKind::Bits16;
  }
  if (!indices16_ && !indices32_) {
    Release();
    return false;
  }
  vertexCount_ = vertices;
  faceCount_ = faces;
  // Has to follow the vertexCount_ assignment, since SetColor loops over that count. White is the
  // default that builders may overwrite.
  SetColor(1, 1, 1, 1);
  return true;
}

void VertexMesh::SetFace(std::uint32_t face, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (indices32_) {
    indices32_[3 * face] = a;
    indices32_[3 * face + 1] = b;
    indices32_[3 * face + 2] = c;
  } else {
    // The cast keeps the low 16 bits, so vertex numbers must be below 65536 in this branch. face
    // is not checked against faceCount_.
    indices16_[3 * face] = static_cast<std::uint16_t>(a);
    indices16_[3 * face + 1] = static_cast<std::uint16_t>(b);
    indices16_[3 * face + 2] = static_cast<std::uint16_t>(c);
  }
}

std::uint32_t VertexMesh::index(std::uint32_t k) const {
  // k counts corners, not faces: the second corner of face 1 is k = 4. A mesh without indices
  // gives 0.
  if (indices32_) return indices32_[k];
  if (indices16_) return indices16_[k];
  return 0;
}

void VertexMesh::SetColor(float r, float g, float b, float a) {
  if (!arrays_[2]) return;
  for (std::uint32_t v = 0; v < vertexCount_; ++v) Set4(arrays_[2], v, r, g, b, a);
}

bool VertexMesh::BuildTriangle() {
  if (!Allocate(3, 1, false)) return false;
  Set4(arrays_[0], 0, -1, -1, 0, 1);
  Set4(arrays_[0], 1, 1, -1, 0, 1);
  Set4(arrays_[0], 2, 0, 1, 0, 1);
  Set4(arrays_[2], 0, 1, 0, 0, 1);
  Set4(arrays_[2], 1, 0, 1, 0, 1);
  Set4(arrays_[2], 2, 0, 0, 1, 1);
  Set4(arrays_[3], 0, 0, 0, 0, 1);
  Set4(arrays_[3], 1, 0, 1, 0, 1);
  Set4(arrays_[3], 2, 1, 1, 1, 1);
  SetFace(0, 0, 1, 2);
  return true;
}

bool VertexMesh::BuildQuad() {
  if (!Allocate(4, 2, false)) return false;
  // The corners serve as both position and texture coordinate, so the picture covers the quad
  // exactly once. The two faces share the diagonal from corner 0 to corner 2.
  const float xy[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (std::uint32_t v = 0; v < 4; ++v) {
    Set4(arrays_[0], v, xy[v][0], xy[v][1], 0, 1);
    Set4(arrays_[3], v, xy[v][0], xy[v][1], 0, 1);
  }
  SetFace(0, 0, 1, 2);
  SetFace(1, 2, 3, 0);
  return true;
}

bool VertexMesh::BuildTorus(float ringRadius, float tubeRadius, int n) {
  if (n < 1) n = 1;
  // One extra row and column repeat the seam vertices with their own texture coordinates. For n =
  // 2 that is 9 vertices and 8 faces.
  const std::uint32_t side = static_cast<std::uint32_t>(n) + 1;
  if (!Allocate(side * side, 2u * n * n, true)) return false;
  for (std::uint32_t j = 0; j < side; ++j) {
    const double ang = kTwoPi * j / n;
    const double s = std::sin(ang), c = std::cos(ang);
    for (std::uint32_t i = 0; i < side; ++i) {
      const double t = kTwoPi * i / n;
      const double x = ringRadius + tubeRadius * std::cos(t);
      const double y = tubeRadius * std::sin(t);
      // Column j: the first column rotated about the y axis (z starts at 0).
      const double px = x * c, pz = -x * s;
      const std::uint32_t v = j * side + i;
      Set4(arrays_[0], v, static_cast<float>(px), static_cast<float>(y), static_cast<float>(pz), 1);
      double nx, ny, nz;
      if (j == 0) {
        nx = std::cos(t);
        ny = std::sin(t);
        nz = 0;
      } else {
        // Subtracting the centre of the tube's circle, (ringRadius * c, 0, -ringRadius * s),
        // leaves the outward direction, which is then scaled to length 1.
        nx = px - ringRadius * c;
        ny = y;
        nz = pz + ringRadius * s;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0) {
          nx /= len;
          ny /= len;
          nz /= len;
        }
      }
      Set4(arrays_[1], v, static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz), 0);
      // The texture repeats twice around the ring (0 to 2) and once around the tube (0 to 1).
      Set4(arrays_[3], v, j == 0 ? 0.0f : static_cast<float>(2.0 * j / n),
           static_cast<float>(static_cast<double>(i) / n), 0, 1);
    }
  }
  std::uint32_t face = 0;
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
      const std::uint32_t a = j * side + i;
      // a + n + 1 is the same tube position in the next column, since side is n + 1. With n = 2
      // the first cell gives faces (0, 3, 1) and (1, 3, 4).
      SetFace(face++, a, a + n + 1, a + 1);
      SetFace(face++, a + 1, a + n + 1, a + n + 2);
    }
  }
  return true;
}

bool VertexMesh::BuildGrid(float width, float depth, int nx, int nz) {
  if (nx < 1) nx = 1;
  if (nz < 1) nz = 1;
  const std::uint32_t cols = static_cast<std::uint32_t>(nx) + 1;
  const std::uint32_t rows = static_cast<std::uint32_t>(nz) + 1;
  if (!Allocate(cols * rows, 2u * nx * nz, true)) return false;
  for (std::uint32_t i = 0; i < rows; ++i) {
    // Centres the grid on the origin: a depth of 10 with nz = 4 gives z = -5, -2.5, 0, 2.5 and 5.
    const float z = depth * i / nz - depth / 2;
    for (std::uint32_t j = 0; j < cols; ++j) {
      const float x = width * j / nx - width / 2;
      const std::uint32_t v = i * cols + j;
      Set4(arrays_[0], v, x, 0, z, 1);
      Set4(arrays_[1], v, 0, 1, 0, 0);
      // The second coordinate runs against z: row 0 gets 1 and the last row 0.
      Set4(arrays_[3], v, static_cast<float>(j) / nx, static_cast<float>(nz - static_cast<int>(i)) / nz, 0, 1);
    }
  }
  std::uint32_t face = 0;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(nz); ++i) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(nx); ++j) {
      const std::uint32_t a = i * cols + j;
      // With positive sizes both faces run counter-clockwise seen from above, matching the (0, 1,
      // 0) normal. For nx = 4 and nz = 2 the last cell has a = 8 and its last corner is vertex 14,
      // the final one of 15.
      SetFace(face++, a, a + nx + 1, a + 1);
      SetFace(face++, a + 1, a + nx + 1, a + nx + 2);
    }
  }
  return true;
}
