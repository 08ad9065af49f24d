// Point-sprite particle demo: a fountain of up to 40100 textured point
// sprites shoots up from the centre of a spinning ground and falls back
// while it fades; the CPU emits, ages and collects the particles, the
// vertex shader moves each one from its start velocity and age.
#include <new>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_effects_rules.h"
#include "tevrin/mv_hair_texture.h"
#include "tevrin/mv_point_sprites.h"

using namespace Maravel_nsp;

namespace {

// Must hold the particles alive at once: 10000 a second for 4 seconds is 40000, which leaves 100
// entries to spare. Raising the rate or the lifetime means raising this too.
constexpr std::size_t kCapacity = 40100;
constexpr float kRate = 10000.0f;
constexpr float kLifeTime = 4.0f;

// The position comes straight from the start point, start velocity and age t, packed as xyz and w
// of texture coordinate 0, so the CPU does not have to move particles. Gravity alone shifts a
// particle by -130 * t * t / 2, which is -65 after one second. Alpha falls linearly from 1 to 0
// over timelife.
const char kParticleVertex[] =
    "#version 120\n"
    "uniform float timelife;\n"
    "void main() {\n"
    "  vec3 velocity = gl_MultiTexCoord0.xyz;\n"
    "  float t = gl_MultiTexCoord0.w;\n"
    "  vec4 p = gl_Vertex;\n"
    "  p.xyz += velocity * t + vec3(0.0, -130.0, 0.0) * t * t / 2.0;\n"
    "  gl_FrontColor = vec4(gl_Color.rgb, 1.0 - t / timelife);\n"
    "  gl_PointSize = 10.0;\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * p;\n"
    "  gl_TexCoord[0] = vec4(gl_MultiTexCoord0.xy, 0.0, 1.0);\n"
    "}\n";

// gl_PointCoord runs from 0 to 1 across each sprite, so one vertex is enough to show the whole
// picture. Only the texel's colour is used; the alpha is the fade worked out in the vertex shader.
const char kParticlePixel[] =
    "#version 120\n"
    "uniform sampler2D colorMap;\n"
    "void main() {\n"
    "  vec4 texel = texture2D(colorMap, gl_PointCoord);\n"
    "  gl_FragColor = vec4(texel.rgb * gl_Color.rgb, gl_Color.a);\n"
    "}\n";

// The table and the random generator live here by value and end with the state. The shader and the
// sprite are only pointed to: they are made through the run, and Release does not delete them.
struct ParticleState {
  explicit ParticleState() : table(kCapacity, kRate, kLifeTime), generator(1) {}
  mvParticleTable table;
  mvLcg generator;
  mvGpuShader* shader = nullptr;
  mvTexture* sprite = nullptr;
  float angle = 0.0f;
  std::int32_t drawn = 0;
};

// Adapter between the table's callback and the fountain rule. The cast is unchecked, so the
// context given to step() must be the address of an mvLcg, as it is in Frame.
void MV_CDECL StartParticle(void* context, mvParticle& particle) {
  mvFountainStart(*static_cast<mvLcg*>(context), particle);
}

// Returns null without asking the texture manager when no path can be made, so the caller needs
// one null test for a bad path and a failed load alike.
mvTexture* LoadMedia(DemoSlot& slot, EngineRun& run, const char* stem, const char* relative) {
  char path[512];
  if (!EngineMediaPath(path, sizeof path, relative)) return nullptr;
  return run.keep(mvTextureMgr::getInstance()->loadTexture(
      mvObjectName(stem, slot.demoId).c_str(), path, MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT,
      MV_FILTER_LINEAR));
}

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  if (!library->hasFeature(Karvexnm::kFlagGl20)) {
    message.Set(MessageKind::Error, "%s", kParticlesNeedGl20Text);
    return false;
  }
  if (!library->hasFeature(Karvexnm::kFlagPointSprite)) {
    message.Set(MessageKind::Error, "%s", kParticlesNeedPointSpritesText);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0, 0, 0, 1);
  auto* state = new (std::nothrow) ParticleState();
  // Covers both a failed allocation of the state and a table that could not get its memory. The
  // state is deleted here because run.demoState does not hold it yet; deleting null is harmless.
  if (state == nullptr || !state->table.ok()) {
    delete state;
    message.Set(MessageKind::Error, "%s", "Could not allocate the particle table.");
    return false;
  }
  // Stored before the steps below that can fail, so that Release can find the state from here on.
  run.demoState = state;

  std::string log;
  int stage = 0;
  state->shader = CreateEngineShader(slot, run, "PSShader", kParticleVertex, kParticlePixel, log, stage);
  if (state->shader == nullptr) {
    // A stage other than 1 can mean the pixel shader or the linking. The last shader kept by the
    // run tells them apart: if it compiled, the program failed to link. No other shader may be
    // added between the creation and this test.
    const mvGpuShader* failed = run.shaders.empty() ? nullptr : run.shaders.back();
    if (stage == 1) {
      message.Set(MessageKind::Error, "PSShader Vertex Shader Error: %s", log.c_str());
    } else if (failed != nullptr && failed->isCompiled()) {
      message.Set(MessageKind::Error, "PSShader Shader Program Error: %s", log.c_str());
    } else {
      message.Set(MessageKind::Error, "PSShader Pixel Shader Error: %s", log.c_str());
    }
    return false;
  }
  // Uniforms go to the bound program and stay in it, so these two are set once and Frame only has
  // to bind the shader.
  state->shader->bind();
  state->shader->setUniform1i("colorMap", 0);
  // Must be the same lifetime the table was built with, so that a particle reaches alpha 0 at the
  // end of its life: at 3 of 4 seconds alpha is 0.25.
  state->shader->setUniform1f("timelife", kLifeTime);
  state->shader->unbind();

  const float eye[3] = {0, 250, 350};
  CreateEngineCamera(slot, run, 50, 2000, 50, 4000, eye);

  mvTexture* ground = LoadMedia(slot, run, "ps_ground_texture", kParticleGroundTexturePath);
  state->sprite = LoadMedia(slot, run, "ps_particle_texture", kParticleSpriteTexturePath);
  if (ground == nullptr || state->sprite == nullptr) {
    message.Set(MessageKind::Error, "%s", kParticlesTexturesFailedText);
    return false;
  }
  mvMaterial* m = run.material("ps_ground_mat", slot.demoId);
  // Without a depth test the ground covers whatever was drawn before it, so Frame has to draw it
  // ahead of the sprites.
  m->setRenderState(MV_STATE_DEPTH_TEST, false);
  // Unlit: the scene has no lights, the ground shows its picture.
  m->setRenderState(MV_STATE_LIGHTING, false);
  m->setPolygonFilled(2, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_TEXTURING, true);
  m->setTexture(ground);

  mvMesh* mesh = run.scene->createMesh(mvObjectName("ps_ground_mesh", slot.demoId).c_str());
  mesh->buildPlane(1000, 1000, 4, 4);
  mesh->setMaterial(m);
  mesh->setPosition(0, 0, 0);
  mesh->setVertexColor(1, 1, 1, 1);
  mesh->setAutoSpin(0, -100, 0);

  CreateEngineLogoAndFont(slot, run);
  return true;
}

void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<ParticleState*>(run.demoState);
  const float dt = static_cast<float>(dtMs) * 0.001f;
  // Grows by 10 a second, so a 16 ms step adds 0.16; the eye is worked out afresh from the total.
  state->angle += 10.0f * dt;
  float eye[3];
  ParticlesEye(state->angle, eye);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 50, 0);
  run.camera->setUpVector(0, 1, 0);
  run.scene->update(dt);
}

void Frame(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<ParticleState*>(run.demoState);
  run.scene->beginFrame(0, 0, 0, 0);
  run.scene->applyCameraAndLights();
  run.scene->renderPass(MV_PASS_OPAQUE);
  run.scene->renderPass(MV_PASS_TRANSPARENT);

  const float dt = static_cast<float>(dtMs) * 0.001f;
  // Emits, ages and collects in one call, then returns how many particles to draw. At 10000 a
  // second a 16 ms step is worth 160 new ones. It must run before the arrays are read below, as
  // they are drawn for exactly n entries.
  const std::size_t n = state->table.step(dt, StartParticle, &state->generator);
  state->drawn = static_cast<std::int32_t>(n);
  state->shader->bind();
  mvDrawPointSprites(state->table.positions(), state->table.velocityAges(), state->table.colours(),
                     n, state->sprite);
  // Unbound before the overlay pass and the text, which would otherwise be drawn with the particle
  // shader.
  state->shader->unbind();

  run.scene->renderPass(MV_PASS_OVERLAY);
  if (run.font != nullptr) {
    char line[64];
    FormatParticlesLine(line, sizeof line, state->drawn);
    run.font->drawText(5, 70, 1, 1, 1, line);
  }
  run.scene->closeFrame(1);
}

// Clearing the pointer makes a second call harmless, since deleting null does nothing.
void Release(EngineRun& run) {
  delete static_cast<ParticleState*>(run.demoState);
  run.demoState = nullptr;
}

// Filled by position. Frame and Animate have the same signature, so swapping them would still
// compile.
const EngineDemoKind kPointSprites = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL PointSpriteDemo(DemoSlot& slot) { RunEngineDemo(slot, kPointSprites); }
