// Shader texts of the OpenCL demos, in "#version 140" and "#version 150 core"
// variants (chosen by the context's minor version).
#pragma once

#include "orvanta/demos/gl3kit/kit_shaders.h"

// Points at window-pixel positions ("In_Position", "WorldViewProjectionMatrix")
// in the uniform colour "partColor".
const char* PointVertexSource(GlslVariant v);
const char* PointFragmentSource(GlslVariant v);
