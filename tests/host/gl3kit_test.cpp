// The rendering kit's platform-neutral parts: Mat4 against hand-computed
// matrices, the mesh builders, the version text, the multisample choice,
// image decoding, and the kit demos' titles, lights and levels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/gl3kit/gl_version.h"
#include "orvanta/demos/gl3kit/image_decode.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"

namespace {

// Exercises the rendering kit's code that needs no window: matrices, meshes, version rules, image
// decoding, and the demos' titles, lights and levels. Matrices pass through From and ExpectMat as
// sixteen floats stored column after column, and mesh data is read as four floats per vertex. A
// decoded image is released with FreeDecodedImage before the same struct is filled again. The
// light test is the one with shared state: it sets the global number list and its counter before
// it calls the generator.
void ExpectMat(const Mat4& m, const float (&expected)[16], float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], tol) << "element " << i;
}

// Takes the elements in storage order, so 12, 13 and 14 hold the translation. A braced list can be
// passed directly, as the inverse test does.
Mat4 From(const float (&v)[16]) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = v[i];
  return m;
}

// ---- Mat4 ----

TEST(Mat4, MultiplyIsColumnMajorProduct) {
  // A = translation (1, 2, 3); B = scale (2, 3, 4). A x B scales first, then translates.
  const float a[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  const float b[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
  const float ab[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
  // In this order the scale acts on the translation too: 2 x 1, 3 x 2, 4 x 3 = 2, 6, 12.
  const float ba[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1};
  ExpectMat(Mat4::Multiply(From(a), From(b)), ab);
  ExpectMat(Mat4::Multiply(From(b), From(a)), ba);
  // A general pair: element (row r, column c) = sum_k A(r,k) B(k,c).
  float g[16], h[16];
  // G holds 1 to 16 and H holds 16 down to 1. No value repeats within a matrix, so a swapped row
  // and column shows in the result.
  for (int i = 0; i < 16; ++i) {
    g[i] = static_cast<float>(i + 1);
    h[i] = static_cast<float>(16 - i);
  }
  // Element (r, c) is stored at m[4 * c + r], so m[14] is row 2, column 3. The two sums below come
  // to 386 and 70.
  const Mat4 gh = Mat4::Multiply(From(g), From(h));
  // Row 0 of G: elements 0, 4, 8, 12 = 1, 5, 9, 13; column 0 of H: 16, 15, 14, 13.
  EXPECT_FLOAT_EQ(gh.m[0], 1 * 16 + 5 * 15 + 9 * 14 + 13 * 13);
  // Row 2 of G: 3, 7, 11, 15; column 3 of H: elements 12..15 = 4, 3, 2, 1.
  EXPECT_FLOAT_EQ(gh.m[14], 3 * 4 + 7 * 3 + 11 * 2 + 15 * 1);
}

TEST(Mat4, InverseUndoesAMatrixAndRefusesASingularOne) {
  // Rotation, uneven scale and translation are combined, so neither a plain transpose nor a
  // negated translation would pass as the inverse.
  const Mat4 m = Mat4::Multiply(Mat4::EulerRotation(30, 45, 60),
                                From({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, -2, 5, 1}));
  Mat4 inv;
  ASSERT_TRUE(Mat4::Inverse(m, inv));
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMat(Mat4::Multiply(m, inv), identity, 1e-5f);
  ExpectMat(Mat4::Multiply(inv, m), identity, 1e-5f);
  // The second column is twice the first, so the determinant is zero and there is no inverse.
  const float singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_FALSE(Mat4::Inverse(From(singular), inv));
}

TEST(Mat4, PerspectiveMatchesHandComputedElements) {
  // fov 90: f = 1; aspect 2, near 1, far 3.
  const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
  // Element 0 is f / aspect = 0.5, element 10 is -(3 + 1) / (3 - 1) = -2 and element 14 is -2 x 3
  // x 1 / (3 - 1) = -3. The -1 at element 11 copies -z into w for the perspective divide.
  ExpectMat(Mat4::Perspective(90, 2, 1, 3, 0), expected);
  // The demos' call: 60 degrees, f = 1 / tan(30) = 1.7320508.
  const Mat4 p = Mat4::Perspective(60, 1, 1, 500, 0.00001f);
  EXPECT_NEAR(p.m[0], 1.7320508f, 1e-5f);
  EXPECT_NEAR(p.m[5], 1.7320508f, 1e-5f);
  // The tolerance is a tenth of the epsilon passed in, so an epsilon added to this element with a
  // finite far plane would fail here.
  EXPECT_NEAR(p.m[10], -501.0f / 499.0f, 1e-6f);
  EXPECT_NEAR(p.m[14], -1000.0f / 499.0f, 1e-5f);
  // Infinite far plane: [10] = epsilon - 1, [14] = near x (epsilon - 2).
  const Mat4 inf = Mat4::Perspective(90, 1, 2, -1, 0.25f);
  // A far value of -1 selects the infinite form: 0.25 - 1 = -0.75, and 2 x (0.25 - 2) = -3.5.
  EXPECT_FLOAT_EQ(inf.m[10], -0.75f);
  EXPECT_FLOAT_EQ(inf.m[14], 2 * (0.25f - 2));
}

TEST(Mat4, ZeroHeightGivesAFiniteProjection) {
  // A minimised window has a zero client height.
  EXPECT_FLOAT_EQ(AspectRatio(640, 0), 1.0f);
  EXPECT_FLOAT_EQ(AspectRatio(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(AspectRatio(640, 480), 640.0f / 480.0f);
  // Here AspectRatio already supplies a usable 1 for the zero height.
  const Mat4 p = Mat4::Perspective(60, AspectRatio(300, 0), 1, 500, 0.00001f);
  for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
  // Here the zero aspect reaches Perspective itself, which has to cope with it because f / aspect
  // would divide by zero.
  const Mat4 direct = Mat4::Perspective(60, 0.0f, 1, 500, 0.00001f);
  for (float v : direct.m) EXPECT_TRUE(std::isfinite(v));
  // Left equals right, so the width that the formula divides by is zero.
  const Mat4 o = Mat4::Ortho(0, 0, 0, 1, -1, 1);
  for (float v : o.m) EXPECT_TRUE(std::isfinite(v));
}

TEST(Mat4, OrthoOfTheUnitSquare) {
  // Ortho(0, 1, 0, 1, -1, 1): x, y from [0, 1] to [-1, 1], z flipped.
  const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  ExpectMat(Mat4::Ortho(0, 1, 0, 1, -1, 1), expected);
  // Width 4, height 2 and depth 9 divide the scales, and the translation is minus the sum of the
  // two limits over the size: -2 / 4, -8 / 2 and -11 / 9.
  const float general[16] = {2.0f / 4, 0, 0, 0, 0, 2.0f / 2, 0, 0, 0, 0, -2.0f / 9, 0,
                             -(3.0f + -1.0f) / 4, -(5.0f + 3.0f) / 2, -(10.0f + 1.0f) / 9, 1};
  ExpectMat(Mat4::Ortho(-1, 3, 3, 5, 1, 10), general);
}

TEST(Mat4, LookAtAlongTheZAxisIsATranslation) {
  const float eye[3] = {0, 0, 10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  // The view already looks down -z from here, so no rotation is left and the eye's distance
  // appears as -10.
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
  ExpectMat(Mat4::LookAt(eye, target, up), expected);
  // Looking down -x from (5, 0, 0): side = forward x up = (0, 0, -1).
  const float eye2[3] = {5, 0, 0};
  const Mat4 v = Mat4::LookAt(eye2, target, up);
  // Read across the columns, elements 0, 4, 8 hold the side vector (0, 0, -1) and 2, 6, 10 the
  // reversed forward vector (1, 0, 0). Element 14 is minus the eye's distance along that axis, -5.
  const float expected2[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1};
  ExpectMat(v, expected2);
  // Eye on the target: every direction is zero, no NaN.
  const Mat4 degenerate = Mat4::LookAt(target, target, up);
  for (float x : degenerate.m) EXPECT_FALSE(std::isnan(x));
}

TEST(Mat4, EulerRotationFollowsItsElementFormulas) {
  const Mat4 r = Mat4::EulerRotation(90, 0, 0);  // sa = 1, ca = 0, sb = 0, cb = 1, sc = 0, cc = 1
  // Each group of four shows where an axis goes: y turns to +z and z to -y.
  const float expected[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  ExpectMat(r, expected, 1e-6f);
  const Mat4 r2 = Mat4::EulerRotation(0, 90, 0);  // sb = 1
  // Here x turns to +z and z to -x, the opposite sense to the right-hand rule that the turn about
  // x follows. Swapping in a textbook matrix would mirror this angle.
  const float expected2[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
  ExpectMat(r2, expected2, 1e-6f);
  // Any angles give a rotation: the inverse is the transpose.
  const Mat4 q = Mat4::EulerRotation(17, -40, 123);
  Mat4 inv;
  ASSERT_TRUE(Mat4::Inverse(q, inv));
  for (int c = 0; c < 3; ++c)
    for (int rr = 0; rr < 3; ++rr) EXPECT_NEAR(inv.m[4 * c + rr], q.m[4 * rr + c], 1e-5f);
}

// ---- Meshes ----

void ExpectUnitNormals(const VertexMesh& mesh) {
  // A failed ASSERT leaves only this helper, not the calling test, but it does keep the loop from
  // reading through a null pointer.
  ASSERT_NE(mesh.normals(), nullptr);
  for (std::uint32_t v = 0; v < mesh.vertexCount(); ++v) {
    // Normals take four floats like the other vertex data; the fourth is 0 because a direction
    // must not be moved by a translation.
    const float* n = mesh.normals() + 4 * v;
    ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-4f) << "vertex " << v;
    ASSERT_EQ(n[3], 0.0f);
  }
}

// An index at or above the vertex count would make a draw call read past the vertex data. The
// first bad one ends the check.
void ExpectIndicesInRange(const VertexMesh& mesh) {
  for (std::uint32_t k = 0; k < mesh.faceCount() * 3; ++k) {
    ASSERT_LT(mesh.index(k), mesh.vertexCount()) << "index " << k;
  }
}

TEST(VertexMeshBuilders, TorusCountsIndexKindAndUnitNormals) {
  VertexMesh torus;
  // 100 cells a side need 101 x 101 = 10201 vertices, because the seam is stored twice to give it
  // both texture coordinates. Two triangles per cell give 20000 faces.
  ASSERT_TRUE(torus.BuildTorus(20, 8, 100));
  EXPECT_EQ(torus.vertexCount(), 10201u);
  EXPECT_EQ(torus.faceCount(), 20000u);
  EXPECT_EQ(torus.indexKind(), IndexKind::Bits16);
  ExpectUnitNormals(torus);
  ExpectIndicesInRange(torus);
  // Every point lies at distance r from the tube centre, which is at distance
  // R from the y axis; the normal points from the centre to the point.
  for (std::uint32_t v = 0; v < torus.vertexCount(); v += 37) {
    const float* p = torus.positions() + 4 * v;
    const float* n = torus.normals() + 4 * v;
    // Distance from the y axis, between 12 and 28 on this torus, so the division by it below
    // cannot hit zero.
    const float ring = std::sqrt(p[0] * p[0] + p[2] * p[2]);
    EXPECT_NEAR(std::sqrt((ring - 20) * (ring - 20) + p[1] * p[1]), 8.0f, 1e-3f);
    // Going back 8 along the normal must land on the tube centre, whose x is p[0] scaled from the
    // ring distance to 20.
    EXPECT_NEAR(p[0] - 8 * n[0], 20 * p[0] / ring, 1e-3f);
    EXPECT_EQ(p[3], 1.0f);
  }
  // First face of cell (0, 0) and the second; texture coordinates repeat twice.
  EXPECT_EQ(torus.index(0), 0u);
  // Vertex 101 begins the next row of 101. The cell's two triangles, (0, 101, 1) and (1, 101,
  // 102), share the edge between 1 and 101 and keep the same winding.
  EXPECT_EQ(torus.index(1), 101u);
  EXPECT_EQ(torus.index(2), 1u);
  EXPECT_EQ(torus.index(3), 1u);
  EXPECT_EQ(torus.index(4), 101u);
  EXPECT_EQ(torus.index(5), 102u);
  // This vertex lies in the last row, halfway along it: the first coordinate has reached its
  // second repeat, 2, and the other is at 0.5.
  EXPECT_FLOAT_EQ(torus.texCoords()[4 * (100 * 101 + 50) + 0], 2.0f);
  EXPECT_FLOAT_EQ(torus.texCoords()[4 * (100 * 101 + 50) + 1], 0.5f);
  // The demo's torus: 80000 triangles.
  VertexMesh demo;
  ASSERT_TRUE(demo.BuildTorus(4, 1.5f, 200));
  EXPECT_EQ(demo.faceCount(), 80000u);
  // The 201 x 201 = 40401 vertices would fit in 16 bits, yet the kind is 32-bit. Code that draws a
  // mesh has to ask indexKind() rather than work it out from the vertex count.
  EXPECT_EQ(demo.indexKind(), IndexKind::Bits32);
  ExpectIndicesInRange(demo);
}

TEST(VertexMeshBuilders, GridCountsAndThirtyTwoBitIndices) {
  VertexMesh grid;
  // 511 cells a side give 512 x 512 = 262144 vertices, beyond what 16-bit indices can reach.
  ASSERT_TRUE(grid.BuildGrid(10, 10, 511, 511));
  EXPECT_EQ(grid.vertexCount(), 262144u);
  EXPECT_EQ(grid.faceCount(), 2u * 511 * 511);
  EXPECT_EQ(grid.indexKind(), IndexKind::Bits32);
  ExpectUnitNormals(grid);
  ExpectIndicesInRange(grid);
  // Corners: row 0 column 0 at (-5, 0, -5) with texture (0, 1); last at (5, 0, 5), (1, 0).
  EXPECT_FLOAT_EQ(grid.positions()[0], -5);
  EXPECT_FLOAT_EQ(grid.positions()[2], -5);
  EXPECT_FLOAT_EQ(grid.texCoords()[1], 1);
  const std::uint32_t last = grid.vertexCount() - 1;
  EXPECT_FLOAT_EQ(grid.positions()[4 * last], 5);
  EXPECT_FLOAT_EQ(grid.positions()[4 * last + 2], 5);
  EXPECT_FLOAT_EQ(grid.texCoords()[4 * last], 1);
  EXPECT_FLOAT_EQ(grid.texCoords()[4 * last + 1], 0);
  // Zero cells are raised to one.
  VertexMesh tiny;
  // Zero and a negative count both become one cell, which leaves 2 x 2 vertices and two triangles.
  ASSERT_TRUE(tiny.BuildGrid(1, 1, 0, -3));
  EXPECT_EQ(tiny.vertexCount(), 4u);
  EXPECT_EQ(tiny.faceCount(), 2u);
  EXPECT_EQ(tiny.indexKind(), IndexKind::Bits16);
}

TEST(VertexMeshBuilders, TriangleAndQuad) {
  VertexMesh tri;
  ASSERT_TRUE(tri.BuildTriangle());
  EXPECT_EQ(tri.vertexCount(), 3u);
  EXPECT_EQ(tri.faceCount(), 1u);
  const float pos[12] = {-1, -1, 0, 1, 1, -1, 0, 1, 0, 1, 0, 1};
  const float col[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(tri.positions()[i], pos[i]);
    EXPECT_EQ(tri.colors()[i], col[i]);
  }
  // Element 8 is the first coordinate of vertex 2, the tip, at four floats per vertex.
  EXPECT_EQ(tri.texCoords()[8], 1.0f);
  EXPECT_EQ(tri.index(2), 2u);

  VertexMesh quad;
  ASSERT_TRUE(quad.BuildQuad());
  EXPECT_EQ(quad.vertexCount(), 4u);
  EXPECT_EQ(quad.faceCount(), 2u);
  // The two triangles share the diagonal from vertex 0 to vertex 2.
  const std::uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
  for (std::uint32_t k = 0; k < 6; ++k) EXPECT_EQ(quad.index(k), idx[k]);
  // The quad covers the unit square, so its texture coordinates equal its positions.
  for (std::uint32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(quad.texCoords()[4 * v], quad.positions()[4 * v]);
    EXPECT_EQ(quad.texCoords()[4 * v + 1], quad.positions()[4 * v + 1]);
    EXPECT_EQ(quad.colors()[4 * v + 1], 1.0f);
  }
  EXPECT_EQ(quad.positions()[4 * 2], 1.0f);  // (1, 1, 0)
  EXPECT_EQ(quad.positions()[4 * 2 + 1], 1.0f);
}

// ---- Version and multisample rules ----

TEST(GlVersionRules, CodesAndVersionTexts) {
  const int table[6][2] = {{2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}};
  for (int code = 0; code < 6; ++code) {
    // Set to -1 for each code, so a value left from the previous round cannot pass.
    int major = -1, minor = -1;
    ASSERT_TRUE(VersionForCode(code, major, minor));
    EXPECT_EQ(major, table[code][0]);
    EXPECT_EQ(minor, table[code][1]);
  }
  int major = 0, minor = 0;
  // Codes outside 0 to 5 are refused, on both sides of the range.
  EXPECT_FALSE(VersionForCode(-1, major, minor));
  EXPECT_FALSE(VersionForCode(6, major, minor));

  struct Case {
    const char* text;
    int qMajor, qMinor, major, minor;
  };
  const Case cases[] = {
      {"2.1 Mesa 22.3.6", 9, 9, 2, 1},            // below 3: from the text
      {"1.5", 9, 9, 1, 5},
      {"3.1 Mesa 22.3.6", 3, 1, 3, 1},            // from 3 on: the integer queries
      {"4.5 (Core Profile) Mesa 22.3.6", 4, 5, 4, 5},
      {"3.3.0 NVIDIA 300", 3, 3, 3, 3},
  };
  // The integer version queries exist only from OpenGL 3.0 on. The 9, 9 in the first two cases are
  // values that must not reach the result, which there comes from the text.
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseVersionText(c.text, c.qMajor, c.qMinor, major, minor)) << c.text;
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
  }
  // Without a text the call fails, even though the query values alone would name version 3.0.
  EXPECT_FALSE(ParseVersionText(nullptr, 3, 0, major, minor));
  EXPECT_FALSE(ParseVersionText("", 3, 0, major, minor));
  // The shader variant goes by the minor alone.
  EXPECT_EQ(VariantForMinor(1), GlslVariant::V140);
  EXPECT_EQ(VariantForMinor(2), GlslVariant::V150);
  EXPECT_EQ(VariantForMinor(0), GlslVariant::V140);  // 4.0 gets "#version 140"
  // rfind with start 0 can match only at the beginning, so a result of 0 means that the source
  // starts with this line. GLSL wants the version directive ahead of all other code.
  EXPECT_EQ(std::string(TextureVertexSource(GlslVariant::V140)).rfind("#version 140\n", 0), 0u);
  EXPECT_EQ(std::string(TextureVertexSource(GlslVariant::V150)).rfind("#version 150 core\n", 0), 0u);
  EXPECT_EQ(std::string(TextureFragmentSource(GlslVariant::V400)).rfind("#version 400 core\n", 0), 0u);
}

// Builds a format that qualifies, so that a test can spoil a single field of it. Passing 0 for
// sampleBuffers gives one without multisampling.
PixelFormatTraits Format(int samples, int sampleBuffers = 1) {
  return PixelFormatTraits{1, 1, 1, 1, 1, 24, 8, sampleBuffers, samples, 32};
}

TEST(GlVersionRules, MultisampleChoice) {
  // Has exactly the 4 samples that its case asks for, so a choice by count alone would return
  // index 0 instead of 2.
  PixelFormatTraits notQualifying = Format(4);
  notQualifying.depthBits = 16;
  PixelFormatTraits notAccelerated = Format(8);
  notAccelerated.accelerated = 0;
  struct Case {
    const char* name;
    std::vector<PixelFormatTraits> formats;
    int requested;
    // Index into formats, or -1 if none qualifies. An exact count wins wherever it stands.
    // Otherwise 8 asked gives the 16 at index 3, and 4 asked gives a 2 if that is all there is.
    int expected;
  };
  const Case cases[] = {
      {"8 asked, 2 4 16 offered: first 16", {Format(0, 0), Format(2), Format(4), Format(16), Format(16)}, 8, 3},
      {"4 asked and present: first 4", {Format(2), Format(16), Format(4), Format(4)}, 4, 2},
      {"exact match after a higher count", {Format(16), Format(4)}, 4, 1},
      {"no multisample formats", {Format(0, 0), Format(0, 0)}, 4, -1},
      {"disqualified formats are skipped", {notQualifying, notAccelerated, Format(2)}, 4, 2},
      {"no formats", {}, 4, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMultisampleFormat(c.formats.data(), c.formats.size(), c.requested), c.expected)
        << c.name;
  }
}

// ---- Image decoding ----

std::vector<unsigned char> ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged on Windows. A file that cannot be opened gives an empty
  // vector.
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageDecode, LogoJpegPaletteAndRgbImages) {
  const std::string dir = std::string(ORVANTA_SOURCE_DIR);
  const auto logo = ReadFile(dir + "/orvanta/demos/engine/embedded/orvanta_logo.jpg");
  // An empty vector means the file was not read; stopping here keeps that apart from a decoding
  // failure.
  ASSERT_FALSE(logo.empty());
  DecodedImage image;
  ASSERT_TRUE(DecodeImage(logo.data(), logo.size(), image));
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 256);
  EXPECT_EQ(image.bitDepth, 24);
  EXPECT_EQ(image.channels, 3);
  // Bottom-up rows: row 0 is the image's last row (black); the blue bar is
  // near the bottom (image rows 226..240 -> buffer rows 15..29).
  const std::uint8_t* bar = image.pixels + (20 * 256 + 128) * 3;
  EXPECT_GT(bar[0], 180);  // blue first
  EXPECT_LT(bar[2], 120);  // red last
  // Has to come before the struct is used for the next picture, and it also resets the pointer.
  FreeDecodedImage(image);
  EXPECT_EQ(image.pixels, nullptr);

  // An 8-bit palette image comes out as 24 bits: (0,0) red, (1,0) blue,
  // (0,1) green in image rows; buffer row 1 is image row 0.
  const auto palette = ReadFile(dir + "/tests/host/gl3kit_images/palette_2x2.png");
  ASSERT_TRUE(DecodeImage(palette.data(), palette.size(), image));
  EXPECT_EQ(image.channels, 3);
  // Row 1 starts at byte 2 x 3 = 6: rows follow each other directly, without padding to a multiple
  // of four bytes.
  const std::uint8_t* top = image.pixels + 2 * 3;
  EXPECT_EQ(top[0], 0);
  EXPECT_EQ(top[2], 255);   // (0,0) red: B G R = 0 0 255
  EXPECT_EQ(top[3], 255);   // (1,0) blue
  EXPECT_EQ(top[5], 0);
  EXPECT_EQ(image.pixels[1], 255);  // (0,1) green, buffer row 0
  FreeDecodedImage(image);

  const auto bmp = ReadFile(dir + "/tests/host/gl3kit_images/rgb_3x2.bmp");
  ASSERT_TRUE(DecodeImage(bmp.data(), bmp.size(), image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bitDepth, 24);
  // Again unpadded, so row 1 starts at byte 9. The pixel is red 200, green 100, blue 50, stored
  // blue first.
  const std::uint8_t* first = image.pixels + 3 * 3;  // image (0,0) in buffer row 1
  EXPECT_EQ(first[0], 50);
  EXPECT_EQ(first[1], 100);
  EXPECT_EQ(first[2], 200);
  // The blue byte of the bottom left pixel, which opens the buffer.
  EXPECT_EQ(image.pixels[0], 30);
  FreeDecodedImage(image);
}

TEST(ImageDecode, RejectsEmptyAndUnknownData) {
  DecodedImage image;
  // Null data is refused even when the length says there are bytes.
  EXPECT_FALSE(DecodeImage(nullptr, 10, image));
  const unsigned char junk[64] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_FALSE(DecodeImage(junk, 0, image));
  // The bytes after the twelve letters are zero, and no known picture format starts this way.
  EXPECT_FALSE(DecodeImage(junk, sizeof junk, image));
  // The failed calls leave the pointer null, so there is nothing to release.
  EXPECT_EQ(image.pixels, nullptr);
}

// ---- Kit demos' rules ----

TEST(Gl3DemoRules, TitlesAndVersionChecks) {
  char title[256];
  FormatTriangleTitle(title, sizeof title, 3, 2, 1234, 57);
  EXPECT_STREQ(title, "Orvanta - OpenGL 3.2 - Triangle of Death - ThreadID=1234 - FPS=57");
  FormatTorusTitle(title, sizeof title, 3, 1, 9, 0);
  EXPECT_STREQ(title, "Orvanta - OpenGL 3.1 - Illuminated Torus - ThreadID=9 - FPS=0");
  // Takes its arguments in the same order as the other two, version, thread, then frame rate, but
  // prints the frame rate first.
  FormatTessellationTitle(title, sizeof title, 4, 5, 77, 120);
  EXPECT_STREQ(title, "Orvanta - FPS=120 - OpenGL 4.5 - Tessellation of Death - ThreadID=77");
  EXPECT_FALSE(MeetsGl31(3, 0));
  EXPECT_FALSE(MeetsGl31(2, 1));
  EXPECT_TRUE(MeetsGl31(3, 1));
  EXPECT_TRUE(MeetsGl31(4, 0));
  // Looks at the major number alone, since every 4.x is at least 4.0.
  EXPECT_FALSE(MeetsGl40(3));
  EXPECT_TRUE(MeetsGl40(4));
}

// The numbers that NextValue hands out in order, starting again after the last. The list must be
// filled before the first call, because an empty one would make the modulo divide by zero.
std::vector<int> gRandomValues;
std::size_t gRandomNext = 0;
int NextValue() { return gRandomValues[gRandomNext++ % gRandomValues.size()]; }

TEST(Gl3DemoRules, TorusLightsFromTheGenerator) {
  // Light 0: direction (32768-1, 16384, 16384) / 16384 - 1 = (~1, 0, 0);
  // light 1: (16384, 16384, 16384) -> zero vector stays zero.
  gRandomValues = {32767, 16384, 16384, 6554, 32767, 32767,
                   16384, 16384, 16384, 0,    0,     0};
  gRandomNext = 0;
  float pos[kTorusLightCount * 4], col[kTorusLightCount * 4];
  GenerateTorusLights(NextValue, pos, col);
  // The direction is (32767 / 16384 - 1, 0, 0), about (0.99994, 0, 0). Scaled to length 1 and then
  // to 20, it gives x = 20.
  EXPECT_NEAR(pos[0], 20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(pos[1], 0.0f);
  EXPECT_FLOAT_EQ(pos[3], 1.0f);
  // Every colour part starts at 0.1: here about 0.1 + 0.1 for red, 0.5 + 0.1 for green and 0.7 +
  // 0.1 for blue.
  EXPECT_NEAR(col[0], 6554 / 65536.0f + 0.1f, 1e-6f);
  EXPECT_NEAR(col[1], 32767 / 65536.0f + 0.1f, 1e-6f);
  EXPECT_NEAR(col[2], 32767 * 0.7f / 32768.0f + 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(col[3], 1.0f);
  // A zero vector has no length to divide by, so it must stay zero rather than turn into NaN.
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(pos[4 + k], 0.0f);
  EXPECT_FLOAT_EQ(col[4], 0.1f);
  // The counter is wrapped only when it is used as an index, so it ends at the full 78 calls
  // although the list holds 12 numbers.
  EXPECT_EQ(gRandomNext, 13u * 6);  // six values per light
}

TEST(Gl3DemoRules, TessellationLevelsFollowTime) {
  // The four values fit 32 + 28 sin(t) for the outer level and 32 + 30 cos(t) for the inner one,
  // so neither falls below 2.
  EXPECT_FLOAT_EQ(TessLevelOuter(0), 32.0f);
  EXPECT_FLOAT_EQ(TessLevelInner(0), 62.0f);
  EXPECT_NEAR(TessLevelOuter(3.14159265f / 2), 60.0f, 1e-4f);
  EXPECT_NEAR(TessLevelInner(3.14159265f), 2.0f, 1e-4f);
  // The torus sources with the fix declare no "numLights" in 150 core.
  EXPECT_EQ(std::string(TorusVertexSource(true, true)).find("numLights"), std::string::npos);
  EXPECT_EQ(std::string(TorusFragmentSource(true, true)).find("numLights"), std::string::npos);
  // With these flags the loop limit is numLights, while the source below writes 13 into its text.
  // That number equals the light count drawn above, so the two have to change together.
  EXPECT_NE(std::string(TorusFragmentSource(true, false)).find("i < numLights"), std::string::npos);
  EXPECT_NE(std::string(TorusFragmentSource(false, true)).find("i < 13"), std::string::npos);
}

}  // namespace
