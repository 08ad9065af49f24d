// Cel shading demo: a tumbling torus in flat colour bands with a hard
// specular spot and black silhouettes (GLSL when OpenGL 2.0 is there, the
// fixed pipeline with the same material otherwise).
#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demo_rules.h"
#include "orvanta/demos/engine/engine_demos.h"

using namespace Maravel_nsp;

namespace {

// Passes position and normal on in eye space, the space in which gl_LightSource gives the light
// position, so the pixel shader can subtract them directly.
const char kToonVertex[] =
    "varying vec3 V;\n"
    "varying vec3 N;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  V = vec3(gl_ModelViewMatrix * gl_Vertex);\n"
    "  N = gl_NormalMatrix * gl_Normal;\n"
    "}\n";

// Both terms of E point from the surface to the eye, so E is the view direction. With the
// threshold of 0.3 set in Setup, normals more than about 72 degrees away from it turn black. The
// power of 90 stays above 0.2 only within about 11 degrees of H, which makes the hard spot.
// Elsewhere the diffuse colour is scaled by 0.76, and by 0.7 more when the light is over 60
// degrees off the normal: 0.76 * 0.7 = 0.532.
const char kToonPixel[] =
    "uniform float silhouetteThreshold;\n"
    "varying vec3 V;\n"
    "varying vec3 N;\n"
    "void main() {\n"
    "  vec3 E = normalize(normalize(-V) - V);\n"
    "  vec3 L = normalize(gl_LightSource[0].position.xyz - V);\n"
    "  vec3 H = normalize(L + E);\n"
    "  vec3 n = normalize(N);\n"
    "  vec4 colour;\n"
    "  if (max(dot(n, E), 0.0) < silhouetteThreshold) {\n"
    "    colour = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "  } else {\n"
    "    colour = gl_FrontMaterial.diffuse;\n"
    "    float spec = pow(max(dot(n, H), 0.0), 90.0);\n"
    "    if (spec < 0.2) colour *= 0.76; else colour = gl_FrontMaterial.specular;\n"
    "    if (max(dot(n, L), 0.0) < 0.5) colour *= 0.7;\n"
    "  }\n"
    "  gl_FragColor = colour;\n"
    "}\n";

// Keeps the material at hand for Animate. It is created through run.material, which records it in
// the run, so Release deletes this struct but not the material.
struct CelState {
  mvMaterial* material = nullptr;
};

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0.2f, 0.4f, 0.6f, 1);
  auto* state = new CelState();
  run.demoState = state;
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();

  mvGpuShader* shader = nullptr;
  if (library->hasFeature(Karvexnm::kFlagGl20)) {
    shader = mvGPUShaderMgr::getInstance()->createGPUShader(
        mvObjectName("ToonShader", slot.demoId).c_str());
    shader->loadVertexShaderFromMemory(kToonVertex);
    shader->loadPixelShaderFromMemory(kToonPixel);
    if (shader->buildProgram() != MV_OK) {
      // The demo goes on with the fixed pipeline; the box comes after set-up.
      message.Set(MessageKind::Error,
                  shader->getFailedStage() == 1 ? "Vertex Shader Error: %s" : "Pixel Shader Error: %s",
                  shader->getLog().c_str());
      mvGPUShaderMgr::getInstance()->killGpuShader(shader);
      shader = nullptr;
    } else {
      run.shaders.push_back(shader);
      shader->bind();
      shader->setUniform1f("silhouetteThreshold", 0.3f);
      shader->unbind();
    }
  }

  const float eye[3] = {0, 40, 50};
  CreateEngineCamera(slot, run, 60, 2000, 60, 4000, eye);

  mvLight* light = run.pointLight(mvObjectName("Light", slot.demoId).c_str());
  light->setAmbient(0.2f, 0.2f, 0.2f, 1);
  light->setDiffuse(0.8f, 0.8f, 0.8f, 1);
  light->setSpecular(0.9f, 0.9f, 0.9f, 1);
  light->setPosition(-40, 60, 40);
  light->setLookAt(0, 0, 0);
  light->setState(5, false);

  mvMaterial* m = run.material("ToonMat", slot.demoId);
  float diffuse[4], specular[4];
  CelStartColours(slot.demoId, diffuse, specular);
  m->setAmbient(0.2f, 0.2f, 0.2f, 1);
  m->setDiffuse(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
  m->setSpecular(specular[0], specular[1], specular[2], specular[3]);
  m->setShininess(60);
  m->setRenderState(MV_STATE_DEPTH_TEST, true);
  m->setRenderState(MV_STATE_BACK_FACE_CULLING, true);
  m->setRenderState(MV_STATE_LIGHTING, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_TEXTURING, false);
  m->setGpuShader(shader);
  state->material = m;

  mvMesh* torus = run.scene->createMesh(mvObjectName("MeshTorus", slot.demoId).c_str());
  torus->buildTorus(30, 10, 80);
  torus->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
  // Vertex buffers (option 10) only where the library reports them; the
  // engine draws from client arrays either way.
  torus->setState(10, library->hasFeature(Karvexnm::kFlagVertexBufferObject));
  torus->setMaterial(m);
  torus->setPosition(0, 0, 0);
  torus->setVertexColor(1, 1, 1, 1);
  torus->setState(17, false);
  torus->setState(18, false);
  torus->setState(22, true);
  torus->setAutoSpin(10, 4, -8);
  run.polygons += static_cast<std::int32_t>(torus->getFaceCount());

  CreateEngineLogoAndFont(slot, run);
  return true;
}

// The colours follow from the total time, while the scene moves by the time since the last frame,
// in seconds: 20 ms becomes 0.02.
void Animate(DemoSlot& slot, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<CelState*>(run.demoState);
  float diffuse[4], specular[4];
  CelColoursAt(static_cast<float>(slot.totalMs) * 0.001f, diffuse, specular);
  state->material->setDiffuse(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
  state->material->setSpecular(specular[0], specular[1], specular[2], specular[3]);
  run.scene->update(static_cast<float>(dtMs) * 0.001f);
}

void Frame(DemoSlot&, EngineRun& run, std::uint32_t) {
  run.scene->beginFrame(0.2f, 0.4f, 0.6f, 0.0f);
  run.camera->setState(29, true);
  run.camera->setState(30, true);
  run.camera->setState(31, true);
  run.scene->applyCameraAndLights();
  run.scene->render();  // the torus, then the logo overlay
}

// The cast matters, as deleting through a void pointer is undefined. A null state is harmless, and
// resetting it prevents a second delete.
void Release(EngineRun& run) {
  delete static_cast<CelState*>(run.demoState);
  run.demoState = nullptr;
}

// Frame and Animate have the same signature, so swapping them would still compile; the order must
// follow EngineDemoKind. The final false leaves out the HUD's polygon line.
const EngineDemoKind kCel = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL CelShadingDemo(DemoSlot& slot) { RunEngineDemo(slot, kCel); }
