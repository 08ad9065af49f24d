// Plain rules of the render-target demos (soft shadows; HDR, depth of field
// and radial blur): their texts, the orbits, the shadow frustum and the
// shadow texture matrix, the depth-of-field taps and the tone-mapping scale.
#pragma once

#include "orvanta/demos/engine/engine_demo_rules.h"

#include <cstddef>
#include <cstdint>

#include "tevrin/mv_math.h"

// ---- Soft shadows ----
extern const char kSoftShadowsNeedsGl20Text[];
extern const char kSoftShadowsNeedsFboText[];
extern const char kSoftShadowsDepthTargetText[];
extern const char kSoftShadowsTexturesText[];
extern const char* const kSoftShadowsTexturePaths[3];  // spheres, tori, ground

// The twelve filter taps of the shadow lookup.
extern const float kSoftShadowTaps[12][2];

// Angle += degreesPerSecond x dtMs / 1000.
float AdvanceOrbit(float angleDegrees, float degreesPerSecond, std::uint32_t dtMs);
// Camera eye on a circle of radius 500 at height 200.
void SoftShadowsEye(float angleDegrees, float eye[3]);
// Light 1 at (400 cos a, 200, 400 sin a); light 2 mirrored about x = z.
void SoftShadowsLights(float angleDegrees, float light1[3], float light2[3]);
// Far plane of a light's shadow frustum: near + 2 x the scene's largest dimension.
float SoftShadowFar(float nearZ, float largestDimension);

// The inverse of a view matrix made of a rotation and a translation.
Maravel_nsp::mvMat4 InverseRigid(const Maravel_nsp::mvMat4& view);
// Bias (scale 0.5, offset 0.5 in x, y, z) x light projection x light view x
// inverse camera view: eye-space points of the camera to shadow-map coordinates.
Maravel_nsp::mvMat4 ShadowTextureMatrix(const Maravel_nsp::mvMat4& lightProjection,
                                        const Maravel_nsp::mvMat4& lightView,
                                        const Maravel_nsp::mvMat4& cameraView);


// ---- HDR, depth of field and radial blur ----
extern const char kHdrNeedsGl20Text[];
extern const char kHdrNeedsDrawBuffersText[];
extern const char kHdrShadersText[];
extern const char kHdrEffectShaderText[];
extern const char kHdrRenderTargetsText[];
extern const char kHdrCubeMapText[];
extern const char kHdrMeshText[];
extern const char kHdrCrossPath[];
extern const char kHdrKnotPath[];
extern const char kHdrKnotTexturePath[];

struct HdrParameters {
  float exposure = 0.99f;
  float bloomFactor = 0.15f;
  float radialBlurFactor = 0.6f;
  std::int32_t blurSamples = 60;
  float brightThreshold = 4.0f;
  float blurStart = 1.0f;
  float blurWidth = -0.5f;
  float blurCenter[2] = {0.5f, 0.5f};
  float focalDistance = 200.0f;
  float focalRange = 100.0f;
  float fMaxCoC = 10.0f;
};
// The parameters for a GPU vendor (engine code 1 is NVIDIA).
HdrParameters HdrParametersFor(int gpuVendor);
// exposure x (exposure / brightThreshold + 1) / (exposure + 1).
float ToneMapScale(const HdrParameters& p);
// Whether the driver allows the scene target's two colour outputs: at least
// two draw buffers, and the library reports multiple render targets.
bool HdrDrawBuffersEnough(std::int32_t maxDrawBuffers, bool multipleRenderTargets);

// The depth-of-field taps, x divided by the width and y by the height (a
// width or height below 1 counts as 1). out: 12 x 2 floats.
extern const float kDofTaps[12][2];
void ScaledDofTaps(std::int32_t width, std::int32_t height, float out[24]);

// Camera eye on a circle of radius 360 in the y = 0 plane.
void HdrEye(float angleDegrees, float eye[3]);
