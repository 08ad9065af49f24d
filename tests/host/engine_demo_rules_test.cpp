// The engine demos' plain rules: fur shells, cel colours, the simple mesh's
// camera and version check, HUD lines, program-relative paths, logo place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_media.h"

namespace {

// Feeds fixed inputs to the engine demos' plain functions and compares the numbers, texts, paths
// and picture bytes that come back with results worked out by hand. Each test stands alone and
// shares no state. Results arrive in arrays or structs that the test owns, and several tests fill
// the same one twice, so the later checks hold only if a call overwrites what was there.
TEST(EngineDemoFur, ShellScheduleEnds) {
  const FurSettings s;
  const FurShell first = FurShellAt(s, 0);
  // Both ends fit layer = (index + 1) / 100 and length = 20 x layer: index 0 gives 0.01 and 0.2,
  // index 99 gives 1 and 20.
  EXPECT_FLOAT_EQ(first.layer, 0.01f);
  EXPECT_FLOAT_EQ(first.length, 0.2f);
  EXPECT_EQ(first.texture, 0);
  const FurShell last = FurShellAt(s, 99);
  EXPECT_FLOAT_EQ(last.layer, 1.0f);
  EXPECT_FLOAT_EQ(last.length, 20.0f);
  EXPECT_EQ(last.texture, 9);
  // Ten shells per layer texture.
  const int table[][2] = {{9, 0}, {10, 1}, {49, 4}, {50, 5}, {89, 8}, {90, 9}};
  for (const auto& row : table) EXPECT_EQ(FurShellAt(s, row[0]).texture, row[1]) << row[0];
}

TEST(EngineDemoCel, ColoursAtZeroAndLater) {
  float d[4], s[4];
  // At time 0 the cosine terms give (1 + 1) / 2 = 1 and the sine term (0 + 1) / 2 = 0.5. The
  // second colour lies 0.1 higher and is not clamped, hence 1.1.
  CelColoursAt(0.0f, d, s);
  EXPECT_FLOAT_EQ(d[0], 1.0f);
  EXPECT_FLOAT_EQ(d[1], 0.5f);
  EXPECT_FLOAT_EQ(d[2], 1.0f);
  EXPECT_FLOAT_EQ(d[3], 0.0f);
  EXPECT_FLOAT_EQ(s[0], 1.1f);
  EXPECT_FLOAT_EQ(s[1], 0.6f);
  EXPECT_FLOAT_EQ(s[2], 1.1f);
  EXPECT_FLOAT_EQ(s[3], 0.0f);
  // The angles below are time x 0.9, 1.1 and -1.2, so time 2 gives 1.8, 2.2 and -2.4.
  CelColoursAt(2.0f, d, s);
  EXPECT_NEAR(d[0], (std::cos(1.8f) + 1) / 2, 1e-6f);
  EXPECT_NEAR(d[1], (std::sin(2.2f) + 1) / 2, 1e-6f);
  EXPECT_NEAR(d[2], (std::cos(-2.4f) + 1) / 2, 1e-6f);
  EXPECT_NEAR(s[1], d[1] + 0.1f, 1e-6f);
}

TEST(EngineDemoCel, GoldForTheFirstEngineDemoRedLater) {
  float d[4], s[4];
  CelStartColours(1, d, s);
  EXPECT_FLOAT_EQ(d[1], 0.6f);
  EXPECT_FLOAT_EQ(s[2], 0.4f);
  CelStartColours(2, d, s);
  EXPECT_FLOAT_EQ(d[0], 0.8f);
  EXPECT_FLOAT_EQ(d[1], 0.1f);
  EXPECT_FLOAT_EQ(s[0], 0.8f);
  EXPECT_FLOAT_EQ(s[1], 0.2f);
}

TEST(EngineDemoSimpleMesh, CameraTurns90DegreesIn9Seconds) {
  float angle = 0;
  // Ninety steps of 100 ms make 9 seconds at one degree a step; the tolerance absorbs the rounding
  // that adds up.
  for (int i = 0; i < 90; ++i) angle = SimpleMeshAdvanceAngle(angle, 100);
  EXPECT_NEAR(angle, 90.0f, 1e-3f);
  float eye[3];
  SimpleMeshEye(angle, eye);
  // The eye circles at radius 150 and fixed height 60: x = 150 cos(angle), z = 150 sin(angle).
  EXPECT_NEAR(eye[0], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(eye[1], 60.0f);
  EXPECT_NEAR(eye[2], 150.0f, 1e-3f);
  SimpleMeshEye(0, eye);
  EXPECT_FLOAT_EQ(eye[0], 150.0f);
}

TEST(EngineDemoSimpleMesh, RefusesBelowOpenGl12Only) {
  const struct {
    int major, minor;
    bool refuses;
  } table[] = {{1, 0, true}, {1, 1, true}, {1, 2, false}, {1, 5, false}, {2, 0, false}, {2, 1, false}, {4, 1, false}};
  // The major number decides first: 2.0 and 4.1 pass although their minor is below 2.
  for (const auto& row : table) {
    EXPECT_EQ(SimpleMeshRefuses(row.major, row.minor), row.refuses) << row.major << "." << row.minor;
  }
}

TEST(EngineDemoHud, LinesAsDrawn) {
  EngineHudLines l;
  // 61250 ms is 61.25 s, an exact tie in binary, and the expected text rounds it to the even
  // digit, 61.2.
  FormatEngineHud(l, 57, 60, 41, 55, "llvmpipe (LLVM 15.0.6, 256 bits)", 4, 1234, 61250, 20000);
  EXPECT_STREQ(l.current, "Current FPS: 57");
  EXPECT_STREQ(l.stats, "FPS: Max: 60 - Min: 41 - Avg: 55");
  EXPECT_STREQ(l.renderer, "Renderer: llvmpipe (LLVM 15.0.6, 256 bits) - MSAA=4X");
  EXPECT_STREQ(l.frames, "Frames=1234 - Elapsed time=61.2 sec");
  EXPECT_STREQ(l.polygons, "Polygons=20000");
  // A null renderer prints as empty text, and the seconds are padded to four characters, so 500 ms
  // becomes " 0.5".
  FormatEngineHud(l, 0, 0, 0, 0, nullptr, 0, 0, 500, 0);
  EXPECT_STREQ(l.renderer, "Renderer:  - MSAA=0X");
  EXPECT_STREQ(l.frames, "Frames=0 - Elapsed time= 0.5 sec");
  // A long renderer name is cut, never overflows.
  const std::string longName(1000, 'x');
  FormatEngineHud(l, 0, 0, 0, 0, longName.c_str(), 0, 0, 0, 0);
  EXPECT_EQ(std::strlen(l.renderer), sizeof l.renderer - 1);
}

TEST(EngineHud, FrameTimeLine) {
  char line[64];
  // The last argument is in tenths of a millisecond: 257 prints as 25.7.
  FormatEngineHudFrameTimes(line, sizeof line, 37, 257);
  EXPECT_STREQ(line, "1% low: 37 fps - P99: 25.7 ms");
  FormatEngineHudFrameTimes(line, sizeof line, 0, 0);  // before the first second
  EXPECT_STREQ(line, "1% low: 0 fps - P99: 0.0 ms");
  char small[12];
  // Twelve bytes hold eleven characters and the terminator, so 1000 loses its last digit.
  FormatEngineHudFrameTimes(small, sizeof small, 1000, 10);
  EXPECT_STREQ(small, "1% low: 100");
}

TEST(EngineDemoPaths, RelativeToTheProgramFolder) {
  char out[64];
  EXPECT_TRUE(ProgramRelativePath(out, sizeof out, "C:\\Orvanta\\orvanta.exe", kFurColourTexturePath));
  EXPECT_STREQ(out, "C:\\Orvanta\\media/textures/fur_color.jpg");
  EXPECT_TRUE(ProgramRelativePath(out, sizeof out, "/opt/x/orvanta.exe", "a.jpg"));
  EXPECT_STREQ(out, "/opt/x/a.jpg");
  // No folder, or a result that does not fit: refused, empty text.
  EXPECT_FALSE(ProgramRelativePath(out, sizeof out, "orvanta.exe", "a.jpg"));
  EXPECT_STREQ(out, "");
  char small[20];
  // The folder takes 11 characters and the picture path 28, so 39 plus the terminator cannot fit
  // in 20 bytes.
  EXPECT_FALSE(ProgramRelativePath(small, sizeof small, "C:\\Orvanta\\orvanta.exe", kFurColourTexturePath));
  EXPECT_STREQ(small, "");
}

TEST(EngineDemoLogo, LowerRightCorner) {
  float c[2];
  // With the origin in the middle and y upwards, the centre lies 64 in from the right and bottom
  // edges: 100 - 64 = 36, -80 + 64 = -16.
  LogoCentre(200, 160, c);
  EXPECT_FLOAT_EQ(c[0], 36.0f);
  EXPECT_FLOAT_EQ(c[1], -16.0f);
}

// The compiled-in pictures are JPEGs (start and end markers) and the torus
// picture is progressive (an SOF2 marker).
TEST(EngineDemoMedia, EmbeddedPicturesAreJpegs) {
  const struct {
    const unsigned char* bytes;
    std::size_t size;
  } pictures[] = {{kFurBackgroundJpeg, kFurBackgroundJpegSize},
                  {kLogoJpeg, kLogoJpegSize},
                  {kTorusColourJpeg, kTorusColourJpegSize}};
  for (const auto& p : pictures) {
    // Stops here on a tiny size, because the checks below index back from the end.
    ASSERT_GT(p.size, 1000u);
    EXPECT_EQ(p.bytes[0], 0xFF);
    EXPECT_EQ(p.bytes[1], 0xD8);
    EXPECT_EQ(p.bytes[p.size - 2], 0xFF);
    EXPECT_EQ(p.bytes[p.size - 1], 0xD9);
  }
  bool progressive = false;
  for (std::size_t i = 0; i + 1 < kTorusColourJpegSize; ++i) {
    if (kTorusColourJpeg[i] == 0xFF && kTorusColourJpeg[i + 1] == 0xC2) progressive = true;
  }
  EXPECT_TRUE(progressive);
}

}  // namespace
