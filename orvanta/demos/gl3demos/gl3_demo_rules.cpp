/*
 * Holds the parts of the kit demos that need no window or GL context: caption texts, the torus
 * lights, the tessellation levels and the GLSL sources. The torus shaders are assembled from
 * shared macro pieces into four variants per stage, which differ in their version header and in
 * how the light loop is bounded. Callers pick a variant through two flags, compile the text and
 * supply the uniforms it declares. Nothing here keeps state between calls.
 */
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"

#include <cmath>

#include "karvex/safe_text.h"

// The casts match the %d conversions; a thread id above 2147483647 would print as a negative
// number.
void FormatTriangleTitle(char* out, std::size_t size, int major, int minor, std::uint32_t threadId,
                         std::uint32_t fps) {
  Karvexnm::formatTruncated(out, size, "%s - OpenGL %d.%d - Triangle of Death - ThreadID=%d - FPS=%d",
                            "Orvanta", major, minor, static_cast<int>(threadId),
                            static_cast<int>(fps));
}

void FormatTorusTitle(char* out, std::size_t size, int major, int minor, std::uint32_t threadId,
                      std::uint32_t fps) {
  Karvexnm::formatTruncated(out, size, "%s - OpenGL %d.%d - Illuminated Torus - ThreadID=%d - FPS=%d",
                            "Orvanta", major, minor, static_cast<int>(threadId),
                            static_cast<int>(fps));
}

// Unlike the other two titles, the frame rate comes before the version, so the argument order
// differs too.
void FormatTessellationTitle(char* out, std::size_t size, int major, int minor,
                             std::uint32_t threadId, std::uint32_t fps) {
  Karvexnm::formatTruncated(out, size, "%s - FPS=%d - OpenGL %d.%d - Tessellation of Death - ThreadID=%d",
                            "Orvanta", static_cast<int>(fps), major, minor,
                            static_cast<int>(threadId));
}

// Fills four floats per light in both arrays. Each light takes six random values in a fixed order,
// three for direction and then red, green and blue, so the same sequence reproduces the same
// lights. The divisors suit a source that returns 0 to 32767, as the Windows rand does.
void GenerateTorusLights(int (*randomValue)(), float positions[kTorusLightCount * 4],
                         float colours[kTorusLightCount * 4]) {
  for (int i = 0; i < kTorusLightCount; ++i) {
    float d[3];
    // Maps 0 to -1, 16384 to 0 and 32767 to just under 1.
    for (float& c : d) c = static_cast<float>(randomValue()) / 16384.0f - 1.0f;
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Scales the direction to length 20, placing the light on a sphere around the origin. Three
    // draws of 16384 give length zero; the test then puts the light at the origin instead of
    // dividing by zero.
    for (int k = 0; k < 3; ++k) positions[4 * i + k] = len > 0.0f ? d[k] / len * 20.0f : 0.0f;
    positions[4 * i + 3] = 1.0f;
    // Red and green run from 0.1 to about 0.6, while blue below reaches about 0.8, so the lights
    // lean towards blue. The 0.1 floor keeps every channel above black.
    colours[4 * i + 0] = static_cast<float>(randomValue()) / 65536.0f + 0.1f;
    colours[4 * i + 1] = static_cast<float>(randomValue()) / 65536.0f + 0.1f;
    colours[4 * i + 2] = static_cast<float>(randomValue()) * 0.7f / 32768.0f + 0.1f;
    colours[4 * i + 3] = 1.0f;
  }
}

// Swings between 4 and 60, and the inner level below between 2 and 62. Both stay above zero, where
// an outer level would discard the patch, and under 64, the smallest maximum OpenGL 4.0 allows. At
// 0 seconds they are 32 and 62.
float TessLevelOuter(float seconds) { return std::sin(seconds) * 28.0f + 32.0f; }
float TessLevelInner(float seconds) { return std::cos(seconds) * 30.0f + 32.0f; }

namespace {

// Leaves main open so that a variant can add its own loop header before TORUS_VS_END. Light
// vectors are formed in view space, yet lightsPosition is not multiplied by ViewMatrix, so the
// caller must supply it in view space. Using mat3(modelView) for normals holds only while the
// matrices have no non-uniform scale. The array size 13 is repeated in the fragment piece and the
// fixed loops, and all must change together.
#define TORUS_VS_COMMON                                                   \
  "uniform mat4 WorldMatrix;\n"                                           \
  "uniform mat4 ViewMatrix;\n"                                            \
  "uniform mat4 ProjectionMatrix;\n"                                      \
  "uniform vec4 lightsPosition[13];\n"                                    \
  "in vec4 In_Position;\n"                                                \
  "in vec4 In_Normal;\n"                                                  \
  "in vec4 In_Color;\n"                                                   \
  "out vec3 Vertex_Normal;\n"                                             \
  "out vec3 Vertex_Eye;\n"                                                \
  "out vec3 Vertex_LightDir[13];\n"                                       \
  "out vec4 Vertex_Color;\n"                                              \
  "void main()\n"                                                         \
  "{\n"                                                                   \
  "  mat4 modelView = ViewMatrix * WorldMatrix;\n"                        \
  "  vec4 viewPos = modelView * In_Position;\n"                           \
  "  gl_Position = ProjectionMatrix * viewPos;\n"                         \
  "  Vertex_Normal = mat3(modelView) * In_Normal.xyz;\n"                  \
  "  Vertex_Eye = -viewPos.xyz;\n"                                        \
  "  Vertex_Color = In_Color;\n"

// The first line is the whole body of the unbraced loop placed before it; the brace closes main.
#define TORUS_VS_END                                                      \
  "    Vertex_LightDir[i] = lightsPosition[i].xyz - viewPos.xyz;\n"       \
  "}\n"

// Interpolation across a triangle changes the length of the normal and eye vectors, hence the
// normalising here. Main is again left open for the loop.
#define TORUS_FS_COMMON                                                   \
  "uniform vec4 lightsDiffuse[13];\n"                                     \
  "in vec3 Vertex_Normal;\n"                                              \
  "in vec3 Vertex_Eye;\n"                                                 \
  "in vec3 Vertex_LightDir[13];\n"                                        \
  "out vec4 Out_Color;\n"                                                 \
  "void main()\n"                                                         \
  "{\n"                                                                   \
  "  const vec3 materialDiffuse = vec3(0.8, 0.8, 0.8);\n"                 \
  "  const vec3 materialSpecular = vec3(0.9, 0.9, 0.9);\n"                \
  "  vec3 N = normalize(Vertex_Normal);\n"                                \
  "  vec3 E = normalize(Vertex_Eye);\n"                                   \
  "  vec3 colour = vec3(0.0);\n"

// Lights behind the surface add nothing. The diffuse part ignores the light's colour: each light
// facing the surface squarely adds 0.1 * 0.8 = 0.08, so thirteen reach at most 1.04. The light's
// colour shows only in the highlight, which the exponent 90 keeps small.
#define TORUS_FS_LOOP_BODY                                                \
  "  {\n"                                                                 \
  "    vec3 L = normalize(Vertex_LightDir[i]);\n"                         \
  "    float NdotL = dot(N, L);\n"                                        \
  "    if (NdotL > 0.0)\n"                                                \
  "    {\n"                                                               \
  "      vec3 R = reflect(-L, N);\n"                                      \
  "      colour += vec3(0.1) * materialDiffuse * NdotL;\n"                \
  "      colour += lightsDiffuse[i].rgb * materialSpecular *\n"           \
  "                pow(max(dot(R, E), 0.0), 90.0) * NdotL;\n"             \
  "    }\n"                                                               \
  "  }\n"                                                                 \
  "  Out_Color = vec4(colour, 1.0);\n"                                    \
  "}\n"

const char kTorusVs140Fix[] = "#version 140\n" TORUS_VS_COMMON
    "  for (int i = 0; i < 13; ++i)\n" TORUS_VS_END;
// Here numLights must not exceed 13, the size of the arrays it indexes. A uniform left unset is 0,
// and the loop then does not run.
const char kTorusVs140Uniform[] = "#version 140\nuniform int numLights;\n" TORUS_VS_COMMON
    "  for (int i = 0; i < numLights; ++i)\n" TORUS_VS_END;
const char kTorusVs150Fix[] = "#version 150 core\n" TORUS_VS_COMMON
    "  for (int i = 0; i < 13; ++i)\n" TORUS_VS_END;
const char kTorusVs150Uniform[] = "#version 150 core\nuniform int numLights;\n" TORUS_VS_COMMON
    "  for (int i = 0; i < numLights; ++i)\n" TORUS_VS_END;

const char kTorusFs140Fix[] = "#version 140\nuniform int numLights;\n" TORUS_FS_COMMON
    "  for (int i = 0; i < 13; ++i)\n" TORUS_FS_LOOP_BODY;
const char kTorusFs140Uniform[] = "#version 140\nuniform int numLights;\n" TORUS_FS_COMMON
    "  for (int i = 0; i < numLights; ++i)\n" TORUS_FS_LOOP_BODY;
const char kTorusFs150Fix[] = "#version 150 core\n" TORUS_FS_COMMON
    "  for (int i = 0; i < 13; ++i)\n" TORUS_FS_LOOP_BODY;
const char kTorusFs150Uniform[] = "#version 150 core\nuniform int numLights;\n" TORUS_FS_COMMON
    "  for (int i = 0; i < numLights; ++i)\n" TORUS_FS_LOOP_BODY;

// Positions leave this stage already in clip space, so the later stages apply no matrix.
const char kTessVs[] =
    "#version 400 core\n"
    "uniform mat4 WorldViewProjectionMatrix;\n"
    "in vec4 In_Position;\n"
    "void main()\n"
    "{\n"
    "  gl_Position = WorldViewProjectionMatrix * In_Position;\n"
    "}\n";

// Runs once per corner and passes the position through. The colour follows clip-space y: at p.y =
// 0 the sine is 0 and red and green are both 0.5, while a sine of 1 gives pure green. A triangle
// patch uses three outer levels and one inner, and each invocation writes the same values.
const char kTessTcs[] =
    "#version 400 core\n"
    "layout(vertices = 3) out;\n"
    "uniform float tessLevelOuter;\n"
    "uniform float tessLevelInner;\n"
    "out vec4 Control_Color[];\n"
    "void main()\n"
    "{\n"
    "  vec4 p = gl_in[gl_InvocationID].gl_Position;\n"
    "  gl_out[gl_InvocationID].gl_Position = p;\n"
    "  float y = (1.0 + sin(p.y)) * 0.5;\n"
    "  Control_Color[gl_InvocationID] = vec4(1.0 - y, y, 0.0, 1.0);\n"
    "  gl_TessLevelOuter[0] = tessLevelOuter;\n"
    "  gl_TessLevelOuter[1] = tessLevelOuter;\n"
    "  gl_TessLevelOuter[2] = tessLevelOuter;\n"
    "  gl_TessLevelInner[0] = tessLevelInner;\n"
    "}\n";

// gl_TessCoord holds three weights that add up to 1, so each new vertex is a blend of the corners:
// (1, 0, 0) returns corner 0 exactly. The new points stay in the plane of the patch.
const char kTessTes[] =
    "#version 400 core\n"
    "layout(triangles, equal_spacing, ccw) in;\n"
    "in vec4 Control_Color[];\n"
    "out vec4 Vertex_Color;\n"
    "void main()\n"
    "{\n"
    "  vec3 b = gl_TessCoord;\n"
    "  gl_Position = b.x * gl_in[0].gl_Position + b.y * gl_in[1].gl_Position +\n"
    "                b.z * gl_in[2].gl_Position;\n"
    "  Vertex_Color = b.x * Control_Color[0] + b.y * Control_Color[1] + b.z * Control_Color[2];\n"
    "}\n";

const char kTessFs[] =
    "#version 400 core\n"
    "in vec4 Vertex_Color;\n"
    "out vec4 Out_Color;\n"
    "void main()\n"
    "{\n"
    "  Out_Color = Vertex_Color;\n"
    "}\n";

}  // namespace

// With radeonFix the loop bound is the constant 13; without it the caller must set numLights. Pass
// the same flags to TorusFragmentSource, so that both stages share a GLSL version and light count.
const char* TorusVertexSource(bool glsl150, bool radeonFix) {
  if (glsl150) return radeonFix ? kTorusVs150Fix : kTorusVs150Uniform;
  return radeonFix ? kTorusVs140Fix : kTorusVs140Uniform;
}
const char* TorusFragmentSource(bool glsl150, bool radeonFix) {
  if (glsl150) return radeonFix ? kTorusFs150Fix : kTorusFs150Uniform;
  return radeonFix ? kTorusFs140Fix : kTorusFs140Uniform;
}
// These four return pointers to static text, which stays valid for the whole run and must not be
// freed.
const char* TessVertexSource() { return kTessVs; }
const char* TessControlSource() { return kTessTcs; }
const char* TessEvaluationSource() { return kTessTes; }
const char* TessFragmentSource() { return kTessFs; }
