// Plain rules of the instancing, point-sprite and vertex displacement demos.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "orvanta/demos/engine/engine_effects_rules.h"
#include "tevrin/mv_hair_texture.h"

namespace {

// Each rock takes nine generator values in the documented order (three
// angles, three speeds, x, y, z); a reordering or a reseed changes the belt.
TEST(AsteroidBelt, StartValuesFollowTheGeneratorInOrder) {
  // Two generators start from the same seed, so the reference repeats the exact draws that
  // NextAsteroid takes from belt.
  Maravel_nsp::mvLcg belt(1), reference(1);
  for (int i = 0; i < 50; ++i) {
    const AsteroidStart a = NextAsteroid(belt, i);
    int r[9];
    // All nine draws are taken before any check, so the two generators stay in step from one rock
    // to the next.
    for (int& v : r) v = reference.next();
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(a.euler[k], r[k] * 60.0f / 32768.0f - 30.0f) << i;
      EXPECT_FLOAT_EQ(a.spin[k], r[3 + k] * 20.0f / 32768.0f - 10.0f) << i;
      EXPECT_GE(a.euler[k], -30.0f);
      EXPECT_LT(a.euler[k], 30.0f);
    }
    // The step is 2 pi / 10000, so rock 2500 would sit a quarter turn round; these 50 rocks only
    // reach about 0.03 radians.
    const float angle = static_cast<float>(i) * 0.0006283185f;
    EXPECT_FLOAT_EQ(a.position[0], r[6] * 40.0f / 32768.0f + 100.0f * std::sin(angle) - 20.0f) << i;
    EXPECT_FLOAT_EQ(a.position[1], r[7] * 10.0f / 32768.0f - 5.0f) << i;
    EXPECT_FLOAT_EQ(a.position[2], r[8] * 40.0f / 32768.0f + 100.0f * std::cos(angle) - 20.0f) << i;
    EXPECT_EQ(a.position[3], 1.0f);
  }
}

TEST(AsteroidBelt, RocksRingTheOriginAtAbout100) {
  Maravel_nsp::mvLcg g(1);
  for (int i = 0; i < kAsteroidCount; ++i) {
    const AsteroidStart a = NextAsteroid(g, i);
    // Centre of the ring shifted by (-20 + 20) = 0 on average; radius 100 +- ~30.
    const float r = std::sqrt(a.position[0] * a.position[0] + a.position[2] * a.position[2]);
    // The jitter is at most 20 on x and on z, so at most 28.3 together. The distance stays between
    // 71.7 and 128.3 whatever the generator draws.
    ASSERT_GT(r, 70.0f) << i;
    ASSERT_LT(r, 130.0f) << i;
    ASSERT_GE(a.position[1], -5.0f);
    ASSERT_LT(a.position[1], 5.0f);
  }
}

TEST(EffectsCameras, CirclesAndAspect) {
  struct Case {
    float angle;
    float instancing[3], particles[3];
  };
  const Case cases[] = {
      {0, {140, 20, 0}, {400, 200, 0}},
      {90, {0, 20, 140}, {0, 200, 400}},
      {180, {-140, 20, 0}, {-400, 200, 0}},
  };
  // Angles are in degrees, with 0 on +x and 90 on +z. The tolerance absorbs the small remainder
  // that float cosine leaves at 90 degrees.
  for (const Case& c : cases) {
    float eye[3];
    InstancingEye(c.angle, eye);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(eye[k], c.instancing[k], 1e-3f) << c.angle;
    ParticlesEye(c.angle, eye);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(eye[k], c.particles[k], 1e-3f) << c.angle;
  }
  EXPECT_FLOAT_EQ(InstancingAspect(640, 480), 640.0f / 480.0f);
  // A zero or negative height gives 1 instead of a division by zero or a negative ratio.
  EXPECT_FLOAT_EQ(InstancingAspect(640, 0), 1.0f);
  EXPECT_FLOAT_EQ(InstancingAspect(640, -3), 1.0f);
}

TEST(EffectsHud, FifthLines) {
  char line[128];
  // With 10000 rocks, 800 triangles each make the 8000000 in the text.
  FormatAsteroidLine(line, sizeof line, 800 * kAsteroidCount, kAsteroidCount, 25);
  EXPECT_STREQ(line, "Asteroid Belt: Num Triangles=8000000 - num Instances=10000 - Render Calls=25");
  FormatParticlesLine(line, sizeof line, 40000);
  EXPECT_STREQ(line, "Particles=40000");
  FormatTrianglesLine(line, sizeof line, 500000);
  EXPECT_STREQ(line, "Triangles=500000");
  char small[12];
  // The full line needs far more than 12 bytes, so 11 characters and the terminator must remain.
  FormatAsteroidLine(small, sizeof small, 1, 2, 3);
  EXPECT_EQ(std::strlen(small), sizeof small - 1);  // truncated, terminated
}

TEST(EffectsMedia, SkyboxFilesAndFaceCodes) {
  const char* names[6] = {"right", "left", "front", "back", "top", "bottom"};
  // The codes do not follow the path order: front and back take 4 and 5, top and bottom 2 and 3.
  const int codes[6] = {0, 1, 4, 5, 2, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(std::string(kSkyboxFacePaths[i]),
              std::string("media/textures/space_skybox/") + names[i] + ".jpg");
    EXPECT_EQ(kSkyboxFaceCodes[i], codes[i]) << names[i];
  }
}

}  // namespace
