// Shader texts of the OpenCL demos, in "#version 140" and "#version 150 core"
// variants (chosen by the context's minor version).
#pragma once

#include "orvanta/demos/gl3kit/kit_shaders.h"

// Points at window-pixel positions ("In_Position", "WorldViewProjectionMatrix")
// in the uniform colour "partColor".
const char* PointVertexSource(GlslVariant v);
const char* PointFragmentSource(GlslVariant v);

// The post-processing demo's lit torus: "In_Position", "In_Normal",
// "WorldMatrix", "ViewMatrix", "ProjectionMatrix"; per-pixel Phong without
// ambient term, light at world (20, 100, 500).
const char* PostFxLitVertexSource(GlslVariant v);
const char* PostFxLitFragmentSource(GlslVariant v);

// The surface deformer's lit surface: "In_Position", "In_Normal",
// "WorldMatrix", "ViewMatrix", "ProjectionMatrix", "matDiffuse"; light at
// world (-10, 20, 10), the Lambert term taken as -N.L (the kernel's normals
// point down).
const char* DeformerLitVertexSource(GlslVariant v);
const char* DeformerLitFragmentSource(GlslVariant v);
