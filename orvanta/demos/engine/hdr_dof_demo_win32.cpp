// HDR, depth of field and radial blur demo: a glass-like knot reflecting and
// refracting an HDR environment, drawn off screen into floating-point render
// targets (colour and depth/blur outputs at once), blurred by depth of field,
// tone mapped with a radial blur and copied to the window; a bright-pass
// bloom chain runs every frame as well. The sky box around the knot shows
// the same HDR cube map that the knot reflects and refracts.
#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/rt_demo_rules.h"
#include "tevrin/mv_3ds_loader.h"
#include "tevrin/mv_cube_map.h"
#include "tevrin/mv_render_target.h"
#include "tevrin/mv_renderer.h"
#include "tevrin/mv_rgbe.h"
#include "tevrin/mv_skybox.h"
#include "tevrin/mv_trace_mgr.h"

using namespace Maravel_nsp;

namespace {

// The off-screen picture has this size whatever the window's size is; the last copy stretches it
// to the client area.
constexpr int kTargetSize = 1024;
// These enums are spelled out because the Windows gl.h stops at OpenGL 1.1.
constexpr GLenum kTexture0 = 0x84C0;
constexpr GLenum kTexture1 = 0x84C1;
constexpr GLenum kCurrentProgram = 0x8B8D;
// Half the sky box's side: inside the camera's far plane (4000) from any
// point of its orbit.
constexpr float kSkyHalfSize = 1000.0f;
// The depth written for the sky in the depth/blur output: the far plane.
constexpr float kSkyDepth = 4000.0f;
// The knot's colour texture: an HDR demo picture file's length limit.
constexpr std::size_t kKnotTextureMaxBytes = 16u << 20;

// Shared by the five full-screen passes. ftransform uses the fixed-function matrices, so it
// depends on the ones DrawQuad loads.
const char kPassVertex[] =
    "void main() {\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  gl_Position = ftransform();\n"
    "}\n";

// Averages blurSamples reads of the picture, each scaled about blurCenter by a factor running from
// blurStart to blurStart + blurWidth, and adds the average to the sharp colour. With start 1,
// width -0.2 and 5 samples the factors would be 1, 0.95, 0.9, 0.85 and 0.8. The two max calls
// prevent a division by zero for 1 or 0 samples. The exposure factor is the same for every pixel:
// exposure 1 with threshold 0.5 gives 1 x 3 / 2 = 1.5.
const char kToneMappingPixel[] =
    "uniform sampler2D tex;\n"
    "uniform float exposure, bloomFactor, radialBlurFactor, brightThreshold, blurStart, blurWidth;\n"
    "uniform int blurSamples;\n"
    "uniform vec2 blurCenter;\n"
    "void main() {\n"
    "  vec2 st = gl_TexCoord[0].st;\n"
    "  vec4 colour = texture2D(tex, st);\n"
    "  vec4 c = vec4(0.0);\n"
    "  float last = float(max(blurSamples - 1, 1));\n"
    "  for (int i = 0; i < blurSamples; i++) {\n"
    "    float s = blurStart + blurWidth * float(i) / last;\n"
    "    c += texture2D(tex, (st - blurCenter) * s + blurCenter);\n"
    "  }\n"
    "  c /= float(max(blurSamples, 1));\n"
    "  colour += c * radialBlurFactor;\n"
    "  colour *= exposure * (exposure / brightThreshold + 1.0) / (exposure + 1.0);\n"
    "  gl_FragColor = colour;\n"
    "}\n";

// A plain copy, used both to add the blurred pictures together and to bring the result to the
// window.
const char kFinalViewerPixel[] =
    "uniform sampler2D tex;\n"
    "void main() { gl_FragColor = texture2D(tex, gl_TexCoord[0].st); }\n";

// Keeps a bright pixel whole instead of subtracting the threshold. With a threshold of 1, (2, 1,
// 0) has luminance 1.19 and stays, while (1, 0.5, 0) has 0.595 and turns black.
const char kBloomPixel[] =
    "uniform sampler2D tex;\n"
    "uniform float brightThreshold;\n"
    "void main() {\n"
    "  vec4 colour = texture2D(tex, gl_TexCoord[0].st);\n"
    "  float luminance = dot(vec4(0.30, 0.59, 0.11, 0.0), colour);\n"
    "  gl_FragColor = luminance > brightThreshold ? colour : vec4(0.0);\n"
    "}\n";

// A 3 x 3 blur with weights 4, 2 and 1. They add up to 4 + 4 x 2 + 4 x 1 = 16, so dividing by 16
// keeps the overall brightness. w and h set how far apart the reads are.
const char kBlurPixel[] =
    "uniform sampler2D tex;\n"
    "uniform float w, h;\n"
    "void main() {\n"
    "  vec2 st = gl_TexCoord[0].st;\n"
    "  vec2 dx = vec2(1.0 / w, 0.0), dy = vec2(0.0, 1.0 / h);\n"
    "  vec4 c = 4.0 * texture2D(tex, st);\n"
    "  c += 2.0 * (texture2D(tex, st + dx) + texture2D(tex, st - dx) + texture2D(tex, st + dy) +\n"
    "              texture2D(tex, st - dy));\n"
    "  c += texture2D(tex, st + dx + dy) + texture2D(tex, st + dx - dy) + texture2D(tex, st - dx + dy) +\n"
    "       texture2D(tex, st - dx - dy);\n"
    "  gl_FragColor = c / 16.0;\n"
    "}\n";

// Spreads 12 reads around the pixel by its own blur amount. A tap nearer than the centre counts by
// the centre's blur, any other tap by its own. For a pixel in focus the blur is 0, so every tap
// falls on the pixel itself with weight 0 and the colour stays as it was. total starts at 1 for
// the centre, so the division is always defined.
const char kDofPixel[] =
    "uniform sampler2D SceneColorSampler;\n"
    "uniform sampler2D DepthBlurSampler;\n"
    "uniform float fMaxCoC;\n"
    "uniform vec2 vFilterTaps[12];\n"
    "void main() {\n"
    "  vec2 st = gl_TexCoord[0].st;\n"
    "  vec2 centre = texture2D(DepthBlurSampler, st).xy;\n"
    "  float size = centre.y * fMaxCoC;\n"
    "  vec4 colour = texture2D(SceneColorSampler, st);\n"
    "  float total = 1.0;\n"
    "  for (int i = 0; i < 12; i++) {\n"
    "    vec2 at = st + vFilterTaps[i] * size;\n"
    "    vec2 tap = texture2D(DepthBlurSampler, at).xy;\n"
    "    float weight = tap.x < centre.x ? centre.y : tap.y;\n"
    "    colour += texture2D(SceneColorSampler, at) * weight;\n"
    "    total += weight;\n"
    "  }\n"
    "  gl_FragColor = colour / total;\n"
    "}\n";

// depth_z is the clip-space z. With a standard perspective matrix and planes at 0.1 and 4000 it is
// nearly the distance in front of the eye, about 399.8 for 400, which is why the pixel shader can
// compare it with focalDistance. The normal is turned by the matrix's 3 x 3 part alone, which
// suits a world matrix without uneven scaling.
const char kChromaticVertex[] =
    "uniform mat4 ModelWorld4x4;\n"
    "uniform vec3 eyePos;\n"
    "varying vec3 worldNormal, incident;\n"
    "varying float depth_z;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  depth_z = gl_Position.z;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  worldNormal = mat3(ModelWorld4x4[0].xyz, ModelWorld4x4[1].xyz, ModelWorld4x4[2].xyz) * gl_Normal;\n"
    "  incident = (ModelWorld4x4 * gl_Vertex).xyz - eyePos;\n"
    "}\n";

// Refracts once per colour channel with its own ratio, which splits the colours at the edges. The
// ratios set here are above 1, so at flat angles refract returns a zero vector and that channel
// becomes 0. With fresnelValues (0.15, 2) the share of reflection is 0.15 head on, 0.3625 where
// dot(-I, N) is 0.5, and 1 at the rim. The second output holds depth and blur: depth 475 with
// focus 400 and range 150 gives 0.5.
const char kChromaticPixel[] =
    "uniform sampler2D baseMap;\n"
    "uniform samplerCube env;\n"
    "uniform vec3 IoR_Values;\n"
    "uniform vec3 fresnelValues;\n"
    "uniform float reflectionFactor, focalDistance, focalRange;\n"
    "varying vec3 worldNormal, incident;\n"
    "varying float depth_z;\n"
    "float channel(vec3 I, vec3 N, float eta, int k) {\n"
    "  vec3 r = refract(I, N, eta);\n"
    "  if (dot(r, r) == 0.0) return 0.0;\n"
    "  vec3 c = textureCube(env, r).rgb;\n"
    "  return k == 0 ? c.r : (k == 1 ? c.g : c.b);\n"
    "}\n"
    "void main() {\n"
    "  vec3 I = normalize(incident);\n"
    "  vec3 N = normalize(worldNormal);\n"
    "  vec3 reflection = textureCube(env, reflect(I, N)).rgb;\n"
    "  vec3 refraction = vec3(channel(I, N, IoR_Values.x, 0), channel(I, N, IoR_Values.y, 1),\n"
    "                         channel(I, N, IoR_Values.z, 2));\n"
    "  float fresnel = fresnelValues.x +\n"
    "                  pow(max(1.0 - dot(-I, N), 0.0), fresnelValues.y) * (1.0 - fresnelValues.x);\n"
    "  vec3 colour = mix(refraction, reflection, clamp(fresnel, 0.0, 1.0));\n"
    "  vec4 base = texture2D(baseMap, gl_TexCoord[0].st);\n"
    "  gl_FragData[0] = vec4(mix(base.rgb, colour, reflectionFactor), 1.0);\n"
    "  gl_FragData[1] = vec4(depth_z, clamp(abs(depth_z - focalDistance), 0.0, focalRange) / focalRange,\n"
    "                        0.0, 0.0);\n"
    "}\n";

using ActiveTextureFn = void(WINAPI*)(GLenum);
using GetLocationFn = GLint(WINAPI*)(GLuint, const char*);
using Uniform2fFn = void(WINAPI*)(GLint, GLfloat, GLfloat);
using Uniform3fFn = void(WINAPI*)(GLint, GLfloat, GLfloat, GLfloat);
using Uniform2fvFn = void(WINAPI*)(GLint, GLsizei, const GLfloat*);

// Returns null when the driver lacks the function or no context is current, so callers test the
// result before use.
template <typename Fn>
Fn entry(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Vector uniforms of the bound program (the engine's shaders set scalars
// and matrices).
GLint location(const char* name) {
  const auto get = entry<GetLocationFn>("glGetUniformLocation");
  GLint program = 0;
  // Asks for the program in use, so a caller must bind its shader first. Without one the result is
  // -1, the same value OpenGL returns for a name the program does not have, and the setters then
  // do nothing.
  glGetIntegerv(kCurrentProgram, &program);
  return get != nullptr && program != 0 ? get(static_cast<GLuint>(program), name) : -1;
}
void setUniform2f(const char* name, float x, float y) {
  const auto fn = entry<Uniform2fFn>("glUniform2f");
  const GLint at = location(name);
  if (fn != nullptr && at >= 0) fn(at, x, y);
}
void setUniform3f(const char* name, float x, float y, float z) {
  const auto fn = entry<Uniform3fFn>("glUniform3f");
  const GLint at = location(name);
  if (fn != nullptr && at >= 0) fn(at, x, y, z);
}
// count is the number of pairs, so values must hold twice as many floats: 24 for the 12 filter
// taps.
void setUniform2fv(const char* name, int count, const float* values) {
  const auto fn = entry<Uniform2fvFn>("glUniform2fv");
  const GLint at = location(name);
  if (fn != nullptr && at >= 0) fn(at, count, values);
}

// Indexes both HdrState::targets and the size table in Setup, so a change of order here must be
// made there as well. kTargetCount has to stay last.
enum Target { kScene, kB, kC, kD, kE, kF, kG, kH, kTargetCount };

// Lives from Setup to Release. Release gives back the render targets and the cube map; the shaders
// were created through the run and are only pointed to. Animate writes the orbit, the knot's
// angles and the focus values, and Frame reads the results.
struct HdrState {
  HdrParameters params;
  mvGpuShader* toneMapping = nullptr;
  mvGpuShader* finalViewer = nullptr;
  mvGpuShader* bloom = nullptr;
  mvGpuShader* blur = nullptr;
  mvGpuShader* dof = nullptr;
  mvGpuShader* chromatic = nullptr;
  mvRenderTarget* targets[kTargetCount] = {};
  mvCubeMap* cubeMap = nullptr;
  mvSkyBox sky{kSkyHalfSize};
  mvMesh* knot = nullptr;
  // The knot's turn (degrees about x, y, z) and spin, tracked here for its
  // world matrix.
  float knotAngle[3] = {0, 0, 0};
  // Stays zero for the knot read from a file, which therefore does not turn; only the torus gets a
  // spin.
  float knotSpin[3] = {0, 0, 0};
  float orbit = 0;
};

bool BuildPassShader(DemoSlot& slot, EngineRun& run, const char* stem, const char* pixel,
                     mvGpuShader** out) {
  std::string log;
  int stage = 0;
  mvGpuShader* s = CreateEngineShader(slot, run, stem, kPassVertex, pixel, log, stage);
  if (s == nullptr) {
    // The compiler's log goes to the trace only, while Setup shows one general message for all
    // pass shaders.
    mvTraceMgr::getInstance()->logTrace(1, "%s: %s", stem, log.c_str());
    return false;
  }
  *out = s;
  // Written on success only, so a pointer in HdrState is null until its shader works.
  return true;
}

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  if (!library->hasFeature(Karvexnm::kFlagGl20)) {
    message.Set(MessageKind::Error, "%s", kHdrNeedsGl20Text);
    return false;
  }
  // The scene pass writes its colour and its depth/blur values in one draw, which needs more than
  // one draw buffer.
  if (!HdrDrawBuffersEnough(library->getMaxDrawBuffers(), library->hasFeature(Karvexnm::kFlagDrawBuffers))) {
    message.Set(MessageKind::Error, "%s", kHdrNeedsDrawBuffersText);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0.4f, 0.4f, 0.4f, 1);
  auto* st = new HdrState();
  // Attached at once, so that Release can clear up whatever part of the set-up was finished.
  run.demoState = st;

  // A client height of 0 counts as 1 here, which avoids dividing by zero.
  const float aspect = slot.clientHeight <= 0 ? static_cast<float>(slot.clientWidth)
                                              : static_cast<float>(slot.clientWidth) /
                                                    static_cast<float>(slot.clientHeight);
  run.camera = mvCameraMgr::getInstance()->createCamera(mvObjectName("Camera", slot.demoId).c_str());
  run.camera->setPerspective(60, aspect, 1, 2000);
  run.scene->addCamera(run.camera);
  run.camera->setViewport(0, 0, slot.clientWidth, slot.clientHeight);
  run.camera->setPerspective(60, aspect, 0.1f, 4000);
  run.camera->setPosition(0, 20, 400);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);

  st->params = HdrParametersFor(mvRenderer::getInstance()->getHardwareCaps().getGPUVendor());
  // Refers into the state and is not a copy.
  const HdrParameters& p = st->params;

  // The chain stops at the first shader that fails and leaves the rest unbuilt.
  if (!BuildPassShader(slot, run, "ToneMapping", kToneMappingPixel, &st->toneMapping) ||
      !BuildPassShader(slot, run, "FinalViewer", kFinalViewerPixel, &st->finalViewer) ||
      !BuildPassShader(slot, run, "Bloom", kBloomPixel, &st->bloom) ||
      !BuildPassShader(slot, run, "Blur", kBlurPixel, &st->blur) ||
      !BuildPassShader(slot, run, "DepthOfField", kDofPixel, &st->dof)) {
    message.Set(MessageKind::Error, "%s", kHdrShadersText);
    return false;
  }
  st->toneMapping->bind();
  st->toneMapping->setUniform1i("tex", 0);
  st->toneMapping->setUniform1i("bloom", 1);
  st->toneMapping->setUniform1f("exposure", p.exposure);
  st->toneMapping->setUniform1f("bloomFactor", p.bloomFactor);
  st->toneMapping->setUniform1f("radialBlurFactor", p.radialBlurFactor);
  st->toneMapping->setUniform1f("brightThreshold", p.brightThreshold);
  st->toneMapping->setUniform1f("blurStart", p.blurStart);
  st->toneMapping->setUniform1f("blurWidth", p.blurWidth);
  st->toneMapping->setUniform1i("blurSamples", p.blurSamples);
  // The vector setters act on the program in use, so this call has to stay between bind and
  // unbind.
  setUniform2f("blurCenter", p.blurCenter[0], p.blurCenter[1]);
  st->toneMapping->unbind();
  // tex is not set for this shader: a sampler uniform starts at 0 after linking, and unit 0 is
  // where Pass puts its input.
  st->bloom->bind();
  st->bloom->setUniform1f("brightThreshold", p.brightThreshold);
  st->bloom->unbind();
  st->dof->bind();
  st->dof->setUniform1i("SceneColorSampler", 0);
  st->dof->setUniform1i("DepthBlurSampler", 1);
  st->dof->setUniform1f("fMaxCoC", p.fMaxCoC);
  float taps[24];
  // Worked out once from the client size at set-up: 12 pairs of offsets in 24 floats.
  ScaledDofTaps(slot.clientWidth, slot.clientHeight, taps);
  setUniform2fv("vFilterTaps", 12, taps);
  st->dof->unbind();

  std::string chromaticLog;
  int chromaticStage = 0;
  mvGpuShader* chromatic = CreateEngineShader(slot, run, "ChromaticEffect", kChromaticVertex,
                                              kChromaticPixel, chromaticLog, chromaticStage);
  if (chromatic == nullptr) {
    mvTraceMgr::getInstance()->logTrace(1, "ChromaticEffect: %s", chromaticLog.c_str());
    message.Set(MessageKind::Error, "%s", kHdrEffectShaderText);
    return false;
  }
  st->chromatic = chromatic;
  chromatic->bind();
  chromatic->setUniform1i("baseMap", 0);
  chromatic->setUniform1i("env", 1);
  // The first value, used for red, bends most and the last, for blue, least.
  setUniform3f("IoR_Values", 1.14f, 1.12f, 1.1f);
  setUniform3f("fresnelValues", 0.15f, 2.0f, 0.0f);
  chromatic->setUniform1f("reflectionFactor", 0.7f);
  chromatic->unbind();

  // Render targets: the scene (colour and depth/blur outputs, depth), B, C,
  // D at full size, then the blur chain's 512, 256, 128 and 64.
  mvRenderTargetMgr* targets = mvRenderTargetMgr::getInstance();
  std::string targetError;
  // The order follows the shader's outputs: gl_FragData[0] is the colour, gl_FragData[1] the depth
  // and blur with full 32-bit floats.
  const int sceneFormats[2] = {MV_RT_RGBA16F, MV_RT_RGBA32F};
  st->targets[kScene] = targets->createColorTarget(mvObjectName("hdr_scene_rt", slot.demoId).c_str(),
                                                   kTargetSize, kTargetSize, sceneFormats, 2, true,
                                                   &targetError);
  const int single[1] = {MV_RT_RGBA16F};
  const int sizes[kTargetCount] = {kTargetSize, kTargetSize, kTargetSize, kTargetSize, 512, 256, 128, 64};
  // Skipped if the scene target failed, and left at the first failure, so targetError still
  // describes that one. The loop below finds the gap by its null pointer.
  for (int i = kB; i < kTargetCount && st->targets[kScene] != nullptr; ++i) {
    const std::string name = "hdr_rt" + std::to_string(i);
    st->targets[i] = targets->createColorTarget(mvObjectName(name.c_str(), slot.demoId).c_str(),
                                                sizes[i], sizes[i], single, 1, false, &targetError);
    if (st->targets[i] == nullptr) break;
  }
  for (mvRenderTarget* t : st->targets) {
    if (t == nullptr) {
      mvTraceMgr::getInstance()->logTrace(1, "HDR demo: %s", targetError.c_str());
      message.Set(MessageKind::Error, "%s", kHdrRenderTargetsText);
      return false;
    }
  }

  char path[MAX_PATH + 64];
  // The preset text holds when no path could be built, since the loader that would replace it is
  // then not called. The model and the knot texture below use the same pattern.
  std::string cubeError = "path too long";
  if (EngineMediaPath(path, sizeof path, kHdrCrossPath)) {
    st->cubeMap = mvCubeMapMgr::getInstance()->loadHdrCross(
        mvObjectName("hdr_cubemap", slot.demoId).c_str(), path, &cubeError);
  }
  if (st->cubeMap == nullptr) {
    mvTraceMgr::getInstance()->logTrace(1, "HDR demo: %s", cubeError.c_str());
    message.Set(MessageKind::Error, "%s", kHdrCubeMapText);
    return false;
  }
  // The sky box "sky": the cube map itself, around the camera.
  st->sky.setCubeMap(st->cubeMap);

  // The knot from the model file, or a torus in its place.
  mvMaterial* knotMat = run.material("knot_mat", slot.demoId);
  mvMesh* knot = run.scene->createMesh(mvObjectName("knot", slot.demoId).c_str());
  mv3dsModel model;
  std::string modelError = "path too long";
  if (EngineMediaPath(path, sizeof path, kHdrKnotPath) && mvLoad3dsFile(path, model, &modelError)) {
    const mv3dsObject* object = &model.objects[0];
    // The first object is the fallback; one named "knot" takes its place, the last of them if
    // there are several.
    for (const mv3dsObject& o : model.objects) {
      if (o.name == "knot") object = &o;
    }
    knot->setData(mv3dsToMeshData(*object));
    knotMat->setRenderState(MV_STATE_BACK_FACE_CULLING, true);
  } else {
    mvTraceMgr::getInstance()->logTrace(2, "HDR demo: knot model not loaded (%s); a torus instead",
                                        modelError.c_str());
    knot->buildTorus(130, 60, 30);
    knot->setVertexColor(1, 1, 0, 1);
    // Pitched by 90 degrees once, then spinning.
    knot->setAutoSpin(90, 0, 0);
    // One second at 90 degrees a second makes the pitch. The mesh does not report it back, so
    // knotAngle has to be set to match.
    knot->update(1.0f);
    st->knotAngle[0] = 90;
    const float spin[3] = {11, 7, 3};
    knot->setAutoSpin(spin[0], spin[1], spin[2]);
    // The same spin the mesh was given; after 2 seconds the tracked angles are 112, 14 and 6.
    for (int k = 0; k < 3; ++k) st->knotSpin[k] = spin[k];
  }
  knot->setPosition(0, 0, 0);
  knot->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
  knot->setMaterial(knotMat);
  knotMat->setRenderState(MV_STATE_DEPTH_TEST, true);
  knotMat->setRenderState(MV_STATE_SMOOTH_SHADING, true);
  knotMat->setRenderState(MV_STATE_LIGHTING, true);
  knotMat->setPolygonFilled(0, true);
  knotMat->setRenderState(MV_STATE_TEXTURING, true);
  // The scene's opaque pass thus draws the knot with this shader, using the uniforms that Frame
  // has set before.
  knotMat->setGpuShader(chromatic);
  st->knot = knot;
  run.polygons += static_cast<std::int32_t>(knot->getFaceCount());
  // The knot's colour texture with float texels (32 bits a channel where
  // the driver has float textures).
  mvTexture* base = nullptr;
  std::vector<std::uint8_t> baseBytes;
  std::string baseError = "path too long";
  if (EngineMediaPath(path, sizeof path, kHdrKnotTexturePath) &&
      mvReadFileBytes(path, kKnotTextureMaxBytes, baseBytes, &baseError)) {
    base = run.keep(mvTextureMgr::getInstance()->loadFloatTextureFromMemory(
        mvObjectName("hdr_dof_tex", slot.demoId).c_str(), baseBytes.data(), baseBytes.size(),
        MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT, MV_FILTER_LINEAR, MV_FLOAT_STORAGE_RGBA32F));
  }
  // Unlike a missing model, a missing texture ends the set-up, whether the path, the reading or
  // the decoding failed.
  if (base == nullptr) {
    mvTraceMgr::getInstance()->logTrace(1, "HDR demo: knot texture not loaded (%s)", baseError.c_str());
    message.Set(MessageKind::Error, "%s", kHdrMeshText);
    return false;
  }
  knotMat->setTexture(base);

  CreateEngineLogoAndFont(slot, run);
  return true;
}

void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* st = static_cast<HdrState*>(run.demoState);
  st->orbit = AdvanceOrbit(st->orbit, 10, dtMs);
  float eye[3];
  HdrEye(st->orbit, eye);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);
  // The eye's distance from the origin, where the knot stands, so the focus follows the knot as
  // the camera circles. From the starting point (0, 20, 400) it would be about 400.5.
  st->params.focalDistance = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
  // Blur grows evenly and is full at 150 units in front of or behind the focus.
  st->params.focalRange = 150;
  const float dt = static_cast<float>(dtMs) * 0.001f;
  // Must use the same time step as the scene update below, or the reflections would drift away
  // from the turning mesh.
  for (int k = 0; k < 3; ++k) st->knotAngle[k] += st->knotSpin[k] * dt;
  run.scene->update(dt);
}

// A full-screen quad into a viewport of size w x h.
void DrawQuad(int w, int h) {
  // The viewport and both matrices are replaced and not put back, so whoever draws the scene
  // afterwards has to apply the camera again.
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With this projection a corner's position equals its texture coordinate, so the input fills the
  // viewport exactly.
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
}

// One full-screen pass: into `target` (cleared), from `input` (colour 0 on unit 0).
void Pass(mvRenderTarget* target, mvRenderTarget* input, mvGpuShader* shader, bool clear) {
  // The target and the input must be different, because reading a texture while drawing into it is
  // undefined in OpenGL. Unit 0 has to be the active one on entry.
  target->activate();
  if (clear) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  input->bindColorTexture(0);
  shader->bind();
  DrawQuad(target->getWidth(), target->getHeight());
  shader->unbind();
  target->deactivate();
}

// Draws the scene into its target, blurs it by depth into B, builds the bright picture in C
// through E to H, tone maps B into D and copies D to the window. The overlay comes last, straight
// into the window, so none of the effects touch it.
void Frame(DemoSlot& slot, EngineRun& run, std::uint32_t) {
  auto* st = static_cast<HdrState*>(run.demoState);
  const ActiveTextureFn active = entry<ActiveTextureFn>("glActiveTexture");
  run.scene->beginFrame(0, 0, 0, 0);
  if (run.firstFrame) {
    // Done once, on the first frame, when Setup has created all materials.
    mvMaterialMgr::getInstance()->classifyMaterials();
    run.scene->setCamera(run.camera);
    run.firstFrame = false;
  }

  // Scene pass into the scene target: colour, and depth with blur amount.
  mvRenderTarget* sceneTarget = st->targets[kScene];
  sceneTarget->activate();
  run.camera->apply();
  // Comes after the camera, whose own viewport has the window's size and not the target's.
  glViewport(0, 0, kTargetSize, kTargetSize);
  glClearColor(0.4f, 0.4f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The sky: its colour into output 0; output 1 says "far and fully out of
  // focus" behind it (the sky box itself writes no depth).
  sceneTarget->activateColor(1);
  glClearColor(kSkyDepth, 1, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Only the colour output is open while the sky is drawn, so the values just cleared into output
  // 1 survive.
  sceneTarget->activateColor(0);
  const float* eye = run.camera->getPosition();
  // The box moves with the eye, so the camera never gets closer to any side and the sky seems
  // endlessly far.
  st->sky.setPosition(eye[0], eye[1], eye[2]);
  st->sky.render();
  // Opens the outputs together again, since the knot's shader writes to both.
  sceneTarget->activate();
  st->chromatic->bind();
  st->chromatic->setUniform1f("focalDistance", st->params.focalDistance);
  st->chromatic->setUniform1f("focalRange", st->params.focalRange);
  setUniform3f("eyePos", eye[0], eye[1], eye[2]);
  // A rotation is the whole world matrix only because the knot stands at the origin; moving it
  // would need a translation here too.
  mvMat4 world = mvRotationXYZ(st->knotAngle[0], st->knotAngle[1], st->knotAngle[2]);
  st->chromatic->setUniformMatrix4("ModelWorld4x4", world.m);
  st->chromatic->unbind();
  // The cube map goes to unit 1, where env reads it, and unit 0 is selected again for the knot's
  // own texture.
  if (active) active(kTexture1);
  st->cubeMap->bind();
  if (active) active(kTexture0);
  run.scene->renderPass(MV_PASS_OPAQUE);
  sceneTarget->deactivate();

  // Full-screen passes: no depth test, lighting or blending.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);

  // Depth of field into B (scene colour on unit 0, depth/blur on unit 1).
  st->targets[kB]->activate();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Unit 1 is filled first so that unit 0 is the active one afterwards, as the passes below
  // expect.
  if (active) active(kTexture1);
  sceneTarget->bindColorTexture(1);
  if (active) active(kTexture0);
  sceneTarget->bindColorTexture(0);
  st->dof->bind();
  st->dof->setUniform1f("w", static_cast<float>(kTargetSize));
  st->dof->setUniform1f("h", static_cast<float>(kTargetSize));
  // Half the stored value, taken anew on each frame; params itself is not changed, so the radius
  // does not shrink over time.
  st->dof->setUniform1f("fMaxCoC", st->params.fMaxCoC * 0.5f);
  DrawQuad(kTargetSize, kTargetSize);
  st->dof->unbind();
  st->targets[kB]->deactivate();

  // Bright pass into C, blur chain E..H, accumulated back into C.
  Pass(st->targets[kC], sceneTarget, st->bloom, true);
  const Target chain[4] = {kE, kF, kG, kH};
  mvRenderTarget* from = st->targets[kC];
  for (Target t : chain) {
    st->blur->bind();
    // The reads are spaced by the size of the picture being written: into 512 the step is 1/512,
    // two texels of the 1024 source. The values stay in the program after unbind, so Pass finds
    // them when it binds the same shader.
    st->blur->setUniform1f("w", static_cast<float>(st->targets[t]->getWidth()));
    st->blur->setUniform1f("h", static_cast<float>(st->targets[t]->getHeight()));
    st->blur->unbind();
    Pass(st->targets[t], from, st->blur, true);
    // Each step reads the one before, so every picture is both smaller and softer than the last.
    from = st->targets[t];
  }
  glEnable(GL_BLEND);
  // Adds each picture to what C already holds. Pass is not used here, and C is not cleared,
  // because the bright pass in it is part of the sum.
  glBlendFunc(GL_ONE, GL_ONE);
  for (Target t : chain) {
    st->targets[kC]->activate();
    st->targets[t]->bindColorTexture(0);
    st->finalViewer->bind();
    DrawQuad(kTargetSize, kTargetSize);
    st->finalViewer->unbind();
    st->targets[kC]->deactivate();
  }
  // Has to be off again, or the copy to the window would be added to the old contents instead of
  // replacing them.
  glDisable(GL_BLEND);

  // Tone mapping with the radial blur into D, then D to the window.
  Pass(st->targets[kD], st->targets[kB], st->toneMapping, true);
  st->targets[kD]->bindColorTexture(0);
  st->finalViewer->bind();
  // The square picture was drawn with the window's aspect ratio, so stretching it to the client
  // area gives the right proportions back.
  DrawQuad(slot.clientWidth, slot.clientHeight);
  st->finalViewer->unbind();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  // Puts back the viewport and matrices that DrawQuad replaced, before the scene's overlay pass.
  run.camera->apply();
  run.scene->renderPass(MV_PASS_OVERLAY);
}

void Release(EngineRun& run) {
  auto* st = static_cast<HdrState*>(run.demoState);
  // The state is still null when Setup gave up at one of its feature checks or at the window.
  if (st == nullptr) return;
  // Taken by reference so that each slot is cleared as its target goes. This must happen before
  // the state that holds the pointers is deleted.
  for (mvRenderTarget*& t : st->targets) {
    mvRenderTargetMgr::getInstance()->killRenderTarget(t);
    t = nullptr;
  }
  mvCubeMapMgr::getInstance()->killCubeMap(st->cubeMap);
  delete st;
  run.demoState = nullptr;
}

const EngineDemoKind kHdr = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL HdrDofDemo(DemoSlot& slot) { RunEngineDemo(slot, kHdr); }
