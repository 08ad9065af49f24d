/*
 * Works out start values, camera positions and HUD text for the effect demos without calling the
 * engine. The caller holds the changing state: the camera angle it passes in, and the random
 * generator, which NextAsteroid advances. A belt can therefore be repeated only by drawing its
 * asteroids in the same order from a generator in the same state. Both cameras go through OnCircle
 * and differ just in radius and height.
 */
#include "orvanta/demos/engine/engine_effects_rules.h"

#include <cmath>

#include "karvex/safe_text.h"
#include "tevrin/mv_hair_texture.h"

const char kInstancingNeedsHardwareText[] =
    "This demo requires the support of hardware geometry instancing.\n\rOpenGL HW Geometry "
    "Instancing requires a GeForce 8 (and higher) or a S3 Graphics Chrome 400 Series.";
const char kInstancingShadersFailedText[] = "Could not create effect shaders.";
const char kInstancingSkyboxFailedText[] = "Could not load skybox.";
const char kInstancingTexturesFailedText[] = "Could not load textures.";
const char kInstancingMeshesFailedText[] = "Could not init meshes.";
const char kParticlesNeedGl20Text[] = "ParticleSystem demo requires the support of OpenGL 2.0.";
const char kParticlesNeedPointSpritesText[] = "ParticleSystem demo requires the support of point sprite.";
const char kParticlesTexturesFailedText[] = "Could not load particle system textures!";
const char kVtfNeedsGl20Text[] = "VTF demo requires the support of OpenGL 2.0.";
const char kVtfNeedsVertexTexturesText[] =
    "This demo requires at least one vertex texture unit.\n\rOpenGL Texture Fetch requires a "
    "GeForce 6 (and higher) or a S3 Graphics Chrome 400 Series.";
const char kVtfTexturesFailedText[] = "Could not create the displacement textures.";

const char* const kSkyboxFacePaths[6] = {
    "media/textures/space_skybox/right.jpg", "media/textures/space_skybox/left.jpg",
    "media/textures/space_skybox/front.jpg", "media/textures/space_skybox/back.jpg",
    "media/textures/space_skybox/top.jpg",   "media/textures/space_skybox/bottom.jpg"};
// Paired with kSkyboxFacePaths by index, so both arrays must be reordered together: entry 2 is
// front.jpg with code 4, entry 4 is top.jpg with code 2.
const std::int32_t kSkyboxFaceCodes[6] = {0, 1, 4, 5, 2, 3};
const char kPlanetTexturePath[] = "media/textures/rock019.jpg";
const char kAsteroidTexturePath[] = "media/textures/rock029.jpg";
const char kRingTexturePath[] = "media/textures/pwave.jpg";
const char kParticleGroundTexturePath[] = "media/textures/ps_color2.jpg";
const char kParticleSpriteTexturePath[] = "media/textures/ps_color1.jpg";

// Takes nine draws per asteroid, each in its own statement, so their order is fixed; adding or
// moving one changes every value after it. A draw of 16384 gives an angle, a spin and a height of
// 0.
AsteroidStart NextAsteroid(Maravel_nsp::mvLcg& generator, std::int32_t i) {
  AsteroidStart a{};
  for (float& e : a.euler) e = static_cast<float>(generator.next()) * 60.0f / 32768.0f - 30.0f;
  for (float& s : a.spin) s = static_cast<float>(generator.next()) * 20.0f / 32768.0f - 10.0f;
  // The step is a full turn divided by 10000, so kAsteroidCount asteroids close the ring once.
  // Asteroid 0 with draws of 16384 lands at (0, 0, 100).
  const float angle = static_cast<float>(i) * 0.0006283185f;
  a.position[0] = static_cast<float>(generator.next()) * 40.0f / 32768.0f + 100.0f * std::sin(angle) - 20.0f;
  a.position[1] = static_cast<float>(generator.next()) * 10.0f / 32768.0f - 5.0f;
  a.position[2] = static_cast<float>(generator.next()) * 40.0f / 32768.0f + 100.0f * std::cos(angle) - 20.0f;
  a.position[3] = 1.0f;
  return a;
}

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Angle 0 puts the eye at (radius, height, 0), and 90 degrees at about (0, height, radius).
void OnCircle(float angleDegrees, float radius, float height, float eye[3]) {
  eye[0] = radius * std::cos(angleDegrees * kDegToRad);
  eye[1] = height;
  eye[2] = radius * std::sin(angleDegrees * kDegToRad);
}
}  // namespace

void InstancingEye(float angleDegrees, float eye[3]) { OnCircle(angleDegrees, 140, 20, eye); }
void ParticlesEye(float angleDegrees, float eye[3]) { OnCircle(angleDegrees, 400, 200, eye); }

// A window without height would otherwise divide by zero; 800 x 600 gives about 1.33.
float InstancingAspect(std::int32_t width, std::int32_t height) {
  return height < 1 ? 1.0f : static_cast<float>(width) / static_cast<float>(height);
}

// The counts are printed as passed, and a line too long for size is cut.
void FormatAsteroidLine(char* out, std::size_t size, std::int32_t triangles, std::int32_t instances,
                        std::int32_t renderCalls) {
  Karvexnm::formatTruncated(out, size,
                            "Asteroid Belt: Num Triangles=%d - num Instances=%d - Render Calls=%d",
                            static_cast<int>(triangles), static_cast<int>(instances),
                            static_cast<int>(renderCalls));
}
void FormatParticlesLine(char* out, std::size_t size, std::int32_t particles) {
  Karvexnm::formatTruncated(out, size, "Particles=%d", static_cast<int>(particles));
}
