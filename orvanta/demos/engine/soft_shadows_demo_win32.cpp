// Soft shadows demo: spheres and two nested spinning tori on a ground slab,
// lit by two coloured circling lights. Each frame draws an ambient pass,
// then for each light a depth shadow map (render target) and an additive
// lighting pass whose shader filters the shadow with twelve comparing taps.
#include <windows.h>

#include <GL/gl.h>

#include <atomic>
#include <string>
#include <utility>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/rt_demo_rules.h"
#include "tevrin/mv_render_target.h"
#include "tevrin/mv_trace_mgr.h"

using namespace Maravel_nsp;

namespace {

// Used for both the depth target and the shadow camera's viewport, which have to agree for the
// light's view to fill the whole map.
constexpr int kShadowMapSize = 1024;
// Wide enough for the ground: a light 400 out and 200 up is about 447 from the origin, where a
// half angle of 50 degrees reaches about 533 to each side. The ground's corners are about 424 from
// its centre.
constexpr float kLightFov = 100.0f;
constexpr float kLightNear = 100.0f;
// The scene's bounding volume: the 600 x 600 ground is its largest extent.
constexpr float kSceneLargestDimension = 600.0f;
constexpr float kSphereRadius = 50.0f;
constexpr int kSphereSegments = 40;
// Defined here because the Windows GL/gl.h stops at OpenGL 1.1, before multitexturing.
constexpr GLenum kTexture0 = 0x84C0;
constexpr GLenum kTexture1 = 0x84C1;
constexpr GLfloat kGroundAnisotropy = 16.0f;

const char kAmbientVertex[] =
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  gl_FrontColor = gl_Color;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// Gives the light that is there even in full shadow. With the scene's ambient of 0.1, a sphere's
// material ambient of 0.4 leaves 0.04 of the texel and the ground's 0.8 leaves 0.08.
const char kAmbientPixel[] =
    "uniform sampler2D colorMap;\n"
    "void main() {\n"
    "  vec4 texel = texture2D(colorMap, gl_TexCoord[0].st);\n"
    "  gl_FragColor = gl_LightModel.ambient * gl_FrontMaterial.ambient * texel;\n"
    "}\n";

// Works in the camera's eye space throughout: V, the light position and the normal all belong to
// it. Texture matrix 0 must therefore take eye-space points to the shadow map, and Frame loads it
// so for each light. Positions come from ftransform() as in the ambient shader, which gives both
// passes the same depths.
const char kPhongVertex[] =
    "varying vec4 projCoord;\n"
    "varying vec3 normal, lightDir, eyeVec;\n"
    "void main() {\n"
    "  vec4 V = gl_ModelViewMatrix * gl_Vertex;\n"
    "  projCoord = gl_TextureMatrix[0] * V;\n"
    "  normal = gl_NormalMatrix * gl_Normal;\n"
    "  eyeVec = -V.xyz;\n"
    "  lightDir = gl_LightSource[0].position.xyz - V.xyz;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  gl_Position = ftransform();\n"
    "}\n";

// The taps are written into the source below at set-up.
const char kPhongPixelHead[] =
    "uniform sampler2DShadow shadowMap;\n"
    "uniform sampler2D colorMap;\n"
    "uniform float filter_scale;\n"
    "varying vec4 projCoord;\n"
    "varying vec3 normal, lightDir, eyeVec;\n"
    "void main() {\n"
    "  vec3 p = projCoord.xyz / projCoord.w;\n"
    "  float shadow = 0.0;\n";

// The twelve comparisons are averaged, so 9 lit taps out of 12 give 0.75. The factor scales the
// whole sum, the light's own ambient part included: a point in full shadow gets nothing from this
// light and keeps what the ambient pass drew.
const char kPhongPixelTail[] =
    "  shadow /= 12.0;\n"
    "  vec4 texel = texture2D(colorMap, gl_TexCoord[0].st);\n"
    "  vec4 colour = gl_LightSource[0].ambient * gl_FrontMaterial.ambient * texel;\n"
    "  vec3 N = normalize(normal);\n"
    "  vec3 L = normalize(lightDir);\n"
    "  float lambert = dot(N, L);\n"
    "  if (lambert > 0.0) {\n"
    "    colour += gl_LightSource[0].diffuse * gl_FrontMaterial.diffuse * lambert * texel;\n"
    "    vec3 E = normalize(eyeVec);\n"
    "    vec3 R = reflect(-L, N);\n"
    "    colour += gl_LightSource[0].specular * gl_FrontMaterial.specular *\n"
    "              pow(max(dot(R, E), 0.0), gl_FrontMaterial.shininess);\n"
    "  }\n"
    "  gl_FragColor = vec4(colour.rgb * shadow, gl_FrontMaterial.diffuse.a);\n"
    "}\n";

// The position here is the one to change: Animate writes it and copies it to the engine's light,
// and Frame places the shadow camera by it. The two matrices are refilled in each frame and are
// valid only after that light's depth pass.
struct ShadowLight {
  mvLight* light = nullptr;
  float position[3] = {0, 0, 0};
  float fov = kLightFov;
  float nearZ = kLightNear;
  float farZ = 0;
  mvMat4 view = mvMat4::identity();
  mvMat4 projection = mvMat4::identity();
};

// The shadow target and the shadow camera are released by this demo itself in Release. The
// shaders, lights and materials are obtained through the run and only pointed to.
struct SoftShadowsState {
  mvGpuShader* ambientShader = nullptr;
  mvGpuShader* phongShader = nullptr;
  mvRenderTarget* shadowTarget = nullptr;
  mvCamera* shadowCamera = nullptr;
  ShadowLight lights[2];
  // In the order of the texture paths: spheres, tori, ground.
  mvMaterial* materials[3] = {};
  float cameraAngle = 0;
  float lightAngle = 0;
};

using ActiveTextureFn = void(WINAPI*)(GLenum);
using GenerateMipmapFn = void(WINAPI*)(GLenum);

// Test hook: fixed orbit angles (camera below 0: running).
std::atomic<float> gFixedCameraAngle{-1.0f};
// Read only while the fixed camera angle is 0 or more.
std::atomic<float> gFixedLightAngle{0.0f};

// wglGetProcAddress needs a current OpenGL context and returns null for an unknown function, so
// callers test the result before using it.
ActiveTextureFn activeTexture() {
  return reinterpret_cast<ActiveTextureFn>(
      reinterpret_cast<void*>(wglGetProcAddress("glActiveTexture")));
}

// Unrolls the filter into one line of shader code per tap. std::to_string writes six decimals, so
// a whole number such as 1 becomes 1.000000 and stays a float literal in GLSL. The taps shift only
// x and y; the compared depth is the same for all twelve.
std::string PhongPixelSource() {
  std::string s = kPhongPixelHead;
  for (const auto& tap : kSoftShadowTaps) {
    s += "  shadow += shadow2D(shadowMap, p + vec3(" + std::to_string(tap[0]) + ", " +
         std::to_string(tap[1]) + ", 0.0) * filter_scale).r;\n";
  }
  return s + kPhongPixelTail;
}

// Builds a shader; false after setting the message with the failing stage's log.
bool BuildShader(DemoSlot& slot, EngineRun& run, const char* stem, const char* vertex,
                 const char* pixel, PendingDemoMessage& message, mvGpuShader** out) {
  std::string log;
  int stage = 0;
  // The caller's pointer is written only on success, so a failed build leaves the state's shader
  // pointer null.
  mvGpuShader* s = CreateEngineShader(slot, run, stem, vertex, pixel, log, stage);
  if (s == nullptr) {
    // Both formats take the stem and then the log, so one argument list serves either choice.
    message.Set(MessageKind::Error, stage == 1 ? "%s Vertex Shader Error: %s" : "%s Pixel Shader Error: %s",
                stem, log.c_str());
    return false;
  }
  *out = s;
  return true;
}

// The ground's filtering: trilinear over mipmaps made by the driver, and
// anisotropic (up to kGroundAnisotropy, within the driver's maximum) where
// the context has the extension. The texture stays bound on unit 0.
void FilterGroundTexture(mvTexture* texture) {
  // Mipmap generation and the filter setting below act on whatever texture is bound, so this must
  // come first.
  texture->bind();
  if (const auto generate = reinterpret_cast<GenerateMipmapFn>(
          reinterpret_cast<void*>(wglGetProcAddress("glGenerateMipmapEXT")))) {
    generate(GL_TEXTURE_2D);
    // Set only once mipmaps exist: with a mipmapping filter and no mipmaps, OpenGL treats the
    // texture as incomplete and does not sample it properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
  texture->setAnisotropy(kGroundAnisotropy);
}

// The materials' pass settings: the shader of the pass (null for the
// depth pass), and additive blending for the lighting passes.
void SetPass(SoftShadowsState& st, mvGpuShader* shader, bool additive, bool textured) {
  // The three materials are shared by all meshes and keep these settings until the next call, so
  // each scene pass needs its own SetPass before it. The blending factors add source to
  // destination and have no effect while blending is off.
  for (mvMaterial* m : st.materials) {
    m->setGpuShader(shader);
    m->setRenderState(MV_STATE_BLENDING, additive);
    m->setBlendingFactors(MV_BLEND_ONE, MV_BLEND_ONE);
    m->setRenderState(MV_STATE_TEXTURING, textured);
  }
}

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  // Both feature tests come before the window is made, so a refusal has nothing to undo.
  if (!library->hasFeature(Karvexnm::kFlagGl20)) {
    message.Set(MessageKind::Error, "%s", kSoftShadowsNeedsGl20Text);
    return false;
  }
  if (!library->hasFeature(Karvexnm::kFlagFramebufferObject)) {
    message.Set(MessageKind::Error, "%s", kSoftShadowsNeedsFboText);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0, 0, 0, 1);
  // Handed to the run at once, because the steps below can return early and Release finds the
  // state only through run.demoState.
  auto* st = new SoftShadowsState();
  run.demoState = st;

  if (!BuildShader(slot, run, "SSAmbientPassShader", kAmbientVertex, kAmbientPixel, message,
                   &st->ambientShader)) {
    return false;
  }
  st->ambientShader->bind();
  st->ambientShader->setUniform1i("colorMap", 0);
  st->ambientShader->unbind();
  const std::string phongPixel = PhongPixelSource();
  if (!BuildShader(slot, run, "SSPhongPassShader", kPhongVertex, phongPixel.c_str(), message,
                   &st->phongShader)) {
    return false;
  }
  // The engine's materials bind their colour texture on unit 0, so the
  // shadow map takes unit 1.
  st->phongShader->bind();
  st->phongShader->setUniform1i("shadowMap", 1);
  st->phongShader->setUniform1i("colorMap", 0);
  // Scale of the tap offsets in shadow-map coordinates: an offset of 1 moves 0.002 of the map,
  // about 2 texels of 1024. A larger value widens the soft edge and spreads the twelve taps
  // further apart.
  st->phongShader->setUniform1f("filter_scale", 0.002f);
  st->phongShader->unbind();

  std::string targetError;
  st->shadowTarget = mvRenderTargetMgr::getInstance()->createDepthTarget(
      mvObjectName("shadow_rt", slot.demoId).c_str(), kShadowMapSize, kShadowMapSize, &targetError);
  if (st->shadowTarget == nullptr) {
    // The detailed reason goes to the trace; the user sees the fixed text.
    mvTraceMgr::getInstance()->logTrace(1, "Soft shadows: %s", targetError.c_str());
    message.Set(MessageKind::Error, "%s", kSoftShadowsDepthTargetText);
    return false;
  }

  st->shadowCamera = mvCameraMgr::getInstance()->createCamera(
      mvObjectName("ss_ShadowMapCamera", slot.demoId).c_str());
  // Only a starting value: Frame sets the perspective again for each light. The viewport stays as
  // set here.
  st->shadowCamera->setPerspective(90, 1, 1, 2000);
  st->shadowCamera->setViewport(0, 0, kShadowMapSize, kShadowMapSize);

  // A height of 0 or less counts as 1, which avoids a division by zero: 1024 x 768 gives 1.333,
  // 800 x 0 gives 800.
  const float aspect = slot.clientHeight <= 0 ? static_cast<float>(slot.clientWidth)
                                              : static_cast<float>(slot.clientWidth) /
                                                    static_cast<float>(slot.clientHeight);
  run.camera = mvCameraMgr::getInstance()->createCamera(mvObjectName("ss_Camera", slot.demoId).c_str());
  run.camera->setPerspective(60, aspect, 1, 2000);
  run.scene->addCamera(run.camera);
  run.camera->setViewport(0, 0, slot.clientWidth, slot.clientHeight);
  run.camera->setPerspective(60, aspect, 1, 4000);
  run.camera->setPosition(0, 200, 350);
  run.camera->setLookAt(0, 50, 0);
  run.camera->setUpVector(0, 1, 0);

  struct LightColours {
    const char* name;
    float ambient[3], diffuse[3], specular[3], position[3];
  };
  const LightColours colours[2] = {
      {"ss_Light01", {0.3f, 0.2f, 0.1f}, {0.9f, 0.4f, 0.2f}, {0.6f, 0.2f, 0.1f}, {100, 200, 400}},
      {"ss_Light02", {0.1f, 0.2f, 0.3f}, {0.2f, 0.4f, 0.9f}, {0.1f, 0.2f, 0.6f}, {-100, 200, 400}}};
  for (int i = 0; i < 2; ++i) {
    const LightColours& c = colours[i];
    mvLight* l = run.pointLight(c.name);
    l->setAmbient(c.ambient[0], c.ambient[1], c.ambient[2], 1);
    l->setDiffuse(c.diffuse[0], c.diffuse[1], c.diffuse[2], 1);
    l->setSpecular(c.specular[0], c.specular[1], c.specular[2], 1);
    l->setPosition(c.position[0], c.position[1], c.position[2]);
    l->setLookAt(0, 0, 0);
    l->setState(5, true);
    st->lights[i].light = l;
    // Keeps the shadow copy equal to the engine's light from the start; Animate replaces both with
    // the orbit.
    for (int k = 0; k < 3; ++k) st->lights[i].position[k] = c.position[k];
    // 100 + 2 x 600 = 1300 for both lights.
    st->lights[i].farZ = SoftShadowFar(kLightNear, kSceneLargestDimension);
  }

  // Textures from the program's folder: spheres, tori, ground.
  const char* stems[3] = {"ss_sphere_mat", "ss_torus_mat", "ss_ground_mat"};
  // The index ties together the texture path, the name and the material slot, so the three lists
  // must keep the same order.
  for (int i = 0; i < 3; ++i) {
    char path[MAX_PATH + 64];
    mvTexture* t = nullptr;
    if (EngineMediaPath(path, sizeof path, kSoftShadowsTexturePaths[i])) {
      t = run.keep(mvTextureMgr::getInstance()->loadTexture(
          mvObjectName(stems[i], slot.demoId).c_str(), path, MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT,
          MV_FILTER_LINEAR));
    }
    // Catches a path that could not be made as well as a texture that did not load, since t starts
    // as null.
    if (t == nullptr) {
      message.Set(MessageKind::Error, "%s", kSoftShadowsTexturesText);
      return false;
    }
    if (i == 2) FilterGroundTexture(t);
    mvMaterial* m = run.material(stems[i], slot.demoId);
    if (i < 2) {
      m->setAmbient(0.4f, 0.4f, 0.4f, 1);
      m->setDiffuse(0.8f, 0.8f, 0.8f, 1);
      m->setSpecular(0.8f, 0.8f, 0.8f, 1);
      m->setShininess(120);
    } else {
      m->setAmbient(0.8f, 0.8f, 0.8f, 1);
      m->setDiffuse(0.8f, 0.8f, 0.8f, 1);
      m->setSpecular(0.2f, 0.2f, 0.2f, 1);
      m->setShininess(60);
    }
    m->setRenderState(MV_STATE_DEPTH_TEST, true);
    m->setRenderState(MV_STATE_LIGHTING, true);
    m->setPolygonFilled(0, true);
    m->setRenderState(MV_STATE_TEXTURING, true);
    m->setTexture(t);
    st->materials[i] = m;
  }

  const float spherePositions[4][3] = {{-200, 55, -200}, {200, 55, -200}, {200, 55, 200}, {-200, 55, 200}};
  // The spheres' lowest points are at 55 - 50 = 5, half the ground slab's height of 10. All four
  // share one material, so SetPass switches them together.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "ss_Sphere" + std::to_string(i + 1);
    mvMesh* m = run.scene->createMesh(mvObjectName(name.c_str(), slot.demoId).c_str());
    m->buildSphere(kSphereRadius, kSphereSegments, kSphereSegments);
    m->setMaterial(st->materials[0]);
    m->setVertexColor(1, 1, 0, 1);
    m->setPosition(spherePositions[i][0], spherePositions[i][1], spherePositions[i][2]);
    m->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
    // Summed over spheres, tori and ground for the triangles line. It counts each mesh once,
    // although a frame draws it in several passes.
    run.polygons += static_cast<std::int32_t>(m->getFaceCount());
  }
  struct TorusSpec {
    const char* stem;
    float radius, tube, spinY;
  };
  // The tori spin in opposite directions: 20 degrees a second takes 18 seconds for a turn, -60
  // takes 6.
  const TorusSpec tori[2] = {{"ss_TorusOuter", 100, 20, 20}, {"ss_TorusInner", 65, 15, -60}};
  for (const TorusSpec& t : tori) {
    mvMesh* m = run.scene->createMesh(mvObjectName(t.stem, slot.demoId).c_str());
    m->buildTorus(t.radius, t.tube, 80);
    m->setMaterial(st->materials[1]);
    m->setVertexColor(1, 1, 0, 1);
    m->setPosition(0, 125, 0);
    // Turned 90 degrees about x once (one second at 90 degrees a second),
    // then spinning about y.
    m->setAutoSpin(90, 0, 0);
    m->update(1.0f);
    // Replaces the tilting spin; left in place, it would go on turning the torus about x with each
    // scene update.
    m->setAutoSpin(0, t.spinY, 0);
    m->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
    run.polygons += static_cast<std::int32_t>(m->getFaceCount());
  }
  mvMesh* ground = run.scene->createMesh(mvObjectName("ss_GroundMesh", slot.demoId).c_str());
  ground->buildBox(600, 10, 600, 10);
  // Texture coordinates tiled 4 x 4.
  Maravel_nsp::mvMeshData groundData = ground->getData();
  // A coordinate of 1 becomes 4, which repeats the picture only because the texture was loaded
  // with repeat addressing.
  for (float& uv : groundData.uvs) uv *= 4.0f;
  // groundData is a separate copy, so the tiled coordinates reach the mesh only through this call.
  // The copy is moved from and must not be read afterwards.
  ground->setData(std::move(groundData));
  ground->setMaterial(st->materials[2]);
  ground->setVertexColor(1, 1, 1, 1);
  ground->setPosition(0, 0, 0);
  ground->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
  run.polygons += static_cast<std::int32_t>(ground->getFaceCount());

  CreateEngineLogoAndFont(slot, run);
  return true;
}

void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* st = static_cast<SoftShadowsState*>(run.demoState);
  // 10 degrees a second for the camera and 20 for the lights: a 16 ms step adds 0.16 and 0.32, and
  // a full turn takes 36 and 18 seconds.
  st->cameraAngle = AdvanceOrbit(st->cameraAngle, 10, dtMs);
  st->lightAngle = AdvanceOrbit(st->lightAngle, 20, dtMs);
  // Overrides the angles just advanced. When the fixed camera angle goes below 0 again, the orbits
  // carry on from the fixed values.
  if (gFixedCameraAngle.load() >= 0) {
    st->cameraAngle = gFixedCameraAngle.load();
    st->lightAngle = gFixedLightAngle.load();
  }
  float eye[3];
  SoftShadowsEye(st->cameraAngle, eye);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 50, 0);
  // Writes straight into both position fields, which the loop then passes on to the engine's
  // lights.
  SoftShadowsLights(st->lightAngle, st->lights[0].position, st->lights[1].position);
  for (ShadowLight& l : st->lights) {
    l.light->setPosition(l.position[0], l.position[1], l.position[2]);
    l.light->setLookAt(0, 0, 0);
  }
  // Turns the tori by the real time step, so they keep spinning even while the orbit angles are
  // fixed.
  run.scene->update(static_cast<float>(dtMs) * 0.001f);
}

// Ignores its time step, as all movement is done in Animate. The order matters: the ambient pass
// lays down colour and depth, and each light then adds to that picture.
void Frame(DemoSlot&, EngineRun& run, std::uint32_t) {
  auto* st = static_cast<SoftShadowsState*>(run.demoState);
  run.scene->beginFrame(0, 0, 0, 0);
  if (run.firstFrame) {
    run.camera->setState(29, true);
    run.camera->setState(30, true);
    run.camera->setState(31, true);
    mvMaterialMgr::getInstance()->classifyMaterials();
    run.firstFrame = false;
  } else {
    run.camera->setState(31, true);
  }
  run.scene->setCamera(run.camera);
  const ActiveTextureFn active = activeTexture();

  // Ambient pass.
  const float sceneAmbient[4] = {0.1f, 0.1f, 0.1f, 1};
  // Reaches the ambient shader as gl_LightModel.ambient.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
  run.scene->applyCameraAndLights();
  glDepthFunc(GL_LESS);
  SetPass(*st, st->ambientShader, false, true);
  // Drawn once, so the scene's ambient light is not counted per light. The depths it leaves are
  // what the lighting passes are tested against.
  run.scene->renderPass(MV_PASS_OPAQUE);

  // One copy serves both lights, since the camera does not move within a frame.
  const mvMat4 cameraView = run.camera->getViewMatrix();
  // Both lights share one shadow map, so a light's depth pass and lighting pass must stay
  // together: the next round overwrites the map.
  for (ShadowLight& l : st->lights) {
    // Depth pass from the light into the shadow map.
    st->shadowTarget->activate();
    // Aspect 1 matches the square map.
    st->shadowCamera->setPerspective(l.fov, 1, l.nearZ, l.farZ);
    st->shadowCamera->setPosition(l.position[0], l.position[1], l.position[2]);
    st->shadowCamera->setLookAt(0, 0, 0);
    st->shadowCamera->setUpVector(0, 1, 0);
    st->shadowCamera->apply();
    // Kept for the shadow matrix below, which must use the same view and projection the map was
    // drawn with.
    l.view = st->shadowCamera->getViewMatrix();
    l.projection = st->shadowCamera->getProjectionMatrix();
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask: if an earlier pass had left depth writes off, the map would
    // keep its old contents.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, by twice the polygon's slope plus 4
    // of the smallest depth steps. Without it, rounding would make lit surfaces shadow themselves
    // in stripes.
    glPolygonOffset(2.0f, 4.0f);
    // Blending must be off here, since a blended material would be left to the transparent pass
    // and the opaque pass would not draw it into the map.
    SetPass(*st, nullptr, false, false);
    run.scene->renderPass(MV_PASS_OPAQUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The colour mask is global OpenGL state; left off, the lighting pass would change nothing in
    // the picture.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    st->shadowTarget->deactivate();

    // Lighting pass, added to the picture.
    run.camera->apply();
    const float black[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    for (int i = 1; i < 8; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
    // Each light in turn goes into slot 0, the only one the shader reads. The camera has to be
    // applied before this, because OpenGL moves a light's position to eye space with the modelview
    // matrix current at that moment.
    l.light->apply(0);
    // The same surfaces are drawn again at the depths the ambient pass stored, so equal depths
    // must pass; GL_LESS would reject them.
    glDepthFunc(GL_LEQUAL);
    if (active) active(kTexture1);
    st->shadowTarget->bindDepthTexture(true);
    // Back to unit 0 before the matrix is loaded: each unit has its own texture matrix, and the
    // shader reads the one of unit 0.
    if (active) active(kTexture0);
    // Applied from right to left: camera eye space to world, to the light's view, to its clip
    // space, then from -1..1 to 0..1. After the division by w, the middle of the light's view
    // lands on 0.5, 0.5 in the map.
    const mvMat4 shadowMatrix = ShadowTextureMatrix(l.projection, l.view, cameraView);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(shadowMatrix.m);
    glMatrixMode(GL_MODELVIEW);
    // Blending makes the materials transparent to the scene: its
    // transparent pass draws them.
    SetPass(*st, st->phongShader, true, true);
    run.scene->renderPass(MV_PASS_TRANSPARENT);
    // Takes the shadow map off unit 1 before the next light draws into it; reading a texture while
    // rendering to it is undefined in OpenGL.
    if (active) active(kTexture1);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (active) active(kTexture0);
    glMatrixMode(GL_TEXTURE);
    // Resets the texture matrix, which would otherwise distort texture coordinates in later
    // drawing that uses it, such as the overlay.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHT0);
  }
  // Leaves the materials opaque again after the last additive pass.
  SetPass(*st, st->ambientShader, false, true);

  run.scene->renderPass(MV_PASS_OVERLAY);
  if (run.font != nullptr) {
    char line[64];
    FormatTrianglesLine(line, sizeof line, run.polygons);
    run.font->drawText(5, 70, 1, 1, 1, line);
  }
}

// Kills the target and the camera before deleting the state, which holds the only pointers to them
// kept here. The early return covers a state that was never made and a second call.
void Release(EngineRun& run) {
  auto* st = static_cast<SoftShadowsState*>(run.demoState);
  if (st == nullptr) return;
  mvRenderTargetMgr::getInstance()->killRenderTarget(st->shadowTarget);
  mvCameraMgr::getInstance()->killCamera(st->shadowCamera);
  delete st;
  run.demoState = nullptr;
}

const EngineDemoKind kSoftShadows = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL SoftShadowsDemo(DemoSlot& slot) { RunEngineDemo(slot, kSoftShadows); }

void SetSoftShadowsFixedAngles(float cameraDegrees, float lightDegrees) {
  // The camera angle is the switch Animate tests, so the light angle is stored first: a thread
  // that sees the new camera angle also sees its light angle. For example, 45 and 90 hold both
  // orbits, and a camera angle of -1 lets them run.
  gFixedLightAngle.store(lightDegrees);
  gFixedCameraAngle.store(cameraDegrees);
}
