#include "orvanta/demos/cldemos/cl_demos_shaders.h"

namespace {

#define CLDEMO_POINT_VS_BODY                                   \
  "uniform mat4 WorldViewProjectionMatrix;\n"                  \
  "in vec4 In_Position;\n"                                     \
  "void main()\n"                                              \
  "{\n"                                                        \
  "  gl_Position = WorldViewProjectionMatrix * In_Position;\n" \
  "}\n"

#define CLDEMO_POINT_FS_BODY   \
  "uniform vec4 partColor;\n"  \
  "out vec4 Out_Color;\n"      \
  "void main()\n"              \
  "{\n"                        \
  "  Out_Color = partColor;\n" \
  "}\n"

}  // namespace

const char* PointVertexSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POINT_VS_BODY
                                : "#version 150 core\n" CLDEMO_POINT_VS_BODY;
}

const char* PointFragmentSource(GlslVariant v) {
  return v == GlslVariant::V140 ? "#version 140\n" CLDEMO_POINT_FS_BODY
                                : "#version 150 core\n" CLDEMO_POINT_FS_BODY;
}
