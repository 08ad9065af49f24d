// The engine demos' shared thread routine, tear-down, logo and HUD.
#include <windows.h>

#include <atomic>
#include <new>

#include "karvex/Karvex.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_media.h"

using namespace Maravel_nsp;

namespace {

// Atomic because RunEngineDemo loads it anew for each frame while another thread may store a hook;
// null means no call.
std::atomic<EngineDemoFrameHook> gFrameHook{nullptr};

// Releases everything the run created, on the demo thread under the lock:
// font, scene (meshes, overlays), camera, lights, materials, textures,
// shaders, then the render window.
void TearDownEngineRun(EngineRun& run, const EngineDemoKind& kind) {
  Maravel* engine = Maravel::getInstance();
  // A null window means setup stopped before creating one. This relies on setups making the window
  // before any other engine object. The pointer is cleared at the end, so a second call returns
  // here too.
  if (run.window == nullptr) return;
  // The kill calls below free OpenGL objects that belong to this window's context, so it has to be
  // current first.
  engine->setCurrentRenderWindow(run.window);
  if (kind.release) kind.release(run);
  mvFontMgr::getInstance()->killFont(run.font);
  run.font = nullptr;
  mvSceneMgr::getInstance()->destroyScene(run.scene);
  run.scene = nullptr;
  mvCameraMgr::getInstance()->killCamera(run.camera);
  run.camera = nullptr;
  for (mvLight* l : run.lights) mvLightMgr::getInstance()->killLight(l);
  run.lights.clear();
  for (mvMaterial* m : run.materials) mvMaterialMgr::getInstance()->killMaterial(m);
  run.materials.clear();
  for (mvTexture* t : run.textures) mvTextureMgr::getInstance()->killTexture(t);
  run.textures.clear();
  for (mvGpuShader* s : run.shaders) mvGPUShaderMgr::getInstance()->killGpuShader(s);
  run.shaders.clear();
  // Last, because destroying the window takes away the context the calls above needed.
  engine->destroyRenderWindow(run.window);
  run.window = nullptr;
}

const char* RendererName() {
  if (DemoHostRendererName()[0] != '\0') return DemoHostRendererName();
  const char* name = Karvexnm::Karvex::getInstance()->getGlRenderer();
  return name ? name : "";
}

}  // namespace

void SetEngineDemoFrameHook(EngineDemoFrameHook hook) { gFrameHook.store(hook); }

// A null stem gives the engine a null name. The material joins the list TearDownEngineRun kills,
// so callers must not kill it themselves.
mvMaterial* EngineRun::material(const char* stem, std::uint32_t demoId) {
  mvMaterial* m = mvMaterialMgr::getInstance()->createMaterial(
      stem ? mvObjectName(stem, demoId).c_str() : nullptr);
  materials.push_back(m);
  return m;
}

// The light joins the scene only if one exists already, so CreateEngineScene has to come first.
mvLight* EngineRun::pointLight(const char* name) {
  mvLight* l = mvLightMgr::getInstance()->createLight(name, 0, 1000, 1000, 1, 0, 0);
  lights.push_back(l);
  if (scene) scene->addLight(l);
  return l;
}

// Hands back the pointer it was given, so a load call can be wrapped in it. Null passes through
// unlisted for the caller to test.
mvTexture* EngineRun::keep(mvTexture* texture) {
  if (texture) textures.push_back(texture);
  return texture;
}

bool CreateEngineWindow(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  ReadDemoClientSize(slot);
  run.window = Maravel::getInstance()->createRenderWindow(
      slot.window, slot.clientWidth, slot.clientHeight, 32, 24, 8, slot.samples, 2, 0,
      MV_RENDERER_OPENGL);
  if (run.window == nullptr) {
    // Stored, not shown: setup runs under the engine lock, and RunEngineDemo shows the message
    // after releasing it.
    message.Set(MessageKind::Error, "%s", kEngineRenderWindowFailedText);
    return false;
  }
  return true;
}

void CreateEngineScene(DemoSlot& slot, EngineRun& run, float r, float g, float b, float a) {
  run.scene = mvSceneMgr::getInstance()->createScene(mvObjectName("Scene", slot.demoId).c_str());
  run.scene->setBackgroundColor(r, g, b, a);
}

// Needs run.scene. The second perspective call comes after the viewport is set and its values
// stand: the fur demo ends with 60 and 4000, not 50 and 2000.
void CreateEngineCamera(DemoSlot& slot, EngineRun& run, float fov, float farFirst, float fovSecond,
                        float farSecond, const float eye[3]) {
  const float aspect = mvAspect(slot.clientWidth, slot.clientHeight);
  run.camera = mvCameraMgr::getInstance()->createCamera(mvObjectName("Camera", slot.demoId).c_str());
  run.camera->setPerspective(fov, aspect, 1.0f, farFirst);
  run.scene->addCamera(run.camera);
  run.camera->setViewport(0, 0, slot.clientWidth, slot.clientHeight);
  run.camera->setPerspective(fovSecond, aspect, 1.0f, farSecond);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);
}

bool EngineMediaPath(char* out, std::size_t size, const char* relative) {
  char modulePath[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  return ProgramRelativePath(out, size, modulePath, relative);
}

mvGpuShader* CreateEngineShader(DemoSlot& slot, EngineRun& run, const char* stem, const char* vertex,
                                const char* pixel, std::string& log, int& stage) {
  mvGpuShader* shader = mvGPUShaderMgr::getInstance()->createGPUShader(
      mvObjectName(stem, slot.demoId).c_str());
  if (shader == nullptr) {
    log = "no shader object";
    stage = 1;
    return nullptr;
  }
  run.shaders.push_back(shader);
  shader->loadVertexShaderFromMemory(vertex);
  shader->loadPixelShaderFromMemory(pixel);
  if (shader->buildProgram() != MV_OK) {
    log = shader->getLog();
    stage = shader->getFailedStage() == 1 ? 1 : 2;
    return nullptr;
  }
  log.clear();
  stage = 0;
  return shader;
}

void CreateEngineLogoAndFont(DemoSlot& slot, EngineRun& run) {
  mvTexture* logo = run.keep(mvTextureMgr::getInstance()->loadTextureFromMemory(
      mvObjectName("OrvantaLogoTex", slot.demoId).c_str(), kLogoJpeg, kLogoJpegSize,
      MV_ADDRESS_CLAMP, MV_ADDRESS_CLAMP, MV_FILTER_LINEAR));
  // A logo that cannot be decoded is skipped without an error, and the font is still created.
  if (logo != nullptr) {
    mvMaterial* m = run.material(nullptr, slot.demoId);
    m->setRenderState(MV_STATE_DEPTH_TEST, false);
    m->setRenderState(MV_STATE_LIGHTING, false);
    m->setPolygonFilled(0, true);
    m->setRenderState(MV_STATE_BLENDING, true);
    // One plus one adds the picture to the frame, so its black areas leave the frame unchanged.
    m->setBlendingFactors(MV_BLEND_ONE, MV_BLEND_ONE);
    m->setRenderState(MV_STATE_TEXTURING, true);
    m->setTexture(logo);
    mvOverlay* quad = run.scene->createHud(nullptr);
    quad->setSize(128, 128);
    float centre[2];
    LogoCentre(slot.clientWidth, slot.clientHeight, centre);
    quad->setCentre(centre[0], centre[1]);
    quad->setMaterial(m);
  }
  run.font = mvFontMgr::getInstance()->createFont("Verdana", 10);
}

void DrawEngineHud(const DemoSlot& slot, const EngineRun& run, bool withPolygons) {
  if (run.font == nullptr) return;
  EngineHudLines lines;
  FormatEngineHud(lines, slot.fpsLast.load(), slot.fpsMax.load(),
                  slot.fpsValid.load() ? slot.fpsMin.load() : 0, slot.fpsAvg.load(),
                  RendererName(), run.window ? run.window->getSamples() : 0,
                  slot.frameCount.load(), slot.totalMs, run.polygons);
  const float* c = run.hudColour;
  run.font->drawText(5, 10, c[0], c[1], c[2], lines.current);
  run.font->drawText(5, 25, c[0], c[1], c[2], lines.stats);
  run.font->drawText(5, 40, c[0], c[1], c[2], lines.renderer);
  run.font->drawText(5, 55, c[0], c[1], c[2], lines.frames);
  if (withPolygons) run.font->drawText(5, 70, c[0], c[1], c[2], lines.polygons);
  char frameTimes[64];
  FormatEngineHudFrameTimes(frameTimes, sizeof frameTimes, slot.hudLow1Fps.load(),
                            slot.hudP99TenthsMs.load());
  run.font->drawText(5, withPolygons ? 85 : 70, c[0], c[1], c[2], frameTimes);
}

// The lock is held for set-up, for drawing each frame and for tear-down, and released in between
// so that other threads can get at the engine.
void RunEngineDemo(DemoSlot& slot, const EngineDemoKind& kind) {
  auto* message = new (std::nothrow) PendingDemoMessage;
  auto* run = new (std::nothrow) EngineRun;
  if (!message || !run) {
    delete message;
    delete run;
    return;
  }
  LockEngine();
  if (kind.countsStart) ApplyEngineDemoAffinity();
  bool setUp = kind.setup(slot, *run, *message);
  // Setup may fail halfway, so what it did create is torn down under the same hold of the lock.
  if (!setUp) TearDownEngineRun(*run, kind);
  UnlockEngine();
  // Boxes only once the lock is released: the interface thread may wait for it.
  message->Show();
  delete message;
  if (!setUp) {
    delete run;
    return;
  }
  Sleep(0);
  MarkDemoReady(slot);
  Maravel* engine = Maravel::getInstance();
  StartDemoFrames(slot, DemoClock::TickCount);
  std::uint32_t previousMs = slot.totalMs;
  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::TickCount);
    // The step is the growth of totalMs since the last frame: 1000 to 1016 gives 16.
    const std::uint32_t dtMs = slot.totalMs - previousMs;
    previousMs = slot.totalMs;
    if (kind.animate) kind.animate(slot, *run, dtMs);
    LockEngine();
    engine->setCurrentRenderWindow(run->window);
    kind.frame(slot, *run, dtMs);
    DrawEngineHud(slot, *run, kind.drawsPolygons);
    // Loaded once into a local, so the pointer tested is the pointer called even if the hook
    // changes meanwhile.
    if (const EngineDemoFrameHook hook = gFrameHook.load()) hook(slot);
    engine->displayCurrentRenderWindow();
    UnlockEngine();
    EndDemoFrame(slot);
    SleepDemoFrame();
  }
  LockEngine();
  // Stored under the same hold of the lock as the tear-down, so a thread that takes the lock
  // afterwards finds finished set once the objects are gone.
  slot.finished.store(1);
  TearDownEngineRun(*run, kind);
  UnlockEngine();
  delete run;
}
