// Platform-neutral parts of the OpenGL 3 and 4 demos: titles, version
// checks, the torus lights, the tessellation levels and the demos' shaders.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTorusLightCount = 13;

void FormatTriangleTitle(char* out, std::size_t size, int major, int minor, std::uint32_t threadId,
                         std::uint32_t fps);
void FormatTorusTitle(char* out, std::size_t size, int major, int minor, std::uint32_t threadId,
                      std::uint32_t fps);
void FormatTessellationTitle(char* out, std::size_t size, int major, int minor,
                             std::uint32_t threadId, std::uint32_t fps);

// 3.1 or more (triangle, torus) / 4.0 or more (tessellation).
inline bool MeetsGl31(int major, int minor) { return major > 3 || (major == 3 && minor != 0); }
inline bool MeetsGl40(int major) { return major >= 4; }

constexpr char kNeedsGl31Text[] = "Ouch! This demo requires at least an OpenGL 3.1 support.\n\rBye...";
constexpr char kNeedsGl40Text[] = "Ouch! This demo requires at least an OpenGL 4.0 support.\n\rBye...";

// The 13 lights from the C library's rand(), in the demo's order: positions
// (4 floats each, w = 1) and colours (4 floats each, alpha 1).
void GenerateTorusLights(int (*randomValue)(), float positions[kTorusLightCount * 4],
                         float colours[kTorusLightCount * 4]);

// Tessellation levels at t seconds: outer sin(t) x 28 + 32, inner cos(t) x 30 + 32.
float TessLevelOuter(float seconds);
float TessLevelInner(float seconds);

// Shader texts. `glsl150` chooses "#version 150 core" over "#version 140";
// `radeonFix` bounds the torus's light loops by the constant 13.
const char* TorusVertexSource(bool glsl150, bool radeonFix);
const char* TorusFragmentSource(bool glsl150, bool radeonFix);
const char* TessVertexSource();
const char* TessControlSource();
const char* TessEvaluationSource();
const char* TessFragmentSource();
