// Vertex displacement demo: a finely divided plane lifted into a relief by
// a picture read in the vertex shader (vertex texture fetch); the highest
// parts wobble over time and the same picture colours the surface.
#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_effects_rules.h"
#include "orvanta/demos/engine/engine_media.h"

using namespace Maravel_nsp;

namespace {

// The weights add up to 1, so df is the picture's brightness from 0 to 1 and the relief is up to
// 120 high: 0.5 lifts a vertex by 60. Above 0.3 a wobble is added, strongest in the middle, where
// df 0.5 allows about 7 units either way, and fading to nothing at the corners, where d reaches
// 1.414. The divisor 200 is half the plane's width. The texture level is given explicitly because
// a vertex shader cannot derive it.
const char kVtfVertex[] =
    "#version 120\n"
    "uniform sampler2D displacementMap;\n"
    "uniform float time;\n"
    "const float textureSize = 256.0;\n"
    "const float texelSize = 1.0 / textureSize;\n"
    "void main() {\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  vec4 dm = texture2DLod(displacementMap, gl_MultiTexCoord0.xy, 0.0);\n"
    "  float df = 0.30 * dm.r + 0.59 * dm.g + 0.11 * dm.b;\n"
    "  float dnoise = 0.0;\n"
    "  vec4 v = gl_Vertex;\n"
    "  if (df > 0.3) {\n"
    "    float px = v.x / 200.0;\n"
    "    float pz = v.z / 200.0;\n"
    "    float d = sqrt(px * px + pz * pz);\n"
    "    dnoise = (1.414 - d) * df * 10.0 * cos(2.0 * time) * sin(8.0 * time);\n"
    "  }\n"
    "  v.y = df * 120.0 + dnoise + v.y;\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * v;\n"
    "}\n";

// Uses the same coordinates as the height lookup, so each colour sits on the height it produced.
const char kVtfPixel[] =
    "uniform sampler2D colorMap;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(texture2D(colorMap, gl_TexCoord[0].xy).rgb, 1.0);\n"
    "}\n";

struct VtfState {
  mvGpuShader* shader = nullptr;
};

bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  if (!library->hasFeature(Karvexnm::kFlagGl20)) {
    message.Set(MessageKind::Error, "%s", kVtfNeedsGl20Text);
    return false;
  }
  // Tested apart from OpenGL 2.0, which allows a driver to offer no texture units to vertex
  // shaders at all.
  if (library->getMaxVertexTextureUnits() < 1) {
    message.Set(MessageKind::Error, "%s", kVtfNeedsVertexTexturesText);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  CreateEngineScene(slot, run, 0, 0, 0, 1);
  auto* state = new VtfState();
  // Stored before the steps that can fail, so that Release can find it.
  run.demoState = state;
  run.hudColour[0] = 0.4f;
  run.hudColour[1] = 0.8f;
  run.hudColour[2] = 0.2f;

  std::string log;
  int stage = 0;
  state->shader = CreateEngineShader(slot, run, "VTFShader", kVtfVertex, kVtfPixel, log, stage);
  if (state->shader == nullptr) {
    message.Set(MessageKind::Error, stage == 1 ? "Vertex Shader Error: %s" : "Pixel Shader Error: %s",
                log.c_str());
    return false;
  }
  // The numbers are texture units and must match the setTextureAt() calls on the material: relief
  // on 0, colour on 1.
  state->shader->bind();
  state->shader->setUniform1i("displacementMap", 0);
  state->shader->setUniform1i("colorMap", 1);
  state->shader->unbind();

  const float eye[3] = {0, 250, 350};
  CreateEngineCamera(slot, run, 50, 2000, 50, 4000, eye);

  // The relief is read with nearest filtering (what vertex fetch has
  // everywhere), from floats; the colour is filtered.
  mvTextureMgr* textures = mvTextureMgr::getInstance();
  // The same picture is decoded twice, once as floats for the heights and once as an ordinary
  // colour texture. Clamping matters for the heights: with repeat addressing, a coordinate of
  // exactly 1 would read the opposite edge.
  mvTexture* displacement = run.keep(textures->loadFloatTextureFromMemory(
      mvObjectName("vtf_displacement_map", slot.demoId).c_str(), kVtfDisplacementJpeg,
      kVtfDisplacementJpegSize, MV_ADDRESS_CLAMP, MV_ADDRESS_CLAMP, MV_FILTER_NEAREST,
      MV_FLOAT_STORAGE_RGBA32F));
  mvTexture* colour = run.keep(textures->loadTextureFromMemory(
      mvObjectName("vtf_color_map", slot.demoId).c_str(), kVtfDisplacementJpeg,
      kVtfDisplacementJpegSize, MV_ADDRESS_REPEAT, MV_ADDRESS_REPEAT, MV_FILTER_LINEAR));
  if (displacement == nullptr || colour == nullptr) {
    message.Set(MessageKind::Error, "%s", kVtfTexturesFailedText);
    return false;
  }

  mvMaterial* m = run.material("vtf_mesh_mat", slot.demoId);
  // Depth-tested: the relief hides its own far side.
  m->setRenderState(MV_STATE_DEPTH_TEST, true);
  m->setRenderState(MV_STATE_LIGHTING, false);
  m->setPolygonFilled(2, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_BLENDING, false);
  m->setBlendingFactors(MV_BLEND_SRC_ALPHA, MV_BLEND_ONE_MINUS_SRC_ALPHA);
  m->setRenderState(MV_STATE_TEXTURING, true);
  m->setTextureAt(0, displacement);
  m->setTextureAt(1, colour);
  // Ties the shader to the material, so the scene's own render call uses it; Frame binds it only
  // to set the time.
  m->setGpuShader(state->shader);

  mvMesh* mesh = run.scene->createMesh(mvObjectName("VTF_Mesh", slot.demoId).c_str());
  // The width of 400 belongs with the 200 in the vertex shader: change both together. With 500
  // divisions a cell is 0.8 wide, fine enough for the relief to follow the picture.
  mesh->buildPlane(400, 400, 500, 500);
  mesh->setState(18, false);
  mesh->setState(19, false);
  mesh->setState(9, true);
  // Assigned rather than added, as this is the only mesh counted.
  run.polygons = static_cast<std::int32_t>(mesh->getFaceCount());
  mesh->setMaterial(m);
  mesh->setPosition(0, 0, 0);
  mesh->setVertexColor(1, 1, 1, 1);
  mesh->setState(MV_OBJECT_DRAWN_BY_SCENE, true);
  mesh->setState(22, true);
  // The shader reads x and z before the model matrix is applied, so relief and wobble turn with
  // the plane, once in 36 seconds.
  mesh->setAutoSpin(0, 10, 0);

  CreateEngineLogoAndFont(slot, run);
  return true;
}

void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  // Advances only the spin. The wobble takes its time from slot.totalMs in Frame.
  run.scene->update(static_cast<float>(dtMs) * 0.001f);
}

void Frame(DemoSlot& slot, EngineRun& run, std::uint32_t) {
  auto* state = static_cast<VtfState*>(run.demoState);
  run.scene->beginFrame(0, 0, 0, 0);
  run.scene->applyCameraAndLights();
  // A uniform can be set only on the bound program, but it stays there after unbinding, so the
  // render call below sees the new time. It has to be set before that call, or the wobble would
  // lag a frame behind.
  state->shader->bind();
  // Milliseconds to seconds: 1500 becomes 1.5.
  state->shader->setUniform1f("time", static_cast<float>(slot.totalMs) * 0.001f);
  state->shader->unbind();
  run.scene->render();  // the relief, then the logo overlay
  if (run.font != nullptr) {
    char line[64];
    FormatTrianglesLine(line, sizeof line, run.polygons);
    run.font->drawText(5, 70, run.hudColour[0], run.hudColour[1], run.hudColour[2], line);
  }
  run.scene->closeFrame(1);
}

// Frees only the small state; the shader it points to is left alone. Clearing the pointer makes a
// second call harmless.
void Release(EngineRun& run) {
  delete static_cast<VtfState*>(run.demoState);
  run.demoState = nullptr;
}

const EngineDemoKind kVertexDisplacement = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL VertexDisplacementDemo(DemoSlot& slot) { RunEngineDemo(slot, kVertexDisplacement); }
