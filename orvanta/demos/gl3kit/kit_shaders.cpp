/*
 * Builds complete GLSL texts at compile time by joining a #version line to a shared body, one body
 * for each shader. The bodies are macros because only adjacent string literals are joined by the
 * compiler. Each function picks one of three finished literals by variant, so callers get static
 * text that they must not free.
 */
#include "orvanta/demos/gl3kit/kit_shaders.h"

namespace {

// The uniform and input names are looked up as strings by LogoOverlay::Create, so a rename has to
// be made in both places. Vertex_Color carries the texture coordinate here, not a colour.
#define KIT_TEXTURE_VS_BODY                                   \
  "uniform mat4 WorldViewProjectionMatrix;\n"                 \
  "in vec4 In_Position;\n"                                    \
  "in vec4 In_UV;\n"                                          \
  "out vec4 Vertex_Color;\n"                                  \
  "void main()\n"                                             \
  "{\n"                                                       \
  "  Vertex_Color = In_UV;\n"                                 \
  "  gl_Position = WorldViewProjectionMatrix * In_Position;\n" \
  "}\n"

// Alpha is fixed at 1.0, so any alpha in the texture has no effect. Vertex_Color must keep the
// name and type of the vertex shader's output, or the program does not link.
#define KIT_TEXTURE_FS_BODY                                   \
  "uniform sampler2D colorMap;\n"                             \
  "in vec4 Vertex_Color;\n"                                   \
  "out vec4 Out_Color;\n"                                     \
  "void main()\n"                                             \
  "{\n"                                                       \
  "  Out_Color = vec4(texture(colorMap, Vertex_Color.xy).rgb, 1.0);\n" \
  "}\n"

#define KIT_FLAT_VS_BODY                                      \
  "uniform mat4 WorldViewProjectionMatrix;\n"                 \
  "in vec4 In_Position;\n"                                    \
  "in vec4 In_Color;\n"                                       \
  "out vec4 Vertex_Color;\n"                                  \
  "void main()\n"                                             \
  "{\n"                                                       \
  "  Vertex_Color = In_Color;\n"                              \
  "  gl_Position = WorldViewProjectionMatrix * In_Position;\n" \
  "}\n"

// The colour is interpolated across the face: halfway between a red and a blue vertex it is (0.5,
// 0, 0.5).
#define KIT_FLAT_FS_BODY                                      \
  "in vec4 Vertex_Color;\n"                                   \
  "out vec4 Out_Color;\n"                                     \
  "void main()\n"                                             \
  "{\n"                                                       \
  "  Out_Color = Vertex_Color;\n"                             \
  "}\n"

// Anything other than V140 and V150 falls through to c, the 400 core text.
const char* Pick(GlslVariant v, const char* a, const char* b, const char* c) {
  return v == GlslVariant::V140 ? a : v == GlslVariant::V150 ? b : c;
}

}  // namespace

const char* TextureVertexSource(GlslVariant v) {
  return Pick(v, "#version 140\n" KIT_TEXTURE_VS_BODY, "#version 150 core\n" KIT_TEXTURE_VS_BODY,
              "#version 400 core\n" KIT_TEXTURE_VS_BODY);
}
const char* TextureFragmentSource(GlslVariant v) {
  return Pick(v, "#version 140\n" KIT_TEXTURE_FS_BODY, "#version 150 core\n" KIT_TEXTURE_FS_BODY,
              "#version 400 core\n" KIT_TEXTURE_FS_BODY);
}
const char* FlatColourVertexSource(GlslVariant v) {
  return Pick(v, "#version 140\n" KIT_FLAT_VS_BODY, "#version 150 core\n" KIT_FLAT_VS_BODY,
              "#version 400 core\n" KIT_FLAT_VS_BODY);
}
const char* FlatColourFragmentSource(GlslVariant v) {
  return Pick(v, "#version 140\n" KIT_FLAT_FS_BODY, "#version 150 core\n" KIT_FLAT_FS_BODY,
              "#version 400 core\n" KIT_FLAT_FS_BODY);
}
