/*
 * Computes and formats the plain values the engine demos draw with, without calling OpenGL or the
 * engine. The functions keep no state: callers pass in times, counts or sizes and get the result
 * back by value or in arrays and buffers they own. The camera angle, for example, stays with the
 * caller, who has it advanced by one function and turned into an eye position by another. Text is
 * written through bounded formatters, so each buffer travels with its size.
 */
#include "orvanta/demos/engine/engine_demo_rules.h"

#include <cmath>
#include <cstring>

#include "karvex/safe_text.h"

const char kEngineRenderWindowFailedText[] = "could not create a render window.";
const char kFurNeedsGl20Text[] = "Fur demo requires the support of OpenGL 2.0.";
const char kFurColourMissingText[] =
    "Could not load fur color texture. Fur Benchmark startup failed.";
const char kSimpleMeshNeedsGl12Text[] = "This demo requires the support OpenGL 1.2.";
const char kFurColourTexturePath[] = "media/textures/fur_color.jpg";

FurShell FurShellAt(const FurSettings& s, std::int32_t i) {
  FurShell shell{};
  const float count = static_cast<float>(s.shellCount);
  // The i + 1 keeps the first shell clear of the base and lets the last reach exactly 1. With the
  // default settings shell 0 gets layer 0.01, length 0.2 and texture 0, shell 55 gets 0.56, 11.2
  // and 5, and shell 99 gets 1, 20 and 9.
  shell.layer = static_cast<float>(i + 1) / count;
  shell.length = shell.layer * s.furLength;
  shell.texture = static_cast<std::int32_t>(static_cast<float>(i) / count *
                                            static_cast<float>(s.layerTextureCount));
  // The upper clamp has to come first: a texture count of 0 gives -1 here, which the next line
  // raises to 0.
  if (shell.texture >= s.layerTextureCount) shell.texture = s.layerTextureCount - 1;
  if (shell.texture < 0) shell.texture = 0;
  return shell;
}

void CelColoursAt(float t, float diffuse[4], float specular[4]) {
  // Adding 1 and halving maps the waves from -1..1 to 0..1, so specular runs from 0.1 to 1.1. At t
  // = 0 diffuse is (1, 0.5, 1, 0) and specular (1.1, 0.6, 1.1, 0).
  diffuse[0] = (std::cos(0.9f * t) + 1.0f) / 2.0f;
  diffuse[1] = (std::sin(1.1f * t) + 1.0f) / 2.0f;
  diffuse[2] = (std::cos(-1.2f * t) + 1.0f) / 2.0f;
  diffuse[3] = 0.0f;
  for (int i = 0; i < 3; ++i) specular[i] = diffuse[i] + 0.1f;
  specular[3] = 0.0f;
}

void CelStartColours(std::uint32_t demoId, float diffuse[4], float specular[4]) {
  const bool gold = demoId == 1;
  const float d[4] = {0.8f, gold ? 0.6f : 0.1f, 0.0f, 1.0f};
  const float s[4] = {gold ? 0.6f : 0.8f, gold ? 0.6f : 0.2f, gold ? 0.4f : 0.2f, 1.0f};
  // The size comes from the local array; the parameter is only a pointer, and its sizeof would not
  // cover four floats.
  std::memcpy(diffuse, d, sizeof d);
  std::memcpy(specular, s, sizeof s);
}

float SimpleMeshAdvanceAngle(float angleDegrees, std::uint32_t dtMs) {
  // 16 ms adds 0.16 degrees. The angle is not wrapped at 360, which the periodic sine and cosine
  // in SimpleMeshEye do not need.
  return angleDegrees + static_cast<float>(dtMs) * 0.001f * 10.0f;
}

void SimpleMeshEye(float angleDegrees, float eye[3]) {
  const float a = angleDegrees * 0.017453292f;
  eye[0] = 150.0f * std::cos(a);
  eye[1] = 60.0f;
  eye[2] = 150.0f * std::sin(a);
}

bool SimpleMeshRefuses(std::int32_t glMajor, std::int32_t glMinor) {
  // The minor number counts only within major 1, so 1.1 is refused while 2.0 passes despite its
  // minor of 0.
  return glMajor == 1 && glMinor < 2;
}

void FormatEngineHud(EngineHudLines& out, std::uint32_t fpsLast, std::uint32_t fpsMax,
                     std::uint32_t fpsMin, std::uint32_t fpsAvg, const char* renderer,
                     std::int32_t samples, std::uint32_t frameCount, std::uint32_t totalMs,
                     std::int32_t polygons) {
  using Karvexnm::formatTruncated;
  formatTruncated(out.current, sizeof out.current, "Current FPS: %d", static_cast<int>(fpsLast));
  formatTruncated(out.stats, sizeof out.stats, "FPS: Max: %d - Min: %d - Avg: %d",
                  static_cast<int>(fpsMax), static_cast<int>(fpsMin), static_cast<int>(fpsAvg));
  formatTruncated(out.renderer, sizeof out.renderer, "Renderer: %s - MSAA=%dX",
                  renderer ? renderer : "", static_cast<int>(samples));
  formatTruncated(out.frames, sizeof out.frames, "Frames=%d - Elapsed time=%4.1f sec",
                  static_cast<int>(frameCount), static_cast<double>(totalMs) * 0.001);
  formatTruncated(out.polygons, sizeof out.polygons, "Polygons=%d", static_cast<int>(polygons));
}

void FormatEngineHudFrameTimes(char* out, std::size_t size, std::uint32_t low1Fps,
                               std::uint32_t p99TenthsMs) {
  // The doubled percent sign prints as one, and 167 tenths print as 16.7 ms.
  Karvexnm::formatTruncated(out, size, "1%% low: %d fps - P99: %.1f ms", static_cast<int>(low1Fps),
                            p99TenthsMs / 10.0);
}

bool ProgramRelativePath(char* out, std::size_t size, const char* programFile,
                         const char* relative) {
  if (size == 0) return false;
  out[0] = '\0';
  if (!programFile || !relative) return false;
  const char* slash = std::strrchr(programFile, '\\');
  const char* forward = std::strrchr(programFile, '/');
  // The later of the two separators ends the folder, so paths that mix both kinds work.
  if (!slash || (forward && forward > slash)) slash = forward;
  if (!slash) return false;
  const std::size_t folder = static_cast<std::size_t>(slash - programFile) + 1;
  // Checked before anything is copied, so a path is never cut short. "C:\app\demo.exe" with
  // "media/x.jpg" needs 7 + 11 + 1 = 19 bytes.
  if (folder + std::strlen(relative) + 1 > size) return false;
  Karvexnm::copyTruncatedN(out, size, programFile, folder);
  Karvexnm::appendTruncated(out, size, relative);
  return true;
}

void LogoCentre(std::int32_t clientWidth, std::int32_t clientHeight, float centre[2]) {
  // 64 is half the quad, which puts its edges on the window's edges: a client area of 800 x 600
  // gives (336, -236).
  centre[0] = static_cast<float>(clientWidth) / 2.0f - 64.0f;
  centre[1] = -static_cast<float>(clientHeight) / 2.0f + 64.0f;
}

void FormatTrianglesLine(char* out, std::size_t size, std::int32_t triangles) {
  Karvexnm::formatTruncated(out, size, "Triangles=%d", static_cast<int>(triangles));
}
