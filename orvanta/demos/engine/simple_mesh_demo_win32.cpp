// Simple mesh demo: a textured, lit torus on a reference grid, the camera
// circling it; fixed pipeline only (OpenGL 1.2).
#include "karvex/Karvex.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_media.h"

using namespace Maravel_nsp;

namespace {

// Kept in run.demoState between frames; Animate is the function that changes the angle.
struct SimpleMeshState {
  float angle = 0.0f;
};

// The version check comes before the window, so a refusal leaves nothing open. After the window
// exists no step here returns false.
bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  if (SimpleMeshRefuses(library->getGlMajor(), library->getGlMinor())) {
    message.Set(MessageKind::Error, "%s", kSimpleMeshNeedsGl12Text);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0, 0, 0, 1);
  // Animate dereferences this pointer without a test, so it has to be set before the first
  // animation step.
  run.demoState = new SimpleMeshState();

  // Only a starting view: Animate replaces the position as soon as it runs.
  const float eye[3] = {0, 20, 150};
  CreateEngineCamera(slot, run, 50, 2000, 50, 4000, eye);

  mvMesh* grid = run.scene->createGrid(mvObjectName("refGrid", slot.demoId).c_str(), 400, 20);
  grid->setState(18, false);
  grid->setState(9, false);
  grid->setState(19, false);

  // One row per light keeps both set up by the same loop. The reddish light stands to the right at
  // x = 100, the bluish one to the left at x = -100, and alpha is passed as 1 for each colour.
  struct LightValues {
    const char* stem;
    float ambient[3], diffuse[3], specular[3], position[3];
  };
  const LightValues lights[2] = {
      {"Light01", {0.2f, 0.1f, 0.1f}, {0.8f, 0.4f, 0.4f}, {0.9f, 0.2f, 0.2f}, {100, 200, 200}},
      {"Light02", {0.1f, 0.1f, 0.2f}, {0.4f, 0.4f, 0.8f}, {0.2f, 0.2f, 0.9f}, {-100, 200, -200}},
  };
  for (const LightValues& v : lights) {
    mvLight* l = run.pointLight(mvObjectName(v.stem, slot.demoId).c_str());
    l->setAmbient(v.ambient[0], v.ambient[1], v.ambient[2], 1);
    l->setDiffuse(v.diffuse[0], v.diffuse[1], v.diffuse[2], 1);
    l->setSpecular(v.specular[0], v.specular[1], v.specular[2], 1);
    l->setPosition(v.position[0], v.position[1], v.position[2]);
    l->setLookAt(0, 0, 0);
    l->setState(5, false);
  }

  // The picture is compiled into the program, so this demo needs no media path for it.
  mvTexture* colour = run.keep(mvTextureMgr::getInstance()->loadTextureFromMemory(
      mvObjectName("torus_stack_color_texture", slot.demoId).c_str(), kTorusColourJpeg,
      kTorusColourJpegSize, MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT, MV_FILTER_LINEAR));

  mvMaterial* m = run.material("torus_mat", slot.demoId);
  m->setAmbient(0.4f, 0.4f, 0.4f, 1);
  m->setDiffuse(0.8f, 0.8f, 0.8f, 1);
  m->setSpecular(0.7f, 0.7f, 0.7f, 1);
  m->setShininess(90);
  m->setRenderState(MV_STATE_DEPTH_TEST, true);
  // Without culling, faces turned away from the camera are drawn too, and the depth test sorts out
  // which surface is seen.
  m->setRenderState(MV_STATE_BACK_FACE_CULLING, false);
  m->setRenderState(MV_STATE_SMOOTH_SHADING, true);
  m->setRenderState(MV_STATE_LIGHTING, true);
  m->setPolygonFilled(2, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_BLENDING, false);
  m->setRenderState(MV_STATE_TEXTURING, true);
  m->setTexture(colour);

  mvMesh* torus = run.scene->createMesh(mvObjectName("Torus01", slot.demoId).c_str());
  // A ring radius of 50 and a tube of 15 reach 65 units from the centre.
  torus->buildTorus(50, 15, 100);
  torus->setState(18, false);
  torus->setState(19, false);
  torus->setState(9, false);
  // The face count is read after the torus is built and added to the run's total, not assigned, so
  // earlier counts are kept.
  run.polygons += static_cast<std::int32_t>(torus->getFaceCount());
  torus->setMaterial(m);
  torus->setPosition(0, 0, 0);
  torus->setVertexColor(1, 1, 0, 1);
  torus->setState(22, false);

  CreateEngineLogoAndFont(slot, run);
  return true;
}

// The advanced angle is stored back before the eye is taken from it, so the orbit continues from
// the last step. The camera keeps facing the origin, where the torus stands. The scene update
// wants seconds: 16 ms becomes 0.016.
void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<SimpleMeshState*>(run.demoState);
  state->angle = SimpleMeshAdvanceAngle(state->angle, dtMs);
  float eye[3];
  SimpleMeshEye(state->angle, eye);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);
  run.scene->update(static_cast<float>(dtMs) * 0.001f);
}

// The elapsed time is ignored because all motion happens in Animate. Drawing must stay between
// openFrame and closeFrame.
void Frame(DemoSlot&, EngineRun& run, std::uint32_t) {
  run.scene->openFrame(1);
  run.scene->render();  // objects, then the logo overlay
  run.scene->closeFrame(1);
}

// Deletes through the type that Setup allocated, then clears the pointer so that a repeated call
// deletes null, which does nothing.
void Release(EngineRun& run) {
  delete static_cast<SimpleMeshState*>(run.demoState);
  run.demoState = nullptr;
}

// The order is Setup, Frame, Animate, Release; the compiler would not notice the middle two being
// swapped.
const EngineDemoKind kSimpleMesh = {Setup, Frame, Animate, Release, false, true};

}  // namespace

void ORVANTA_CDECL SimpleMeshDemo(DemoSlot& slot) { RunEngineDemo(slot, kSimpleMesh); }
