// 3DS model files: the bounded chunk reader, then the engine mesh built
// from each object. A model that loads is written back as a 3DS file and
// must load again to the same model.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tevrin/mv_3ds_loader.h"

namespace {

using namespace Maravel_nsp;

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putFloat(std::vector<std::uint8_t>& b, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(b, bits);
}
std::vector<std::uint8_t> chunk(std::uint16_t id, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> b;
  put16(b, id);
  put32(b, static_cast<std::uint32_t>(body.size() + 6));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& b) { to.insert(to.end(), b.begin(), b.end()); }

// The model as a 3DS file: main, editor, one object chunk per object.
std::vector<std::uint8_t> write3ds(const mv3dsModel& model) {
  std::vector<std::uint8_t> editor;
  for (const mv3dsObject& o : model.objects) {
    std::vector<std::uint8_t> vertices, faces, uvs, mesh, object;
    put16(vertices, static_cast<std::uint32_t>(o.positions.size() / 3));
    for (float f : o.positions) putFloat(vertices, f);
    put16(faces, static_cast<std::uint32_t>(o.indices.size() / 3));
    for (std::size_t i = 0; i < o.indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) put16(faces, o.indices[i + k]);
      put16(faces, 0);  // face flags
    }
    append(mesh, chunk(0x4110, vertices));
    append(mesh, chunk(0x4120, faces));
    if (!o.uvs.empty()) {
      put16(uvs, static_cast<std::uint32_t>(o.uvs.size() / 2));
      for (float f : o.uvs) putFloat(uvs, f);
      append(mesh, chunk(0x4140, uvs));
    }
    object.insert(object.end(), o.name.begin(), o.name.end());
    object.push_back(0);
    append(object, chunk(0x4100, mesh));
    append(editor, chunk(0x4000, object));
  }
  return chunk(0x4D4D, chunk(0x3D3D, editor));
}

bool same(const mv3dsModel& a, const mv3dsModel& b) {
  if (a.objects.size() != b.objects.size()) return false;
  for (std::size_t i = 0; i < a.objects.size(); ++i) {
    const mv3dsObject& x = a.objects[i];
    const mv3dsObject& y = b.objects[i];
    if (x.name != y.name || x.positions != y.positions || x.uvs != y.uvs || x.indices != y.indices) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv3dsModel model;
  model.objects.resize(1);  // what a failed load must clear
  std::string error;
  const bool ok = mvLoad3ds(data, size, model, &error);
  if (!ok) {
    FUZZ_CHECK(model.objects.empty() && !error.empty());
    return 0;
  }
  FUZZ_CHECK(!model.objects.empty() && model.objects.size() <= kMv3dsMaxObjects);
  std::size_t totalVertices = 0;
  for (const mv3dsObject& o : model.objects) {
    const std::size_t n = o.positions.size() / 3;
    totalVertices += n;
    FUZZ_CHECK(o.positions.size() % 3 == 0 && !o.indices.empty() && o.indices.size() % 3 == 0);
    FUZZ_CHECK(o.uvs.empty() || o.uvs.size() == 2 * n);
    FUZZ_CHECK(o.name.find('\0') == std::string::npos);
    for (std::uint32_t index : o.indices) FUZZ_CHECK(index < n);
    for (float f : o.positions) FUZZ_CHECK(std::isfinite(f));
    for (float f : o.uvs) FUZZ_CHECK(std::isfinite(f));

    // The engine mesh: one normal and one texture coordinate pair per
    // vertex, every normal a finite unit vector.
    const mvMeshData mesh = mv3dsToMeshData(o);
    FUZZ_CHECK(mesh.positions == o.positions && mesh.indices == o.indices);
    FUZZ_CHECK(mesh.normals.size() == 3 * n && mesh.uvs.size() == 2 * n);
    for (std::size_t v = 0; v < n; ++v) {
      const float* nv = &mesh.normals[v * 3];
      FUZZ_CHECK(std::isfinite(nv[0]) && std::isfinite(nv[1]) && std::isfinite(nv[2]));
      const double length = std::sqrt(double(nv[0]) * nv[0] + double(nv[1]) * nv[1] + double(nv[2]) * nv[2]);
      FUZZ_CHECK(std::fabs(length - 1.0) < 1e-3);
    }
  }
  FUZZ_CHECK(totalVertices <= kMv3dsMaxTotalVertices);

  // Written back without the chunks the reader skips, it reads the same.
  const std::vector<std::uint8_t> again = write3ds(model);
  mv3dsModel reread;
  FUZZ_CHECK(mvLoad3ds(again.data(), again.size(), reread, nullptr));
  FUZZ_CHECK(same(model, reread));
  return 0;
}
