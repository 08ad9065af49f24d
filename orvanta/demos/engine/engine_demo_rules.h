// Plain rules of the engine-based demos (fur, cel shading, simple mesh):
// their texts, the shell schedule of the fur, the cel colour drift, the
// simple mesh's camera circle, the HUD lines and the program-relative paths.
#pragma once

#include <cstddef>
#include <cstdint>

// Messages of the set-ups.
extern const char kEngineRenderWindowFailedText[];  // "could not create a render window."
extern const char kFurNeedsGl20Text[];
extern const char kFurColourMissingText[];
extern const char kSimpleMeshNeedsGl12Text[];
extern const char kFurColourTexturePath[];  // relative to the program folder

// Fur settings: program-wide values of the fur demo.
struct FurSettings {
  float furLength = 20.0f;
  std::int32_t shellCount = 100;
  std::int32_t layerTextureCount = 10;
  std::int32_t layerTextureSize = 512;
  std::int32_t hairDensity = 350000;
};

// Shell i of shellCount: t = (i + 1) / shellCount ("Layer", and FurLength = t x
// furLength) and the layer texture trunc(i / shellCount x layerTextureCount).
struct FurShell {
  float layer;
  float length;
  std::int32_t texture;
};
FurShell FurShellAt(const FurSettings& s, std::int32_t i);

// Cel material colours at t seconds: diffuse ((cos 0.9t + 1) / 2,
// (sin 1.1t + 1) / 2, (cos(-1.2t) + 1) / 2, 0); specular the same plus 0.1
// on the first three components.
void CelColoursAt(float t, float diffuse[4], float specular[4]);
// The starting colours of the cel material: gold for the first engine demo
// of the program (demoId 1), red otherwise.
void CelStartColours(std::uint32_t demoId, float diffuse[4], float specular[4]);

// The simple mesh's camera: angle += dtMs x 0.001 x 10 degrees; eye on a
// circle of radius 150 at height 60.
float SimpleMeshAdvanceAngle(float angleDegrees, std::uint32_t dtMs);
void SimpleMeshEye(float angleDegrees, float eye[3]);
// True when the library's OpenGL version is below 1.2 (major 1, minor < 2).
bool SimpleMeshRefuses(std::int32_t glMajor, std::int32_t glMinor);

// The HUD lines every engine demo writes (one buffer each).
struct EngineHudLines {
  char current[64];
  char stats[96];
  char renderer[320];
  char frames[96];
  char polygons[64];
};
void FormatEngineHud(EngineHudLines& out, std::uint32_t fpsLast, std::uint32_t fpsMax,
                     std::uint32_t fpsMin, std::uint32_t fpsAvg, const char* renderer,
                     std::int32_t samples, std::uint32_t frameCount, std::uint32_t totalMs,
                     std::int32_t polygons);

// The HUD's frame-time line below the others: "1% low: %d fps - P99: %.1f ms"
// (the 1% low as the average of the slowest 1% of frames, P99 given in
// tenths of a millisecond).
void FormatEngineHudFrameTimes(char* out, std::size_t size, std::uint32_t low1Fps,
                               std::uint32_t p99TenthsMs);

// programFile's folder (up to and including its last '\\' or '/') followed by
// relative; false (empty text) when the result does not fit or programFile
// has no folder.
bool ProgramRelativePath(char* out, std::size_t size, const char* programFile, const char* relative);

// Centre of the logo quad (128 x 128) in overlay coordinates (origin at the
// window centre, y up): the lower right corner.
void LogoCentre(std::int32_t clientWidth, std::int32_t clientHeight, float centre[2]);

// The HUD's fifth line of the demos that count triangles: "Triangles=%d".
void FormatTrianglesLine(char* out, std::size_t size, std::int32_t triangles);
