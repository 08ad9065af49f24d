// The RGBE picture reader against hand-made pixels, malformed pictures,
// the generated sky cross, and the cube faces cut from a cross.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tevrin/mv_rgbe.h"

using namespace Maravel_nsp;

namespace {

std::vector<std::uint8_t> Picture(const std::string& header, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> b(header.begin(), header.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

const char kHead[] = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n";

}  // namespace

TEST(TevrinRgbe, PixelValues) {
  struct Case {
    std::uint8_t rgbe[4];
    float rgb[3];
  };
  // (m + 0.5) * 2^(e - 136).
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0}},
      {{255, 255, 255, 0}, {0, 0, 0}},  // exponent 0 is black whatever the mantissas
      {{128, 64, 0, 129}, {128.5f / 128, 64.5f / 128, 0.5f / 128}},
      {{128, 0, 0, 136}, {128.5f, 0.5f, 0.5f}},
      {{200, 100, 50, 131}, {200.5f / 32, 100.5f / 32, 50.5f / 32}},
  };
  for (const Case& c : cases) {
    float rgb[3];
    mvRgbeToFloat(c.rgbe, rgb);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rgb[i], c.rgb[i]) << int(c.rgbe[3]) << " " << i;
  }
}

TEST(TevrinRgbe, FlatPictureDecodes) {
  // 2 x 2, flat pixels (too narrow for runs), top-down rows.
  const auto pic = Picture(std::string(kHead) + "-Y 2 +X 2\n",
                           {128, 0, 0, 129, 0, 128, 0, 129, 0, 0, 128, 129, 128, 128, 128, 130});
  mvHdrImage img;
  std::string error;
  ASSERT_TRUE(mvDecodeRgbe(pic.data(), pic.size(), img, &error)) << error;
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_NEAR(img.rgb[0], 1.0f, 0.01f);   // (0,0) red
  EXPECT_NEAR(img.rgb[4], 1.0f, 0.01f);   // (1,0) green
  EXPECT_NEAR(img.rgb[8], 1.0f, 0.01f);   // (0,1) blue
  EXPECT_NEAR(img.rgb[9], 2.0f, 0.02f);   // (1,1) grey 2: brighter than 1
}

TEST(TevrinRgbe, RunLengthScanLineDecodes) {
  // 8 wide: R plane a run of 8 x 128; G literal 8 values; B run 4 + literal 4; E run of 8 x 129.
  std::vector<std::uint8_t> line = {2, 2, 0, 8, 128 + 8, 128, 8, 0, 16, 32, 48, 64, 80, 96, 112,
                                    128 + 4, 0, 4, 1, 2, 3, 4, 128 + 8, 129};
  const auto pic = Picture(std::string(kHead) + "-Y 1 +X 8\n", line);
  mvHdrImage img;
  std::string error;
  ASSERT_TRUE(mvDecodeRgbe(pic.data(), pic.size(), img, &error)) << error;
  ASSERT_EQ(img.rgb.size(), 24u);
  for (int x = 0; x < 8; ++x) {
    EXPECT_FLOAT_EQ(img.rgb[x * 3], 128.5f / 128) << x;
    EXPECT_FLOAT_EQ(img.rgb[x * 3 + 1], (16.0f * x + 0.5f) / 128) << x;
  }
  EXPECT_FLOAT_EQ(img.rgb[2], 0.5f / 128);
  EXPECT_FLOAT_EQ(img.rgb[7 * 3 + 2], 4.5f / 128);
}

TEST(TevrinRgbe, MalformedPicturesFail) {
  const std::string h = kHead;
  const std::vector<std::uint8_t> rleHead = {2, 2, 0, 8};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"no magic", Picture("P6\n\n-Y 1 +X 1\n", {1, 1, 1, 128})},
      {"header not ended", Picture("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n", {})},
      {"other pixel format", Picture("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\n", {1, 1, 1, 128})},
      {"flipped axes", Picture(h + "+Y 1 +X 1\n", {1, 1, 1, 128})},
      {"zero width", Picture(h + "-Y 1 +X 0\n", {})},
      {"huge size", Picture(h + "-Y 100000 +X 100000\n", {1, 1, 1, 128})},
      {"truncated flat pixels", Picture(h + "-Y 2 +X 2\n", {1, 1, 1, 128, 1, 1, 1})},
      {"run width differs", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 9, 128 + 8, 1})},
      {"run beyond its line", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 8, 128 + 9, 1})},
      {"literal beyond its line", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"zero-length literal", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 8, 0})},
      {"truncated run value", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 8, 128 + 8})},
      {"truncated literal", Picture(h + "-Y 1 +X 8\n", {2, 2, 0, 8, 8, 1, 2})},
      {"old-style run", Picture(h + "-Y 1 +X 2\n", {1, 1, 1, 128, 1, 1, 1, 4})},
  };
  for (const Case& c : cases) {
    mvHdrImage img;
    std::string error;
    EXPECT_FALSE(mvDecodeRgbe(c.bytes.data(), c.bytes.size(), img, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(img.rgb.empty()) << c.what;
  }
}

TEST(TevrinRgbe, GeneratedCrossDecodesIntoBrightCubeFaces) {
  std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/media/textures/galileo_cross.hdr", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mvHdrImage img;
  std::string error;
  ASSERT_TRUE(mvDecodeRgbe(bytes.data(), bytes.size(), img, &error)) << error;
  EXPECT_EQ(img.width * 4, img.height * 3);
  mvCubeFaces cube;
  ASSERT_TRUE(mvCrossToCubeFaces(img, cube));
  ASSERT_EQ(cube.size, img.width / 3);
  float brightest = 0, darkest = 1e9f;
  for (const auto& face : cube.faces) {
    ASSERT_EQ(face.size(), static_cast<std::size_t>(cube.size * cube.size * 3));
    for (float v : face) {
      brightest = std::max(brightest, v);
      darkest = std::min(darkest, v);
    }
  }
  EXPECT_GT(brightest, 4.0f);  // lights above the bright-pass threshold
  EXPECT_LT(darkest, 1.0f);
  // Every truncation of the generated picture fails cleanly.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    mvHdrImage p;
    EXPECT_FALSE(mvDecodeRgbe(part.data(), part.size(), p, nullptr)) << cut;
  }
}

TEST(TevrinRgbe, CrossCellsAndTurnedBottomFace) {
  // A 3 x 4 cross of 1-texel... use N = 2 so that the turn is visible.
  mvHdrImage cross;
  cross.width = 6;
  cross.height = 8;
  cross.rgb.resize(6 * 8 * 3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 6; ++x) cross.rgb[(y * 6 + x) * 3] = static_cast<float>(y * 10 + x);
  }
  mvCubeFaces cube;
  ASSERT_TRUE(mvCrossToCubeFaces(cross, cube));
  ASSERT_EQ(cube.size, 2);
  // First texel (red) of each face: +X at (4,2), -X (0,2), +Y (2,0), -Y (2,4), +Z (2,2);
  // -Z is turned: its first texel is the cell's last one, (3,7).
  const float first[6] = {24, 20, 2, 42, 22, 73};
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(cube.faces[f][0], first[f]) << f;
  EXPECT_FLOAT_EQ(cube.faces[5][3 * 3], 62);  // -Z texel (1,1) is the cell's (2,6)
  mvHdrImage bad = cross;
  bad.height = 7;
  bad.rgb.resize(6 * 7 * 3);
  EXPECT_FALSE(mvCrossToCubeFaces(bad, cube));
  EXPECT_EQ(cube.size, 0);
}

// The bounded file reader of the engine's outside files: a file of exactly
// the limit is read whole; one byte more, an empty or a missing file fails
// with its reason and keeps nothing.
TEST(TevrinFileBytes, LimitsAndFailures) {
  const std::string dir = ::testing::TempDir();
  const auto write = [&](const std::string& name, std::size_t n) {
    std::ofstream f(dir + name, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) f.put(static_cast<char>(i * 7));
    return dir + name;
  };
  struct Case {
    std::string path;
    std::size_t limit;
    bool ok;
    const char* why;
    std::size_t size;
  };
  const Case cases[] = {
      {write("fb_exact.bin", 70000), 70000, true, "", 70000},  // more than one read block
      {write("fb_over.bin", 70001), 70000, false, "file too long", 0},
      {write("fb_small_over.bin", 11), 10, false, "file too long", 0},
      {write("fb_empty.bin", 0), 100, false, "empty file", 0},
      {dir + "fb_missing.bin", 100, false, "cannot open the file", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    std::string why;
    EXPECT_EQ(mvReadFileBytes(c.path.c_str(), c.limit, bytes, &why), c.ok) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    ASSERT_EQ(bytes.size(), c.size) << c.path;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7)) << c.path << " byte " << i;
    }
  }
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(mvReadFileBytes(nullptr, 10, bytes, nullptr));
}
