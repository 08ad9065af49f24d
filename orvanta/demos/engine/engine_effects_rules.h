// Plain rules of the instancing, point-sprite and vertex displacement demos:
// their texts, the asteroid belt's start values, the cameras' circles and
// the HUD's fifth lines.
#pragma once

#include "orvanta/demos/engine/engine_demo_rules.h"

#include <cstddef>
#include <cstdint>

namespace Maravel_nsp {
class mvLcg;
}

// Messages of the set-ups.
extern const char kInstancingNeedsHardwareText[];
extern const char kInstancingShadersFailedText[];   // "Could not create effect shaders."
extern const char kInstancingSkyboxFailedText[];    // "Could not load skybox."
extern const char kInstancingTexturesFailedText[];  // "Could not load textures."
extern const char kInstancingMeshesFailedText[];    // "Could not init meshes."
extern const char kParticlesNeedGl20Text[];
extern const char kParticlesNeedPointSpritesText[];
extern const char kParticlesTexturesFailedText[];
extern const char kVtfNeedsGl20Text[];
extern const char kVtfNeedsVertexTexturesText[];
extern const char kVtfTexturesFailedText[];
// Program-relative media files.
extern const char* const kSkyboxFacePaths[6];  // right, left, front, back, top, bottom
extern const std::int32_t kSkyboxFaceCodes[6]; // the engine's face codes of those files
extern const char kPlanetTexturePath[];
extern const char kAsteroidTexturePath[];
extern const char kRingTexturePath[];
extern const char kParticleGroundTexturePath[];
extern const char kParticleSpriteTexturePath[];

// The asteroid belt.
constexpr std::int32_t kAsteroidCount = 10000;
struct AsteroidStart {
  float euler[3];     // degrees
  float spin[3];      // degrees per second
  float position[4];  // source position, w = 1
};
// Asteroid i's start values from the generator, drawn in this order: Euler
// angles r x 60/32768 - 30 (three), angular speeds r x 20/32768 - 10
// (three), then with a = i x 0.0006283185: x = r x 40/32768 + 100 sin a - 20,
// y = r x 10/32768 - 5, z = r x 40/32768 + 100 cos a - 20.
AsteroidStart NextAsteroid(Maravel_nsp::mvLcg& generator, std::int32_t i);

// Cameras on circles: the instancing demo's eye (140 cos, 20, 140 sin) of
// the angle in degrees, which grows by one degree a second; the particle
// demo's (400 cos, 200, 400 sin), growing by ten degrees a second.
void InstancingEye(float angleDegrees, float eye[3]);
void ParticlesEye(float angleDegrees, float eye[3]);
// The instancing camera's aspect: width / height, 1 when the height is below 1.
float InstancingAspect(std::int32_t width, std::int32_t height);

// The HUD's fifth lines.
void FormatAsteroidLine(char* out, std::size_t size, std::int32_t triangles, std::int32_t instances,
                        std::int32_t renderCalls);
void FormatParticlesLine(char* out, std::size_t size, std::int32_t particles);
