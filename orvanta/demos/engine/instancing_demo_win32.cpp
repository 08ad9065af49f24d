// Geometry instancing demo: a textured planet with a translucent ring
// plane and a belt of 10000 small rock spheres inside a space sky box; the
// rocks are one sphere mesh drawn in instanced batches whose positions and
// rotations come from uniform arrays.
#include <new>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"
#include "orvanta/demos/engine/engine_demo_common.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/engine/engine_effects_rules.h"
#include "tevrin/mv_hair_texture.h"
#include "tevrin/mv_gpu_fence.h"
#include "tevrin/mv_instancing.h"
#include "tevrin/mv_skybox.h"

using namespace Maravel_nsp;

namespace {

// The shared pixel stage of the instanced rocks and the planet.
const char kLitPixel[] =
    "uniform sampler2D colorMap;\n"
    "uniform vec4 light_diffuse[2];\n"
    "varying vec3 normal;\n"
    "varying vec3 eyeVec;\n"
    "varying vec3 lightDir0;\n"
    "varying vec3 lightDir1;\n"
    "vec4 lit(vec3 N, vec3 E, vec3 L, vec4 diffuse, vec4 texel) {\n"
    "  float lambert = dot(N, L);\n"
    "  if (lambert <= 0.0) return vec4(0.0);\n"
    "  vec3 R = reflect(-L, N);\n"
    "  return diffuse * gl_FrontMaterial.diffuse * lambert * texel\n"
    "      + 0.1 * gl_FrontMaterial.specular * pow(max(dot(R, E), 0.0), gl_FrontMaterial.shininess) * lambert;\n"
    "}\n"
    "void main() {\n"
    "  vec4 texel = texture2D(colorMap, gl_TexCoord[0].xy);\n"
    "  vec3 N = normalize(normal);\n"
    "  vec3 E = normalize(eyeVec);\n"
    "  vec4 colour = 0.02 * gl_FrontMaterial.ambient * texel;\n"
    "  colour += lit(N, E, normalize(lightDir0), light_diffuse[0], texel);\n"
    "  colour += lit(N, E, normalize(lightDir1), light_diffuse[1], texel);\n"
    "  gl_FragColor = vec4(colour.rgb, 1.0);\n"
    "}\n";

// The instanced vertex stage; the header and the arrays' length differ by vendor.
const char kInstancingVertexBody[] =
    "uniform vec4 position[ARRAY_SIZE];\n"
    "uniform vec4 rotation[ARRAY_SIZE];\n"
    "uniform mat4 ViewMat4x4;\n"
    "uniform vec4 light_position[2];\n"
    "varying vec3 normal;\n"
    "varying vec3 eyeVec;\n"
    "varying vec3 lightDir0;\n"
    "varying vec3 lightDir1;\n"
    "void main() {\n"
    "  vec4 q = rotation[gl_InstanceID];\n"
    "  float x = q.x, y = q.y, z = q.z, w = q.w;\n"
    "  mat4 world = mat4(1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y + w * z), 2.0 * (x * z - w * y), 0.0,\n"
    "                    2.0 * (x * y - w * z), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z + w * x), 0.0,\n"
    "                    2.0 * (x * z + w * y), 2.0 * (y * z - w * x), 1.0 - 2.0 * (x * x + y * y), 0.0,\n"
    "                    position[gl_InstanceID].xyz, 1.0);\n"
    "  mat4 modelView = ViewMat4x4 * world;\n"
    "  vec4 eyePos = modelView * gl_Vertex;\n"
    "  gl_Position = gl_ProjectionMatrix * eyePos;\n"
    "  eyeVec = -eyePos.xyz;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  lightDir0 = (ViewMat4x4 * -light_position[0]).xyz - eyePos.xyz;\n"
    "  lightDir1 = (ViewMat4x4 * -light_position[1]).xyz - eyePos.xyz;\n"
    "  normal = mat3(modelView[0].xyz, modelView[1].xyz, modelView[2].xyz) * gl_Normal;\n"
    "}\n";

// Declares the same varyings as the instanced stage so that both can be paired with kLitPixel. The
// object's transform comes from the fixed modelview matrix here, but the lights do not turn with
// the planet, so the view matrix has to arrive separately as ViewMat4x4; Frame sets it before the
// opaque pass.
const char kPhongVertex[] =
    "uniform mat4 ViewMat4x4;\n"
    "uniform vec4 light_position[2];\n"
    "varying vec3 normal;\n"
    "varying vec3 eyeVec;\n"
    "varying vec3 lightDir0;\n"
    "varying vec3 lightDir1;\n"
    "void main() {\n"
    "  vec4 eyePos = gl_ModelViewMatrix * gl_Vertex;\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "  eyeVec = -eyePos.xyz;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  lightDir0 = (ViewMat4x4 * -light_position[0]).xyz - eyePos.xyz;\n"
    "  lightDir1 = (ViewMat4x4 * -light_position[1]).xyz - eyePos.xyz;\n"
    "  normal = gl_NormalMatrix * gl_Normal;\n"
    "}\n";

// Despite its name this pair is put on the ring plane's material; the rocks use the instanced
// shader. It passes on no light directions because kBeltPixel shades from the view angle alone.
const char kBeltVertex[] =
    "varying vec3 normal;\n"
    "varying vec3 eyeVec;\n"
    "void main() {\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "  eyeVec = -(gl_ModelViewMatrix * gl_Vertex).xyz;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  normal = gl_NormalMatrix * gl_Normal;\n"
    "}\n";

// Brightness follows the angle between surface and viewer: full when the ring is seen face on,
// zero when edge on. The abs makes both sides of the plane look alike. With the additive blending
// set in Setup, a black result adds nothing to the picture.
const char kBeltPixel[] =
    "uniform sampler2D colorMap;\n"
    "varying vec3 normal;\n"
    "varying vec3 eyeVec;\n"
    "void main() {\n"
    "  vec4 texel = texture2D(colorMap, gl_TexCoord[0].xy);\n"
    "  gl_FragColor = vec4(texel.rgb * abs(dot(normalize(normal), normalize(eyeVec))), 1.0);\n"
    "}\n";

// Two vec4 values packed end to end, matching light_position[2] in the shaders and the count of 2
// passed in MakeShader. The array length and that count have to change together.
const float kLightPositions[8] = {-460, 100, -460, 1, 460, 100, 460, 1};
// Same packing as the positions: the first light is bluish (0.6, 0.6, 0.9), the second reddish
// (0.9, 0.6, 0.6).
const float kLightDiffuse[8] = {0.6f, 0.6f, 0.9f, 1, 0.9f, 0.6f, 0.6f, 1};

// Joins header, array length and body, in that order: GLSL wants #version ahead of everything
// else, and the body uses ARRAY_SIZE in its first declarations. Vendor code 2 gets no header. An
// arraySize of 100 yields "#define ARRAY_SIZE 100", so both uniform arrays hold 100 entries.
std::string InstancingVertexSource(std::int32_t vendorCode, std::int32_t arraySize) {
  std::string source;
  if (vendorCode != 2) {
    source = "#version 120\n#extension GL_EXT_gpu_shader4 : enable\n#extension GL_EXT_draw_instanced : enable\n";
  }
  source += "#define ARRAY_SIZE " + std::to_string(arraySize) + "\n";
  return source + kInstancingVertexBody;
}

// Also the length of the fence ring in InstancingState. Being a power of two, it divides the
// 32-bit range evenly, so the slot order stays unbroken when batchSerial wraps: 4294967295 % 4 is
// 3 and the next serial, 0, gives slot 0.
constexpr std::uint32_t kBatchesInFlight = 4;

// Made in Setup, held through run.demoState and deleted in Release. The raw pointers to shaders,
// material and mesh are borrowed, since Release does not delete them. Rock i owns floats 4i to
// 4i+3 in each of the five vectors.
struct InstancingState {
  // The belt: uploaded positions, source positions, uploaded rotations,
  // Euler angles and angular speeds, four floats each.
  std::vector<float> positions, sources, rotations, euler, spin;
  std::int32_t batchSize = 1;
  // Batches drawn in the current frame; Frame zeroes it, DrawBelt fills it and the text line shows
  // it.
  std::int32_t renderCalls = 0;
  // Sum of the frame times in seconds; InstancingEye turns it into the camera's place.
  float angle = 0.0f;
  bool instancing = false;
  mvSkyBox sky;
  // Bound by hand in DrawBelt and not attached to a material, unlike the other two shaders.
  mvGpuShader* instanced = nullptr;
  mvGpuShader* phong = nullptr;
  mvGpuShader* belt = nullptr;
  mvMaterial* rockMaterial = nullptr;
  mvMesh* asteroid = nullptr;
  mvMeshBuffers asteroidBuffers;  // drawn from buffer objects when they could be made
  // The ends of the last batches drawn: a batch waits for the one
  // kBatchesInFlight before it, so only a few batches (each hundreds of
  // thousands of triangles) are queued ahead of the GPU, never whole frames
  // of the belt (a software rasteriser binning several frames of it runs a
  // 32-bit process out of address space).
  mvGpuFence batchDone[kBatchesInFlight];
  // Counts batches across frames, not within one, so the first batches of a frame wait on the last
  // ones of the frame before.
  std::uint32_t batchSerial = 0;
};

// Builds one program and sets the uniforms that stay constant for the whole run. *out is written
// only on success, so on failure the caller's pointer keeps its null.
bool MakeShader(DemoSlot& slot, EngineRun& run, const char* stem, const char* vertex,
                const char* pixel, mvGpuShader** out) {
  std::string log;
  int stage = 0;
  mvGpuShader* shader = CreateEngineShader(slot, run, stem, vertex, pixel, log, stage);
  if (shader == nullptr) {
    // Stage 1 selects the vertex message; any other value is reported as a pixel shader error.
    mvTraceMgr::getInstance()->logTrace(2, stage == 1 ? "[%s] Vertex Shader Error: %s"
                                                      : "[%s] Pixel Shader Error: %s",
                                        stem, log.c_str());
    return false;
  }
  if (!shader->getLog().empty()) {
    // A link that succeeded with something to say: shown in the trace log.
    mvTraceMgr::getInstance()->logTrace(2, "[%s] GPU Shader Error: %s", stem, shader->getLog().c_str());
  }
  // Uniforms go to the program that is bound and stay stored in it, so setting them once here is
  // enough. Only ViewMat4x4 and the instance arrays are sent again while drawing.
  shader->bind();
  shader->setUniform4fv("light_position", 2, kLightPositions);
  shader->setUniform4fv("light_diffuse", 2, kLightDiffuse);
  shader->setUniform1i("colorMap", 0);
  shader->unbind();
  *out = shader;
  return true;
}

// Returns null when the path cannot be built, so callers check the result before using it. The
// demo id goes into the object name, and the one address mode serves both texture axes.
mvTexture* LoadMedia(DemoSlot& slot, EngineRun& run, const char* stem, const char* relative,
                     int address) {
  char path[512];
  if (!EngineMediaPath(path, sizeof path, relative)) return nullptr;
  return run.keep(mvTextureMgr::getInstance()->loadTexture(
      mvObjectName(stem, slot.demoId).c_str(), path, address, address, MV_FILTER_LINEAR));
}

// Shared by the planet and the rocks. kLitPixel reads these values through gl_FrontMaterial and
// scales them down: ambient ends up as 0.02 * 0.4 = 0.008 of the texel, so a side that no light
// reaches is almost black.
void RockColours(mvMaterial* m) {
  m->setAmbient(0.4f, 0.4f, 0.4f, 1);
  m->setDiffuse(0.8f, 0.8f, 0.8f, 1);
  m->setSpecular(0.8f, 0.8f, 0.8f, 1);
  m->setShininess(120);
  m->setRenderState(MV_STATE_DEPTH_TEST, true);
  m->setRenderState(MV_STATE_LIGHTING, true);
  m->setPolygonFilled(0, true);
  m->setRenderState(MV_STATE_TEXTURING, true);
}

// Builds everything the frame functions rely on and returns false at the first failure. Once the
// state is stored in run.demoState, the early returns leave it there instead of freeing it,
// because Release is where it is deleted.
bool Setup(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message) {
  Karvexnm::Karvex* library = Karvexnm::Karvex::getInstance();
  if (!library->hasFeature(Karvexnm::kFlagDrawInstanced)) {
    message.Set(MessageKind::Error, "%s", kInstancingNeedsHardwareText);
    return false;
  }
  if (!CreateEngineWindow(slot, run, message)) return false;
  auto* state = new (std::nothrow) InstancingState();
  if (state == nullptr) return false;
  run.demoState = state;
  try {
    // Four floats for each of 10000 rocks is 40000 per vector. All five are sized here and later
    // code only indexes into them, so a failed allocation can surface only inside this try block.
    const std::size_t n = static_cast<std::size_t>(kAsteroidCount) * 4;
    state->positions.assign(n, 0.0f);
    state->sources.assign(n, 0.0f);
    state->rotations.assign(n, 0.0f);
    state->euler.assign(n, 0.0f);
    state->spin.assign(n, 0.0f);
  } catch (...) {
    message.Set(MessageKind::Error, "%s", kInstancingMeshesFailedText);
    return false;
  }

  const mvHardwareCaps& caps = mvRenderer::getInstance()->getHardwareCaps();
  const std::int32_t vendor = static_cast<std::int32_t>(caps.getGPUVendor());
  // The same number sizes the shader's uniform arrays and goes into the batch size. Feeding the
  // two from different values could let a batch index past the arrays.
  const std::int32_t arraySize = mvInstanceArrayLimit(vendor);
  state->batchSize = mvInstanceBatchSize(library->getMaxVertexUniformComponents(), arraySize);
  // Separate from the feature test at the top: without this capability Setup still succeeds, and
  // Frame draws the scene with no belt.
  state->instancing = caps.getGPUCap(MV_GPU_CAP_INSTANCING);

  CreateEngineScene(slot, run, 0.4f, 0.4f, 0.4f, 1);
  const float aspect = InstancingAspect(slot.clientWidth, slot.clientHeight);
  run.camera = mvCameraMgr::getInstance()->createCamera(mvObjectName("Camera", slot.demoId).c_str());
  run.camera->setPerspective(90, aspect, 1, 2000);
  run.scene->addCamera(run.camera);
  run.camera->setViewport(0, 0, slot.clientWidth, slot.clientHeight);
  run.camera->setPerspective(80, aspect, 0.1f, 4000);
  run.camera->setPosition(0, 50, 180);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);

  const std::string instancedSource = InstancingVertexSource(vendor, arraySize);
  // The || chain stops at the first shader that fails. The user sees one general message, while
  // the compiler's log goes to the trace log in MakeShader.
  if (!MakeShader(slot, run, "GIEffectInstancing", instancedSource.c_str(), kLitPixel, &state->instanced) ||
      !MakeShader(slot, run, "GIEffectPhong", kPhongVertex, kLitPixel, &state->phong) ||
      !MakeShader(slot, run, "GIEffectBelt", kBeltVertex, kBeltPixel, &state->belt)) {
    message.Set(MessageKind::Error, "%s", kInstancingShadersFailedText);
    return false;
  }

  // The faces are clamped because repeat addressing with linear filtering would blend in texels
  // from the opposite edge and show seams along the box.
  for (int i = 0; i < 6; ++i) {
    char stem[32];
    Karvexnm::formatTruncated(stem, sizeof stem, "sky_face%d", static_cast<int>(kSkyboxFaceCodes[i]));
    mvTexture* face = LoadMedia(slot, run, stem, kSkyboxFacePaths[i], MV_ADDRESS_CLAMP);
    if (face == nullptr) {
      message.Set(MessageKind::Error, "%s", kInstancingSkyboxFailedText);
      return false;
    }
    state->sky.setFace(kSkyboxFaceCodes[i], face);
  }
  // Four u,v pairs, one per corner: (1,1), (0,1), (1,0), (0,0). Only the top face is given its own
  // coordinates.
  const float topUv[8] = {1, 1, 0, 1, 1, 0, 0, 0};
  state->sky.setFaceTexCoords(MV_SKYBOX_TOP, topUv);

  mvTexture* planetTexture = LoadMedia(slot, run, "gi_planet_tex", kPlanetTexturePath, MV_ADDRESS_REPEAT);
  mvTexture* rockTexture = LoadMedia(slot, run, "gi_sat_tex", kAsteroidTexturePath, MV_ADDRESS_REPEAT);
  mvTexture* ringTexture = LoadMedia(slot, run, "gi_plane_tex", kRingTexturePath, MV_ADDRESS_CLAMP);
  if (planetTexture == nullptr || rockTexture == nullptr || ringTexture == nullptr) {
    message.Set(MessageKind::Error, "%s", kInstancingTexturesFailedText);
    return false;
  }
  planetTexture->setAnisotropy(4);
  rockTexture->setAnisotropy(16);
  ringTexture->setAnisotropy(4);
  mvMaterial* planetMat = run.material("gi_demo_planet_mat", slot.demoId);
  RockColours(planetMat);
  planetMat->setTexture(planetTexture);
  planetMat->setGpuShader(state->phong);
  mvMaterial* rockMat = run.material("gi_demo_sat_mat", slot.demoId);
  RockColours(rockMat);
  rockMat->setTexture(rockTexture);
  // This material gets no shader of its own; DrawBelt applies it first and then binds the
  // instanced program.
  state->rockMaterial = rockMat;
  mvMaterial* ringMat = run.material("gi_demo_plane_mat", slot.demoId);
  ringMat->setRenderState(MV_STATE_TEXTURING, true);
  ringMat->setTexture(ringTexture);
  ringMat->setRenderState(MV_STATE_BLENDING, true);
  ringMat->setBlendingFactors(MV_BLEND_ONE, MV_BLEND_ONE);  // additive: the black ground vanishes
  ringMat->setGpuShader(state->belt);

  mvMesh* planet = run.scene->createMesh(mvObjectName("gi_planet", slot.demoId).c_str());
  planet->buildSphere(50, 30, 30);
  mvMesh* asteroid = run.scene->createMesh(mvObjectName("gi_asteroid", slot.demoId).c_str());
  asteroid->buildSphere(1.1f, 20, 20);
  mvMesh* ring = run.scene->createMesh(mvObjectName("gi_ring_plane", slot.demoId).c_str());
  ring->buildPlane(300, 300, 4, 4);
  // A face count of zero is how a sphere or plane that could not be built is noticed.
  if (planet->getFaceCount() == 0 || asteroid->getFaceCount() == 0 || ring->getFaceCount() == 0) {
    message.Set(MessageKind::Error, "%s", kInstancingMeshesFailedText);
    return false;
  }
  planet->setMaterial(planetMat);
  planet->setVertexColor(1, 1, 0, 1);
  planet->setRotation(90, 0, 0);
  planet->setAutoSpin(0, 5, 0);
  asteroid->setMaterial(rockMat);
  asteroid->setPosition(0, 0, 80);
  asteroid->setVertexColor(1, 1, 0, 1);
  asteroid->setState(MV_OBJECT_DRAWN_BY_SCENE, false);  // the instanced batches draw it
  // The scene does not draw the rocks, so their faces are added by hand for the text line. The
  // product is 32-bit: at 10000 rocks it fits up to 214748 faces per rock.
  run.polygons += static_cast<std::int32_t>(asteroid->getFaceCount()) * kAsteroidCount;
  state->asteroid = asteroid;
  state->asteroidBuffers.upload(*asteroid);
  ring->setMaterial(ringMat);
  ring->setPosition(0, 0, 0);
  ring->setVertexColor(0.4f, 0.4f, 0.6f, 1);

  // The fixed seed starts the same number sequence on each run. Rocks draw from it in turn, so the
  // order of this loop decides which rock gets which values.
  mvLcg generator(1);
  for (std::int32_t i = 0; i < kAsteroidCount; ++i) {
    const AsteroidStart a = NextAsteroid(generator, i);
    const std::size_t at = static_cast<std::size_t>(i) * 4;
    for (int k = 0; k < 3; ++k) {
      state->euler[at + k] = a.euler[k];
      state->spin[at + k] = a.spin[k];
    }
    for (int k = 0; k < 4; ++k) state->sources[at + k] = a.position[k];
  }

  CreateEngineLogoAndFont(slot, run);
  return true;
}

// Moves the camera and the scene only; the rocks' rotations advance in DrawBelt. Milliseconds
// become seconds, so 16 gives 0.016.
void Animate(DemoSlot&, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<InstancingState*>(run.demoState);
  const float dt = static_cast<float>(dtMs) * 0.001f;
  state->angle += dt;
  float eye[3];
  InstancingEye(state->angle, eye);
  run.camera->setPosition(eye[0], eye[1], eye[2]);
  run.camera->setLookAt(0, 0, 0);
  run.camera->setUpVector(0, 1, 0);
  run.scene->update(dt);
}

// Draws the rocks in batches of at most batchSize, refilling the uniform arrays before each draw.
// The material is applied before the instanced shader is bound and undone after it is unbound, so
// the shader's binding is nested inside the material's.
void DrawBelt(DemoSlot& slot, InstancingState& state, const mvMat4& view, float dt) {
  state.rockMaterial->apply();
  // Read once so that binding, drawing and unbinding all take the same route, either buffer
  // objects or the mesh's own vertex data.
  const bool buffers = state.asteroidBuffers.isUploaded();
  if (buffers) {
    state.asteroidBuffers.bind();
  } else {
    state.asteroid->bindVertexData();
  }
  state.instanced->bind();
  state.instanced->setUniformMatrix4("ViewMat4x4", view.m);
  const std::int32_t g = state.batchSize;
  const std::int32_t batches = mvInstanceBatchCount(kAsteroidCount, g);
  for (std::int32_t b = 0; b < batches; ++b) {
    const std::int32_t count = mvInstancesInBatch(kAsteroidCount, g, b);
    // Index of the batch's first float. With g = 300, batch 2 starts at 2 * 300 * 4 = 2400, which
    // is rock 600.
    const std::size_t first = static_cast<std::size_t>(b) * static_cast<std::size_t>(g) * 4;
    for (std::int32_t j = 0; j < count; ++j) {
      const std::size_t at = first + static_cast<std::size_t>(j) * 4;
      // The quaternion is taken before the angles advance, so the first frame shows the starting
      // pose. An angle of 10 with spin 5 and dt 0.016 is drawn at 10 and stored as 10.08 for the
      // next frame.
      mvQuaternionFromEuler(&state.euler[at], &state.rotations[at]);
      for (int k = 0; k < 3; ++k) {
        state.euler[at + k] += state.spin[at + k] * dt;
        state.positions[at + k] = state.sources[at + k];
      }
      state.positions[at + 3] = 1.0f;
    }
    // gl_InstanceID restarts at 0 with each draw, so each batch is written to the start of the
    // arrays, whatever its place in the belt.
    state.instanced->setUniform4fv("position", count, &state.positions[first]);
    state.instanced->setUniform4fv("rotation", count, &state.rotations[first]);
    // Picks the slot last marked four batches ago: serial 6 uses slot 2, which serial 2 marked.
    mvGpuFence& fence = state.batchDone[state.batchSerial++ % kBatchesInFlight];
    // Waiting in short turns lets a stop request be noticed while the GPU is busy. The break
    // leaves only this wait; the batch is still drawn.
    while (!fence.wait(250)) {
      if (slot.stopRequested.load() != 0) break;
    }
    if (buffers) {
      state.asteroidBuffers.drawInstanced(count);
    } else {
      mvDrawInstanced(*state.asteroid, count);
    }
    // Has to follow the draw call, so that the fence stands for this batch and the slot's next
    // user waits for it.
    fence.mark();
  }
  state.renderCalls = batches;
  state.instanced->unbind();
  if (buffers) {
    state.asteroidBuffers.unbind();
  } else {
    state.asteroid->unbindVertexData();
  }
  state.rockMaterial->unapply();
}

// The order of drawing matters: sky, planet and rocks come before the ring, because additive
// blending adds to what is already in the frame. Overlay and text go on last.
void Frame(DemoSlot& slot, EngineRun& run, std::uint32_t dtMs) {
  auto* state = static_cast<InstancingState*>(run.demoState);
  run.scene->openFrame(1);
  // Done once, on the first frame, when Setup has already created all the materials.
  if (run.firstFrame) {
    mvMaterialMgr::getInstance()->classifyMaterials();
    run.scene->setCamera(run.camera);
    run.firstFrame = false;
  }
  // The sky box is centred on the eye each frame, so moving the camera never brings its walls
  // closer.
  const float* eye = run.camera->getPosition();
  state->sky.setPosition(eye[0], eye[1], eye[2]);
  state->sky.render();
  const mvMat4 view = run.camera->getViewMatrix();
  // Must come before the opaque pass, in which the planet is drawn with this program. The value
  // outlives the unbind because uniforms belong to the program.
  state->phong->bind();
  state->phong->setUniformMatrix4("ViewMat4x4", view.m);
  state->phong->unbind();
  run.scene->renderPass(MV_PASS_OPAQUE);  // the planet

  // Without this reset the text line would have no fresh value when instancing is off; it then
  // shows zero calls.
  state->renderCalls = 0;
  if (state->instancing) DrawBelt(slot, *state, view, static_cast<float>(dtMs) * 0.001f);

  run.scene->renderPass(MV_PASS_TRANSPARENT);  // the ring plane
  run.scene->renderPass(MV_PASS_OVERLAY);
  if (run.font != nullptr) {
    char line[128];
    FormatAsteroidLine(line, sizeof line, run.polygons, kAsteroidCount, state->renderCalls);
    run.font->drawText(5, 70, 1, 1, 1, line);
  }
  run.scene->closeFrame(1);
}

// Copes with a null state, as when Setup returns before creating one. Fences and buffers are
// released before the object holding them is deleted, and clearing the pointer lets a repeated
// call do nothing.
void Release(EngineRun& run) {
  auto* state = static_cast<InstancingState*>(run.demoState);
  if (state != nullptr) {
    for (mvGpuFence& fence : state->batchDone) fence.release();
    state->asteroidBuffers.release();
  }
  delete state;
  run.demoState = nullptr;
}

// The functions are matched by position. Frame and Animate have the same signature, so swapping
// them would still compile but would run each in the other's place.
const EngineDemoKind kInstancing = {Setup, Frame, Animate, Release, true, false};

}  // namespace

void ORVANTA_CDECL InstancingDemo(DemoSlot& slot) { RunEngineDemo(slot, kInstancing); }

