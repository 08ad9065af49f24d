// The engine's scene-layer pieces that need no context: mesh builders,
// per-run names, material state tables, the hair layers and the camera math.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "tevrin/mv_hair_texture.h"
#include "tevrin/mv_math.h"
#include "tevrin/mv_mesh_data.h"
#include "tevrin/mv_render_states.h"

using namespace Maravel_nsp;

namespace {

// Feeds each builder or helper small fixed inputs and compares the result with hand-worked values
// or with geometric rules. The mesh tests share one path: a builder returns an mvMeshData, At
// unpacks its flat float arrays into V3 values, and the two Expect helpers check the index buffer
// against them. The hair tests go from the random generator to the hair count and then to whole
// filled layers, since each stage rests on the one before. The tests share no state, so they can
// run in any order.
struct V3 {
  float x, y, z;
};
// The array holds three floats per vertex, so vertex 2 is elements 6, 7 and 8. There is no bounds
// check: i must be below a.size() / 3.
V3 At(const std::vector<float>& a, std::uint32_t i) { return {a[3 * i], a[3 * i + 1], a[3 * i + 2]}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Operand order sets the sign: x cross y gives +z, y cross x gives -z. The winding check depends
// on it.
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }

// Every triangle turns counter-clockwise seen from outside: its face normal
// points the way of its vertices' normals (back-face culling keeps it).
void ExpectOutwardWinding(const mvMeshData& m) {
  // Bad triangles are counted and reported once, so a flipped mesh gives one failure and not
  // hundreds.
  int wrong = 0;
  // Written as t + 2 < size because size - 2 would wrap to a huge unsigned number for an empty
  // index list.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const V3 a = At(m.positions, m.indices[t]), b = At(m.positions, m.indices[t + 1]),
             c = At(m.positions, m.indices[t + 2]);
    // The first corner's normal stands for the whole triangle. The box sides are flat, and the
    // corner normals of one small torus triangle differ by only a few degrees.
    const V3 n = At(m.normals, m.indices[t]);
    const V3 face = Cross(Sub(b, a), Sub(c, a));
    // The cross product's length is twice the area, so triangles of almost no area, which have no
    // usable direction, are skipped. A dot product of exactly 0 counts as wrong.
    if (Length(face) > 1e-6f && Dot(face, n) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

void ExpectIndicesInRange(const mvMeshData& m) {
  // ASSERT_LT returns from this helper at the first bad index; the calling test itself goes on.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
  EXPECT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.uvs.size() / 2, m.vertexCount());
}

TEST(TevrinMeshes, BoxWithSegmentsHasItsGridOnEverySideFacingOutward) {
  const mvMeshData m = mvBuildBox(80, 80, 80, 8);
  EXPECT_FALSE(m.lines);
  // Eight segments need nine vertices along an edge, and sides do not share vertices because each
  // has its own normal: 6 x 81 = 486.
  EXPECT_EQ(m.vertexCount(), 6u * 9u * 9u);
  EXPECT_EQ(m.faceCount(), 6u * 8u * 8u * 2u);
  ExpectIndicesInRange(m);
  for (std::uint32_t i = 0; i < m.vertexCount(); ++i) {
    const V3 p = At(m.positions, i), n = At(m.normals, i);
    // Unit length matters for the next check: only then is Dot(p, n) the distance from the centre
    // along the normal, half of 80.
    EXPECT_NEAR(Length(n), 1.0f, 1e-5f);
    // On the side its normal names, inside the others' bounds.
    EXPECT_NEAR(Dot(p, n), 40.0f, 1e-3f) << i;
    EXPECT_LE(std::fabs(p.x), 40.0f + 1e-3f);
    EXPECT_LE(std::fabs(p.y), 40.0f + 1e-3f);
    EXPECT_LE(std::fabs(p.z), 40.0f + 1e-3f);
    EXPECT_GE(m.uvs[2 * i], 0.0f);
    EXPECT_LE(m.uvs[2 * i + 1], 1.0f);
  }
  ExpectOutwardWinding(m);
}

TEST(TevrinMeshes, BoxSizesAndSegmentBelowOne) {
  // A segment count of 0 is raised to 1: 6 sides x 1 quad x 2 triangles = 12.
  const mvMeshData m = mvBuildBox(10, 20, 30, 0);
  EXPECT_EQ(m.faceCount(), 12u);  // one quad a side
  float hi[3] = {-1e9f, -1e9f, -1e9f};
  for (std::uint32_t i = 0; i < m.vertexCount(); ++i) {
    const V3 p = At(m.positions, i);
    hi[0] = std::max(hi[0], p.x);
    hi[1] = std::max(hi[1], p.y);
    hi[2] = std::max(hi[2], p.z);
  }
  // The box is centred on the origin, so each maximum is half a size. Three different sizes make
  // swapped axes show up.
  EXPECT_FLOAT_EQ(hi[0], 5.0f);
  EXPECT_FLOAT_EQ(hi[1], 10.0f);
  EXPECT_FLOAT_EQ(hi[2], 15.0f);
  ExpectOutwardWinding(m);
}

TEST(TevrinMeshes, TorusVerticesLieOnTheTubeWithRadialNormals) {
  const mvMeshData m = mvBuildTorus(30, 10, 80);
  // 80 segments need 81 vertices each way: those on the seam are repeated so that a texture
  // coordinate can end at 1 where it also starts at 0.
  EXPECT_EQ(m.vertexCount(), 81u * 81u);
  EXPECT_EQ(m.faceCount(), 80u * 80u * 2u);
  ExpectIndicesInRange(m);
  // A step of 7 shares no factor with the 81 vertices of a row, so the samples drift across the
  // columns.
  for (std::uint32_t i = 0; i < m.vertexCount(); i += 7) {
    const V3 p = At(m.positions, i), n = At(m.normals, i);
    // The torus lies around the y axis. This distance stays between 20 and 40, so the division
    // below never meets zero.
    const float ring = std::sqrt(p.x * p.x + p.z * p.z);
    const V3 centre = {p.x / ring * 30.0f, 0.0f, p.z / ring * 30.0f};
    const V3 fromCentre = Sub(p, centre);
    EXPECT_NEAR(Length(fromCentre), 10.0f, 1e-3f) << i;
    EXPECT_NEAR(Length(n), 1.0f, 1e-5f);
    // With lengths 1 and 10 the dot product is 10 times the cosine of the angle, so 9.99 allows
    // under 3 degrees of tilt.
    EXPECT_GT(Dot(n, fromCentre), 9.99f) << i;
  }
  ExpectOutwardWinding(m);
  // The texture wraps once: u and v run over 0..1.
  float uMax = 0, vMax = 0;
  for (std::size_t i = 0; i < m.uvs.size(); i += 2) {
    uMax = std::max(uMax, m.uvs[i]);
    vMax = std::max(vMax, m.uvs[i + 1]);
  }
  EXPECT_FLOAT_EQ(uMax, 1.0f);
  EXPECT_FLOAT_EQ(vMax, 1.0f);
}

TEST(TevrinMeshes, TorusFaceCountFollowsSegments) {
  EXPECT_EQ(mvBuildTorus(50, 15, 100).faceCount(), 20000u);
  EXPECT_EQ(mvBuildTorus(50, 15, 1).faceCount(), 18u);  // at least 3 segments
}

TEST(TevrinMeshes, GridIsLinesAcrossItsSize) {
  const mvMeshData m = mvBuildGrid(400, 20);
  EXPECT_TRUE(m.lines);
  // For a line mesh faceCount counts lines: 20 divisions need 21 lines in each direction.
  EXPECT_EQ(m.faceCount(), 42u);  // 21 lines each way
  ExpectIndicesInRange(m);
  std::set<float> xs;
  for (std::uint32_t i = 0; i < m.vertexCount(); ++i) {
    const V3 p = At(m.positions, i);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_LE(std::fabs(p.x), 200.0f);
    EXPECT_LE(std::fabs(p.z), 200.0f);
    // The set folds equal values, so 21 entries remain only if vertices at the same x hold the
    // identical float.
    xs.insert(p.x);
  }
  EXPECT_EQ(xs.size(), 21u);
  EXPECT_EQ(*xs.begin(), -200.0f);
  EXPECT_EQ(*xs.rbegin(), 200.0f);
}

TEST(TevrinNames, StemAndRunId) {
  const std::pair<const char*, std::uint32_t> cases[] = {{"Scene", 1}, {"Camera", 42}, {"FurMesh", 0}};
  const char* expected[] = {"Scene_1", "Camera_42", "FurMesh_0"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mvObjectName(cases[i].first, cases[i].second), expected[i]);
  }
  EXPECT_NE(mvObjectName("ToonShader", 3), mvObjectName("ToonShader", 4));
  // A null stem counts as empty; the underscore and the number remain.
  EXPECT_EQ(mvObjectName(nullptr, 5), "_5");
}

TEST(TevrinMaterialStates, DefaultsSettersAndUnknownCodes) {
  mvMaterialStates m;
  EXPECT_TRUE(m.get(MV_STATE_DEPTH_TEST));
  EXPECT_FALSE(m.get(MV_STATE_BLENDING));
  EXPECT_FALSE(m.isTransparent());
  m.set(MV_STATE_BLENDING, true);
  EXPECT_TRUE(m.isTransparent());
  m.set(MV_STATE_DEPTH_TEST, false);
  EXPECT_FALSE(m.get(MV_STATE_DEPTH_TEST));
  // Out-of-range codes change nothing and read as off.
  m.set(-1, true);
  m.set(MV_STATE_COUNT, true);
  EXPECT_FALSE(m.get(-1));
  EXPECT_FALSE(m.get(MV_STATE_COUNT));
}

TEST(TevrinMaterialStates, BlendFactorTable) {
  // The right column holds OpenGL's own enum values. Code 99 is unknown and falls back to 1, the
  // value for a factor of one.
  const std::pair<int, std::uint32_t> table[] = {
      {MV_BLEND_ZERO, 0u},          {MV_BLEND_ONE, 1u},
      {MV_BLEND_SRC_ALPHA, 0x302u}, {MV_BLEND_ONE_MINUS_SRC_ALPHA, 0x303u},
      {MV_BLEND_DST_ALPHA, 0x304u}, {MV_BLEND_SRC_COLOR, 0x300u},
      {99, 1u},
  };
  for (const auto& row : table) EXPECT_EQ(mvBlendFactorToGl(row.first), row.second) << row.first;
}

TEST(TevrinMaterialStates, FaceSelectors) {
  struct Case {
    int selector;
    bool front, back;
  };
  // Selector 1 changes the front only, 2 the back only, 0 both and 3 neither. Row 3 also shows
  // that both start filled.
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  for (const Case& c : cases) {
    mvMaterialStates m;
    mvSetFilled(m, c.selector, false);
    EXPECT_EQ(m.filledFront, c.front) << c.selector;
    EXPECT_EQ(m.filledBack, c.back) << c.selector;
  }
}

// The C library's classic generator: srand(1) gives 41, 18467, 6334, 26500.
TEST(TevrinHair, GeneratorMatchesTheClassicSequence) {
  // Seed 1 gives 214013 + 2531011 = 2745024, and 2745024 / 65536 = 41.
  mvLcg lcg(1);
  EXPECT_EQ(lcg.next(), 41);
  EXPECT_EQ(lcg.next(), 18467);
  EXPECT_EQ(lcg.next(), 6334);
  EXPECT_EQ(lcg.next(), 26500);
  // Seed 4: 4 x 214013 + 2531011 = 3387063; 3387063 / 65536 = 51.
  mvLcg four(4);
  EXPECT_EQ(four.next(), 51);
  EXPECT_EQ(four.next(), 17945);
}

TEST(TevrinHair, HairCountsPerLayer) {
  EXPECT_EQ(mvHairCount(0, 10, 350000), 350000);
  // The count shrinks linearly with the layer: 350000 x (1 - 5/10) = 175000. Zero layers give 0
  // instead of a division by zero.
  EXPECT_EQ(mvHairCount(5, 10, 350000), 175000);
  EXPECT_EQ(mvHairCount(9, 10, 350000), 35000);
  EXPECT_EQ(mvHairCount(0, 0, 350000), 0);
}

// Layer 5 of 10 on a 4 x 4 texture with density 8: f = c = 0.5, n = 4 hairs,
// seeded with 4: values 51, 17945, 27159, 386, 17345, 27504, 20815, 20576
// give (x, y) = (0, 2), (3, 0), (2, 3), (2, 2) (trunc(value x 4 / 32768)).
TEST(TevrinHair, SmallLayerHandChecked) {
  // Filled with -1 so that a texel the function skipped fails the checks below.
  std::vector<float> t(4 * 4 * 4, -1.0f);
  EXPECT_EQ(mvFillHairLayer(t.data(), 4, 5, 10, 8), 4);
  const std::set<std::pair<int, int>> hairs = {{0, 2}, {3, 0}, {2, 3}, {2, 2}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const float* p = &t[static_cast<std::size_t>(4 * (y * 4 + x))];
      EXPECT_FLOAT_EQ(p[0], 0.5f);
      EXPECT_FLOAT_EQ(p[1], 0.5f);
      EXPECT_FLOAT_EQ(p[2], 0.5f);
      // Ground and hair share the colour 0.5 in this layer, so alpha alone tells them apart.
      EXPECT_FLOAT_EQ(p[3], hairs.count({x, y}) ? 0.5f : 0.0f) << x << "," << y;
    }
  }
}

// Layer 0: a ground of (0.3, 0.3, 0.3, 0) (f = 0 clamped up) and dark opaque
// hairs; the last layer's ground is clamped down to 0.9.
TEST(TevrinHair, GroundClampAndHairColour) {
  std::vector<float> t(8 * 8 * 4);
  EXPECT_EQ(mvFillHairLayer(t.data(), 8, 0, 10, 20), 20);
  int hairs = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    if (t[i + 3] == 1.0f) {
      ++hairs;
      EXPECT_FLOAT_EQ(t[i], 0.0f);
    } else {
      EXPECT_FLOAT_EQ(t[i], 0.3f);
      EXPECT_FLOAT_EQ(t[i + 3], 0.0f);
    }
  }
  // Hairs may land on the same texel, so 20 hairs can mark fewer than 20 of the 64 texels.
  EXPECT_GT(hairs, 10);
  EXPECT_LE(hairs, 20);
  std::vector<float> last(8 * 8 * 4);
  mvFillHairLayer(last.data(), 8, 19, 20, 20);  // f = 0.95: ground 0.9, one hair of 0.95
  int ground = 0;
  for (std::size_t i = 0; i < last.size(); i += 4) ground += last[i] == 0.9f ? 1 : 0;
  // 20 x (1 - 0.95) is one hair, which leaves 64 - 1 = 63 ground texels.
  EXPECT_EQ(ground, 63);
  EXPECT_EQ(mvFillHairLayer(nullptr, 8, 0, 10, 20), -1);
  EXPECT_EQ(mvFillHairLayer(t.data(), 8, 0, 0, 20), -1);
}

TEST(TevrinMath, AspectAndCameraTransforms) {
  EXPECT_FLOAT_EQ(mvAspect(640, 480), 640.0f / 480.0f);
  // A height of 0 or less is taken as 1, so a collapsed window gives 640 / 1 and not a division by
  // zero.
  EXPECT_FLOAT_EQ(mvAspect(640, 0), 640.0f);
  EXPECT_FLOAT_EQ(mvAspect(160, -3), 160.0f);
  const float eye[3] = {0, 20, 140}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  const mvMat4 view = mvLookAt(eye, target, up);
  float out[4];
  view.transform(eye, out);
  EXPECT_NEAR(out[0], 0, 1e-4f);
  EXPECT_NEAR(out[1], 0, 1e-4f);
  EXPECT_NEAR(out[2], 0, 1e-4f);
  view.transform(target, out);  // straight ahead, on -z
  EXPECT_NEAR(out[0], 0, 1e-4f);
  EXPECT_NEAR(out[1], 0, 1e-4f);
  // The distance from eye to target is the square root of 19600 + 400, about 141.42.
  EXPECT_NEAR(out[2], -std::sqrt(140.0f * 140.0f + 400.0f), 1e-3f);
  // The near plane maps to depth -1, the far plane to +1.
  const mvMat4 proj = mvPerspective(60, 1.5f, 1, 4000);
  const float nearPoint[3] = {0, 0, -1}, farPoint[3] = {0, 0, -4000};
  proj.transform(nearPoint, out);
  // transform leaves the result undivided; depth has its -1 to +1 range only after division by
  // out[3].
  EXPECT_NEAR(out[2] / out[3], -1.0f, 1e-4f);
  proj.transform(farPoint, out);
  EXPECT_NEAR(out[2] / out[3], 1.0f, 1e-3f);
  // A 90 degree turn about y takes +x to -z.
  const float x[3] = {1, 0, 0};
  mvRotationXYZ(0, 90, 0).transform(x, out);
  EXPECT_NEAR(out[0], 0, 1e-5f);
  EXPECT_NEAR(out[2], -1, 1e-5f);
}

}  // namespace

TEST(TevrinTextures, AnisotropyIsCappedAndNeedsTheExtension) {
  struct Case {
    float requested, driverMaximum;
    bool listed;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The result is the smaller of request and driver maximum, but at least 1: 16 of 8 gives 8, 0.5
  // gives 1. A NaN on either side, or an unlisted extension, also gives 1.
  const Case cases[] = {
      {16, 16, true, 16}, {16, 8, true, 8},  {4, 16, true, 4},   {16, 16, false, 1},
      {0.5f, 16, true, 1}, {-3, 16, true, 1}, {nan, 16, true, 1}, {4, nan, true, 1},
      {4, 1, true, 1},     {1, 16, true, 1},
  };
  for (const Case& c : cases) {
    // Exact equality works because each expected value is an input or 1, and a NaN result would
    // fail since NaN equals nothing.
    EXPECT_EQ(Maravel_nsp::mvAnisotropyToSet(c.requested, c.driverMaximum, c.listed), c.expected)
        << c.requested << " of " << c.driverMaximum << (c.listed ? "" : " (not listed)");
  }
}
