/*
 * Reads the triangle meshes of a 3DS file from memory or disk and turns an object into mesh data
 * with smooth normals. The file is a tree of chunks: Reader walks it from the main chunk through
 * editor, object and mesh, checking each chunk against its parent before using its contents. The
 * first error stops the walk and nothing is handed out, so a caller gets a whole model or none.
 * mv3dsToMeshData is a separate step on one loaded object.
 */
#include "tevrin/mv_3ds_loader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "tevrin/mv_rgbe.h"

namespace Maravel_nsp {

namespace {

// Chunk ids by nesting: kMain holds kEditor, which holds kObject, then kTriMesh, which holds the
// three lists.
constexpr std::uint16_t kMain = 0x4D4D;
constexpr std::uint16_t kEditor = 0x3D3D;
constexpr std::uint16_t kObject = 0x4000;
constexpr std::uint16_t kTriMesh = 0x4100;
constexpr std::uint16_t kVertices = 0x4110;
constexpr std::uint16_t kFaces = 0x4120;
constexpr std::uint16_t kTexCoords = 0x4140;
// Two bytes of id and four of length. The length includes these six, so a chunk of length 20 has a
// 14-byte body.
constexpr std::size_t kHeader = 6;

// Parses by offsets into a buffer it does not own. Methods take a range [at, end) already known to
// lie inside the buffer; u16, u32 and f32 check nothing themselves.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::string error;
  // Summed over all objects, so the limit holds for the file and not just for one mesh.
  std::size_t totalVertices = 0;

  // Keeps the first reason given and returns false, so a check can fail and return in one
  // statement.
  bool fail(const char* why) {
    if (error.empty()) error = why;
    return false;
  }
  std::uint16_t u16(std::size_t at) const {
    // Low byte first: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
  }
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(data[at + 3]) << 24);
  }
  float f32(std::size_t at) const {
    const std::uint32_t bits = u32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // The chunk at `at` inside [at, end): its id and its end offset.
  bool chunk(std::size_t at, std::size_t end, std::uint16_t& id, std::size_t& chunkEnd) {
    if (end - at < kHeader) return fail("truncated chunk header");
    id = u16(at);
    const std::uint32_t length = u32(at + 2);
    // A length of 0 would leave the loops below standing on the same chunk for ever.
    if (length < kHeader) return fail("chunk length below its header");
    // Compared with the room left, because at + length could overflow where size_t has 32 bits.
    if (length > end - at) return fail("chunk length beyond its parent");
    chunkEnd = at + length;
    return true;
  }

  bool vertices(std::size_t at, std::size_t end, mv3dsObject& o) {
    if (!o.positions.empty()) return fail("second vertex list");
    if (end - at < 2) return fail("truncated vertex count");
    const std::size_t n = u16(at);
    at += 2;
    // A vertex is three 4-byte floats, so 2 vertices need 24 bytes and fill 6 entries. The check
    // comes before the resize and the reads.
    if (n * 12 > end - at) return fail("vertex count beyond its chunk");
    totalVertices += n;
    if (totalVertices > kMv3dsMaxTotalVertices) return fail("too many vertices");
    o.positions.resize(n * 3);
    for (std::size_t i = 0; i < n * 3; ++i) {
      o.positions[i] = f32(at + i * 4);
      if (!std::isfinite(o.positions[i])) return fail("vertex not finite");
    }
    return true;
  }

  bool texCoords(std::size_t at, std::size_t end, mv3dsObject& o) {
    if (!o.uvs.empty()) return fail("second texture coordinate list");
    if (end - at < 2) return fail("truncated texture coordinate count");
    const std::size_t n = u16(at);
    at += 2;
    // Two floats per coordinate pair, hence 8 bytes each.
    if (n * 8 > end - at) return fail("texture coordinate count beyond its chunk");
    o.uvs.resize(n * 2);
    for (std::size_t i = 0; i < n * 2; ++i) {
      o.uvs[i] = f32(at + i * 4);
      if (!std::isfinite(o.uvs[i])) return fail("texture coordinate not finite");
    }
    return true;
  }

  bool faces(std::size_t at, std::size_t end, mv3dsObject& o) {
    if (!o.indices.empty()) return fail("second face list");
    if (end - at < 2) return fail("truncated face count");
    const std::size_t n = u16(at);
    at += 2;
    if (n * 8 > end - at) return fail("face count beyond its chunk");
    o.indices.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
      // A face record has 8 bytes: three 16-bit indices and a fourth value that is skipped. The
      // last index of face 1 is at offset 8 + 4 = 12. Indices are not checked here since the
      // vertex list may come later.
      for (std::size_t k = 0; k < 3; ++k) o.indices[i * 3 + k] = u16(at + i * 8 + k * 2);
    }
    // Sub-chunks after the faces (material groups, smoothing) must still be well-formed.
    return skipChildren(at + n * 8, end);
  }

  // Checks that the chunks fill the range exactly and ignores their contents.
  bool skipChildren(std::size_t at, std::size_t end) {
    while (at < end) {
      std::uint16_t id;
      std::size_t chunkEnd;
      if (!chunk(at, end, id, chunkEnd)) return false;
      at = chunkEnd;
    }
    return true;
  }

  // Accepts the lists in whatever order they come and passes over other chunks once their headers
  // are checked.
  bool triMesh(std::size_t at, std::size_t end, mv3dsObject& o) {
    while (at < end) {
      std::uint16_t id;
      std::size_t chunkEnd;
      if (!chunk(at, end, id, chunkEnd)) return false;
      const std::size_t body = at + kHeader;
      bool ok = true;
      if (id == kVertices) ok = vertices(body, chunkEnd, o);
      else if (id == kFaces) ok = faces(body, chunkEnd, o);
      else if (id == kTexCoords) ok = texCoords(body, chunkEnd, o);
      if (!ok) return false;
      at = chunkEnd;
    }
    return true;
  }

  bool object(std::size_t at, std::size_t end, mv3dsModel& model) {
    // The zero-terminated name, inside the chunk.
    const std::size_t nameStart = at;
    while (at < end && data[at] != 0) ++at;
    if (at >= end) return fail("object name not terminated");
    mv3dsObject o;
    o.name.assign(reinterpret_cast<const char*>(data + nameStart), at - nameStart);
    ++at;
    while (at < end) {
      std::uint16_t id;
      std::size_t chunkEnd;
      if (!chunk(at, end, id, chunkEnd)) return false;
      if (id == kTriMesh && !triMesh(at + kHeader, chunkEnd, o)) return false;
      at = chunkEnd;
    }
    // Checked after all chunks are read, when the vertex count is final. With 12 position values
    // there are 4 vertices, so index 3 passes and 4 fails.
    for (std::uint32_t index : o.indices) {
      if (index >= o.positions.size() / 3) return fail("face index beyond the vertices");
    }
    if (!o.uvs.empty() && o.uvs.size() / 2 != o.positions.size() / 3) {
      return fail("texture coordinate count differs from the vertex count");
    }
    // An object without faces is dropped without an error, though its vertices still count towards
    // the total.
    if (!o.indices.empty()) {
      if (model.objects.size() >= kMv3dsMaxObjects) return fail("too many objects");
      model.objects.push_back(std::move(o));
    }
    return true;
  }

  bool editor(std::size_t at, std::size_t end, mv3dsModel& model) {
    while (at < end) {
      std::uint16_t id;
      std::size_t chunkEnd;
      if (!chunk(at, end, id, chunkEnd)) return false;
      if (id == kObject && !object(at + kHeader, chunkEnd, model)) return false;
      at = chunkEnd;
    }
    return true;
  }
};

}  // namespace

// Empties out first and fills it only on success. The error text, if wanted, is written only on
// failure. Null bytes count as size 0 and fail as a truncated header.
bool mvLoad3ds(const void* bytes, std::size_t size, mv3dsModel& out, std::string* error) {
  out.objects.clear();
  Reader r{static_cast<const std::uint8_t*>(bytes), bytes != nullptr ? size : 0, {}};
  mv3dsModel model;
  bool ok = true;
  std::uint16_t id = 0;
  std::size_t mainEnd = 0;
  if (!r.chunk(0, r.size, id, mainEnd)) {
    ok = false;
  } else if (id != kMain) {
    ok = r.fail("not a 3DS file");
  } else if (mainEnd != r.size) {
    ok = r.fail("file length differs from its main chunk");
  } else {
    std::size_t at = kHeader;
    while (ok && at < mainEnd) {
      std::uint16_t child;
      std::size_t childEnd;
      if (!r.chunk(at, mainEnd, child, childEnd)) {
        ok = false;
        break;
      }
      if (child == kEditor) ok = r.editor(at + kHeader, childEnd, model);
      // Children other than the editor chunk are skipped whole.
      at = childEnd;
    }
    if (ok && model.objects.empty()) ok = r.fail("no mesh with faces");
  }
  if (!ok) {
    if (error != nullptr) *error = r.error;
    return false;
  }
  out = std::move(model);
  return true;
}

bool mvLoad3dsFile(const char* path, mv3dsModel& out, std::string* error) {
  // Cleared here too, because a failed read returns before mvLoad3ds could do it.
  out.objects.clear();
  std::vector<std::uint8_t> bytes;
  if (!mvReadFileBytes(path, kMv3dsMaxFileBytes, bytes, error)) return false;
  return mvLoad3ds(bytes.data(), bytes.size(), out, error);
}

// Sums the face normals at each vertex and normalises the result. A cross product is twice as long
// as its triangle's area, so larger faces weigh more.
mvMeshData mv3dsToMeshData(const mv3dsObject& object) {
  mvMeshData m;
  m.positions = object.positions;
  m.indices = object.indices;
  const std::size_t n = object.positions.size() / 3;
  // Missing or mismatched texture coordinates become zeros, one pair per vertex.
  m.uvs = object.uvs.size() == n * 2 ? object.uvs : std::vector<float>(n * 2, 0.0f);
  // Face normals are summed and normalised in double precision: in float the
  // products of large coordinates overflow (giving NaN normals) and those of
  // tiny ones lose their precision below FLT_MIN.
  std::vector<double> sums(n * 3, 0.0);
  const float* p = object.positions.data();
  for (std::size_t f = 0; f + 2 < object.indices.size(); f += 3) {
    const std::uint32_t a = object.indices[f], b = object.indices[f + 1], c = object.indices[f + 2];
    // Leaves out faces with a bad index, which an object not built by the loader could have.
    if (a >= n || b >= n || c >= n) continue;
    double e1[3], e2[3];
    for (int k = 0; k < 3; ++k) {
      e1[k] = static_cast<double>(p[b * 3 + k]) - static_cast<double>(p[a * 3 + k]);
      e2[k] = static_cast<double>(p[c * 3 + k]) - static_cast<double>(p[a * 3 + k]);
    }
    // Cross product of two edges: for corners (0,0,0), (1,0,0) and (0,1,0) it gives (0,0,1).
    const double fn[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
    for (std::uint32_t v : {a, b, c}) {
      for (int k = 0; k < 3; ++k) sums[v * 3 + k] += fn[k];
    }
  }
  m.normals.assign(n * 3, 0.0f);
  for (std::size_t v = 0; v < n; ++v) {
    const double* s = &sums[v * 3];
    const double len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    float* nv = &m.normals[v * 3];
    if (len > 0 && std::isfinite(len)) {
      for (int k = 0; k < 3; ++k) nv[k] = static_cast<float>(s[k] / len);
    } else {
      // Vertices in no face, or whose face normals cancel out, get (0,1,0) instead of a division
      // by zero.
      nv[1] = 1.0f;
    }
  }
  return m;
}

}  // namespace Maravel_nsp
