// The catalogue entries of the engine-based demos, in list order (entries 3
// to 10 of the OpenGL list), with what "Start |>" requires of the probe
// before handing them to the launcher. Each demo checks again in its own
// set-up, with its own texts.
#pragma once

#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demos.h"

inline constexpr DemoEntry kEngineDemoEntries[] = {
    {"GL 2.1 - Furry Cube",
     "This demo shows a fur rendering using a multipass algorithm + GLSL Shader.\r\nThis demo "
     "requires a NVIDIA Geforce 5+\r\nor an ATI Radeon 9600+.",
     "/benchmarks/fur/",
     GlRequires(Karvexnm::kFlagGl20, "This demo requires the support of OpenGL 2.0."),
     FurDemo},
    {"GL 2.1 - HDR, DoF and RadialBlur",
     "This demo shows a mesh rendered with High Dynamic Range (HDR), Depth of Field (DoF), radial "
     "blur and a little bit of chromatic aberration.\r\nThis demo requires at least 2 render "
     "targets\n\r(NVIDIA Geforce 6 and higher, ATI Radeon 1k\r\nand higher or S3 Graphics Chrome "
     "430 GT).",
     "",
     GlRequiresTwoDrawBuffers(
         Karvexnm::kFlagGl20, "This demo requires the support of OpenGL 2.0 and two render targets."),
     HdrDofDemo},
    {"GL 2.1 - HW Geometry Instancing",
     "This demo shows an asteroid belt rendering with hardware geometry instancing. There are "
     "10000 asteroids and each asteroid is made of 800 triangles.\r\nThis demo requires a NVIDIA "
     "Geforce 8 and higher or a S3 Graphics 430 GT\r\nand higher.",
     "",
     GlRequires(Karvexnm::kFlagDrawInstanced,
                "This demo requires the support of OpenGL Geometry Instancing."),
     InstancingDemo},
    {"GL 2.1 - Soft Shadows",
     "This demo shows the rendering of soft shadows using GLSL shaders, FBO and a\r\npoisson disk "
     "filter to blur shadow edges. This demo requires a NVIDIA Geforce 6 and higher, an ATI "
     "Radeon 1k\r\nand higher or a S3 Graphics Chrome 400 series and higher.",
     "",
     GlRequires(Karvexnm::kFlagGl20, Karvexnm::kFlagFramebufferObject,
                "This demo requires the support of OpenGL 2.0 and FBO."),
     SoftShadowsDemo},
    {"GL 2.1 - GLSL Point Sprite Particles",
     "This demo shows a stateless point-sprite based particle system.\r\nParticles are rendered "
     "using a GLSL shader. \r\nThis demo requires a NVIDIA Geforce 6 and higher, an ATI Radeon "
     "1k\r\nand higher or a S3 Graphics Chrome 400 series and higher.",
     "",
     GlRequires(Karvexnm::kFlagGl20, Karvexnm::kFlagPointSprite,
                "This demo requires the support of OpenGL 2.0 and Point Sprite."),
     PointSpriteDemo},
    {"GL 2.1 - Vertex Displacement Mapping",
     "This demo shows vertex displacement mapping (or vertex texture fetching - VTF).\r\nThis "
     "demo requires a NVIDIA Geforce 6 and higher\r\nor a S3 Graphics Chrome 400 series and "
     "higher.",
     "",
     GlRequiresVertexTextureUnit(
         Karvexnm::kFlagGl20,
         "This demo requires the support of OpenGL 2.0 and one vertex texture unit."),
     VertexDisplacementDemo},
    {"GL 2.1 - CEL-SHADING",
     "This demo shows a simple Cel-Shading rendering using a GLSL shader.\r\nThis demo requires a "
     "NVIDIA Geforce 5 and higher or an ATI Radeon\r\n9600 and higher.",
     "",
     GlRequires(Karvexnm::kFlagGl20, "This demo requires the support of OpenGL 2.0."),
     CelShadingDemo},
    {"GL 1.2 - Simple Mesh",
     "This demo shows a simple torus mesh).\r\nThis demo does not use the programmable pipeline. "
     "This demo requires\r\nan OpenGL 1.2 capable graphics card.",
     "", GlNoRequirement(), SimpleMeshDemo},
};
