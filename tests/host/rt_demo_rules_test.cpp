// Plain rules of the render-target demos: orbits, the mirrored lights, the
// shadow texture matrix, the depth-of-field taps and the tone-mapping scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "orvanta/demos/engine/rt_demo_rules.h"

using Maravel_nsp::mvMat4;

TEST(RtDemoRules, LightTwoIsLightOneMirroredAboutXEqualsZ) {
  for (float a : {0.0f, 17.0f, 90.0f, 233.5f}) {
    float l1[3], l2[3];
    SoftShadowsLights(a, l1, l2);
    EXPECT_FLOAT_EQ(l2[0], l1[2]) << a;
    EXPECT_FLOAT_EQ(l2[2], l1[0]) << a;
    EXPECT_FLOAT_EQ(l1[1], 200.0f);
    EXPECT_NEAR(std::hypot(l1[0], l1[2]), 400.0f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(AdvanceOrbit(10, 20, 500), 20.0f);
  EXPECT_FLOAT_EQ(SoftShadowFar(100, 600), 1300.0f);
}

TEST(RtDemoRules, ShadowMatrixMapsTheLightsViewOfAPointIntoTheUnitCube) {
  // A camera somewhere, the light elsewhere: a world point p seen by the
  // camera (eye space) must land where the light's biased projection puts it.
  const float eye[3] = {500, 200, 0}, at[3] = {0, 50, 0}, up[3] = {0, 1, 0};
  const float light[3] = {346, 200, 200}, origin[3] = {0, 0, 0};
  const mvMat4 cameraView = Maravel_nsp::mvLookAt(eye, at, up);
  const mvMat4 lightView = Maravel_nsp::mvLookAt(light, origin, up);
  const mvMat4 lightProjection = Maravel_nsp::mvPerspective(100, 1, 100, 1300);
  const mvMat4 m = ShadowTextureMatrix(lightProjection, lightView, cameraView);
  const float p[3] = {40, 5, 140};
  float inEye[4], viaMatrix[4], direct[4];
  cameraView.transform(p, inEye);
  m.transform(inEye, viaMatrix);
  (lightProjection * lightView).transform(p, direct);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(viaMatrix[k] / viaMatrix[3], 0.5f * direct[k] / direct[3] + 0.5f, 1e-4f) << k;
    EXPECT_GT(viaMatrix[k] / viaMatrix[3], 0.0f);
    EXPECT_LT(viaMatrix[k] / viaMatrix[3], 1.0f);
  }
  // The rigid inverse undoes the view.
  const mvMat4 id = InverseRigid(cameraView) * cameraView;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(RtDemoRules, DofTapsScaleByTheWindowAndSurviveAZeroSize) {
  float taps[24];
  ScaledDofTaps(640, 480, taps);
  EXPECT_FLOAT_EQ(taps[0], -0.326212f / 640);
  EXPECT_FLOAT_EQ(taps[1], -0.405805f / 480);
  EXPECT_FLOAT_EQ(taps[22], -0.791559f / 640);
  // A minimised window (0 x 0, or a negative height) divides by 1, never by 0.
  ScaledDofTaps(0, -5, taps);
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(std::isfinite(taps[i])) << i;
  EXPECT_FLOAT_EQ(taps[0], -0.326212f);
  EXPECT_FLOAT_EQ(taps[1], -0.405805f);
}

TEST(RtDemoRules, HdrParametersAndToneMapScale) {
  const HdrParameters nv = HdrParametersFor(1), other = HdrParametersFor(2);
  EXPECT_FLOAT_EQ(nv.bloomFactor, 0.05f);
  EXPECT_FLOAT_EQ(nv.radialBlurFactor, 0.2f);
  EXPECT_FLOAT_EQ(other.bloomFactor, 0.15f);
  EXPECT_FLOAT_EQ(other.radialBlurFactor, 0.6f);
  EXPECT_NEAR(ToneMapScale(other), 0.6206f, 1e-4f);
  EXPECT_EQ(other.blurSamples, 60);
  // Two draw buffers and the library's multiple render targets are both needed.
  EXPECT_TRUE(HdrDrawBuffersEnough(2, true));
  EXPECT_FALSE(HdrDrawBuffersEnough(1, true));
  EXPECT_FALSE(HdrDrawBuffersEnough(8, false));
  char line[16];
  FormatTrianglesLine(line, sizeof line, 29872);
  EXPECT_STREQ(line, "Triangles=29872");
  FormatTrianglesLine(line, 8, 29872);
  EXPECT_STREQ(line, "Triangl");  // truncated, never overflowing
}
