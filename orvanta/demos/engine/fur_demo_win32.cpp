// Fur demo: a tumbling box covered with 100 translucent shells, each pushed
// out along the normals and textured with a generated hair layer, over a
// smaller opaque inner box and a background picture.
#include <windows.h>

#include <atomic>
#include <new>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_media.h"
#include "tevrin/mv_hair_texture.h"

using namespace Maravel_nsp;

namespace {

constexpr unsigned kTexture0 = 0x84C0;

// Set-up and drawing both read this one constant, so the number of textures made and the texture
// indices computed per shell agree.
const FurSettings kFur{};
// Atomic, so a test may read it from another thread than the one that runs the set-up.
std::atomic<unsigned> gLastTextureSetupMs{0};

// Pushes each vertex out along its normal before projection, so one mesh serves for every shell.
// The light positions are written into the shader and brought to eye space by mv, the camera's
// view matrix; moving the scene's lights does not change the direction of light on the fur.
const char kFurVertex[] =
    "uniform float FurLength;\n"
    "uniform float UVScale;\n"
    "uniform mat4 mv;\n"
    "varying vec3 normal;\n"
    "varying vec3 lightDir0;\n"
    "varying vec3 lightDir1;\n"
    "void main() {\n"
    "  vec4 p = vec4(gl_Vertex.xyz + gl_Normal * FurLength, 1.0);\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0 * UVScale;\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * p;\n"
    "  vec3 eyePos = vec3(gl_ModelViewMatrix * p);\n"
    "  lightDir0 = vec3(mv * vec4(20.0, 150.0, 100.0, 1.0)) - eyePos;\n"
    "  lightDir1 = vec3(mv * vec4(-20.0, -150.0, 100.0, 1.0)) - eyePos;\n"
    "  normal = gl_NormalMatrix * gl_Normal;\n"
    "}\n";

// Alpha falls towards the tips: the hair layer's alpha is scaled by about 0.99 at Layer 0.01, by
// 0.44 at 0.5 and by 0 at 1, so the outermost shell adds nothing visible. Light 0 and light 1 each
// add an ambient and a diffuse term, with no specular one.
const char kFurPixel[] =
    "uniform sampler2D tigerMap;\n"
    "uniform sampler2D furMap;\n"
    "uniform float Layer;\n"
    "varying vec3 normal;\n"
    "varying vec3 lightDir0;\n"
    "varying vec3 lightDir1;\n"
    "void main() {\n"
    "  vec4 fur = texture2D(furMap, gl_TexCoord[0].xy);\n"
    "  fur.a *= pow(1.0 - Layer, 1.2);\n"
    "  vec4 colour = texture2D(tigerMap, gl_TexCoord[0].xy) * fur;\n"
    "  vec3 N = normalize(normal);\n"
    "  vec3 L0 = normalize(lightDir0);\n"
    "  vec3 L1 = normalize(lightDir1);\n"
    "  vec4 result = gl_LightSource[0].ambient * gl_FrontMaterial.ambient * colour\n"
    "      + gl_LightSource[0].diffuse * gl_FrontMaterial.diffuse * clamp(dot(N, L0), 0.0, 1.0) * colour\n"
    "      + gl_LightSource[1].ambient * gl_FrontMaterial.ambient * colour\n"
    "      + gl_LightSource[1].diffuse * gl_FrontMaterial.diffuse * clamp(dot(N, L1), 0.0, 1.0) * colour;\n"
    "  gl_FragColor = result;\n"
    "}\n";

// Only pointers for drawing: Release deletes this struct but nothing it points to. An index into
// layers is the texture number that FurShellAt returns.
struct FurState {
  mvGpuShader* shader = nullptr;
  mvMaterial* furMaterial = nullptr;
  mvMesh* furBox = nullptr;
  std::vector<mvTexture*> layers;
};

// The hair layers, made on the run's context and owned by the run.
bool CreateHairTextures(DemoSlot& slot, EngineRun& run, FurState& state) {
  const int size = kFur.layerTextureSize;
  std::vector<float> texels;
  // With the default size this is 512 x 512 x 4 floats, 4 MiB. A failed allocation becomes a false
  // return, which Setup turns into a message.
  try {
    texels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  } catch (...) {
    return false;
  }
  const DWORD start = GetTickCount();
  for (int i = 0; i < kFur.layerTextureCount; ++i) {
    // The one buffer is refilled for every layer.
    mvFillHairLayer(texels.data(), size, i, kFur.layerTextureCount, kFur.hairDensity);
    char stem[32];
    Karvexnm::formatTruncated(stem, sizeof stem, "FurLayer%02d", i);
    mvTexture* t = run.keep(mvTextureMgr::getInstance()->createTexture(
        mvObjectName(stem, slot.demoId).c_str(), size, size, MV_PIXEL_RGBA32F, texels.data(),
        MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT, MV_FILTER_LINEAR));
    if (t == nullptr) return false;
    t->bind();
    // Appended in layer order, because Frame looks the textures up by number.
    state.layers.push_back(t);
  }
  // Stored only when all layers were made. The unsigned subtraction stays right if the tick
  // counter wraps in between.
  gLastTextureSetupMs.store(static_cast<unsigned>(GetTickCount() - start));
  return true;
}

// Shared by the shells and the inner box, which differ only in blending: the shells let what lies
// beneath show through by their alpha, while the box replaces it.
void SetColourStates(mvMaterial* m, bool blending) {
  m->setRenderState(MV_STATE_DEPTH_TEST, true);
  m->setRenderState(MV_STATE_BACK_FACE_CULLING, false);
  m->setRenderState(MV_STATE_LIGHTING, true);
  m->setPolygonFilled(2, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_BLENDING, blending);
  if (blending) m->setBlendingFactors(MV_BLEND_SRC_ALPHA, MV_BLEND_ONE_MINUS_SRC_ALPHA);
  m->setRenderState(MV_STATE_TEXTURING, true);
}

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  // Tested before the window is made, so an unsupported machine gets the message without a window
  // appearing.
  if (!library->hasFeature(Karvexnm::kFlagGl20)) {
    message.Set(MessageKind::Error, "%s", kFurNeedsGl20Text);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0.4f, 0.4f, 0.4f, 1);
  auto* state = new FurState();
  // Attached before any later step can fail, so that Release can find and delete it.
  run.demoState = state;

  mvGpuShader* shader = mvGPUShaderMgr::getInstance()->createGPUShader(
      mvObjectName("FurShader", slot.demoId).c_str());
  run.shaders.push_back(shader);
  shader->loadVertexShaderFromMemory(kFurVertex);
  shader->loadPixelShaderFromMemory(kFurPixel);
  if (shader->buildProgram() != MV_OK) {
    message.Set(MessageKind::Error,
                shader->getFailedStage() == 1 ? "Fur Vertex Shader Error: %s" : "Fur Pixel Shader Error: %s",
                shader->getLog().c_str());
    return false;
  }
  shader->bind();
  // These values stay the same for the whole run, so they are set once while the program is bound.
  // Unit 0 is for the fur colour and unit 1 for the hair layer, which Frame changes from shell to
  // shell.
  shader->setUniform1f("UVScale", 1.0f);
  shader->setUniform1i("tigerMap", 0);
  shader->setUniform1i("furMap", 1);
  shader->unbind();
  state->shader = shader;

  if (!CreateHairTextures(slot, run, *state)) {
    message.Set(MessageKind::Error, "%s", "Could not create the fur layer textures.");
    return false;
  }

  // From the program's folder; the current folder is never changed.
  char modulePath[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  // The extra 64 bytes leave room for the relative path, 28 characters long, behind even the
  // longest folder that fits in modulePath.
  char colourPath[MAX_PATH + 64];
  mvTexture* colour = nullptr;
  if (ProgramRelativePath(colourPath, sizeof colourPath, modulePath, kFurColourTexturePath)) {
    colour = run.keep(mvTextureMgr::getInstance()->loadTexture(
        mvObjectName("FurColor", slot.demoId).c_str(), colourPath, MV_ADDRESS_REPEAT,
        MV_ADDRESS_REPEAT, MV_FILTER_LINEAR));
  }
  // Covers both a path that could not be put together and a picture that failed to load.
  if (colour == nullptr) {
    message.Set(MessageKind::Error, "%s", kFurColourMissingText);
    return false;
  }

  const float eye[3] = {0, 20, 140};
  CreateEngineCamera(slot, run, 50, 2000, 60, 4000, eye);

  const float positions[2][3] = {{-20, 50, 100}, {20, -50, 100}};
  const char* stems[2] = {"FurLight01", "FurLight02"};
  for (int i = 0; i < 2; ++i) {
    mvLight* l = run.pointLight(mvObjectName(stems[i], slot.demoId).c_str());
    l->setAmbient(0.3f, 0.3f, 0.3f, 1);
    l->setDiffuse(0.8f, 0.8f, 0.6f, 1);
    l->setSpecular(0, 0, 0, 1);
    l->setPosition(positions[i][0], positions[i][1], positions[i][2]);
    l->setLookAt(0, 0, 0);
    l->setState(5, false);
  }

  mvMaterial* furMat = run.material("fur_box_mat", slot.demoId);
  furMat->setAmbient(0.4f, 0.3f, 0.2f, 1);
  furMat->setDiffuse(0.9f, 0.8f, 0.8f, 1);
  SetColourStates(furMat, true);
  furMat->setTexture(colour);
  furMat->setGpuShader(shader);
  state->furMaterial = furMat;

  mvMesh* furBox = run.scene->createMesh(mvObjectName("FurMesh", slot.demoId).c_str());
  furBox->buildBox(80, 80, 80, 8);
  furBox->setMaterial(furMat);
  furBox->setVertexColor(1, 1, 0, 1);
  furBox->setPosition(0, 0, 0);
  furBox->setAutoSpin(11, 7, 3);
  furBox->setState(MV_OBJECT_DRAWN_BY_SCENE, false);  // the shell loop draws it
  state->furBox = furBox;

  mvMaterial* innerMat = run.material("inner_box_mat", slot.demoId);
  innerMat->setAmbient(0.4f, 0.4f, 0.4f, 1);
  innerMat->setDiffuse(0.8f, 0.8f, 0.8f, 1);
  innerMat->setSpecular(0.1f, 0.1f, 0.1f, 1);
  innerMat->setShininess(1);
  SetColourStates(innerMat, false);
  innerMat->setTexture(colour);

  mvMesh* inner = run.scene->createMesh(mvObjectName("FurMeshInner", slot.demoId).c_str());
  // One unit smaller than the fur box, so its faces lie 0.5 below the fur's base and do not fight
  // with it for depth. Both boxes need the same spin, or the inner one would turn out of the fur.
  inner->buildBox(79, 79, 79, 4);
  inner->setMaterial(innerMat);
  inner->setVertexColor(1, 1, 0, 1);
  inner->setPosition(0, 0, 0);
  inner->setAutoSpin(11, 7, 3);
  inner->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
  // The outer box counts once per shell because Frame draws it that often.
  run.polygons += static_cast<std::int32_t>(furBox->getFaceCount()) * kFur.shellCount +
                  static_cast<std::int32_t>(inner->getFaceCount());

  mvOverlay* bkg = run.scene->createBkgImage(mvObjectName("FurBkgImg", slot.demoId).c_str(),
                                             slot.clientWidth, slot.clientHeight);
  mvMaterial* bkgMat = run.material("bkg_img_mat", slot.demoId);
  bkgMat->setRenderState(MV_STATE_LIGHTING, false);
  // The picture is drawn first and must neither be hidden by depth nor shaded by the lights.
  bkgMat->setRenderState(MV_STATE_DEPTH_TEST, false);
  mvTexture* bkgTexture = run.keep(mvTextureMgr::getInstance()->loadTextureFromMemory(
      mvObjectName("fur_bkg_texture", slot.demoId).c_str(), kFurBackgroundJpeg,
      kFurBackgroundJpegSize, MV_ADDRESS_CLAMP, MV_ADDRESS_CLAMP, MV_FILTER_LINEAR));
  // Unlike the fur colour, this picture may be missing: the background then stays untextured and
  // the set-up goes on.
  if (bkgTexture != nullptr) {
    bkgMat->setTexture(bkgTexture);
    bkgMat->setRenderState(MV_STATE_TEXTURING, true);
  }
  bkg->setMaterial(bkgMat);

  CreateEngineLogoAndFont(slot, run);
  return true;
}

void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  run.scene->update(static_cast<float>(dtMs) * 0.001f);
}

void Frame(DemoSlot&, EngineRun& run, std::uint32_t) {
  auto* state = static_cast<FurState*>(run.demoState);
  run.scene->beginFrame(0, 0, 0, 0);
  run.camera->setState(29, true);
  run.camera->setState(30, true);
  run.camera->setState(31, true);
  run.scene->applyCameraAndLights();
  if (run.firstFrame) {
    mvMaterialMgr::getInstance()->classifyMaterials();
    run.scene->setCamera(run.camera);
    run.firstFrame = false;
    state->shader->bind();
    // Uploaded once only, which is enough because nothing in Animate moves the camera. A moving
    // camera would need this on every frame, or the fur's light directions would go stale.
    state->shader->setUniformMatrix4("mv", run.camera->getViewMatrix().m);
    state->shader->unbind();
  }
  // Background picture, then the opaque objects (the inner box).
  run.scene->renderPass(MV_PASS_BACKGROUND);
  // Drawn before the shells, so that they have the box's colours to blend over.
  run.scene->renderPass(MV_PASS_OPAQUE);

  // The shells: one material and vertex set-up, two uniforms and one
  // texture binding per shell.
  using ActiveTextureFn = void(WINAPI*)(unsigned);
  // Looked up with the run's context current. If the driver has no such entry, the pointer is null
  // and the unit switches are skipped.
  const auto activeTexture = reinterpret_cast<ActiveTextureFn>(
      reinterpret_cast<void*>(wglGetProcAddress("glActiveTexture")));
  // Must precede the loop, which sets uniforms without binding the shader itself and so relies on
  // the material having done it.
  state->furMaterial->apply();
  state->furBox->bindVertexData();
  // Goes from the innermost shell, 0.2 out, to the outermost, 20 out. Blending needs this order:
  // each shell is laid over those beneath it.
  for (int i = 0; i < kFur.shellCount; ++i) {
    const FurShell shell = FurShellAt(kFur, i);
    state->shader->setUniform1f("FurLength", shell.length);
    state->shader->setUniform1f("Layer", shell.layer);
    // Selects unit 1 so that the hair layer does not displace the colour texture on unit 0.
    if (activeTexture) activeTexture(kTexture0 + 1);
    state->layers[static_cast<std::size_t>(shell.texture)]->bind();
    state->furBox->drawBound();
  }
  // Back to unit 0, or the texture changes of the later passes would land on unit 1.
  if (activeTexture) activeTexture(kTexture0);
  state->furBox->unbindVertexData();
  state->furMaterial->unapply();

  run.scene->renderPass(MV_PASS_TRANSPARENT);
  run.scene->renderPass(MV_PASS_OVERLAY);  // the logo
}

void Release(EngineRun& run) {
  delete static_cast<FurState*>(run.demoState);
  // Cleared so that a second call deletes a null pointer, which does nothing.
  run.demoState = nullptr;
}

const EngineDemoKind kFurKind = {Setup, Frame, Animate, Release, true, false};

}  // namespace

// Stays 0 until a set-up has finished its textures; a failed one leaves the earlier time in place.
unsigned LastFurTextureSetupMs() { return gLastTextureSetupMs.load(); }

void ORVANTA_CDECL FurDemo(DemoSlot& slot) { RunEngineDemo(slot, kFurKind); }
