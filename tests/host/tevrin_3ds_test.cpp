// The 3DS reader on the generated knot, on truncated and malformed copies
// and on a deterministic mutation run (built with ASan/UBSan on the host).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tevrin/mv_3ds_loader.h"

using namespace Maravel_nsp;

namespace {

std::vector<std::uint8_t> ReadKnot() {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/media/models/knot.3DS", std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF(std::vector<std::uint8_t>& b, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  Put32(b, v);
}
std::vector<std::uint8_t> Chunk(std::uint16_t id, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> b;
  Put16(b, id);
  Put32(b, static_cast<std::uint32_t>(body.size() + 6));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
std::vector<std::uint8_t> Cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> b;
  for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// One triangle object "tri" with the given face indices and vertex count.
std::vector<std::uint8_t> OneTriangle(std::uint16_t vertexCount, std::uint16_t a, std::uint16_t b,
                                      std::uint16_t c) {
  std::vector<std::uint8_t> v;
  Put16(v, vertexCount);
  for (std::uint16_t i = 0; i < vertexCount; ++i) {
    PutF(v, static_cast<float>(i));
    PutF(v, static_cast<float>(i * i));
    PutF(v, 1.0f);
  }
  std::vector<std::uint8_t> f;
  Put16(f, 1);
  Put16(f, a);
  Put16(f, b);
  Put16(f, c);
  Put16(f, 0);
  std::vector<std::uint8_t> name = {'t', 'r', 'i', 0};
  auto obj = Chunk(0x4000, Cat({name, Chunk(0x4100, Cat({Chunk(0x4110, v), Chunk(0x4120, f)}))}));
  return Chunk(0x4D4D, Chunk(0x3D3D, obj));
}

// Offsets of every chunk header in the file (walking the containers the reader descends into).
void ChunkStarts(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t end,
                 std::vector<std::size_t>& out) {
  while (at + 6 <= end) {
    const std::uint16_t id = static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
    std::uint32_t len = 0;
    std::memcpy(&len, &d[at + 2], 4);
    if (len < 6 || len > end - at) return;
    out.push_back(at);
    std::size_t body = at + 6;
    if (id == 0x4000) {
      while (body < at + len && d[body] != 0) ++body;
      ++body;
    }
    if (id == 0x4D4D || id == 0x3D3D || id == 0x4000 || id == 0x4100) ChunkStarts(d, body, at + len, out);
    at += len;
  }
}

}  // namespace

TEST(Tevrin3ds, GeneratedKnotLoads) {
  const auto knot = ReadKnot();
  ASSERT_GT(knot.size(), 1000u);
  mv3dsModel model;
  std::string error;
  ASSERT_TRUE(mvLoad3ds(knot.data(), knot.size(), model, &error)) << error;
  ASSERT_EQ(model.objects.size(), 1u);
  const mv3dsObject& o = model.objects[0];
  EXPECT_EQ(o.name, "knot");
  // 241 rings of 13 vertices, two triangles per quad.
  EXPECT_EQ(o.positions.size(), 241u * 13u * 3u);
  EXPECT_EQ(o.uvs.size(), 241u * 13u * 2u);
  EXPECT_EQ(o.indices.size(), 240u * 12u * 2u * 3u);
  const mvMeshData m = mv3dsToMeshData(o);
  EXPECT_EQ(m.faceCount(), 240u * 12u * 2u);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  for (std::size_t v = 0; v < m.vertexCount(); ++v) {
    const float* n = &m.normals[v * 3];
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-3f) << v;
  }
}

// Normals of a triangle in the xy plane at every scale a float holds: the
// face normal's products overflow or vanish in float at the ends.
TEST(Tevrin3ds, NormalsAreUnitAtEveryScale) {
  for (const float scale : {3.0e38f, 1.0e20f, 1.0f, 1.0e-20f, 1.0e-40f}) {
    mv3dsObject o;
    o.positions = {0, 0, 0, scale, 0, 0, 0, scale, 0};
    o.indices = {0, 1, 2};
    const mvMeshData m = mv3dsToMeshData(o);
    ASSERT_EQ(m.normals.size(), 9u);
    for (std::size_t v = 0; v < 3; ++v) {
      EXPECT_EQ(m.normals[v * 3], 0.0f) << scale;
      EXPECT_EQ(m.normals[v * 3 + 1], 0.0f) << scale;
      EXPECT_EQ(m.normals[v * 3 + 2], 1.0f) << scale;
    }
  }
}

TEST(Tevrin3ds, TruncatedAtEveryChunkBoundaryFails) {
  const auto knot = ReadKnot();
  std::vector<std::size_t> starts;
  ChunkStarts(knot, 0, knot.size(), starts);
  ASSERT_GE(starts.size(), 8u);  // main, version, editor, ..., object, mesh, vertices, faces
  for (std::size_t s : starts) {
    for (std::size_t cut : {s, s + 1, s + 5, s + 6, s + 7}) {
      if (cut >= knot.size()) continue;
      // A copy of exactly `cut` bytes so ASan sees any read past its end.
      std::vector<std::uint8_t> part(knot.begin(), knot.begin() + static_cast<std::ptrdiff_t>(cut));
      mv3dsModel model;
      EXPECT_FALSE(mvLoad3ds(part.data(), part.size(), model, nullptr)) << "cut at " << cut;
      EXPECT_TRUE(model.objects.empty());
    }
  }
}

TEST(Tevrin3ds, MalformedFilesFail) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto good = OneTriangle(3, 0, 1, 2);
  // Inner chunk claims more than its parent holds: the vertex chunk's length grows by 100.
  auto longChild = good;
  {
    std::vector<std::size_t> starts;
    ChunkStarts(longChild, 0, longChild.size(), starts);
    for (std::size_t s : starts) {
      if (longChild[s] == 0x10 && longChild[s + 1] == 0x41) longChild[s + 2] += 100;
    }
  }
  // Vertex count beyond its chunk.
  auto bigCount = good;
  {
    std::vector<std::size_t> starts;
    ChunkStarts(bigCount, 0, bigCount.size(), starts);
    for (std::size_t s : starts) {
      if (bigCount[s] == 0x10 && bigCount[s + 1] == 0x41) bigCount[s + 6] = 0xFF;
    }
  }
  auto mainTooLong = good;
  mainTooLong[2] += 1;
  Case cases[] = {
      {"empty", {}},
      {"short header", {0x4D, 0x4D, 6, 0}},
      {"wrong magic", Chunk(0x1234, {})},
      {"main chunk longer than the file", mainTooLong},
      {"chunk length below its header", {0x4D, 0x4D, 12, 0, 0, 0, 0x3D, 0x3D, 2, 0, 0, 0}},
      {"child beyond its parent", longChild},
      {"vertex count beyond its chunk", bigCount},
      {"face index beyond the vertices", OneTriangle(3, 0, 1, 3)},
      {"no vertices for a face", OneTriangle(0, 0, 0, 0)},
      {"no mesh at all", Chunk(0x4D4D, Chunk(0x3D3D, {}))},
      {"object name not terminated", Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, {'a', 'b'})))},
      {"file longer than its main chunk", Cat({good, {0, 0, 0, 0}})},
  };
  mv3dsModel ok;
  ASSERT_TRUE(mvLoad3ds(good.data(), good.size(), ok, nullptr));
  ASSERT_EQ(ok.objects.size(), 1u);
  EXPECT_EQ(ok.objects[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_FLOAT_EQ(ok.objects[0].positions[7], 4.0f);  // vertex 2's y
  for (const Case& c : cases) {
    mv3dsModel model;
    std::string error;
    EXPECT_FALSE(mvLoad3ds(c.bytes.data(), c.bytes.size(), model, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(model.objects.empty()) << c.what;
  }
  mv3dsModel none;
  EXPECT_FALSE(mvLoad3ds(nullptr, 100, none, nullptr));
}

// A deterministic mutation run over the knot: random bytes overwritten,
// lengths and counts set to extremes, cuts; a load either fails or gives
// faces whose indices stay inside their vertices.
TEST(Tevrin3ds, MutationRunNeverReadsOutside) {
  const auto knot = ReadKnot();
  ASSERT_FALSE(knot.empty());
  std::vector<std::size_t> starts;
  ChunkStarts(knot, 0, knot.size(), starts);
  std::uint32_t state = 12345;
  auto next = [&]() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  int loaded = 0, failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> m = knot;
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::uint32_t kind = next() % 4;
      if (kind == 0) {
        m[next() % m.size()] = static_cast<std::uint8_t>(next());
      } else if (kind == 1) {
        // A chunk's length (or, at +6, its first count) set to an extreme.
        const std::size_t s = starts[next() % starts.size()] + 2 + (next() % 2) * 4;
        const std::uint32_t v = (next() % 2) ? 0xFFFFFFFFu : next() % 64;
        for (int i = 0; i < 4 && s + static_cast<std::size_t>(i) < m.size(); ++i) {
          m[s + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
      } else if (kind == 2) {
        m.resize(next() % m.size());
      } else {
        m[next() % m.size()] = 0xFF;
      }
      if (m.empty()) break;
    }
    mv3dsModel model;
    if (mvLoad3ds(m.data(), m.size(), model, nullptr)) {
      ++loaded;
      for (const mv3dsObject& o : model.objects) {
        ASSERT_FALSE(o.indices.empty());
        for (std::uint32_t i : o.indices) ASSERT_LT(i, o.positions.size() / 3);
      }
    } else {
      ++failed;
    }
  }
  // Both outcomes occur: the mutations neither all miss nor all break the file.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}
