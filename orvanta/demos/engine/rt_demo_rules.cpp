/*
 * Computes the numbers and holds the texts that the render-target demos need, without touching
 * OpenGL or the scene. The orbit functions turn an angle in degrees into eye and light positions,
 * and the matrix functions turn camera and light matrices into one lookup matrix for a shadow map.
 * The rest picks and scales the parameters for tone mapping and depth of field. Nothing here keeps
 * state between calls, so callers hold the angles and pass them in.
 */
#include "orvanta/demos/engine/rt_demo_rules.h"

#include <cmath>

#include "karvex/safe_text.h"

using Maravel_nsp::mvMat4;

const char kSoftShadowsNeedsGl20Text[] = "Soft Shadows demo requires the support of OpenGL 2.0.";
const char kSoftShadowsNeedsFboText[] = "Soft Shadows demo requires FBO support.";
const char kSoftShadowsDepthTargetText[] = "Could not create depth render targer!";
const char kSoftShadowsTexturesText[] = "Could not load soft shadows textures!";
const char* const kSoftShadowsTexturePaths[3] = {"media/textures/ss_color1.jpg",
                                                 "media/textures/ss_color2.jpg",
                                                 "media/textures/ss_color3.jpg"};

// Offsets inside the unit circle; the shader that uses them multiplies them by its filter scale.
const float kSoftShadowTaps[12][2] = {
    {0.617481f, -0.613392f}, {-0.040254f, 0.170019f}, {0.791925f, -0.299417f},
    {0.493210f, 0.645680f},  {0.027070f, 0.421003f},  {-0.271096f, -0.817194f},
    {-0.668203f, -0.705374f}, {-0.108615f, 0.977050f}, {0.142369f, 0.063326f},
    {0.326090f, -0.667531f}, {-0.295755f, -0.098422f}, {0.215369f, -0.885922f}};

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// At 20 degrees a second a 16 ms step adds 0.32 degrees. The result is not wrapped at 360, as sine
// and cosine accept larger angles.
float AdvanceOrbit(float angleDegrees, float degreesPerSecond, std::uint32_t dtMs) {
  return angleDegrees + degreesPerSecond * static_cast<float>(dtMs) * 0.001f;
}

void SoftShadowsEye(float angleDegrees, float eye[3]) {
  const float a = angleDegrees * kDegToRad;
  eye[0] = 500.0f * std::cos(a);
  eye[1] = 200.0f;
  eye[2] = 500.0f * std::sin(a);
}

// Swapping sine and cosine makes the lights circle in opposite directions. At 0 degrees they stand
// at (400, 200, 0) and (0, 200, 400); at 45 degrees they meet.
void SoftShadowsLights(float angleDegrees, float light1[3], float light2[3]) {
  const float a = angleDegrees * kDegToRad;
  light1[0] = 400.0f * std::cos(a);
  light1[1] = 200.0f;
  light1[2] = 400.0f * std::sin(a);
  light2[0] = 400.0f * std::sin(a);
  light2[1] = 200.0f;
  light2[2] = 400.0f * std::cos(a);
}

float SoftShadowFar(float nearZ, float largestDimension) { return nearZ + 2.0f * largestDimension; }

// Transposing inverts only a pure rotation, so a view with scale or shear would give a wrong
// result. Matrices are stored by columns, with the translation in elements 12 to 14.
mvMat4 InverseRigid(const mvMat4& v) {
  // [R t] -> [R^T  -R^T t]
  mvMat4 r = mvMat4::identity();
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = v.m[row * 4 + c];
  }
  // Column number row of the input is that row of the transposed rotation, hence the dot product
  // with the translation. With no rotation, a translation of (0, 0, -5) becomes (0, 0, 5).
  for (int row = 0; row < 3; ++row) {
    float s = 0;
    for (int k = 0; k < 3; ++k) s += v.m[row * 4 + k] * v.m[12 + k];
    r.m[12 + row] = -s;
  }
  return r;
}

mvMat4 ShadowTextureMatrix(const mvMat4& lightProjection, const mvMat4& lightView,
                           const mvMat4& cameraView) {
  // Maps clip coordinates from -1..1 to the 0..1 of texture and depth: -1 gives 0 and 1 gives 1.
  // The offset sits in the translation column, so it is scaled by w and survives the later divide
  // by w.
  mvMat4 bias = mvMat4::identity();
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  // Applied from right to left: eye space back to world, then into the light's view, its
  // projection and the bias.
  return bias * lightProjection * lightView * InverseRigid(cameraView);
}


// ---- HDR ----
const char kHdrNeedsGl20Text[] = "HDR DoF demo requires the support of OpenGL 2.0.";
const char kHdrNeedsDrawBuffersText[] = "HDR DoF demo requires at least 2 render targets.";
const char kHdrShadersText[] = "Could not create post-processing shaders.";
const char kHdrEffectShaderText[] = "Could not create effects shaders.";
const char kHdrRenderTargetsText[] = "Could not create render targets.";
const char kHdrCubeMapText[] = "Could not load HRD cubemap.";
const char kHdrMeshText[] = "Could not load the mesh.";
const char kHdrCrossPath[] = "media/textures/galileo_cross.hdr";
const char kHdrKnotPath[] = "media/models/knot.3DS";
const char kHdrKnotTexturePath[] = "media/textures/hdr_dof_tex.jpg";

// Code 1 lowers bloom from 0.15 to 0.05 and radial blur from 0.6 to 0.2; other codes keep the
// defaults.
HdrParameters HdrParametersFor(int gpuVendor) {
  HdrParameters p;
  if (gpuVendor == 1) {
    p.bloomFactor = 0.05f;
    p.radialBlurFactor = 0.2f;
  }
  return p;
}

// The defaults give 0.99 x 1.2475 / 1.99, about 0.62. brightThreshold must not be 0, nor exposure
// -1.
float ToneMapScale(const HdrParameters& p) {
  return p.exposure * (p.exposure / p.brightThreshold + 1.0f) / (p.exposure + 1.0f);
}

bool HdrDrawBuffersEnough(std::int32_t maxDrawBuffers, bool multipleRenderTargets) {
  return maxDrawBuffers >= 2 && multipleRenderTargets;
}

const float kDofTaps[12][2] = {
    {-0.326212f, -0.405805f}, {-0.840144f, -0.07358f}, {-0.695914f, 0.457137f},
    {-0.203345f, 0.620716f},  {0.96234f, -0.194983f},  {0.473434f, -0.480026f},
    {0.519456f, 0.767022f},   {0.185461f, -0.893124f}, {0.507431f, 0.064425f},
    {0.89642f, 0.412458f},    {-0.32194f, -0.932615f}, {-0.791559f, -0.597705f}};

// Writes x and y in turn. As the taps lie inside the unit circle, each offset stays below one
// pixel: 0.96234 at width 800 becomes about 0.0012.
void ScaledDofTaps(std::int32_t width, std::int32_t height, float out[24]) {
  // A minimised or zero-sized window must not divide by zero.
  const float w = width < 1 ? 1.0f : static_cast<float>(width);
  const float h = height < 1 ? 1.0f : static_cast<float>(height);
  for (int i = 0; i < 12; ++i) {
    out[i * 2] = kDofTaps[i][0] / w;
    out[i * 2 + 1] = kDofTaps[i][1] / h;
  }
}

void HdrEye(float angleDegrees, float eye[3]) {
  const float a = angleDegrees * kDegToRad;
  eye[0] = 360.0f * std::cos(a);
  eye[1] = 0.0f;
  eye[2] = 360.0f * std::sin(a);
}
