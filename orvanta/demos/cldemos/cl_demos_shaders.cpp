/*
 * Supplies the GLSL text for drawing the demos' points and lit surfaces. Each shader body is a
 * macro of string literals, and the function that returns it puts a version line in front by
 * literal concatenation, so both GLSL variants share one body. Vertex and fragment texts work in
 * pairs: the outputs of one must match the inputs of the other in name and type. The returned
 * pointers refer to string literals, so they stay valid for the whole run and must not be freed.
 */
#include "orvanta/demos/cldemos/cl_demos_shaders.h"

namespace {

// In_Position is a vec4, but an array with two floats per point is enough: OpenGL fills the absent
// z with 0 and w with 1. The text sets no attribute location, so In_Position and the uniform are
// tied to the program by name.
#define CLDEMO_POINT_VS_BODY                                   \
  "uniform mat4 WorldViewProjectionMatrix;\n"                  \
  "in vec4 In_Position;\n"                                     \
  "void main()\n"                                              \
  "{\n"                                                        \
  "  gl_Position = WorldViewProjectionMatrix * In_Position;\n" \
  "}\n"

// One uniform colours every point of a draw call, so a colour change needs no new vertex data.
#define CLDEMO_POINT_FS_BODY   \
  "uniform vec4 partColor;\n"  \
  "out vec4 Out_Color;\n"      \
  "void main()\n"              \
  "{\n"                        \
  "  Out_Color = partColor;\n" \
  "}\n"

// Lighting is worked out in view space. The light position goes through ViewMatrix only, so it
// stays put in the world while WorldMatrix turns the object. The camera is the origin of view
// space, which makes -position the vector to the eye. mat3(modelView) drops the translation and
// suits rotation and uniform scale; a non-uniform scale would tilt the normals.
#define CLDEMO_POSTFX_VS_BODY                                               \
  "uniform mat4 WorldMatrix;\n"                                             \
  "uniform mat4 ViewMatrix;\n"                                              \
  "uniform mat4 ProjectionMatrix;\n"                                        \
  "in vec4 In_Position;\n"                                                  \
  "in vec4 In_Normal;\n"                                                    \
  "out vec3 Vertex_Normal;\n"                                               \
  "out vec3 Vertex_LightDir;\n"                                             \
  "out vec3 Vertex_EyeVec;\n"                                               \
  "void main()\n"                                                           \
  "{\n"                                                                     \
  "  mat4 modelView = ViewMatrix * WorldMatrix;\n"                          \
  "  vec4 position = modelView * In_Position;\n"                            \
  "  Vertex_Normal = mat3(modelView) * In_Normal.xyz;\n"                    \
  "  vec4 light = ViewMatrix * vec4(20.0, 100.0, 500.0, 1.0);\n"            \
  "  Vertex_LightDir = light.xyz - position.xyz;\n"                         \
  "  Vertex_EyeVec = -position.xyz;\n"                                      \
  "  gl_Position = ProjectionMatrix * position;\n"                          \
  "}\n"

// The three vectors are normalised again here because interpolation across a triangle changes
// their length. Surfaces facing away from the light keep vec4(0.0), alpha included, and the
// lambert test also keeps highlights off them. max guards pow, which is undefined for a negative
// base. The exponent 90 makes a tight highlight: a dot product of 0.99 gives about 0.40, while
// 0.95 gives about 0.01.
#define CLDEMO_POSTFX_FS_BODY                                               \
  "in vec3 Vertex_Normal;\n"                                                \
  "in vec3 Vertex_LightDir;\n"                                              \
  "in vec3 Vertex_EyeVec;\n"                                                \
  "out vec4 Out_Color;\n"                                                   \
  "void main()\n"                                                           \
  "{\n"                                                                     \
  "  vec4 colour = vec4(0.0);\n"                                            \
  "  vec3 N = normalize(Vertex_Normal);\n"                                  \
  "  vec3 L = normalize(Vertex_LightDir);\n"                                \
  "  float lambert = dot(N, L);\n"                                          \
  "  if (lambert > 0.0) {\n"                                                \
  "    colour += vec4(0.9, 0.9, 0.8, 1.0) * vec4(0.9, 0.2, 0.2, 1.0) * lambert;\n" \
  "    vec3 E = normalize(Vertex_EyeVec);\n"                                \
  "    vec3 R = reflect(-L, N);\n"                                          \
  "    float specular = pow(max(dot(R, E), 0.0), 90.0);\n"                  \
  "    colour += vec4(0.96, 0.96, 0.96, 1.0) * vec4(0.9, 0.9, 0.9, 1.0) * specular * lambert;\n" \
  "  }\n"                                                                   \
  "  Out_Color = colour;\n"                                                 \
  "}\n"

// Same view-space scheme as the post-processing vertex shader, with the light at another world
// position. The normal gets w = 0 so that the translation in modelView does not move it.
#define CLDEMO_DEFORMER_VS_BODY                                             \
  "uniform mat4 WorldMatrix;\n"                                             \
  "uniform mat4 ViewMatrix;\n"                                              \
  "uniform mat4 ProjectionMatrix;\n"                                        \
  "in vec4 In_Position;\n"                                                  \
  "in vec4 In_Normal;\n"                                                    \
  "out vec3 Vertex_Normal;\n"                                               \
  "out vec3 Vertex_LightDir;\n"                                             \
  "out vec3 Vertex_EyeVec;\n"                                               \
  "void main()\n"                                                           \
  "{\n"                                                                     \
  "  mat4 modelView = ViewMatrix * WorldMatrix;\n"                          \
  "  vec4 position = modelView * In_Position;\n"                            \
  "  Vertex_Normal = (modelView * vec4(In_Normal.xyz, 0.0)).xyz;\n"         \
  "  vec4 light = ViewMatrix * vec4(-10.0, 20.0, 10.0, 1.0);\n"             \
  "  Vertex_LightDir = light.xyz - position.xyz;\n"                         \
  "  Vertex_EyeVec = -position.xyz;\n"                                      \
  "  gl_Position = ProjectionMatrix * position;\n"                          \
  "}\n"

// LIGHT must be a string literal holding three comma-separated numbers, as it is pasted between
// the neighbouring literals: "0.9, 0.9, 0.9" becomes vec4(0.9, 0.9, 0.9, 1.0). The quotes also
// keep its commas from splitting the macro argument. N is negated because the deformer's normals,
// as DeformerVertexReference computes them, have a negative y; without the minus the upper side
// would be lit as if it faced down.
#define CLDEMO_DEFORMER_FS_BODY(LIGHT)                                      \
  "uniform vec4 matDiffuse;\n"                                              \
  "in vec3 Vertex_Normal;\n"                                                \
  "in vec3 Vertex_LightDir;\n"                                              \
  "in vec3 Vertex_EyeVec;\n"                                                \
  "out vec4 Out_Color;\n"                                                   \
  "void main()\n"                                                           \
  "{\n"                                                                     \
  "  vec4 colour = vec4(0.0);\n"                                            \
  "  vec3 N = -normalize(Vertex_Normal);\n"                                 \
  "  vec3 L = normalize(Vertex_LightDir);\n"                                \
  "  float lambert = dot(N, L);\n"                                          \
  "  if (lambert > 0.0) {\n"                                                \
  "    colour += vec4(" LIGHT ", 1.0) * matDiffuse * lambert;\n"            \
  "    vec3 E = normalize(Vertex_EyeVec);\n"                                \
  "    vec3 R = reflect(-L, N);\n"                                          \
  "    float specular = pow(max(dot(R, E), 0.0), 90.0);\n"                  \
  "    colour += vec4(0.6, 0.6, 0.6, 1.0) * vec4(0.9, 0.9, 0.9, 1.0) * specular * lambert;\n" \
  "  }\n"                                                                   \
  "  Out_Color = colour;\n"                                                 \
  "}\n"

}  // namespace

// The version line has to come before any other GLSL statement and end in a newline, since a
// directive takes up its whole line. Any variant other than V140 gets the 150 core text, here and
// in the functions below.
const char* PointVertexSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POINT_VS_BODY
                                : "#version 150 core\n" CLDEMO_POINT_VS_BODY;
}

const char* PointFragmentSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POINT_FS_BODY
                                : "#version 150 core\n" CLDEMO_POINT_FS_BODY;
}

const char* PostFxLitVertexSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POSTFX_VS_BODY
                                : "#version 150 core\n" CLDEMO_POSTFX_VS_BODY;
}

const char* PostFxLitFragmentSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POSTFX_FS_BODY
                                : "#version 150 core\n" CLDEMO_POSTFX_FS_BODY;
}

const char* DeformerLitVertexSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_DEFORMER_VS_BODY
                                : "#version 150 core\n" CLDEMO_DEFORMER_VS_BODY;
}

// Unlike the other pairs, the two variants differ in more than the version line: V140 has a
// neutral light and the other a reddish one. For a surface facing the light with matDiffuse (1,
// 0.5, 1), the diffuse part is (0.9, 0.45, 0.9) in the first and (0.8, 0.2, 0.4) in the second.
const char* DeformerLitFragmentSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_DEFORMER_FS_BODY("0.9, 0.9, 0.9")
                                : "#version 150 core\n" CLDEMO_DEFORMER_FS_BODY("0.8, 0.4, 0.4");
}
