// The catalogue entries of the OpenCL demos, in list order: each demo on a
// GPU device, then on a CPU device. The launcher refuses an entry whose
// device type the first OpenCL platform lacks, with the entry's refusal text.
#pragma once

#include "orvanta/demos/cldemos/cl_demos.h"
#include "orvanta/demos/demo_catalogue.h"

// Joins adjacent string literals at compile time, so all three arguments must be literals, not
// variables. The first has to end so that "an OpenCL kernel" can follow on the next line: "a
// surface deformed by" with "GPU" reads "This demo shows a surface deformed by", then "an OpenCL
// kernel running on the GPU."
#define ORVANTA_CL_DEMO_TEXT(what, device, card)                                              \
  "This demo shows " what "\r\nan OpenCL kernel running on the " device                       \
  ".\r\nand rendered with an OpenGL 3.2 (core profile)\r\nor OpenGL 3.1 context.\r\n"         \
  "This demo requires a NVIDIA Geforce 8+\r\nor an ATI Radeon HD " card "+."

// The two entries of a pair share the demo kind and the function, and differ in the label, the
// device word of the text and the device constant. These three are written out separately and
// nothing checks that they agree, so change them together. The entries are constant expressions,
// which ClRequiresDevice must remain usable in, and inline gives every source file that includes
// this header the same array.
inline constexpr DemoEntry kClDemoEntries[] = {
    {"CL GPU - 4D Quaternion Julia Set",
     ORVANTA_CL_DEMO_TEXT("a 3D Julia fractal computed by", "GPU", "4000"), "",
     ClRequiresDevice(ClDemoKind::JuliaSet, kOpenClDeviceGpu), JuliaDemo},
    {"CL CPU - 4D Quaternion Julia Set",
     ORVANTA_CL_DEMO_TEXT("a 3D Julia fractal computed by", "CPU", "4000"), "",
     ClRequiresDevice(ClDemoKind::JuliaSet, kOpenClDeviceCpu), JuliaDemo},
    {"CL GPU - 1M Particles",
     ORVANTA_CL_DEMO_TEXT("a massive mouse-controlled particle system computed by", "GPU", "4000"),
     "", ClRequiresDevice(ClDemoKind::Particles, kOpenClDeviceGpu),
     ParticlesDemo},
    {"CL CPU - 1M Particles",
     ORVANTA_CL_DEMO_TEXT("a massive mouse-controlled particle system computed by", "CPU", "4000"),
     "", ClRequiresDevice(ClDemoKind::Particles, kOpenClDeviceCpu),
     ParticlesDemo},
    {"CL GPU - Mesh Deformer", ORVANTA_CL_DEMO_TEXT("a surface deformed by", "GPU", "4000"), "",
     ClRequiresDevice(ClDemoKind::SurfaceDeformer, kOpenClDeviceGpu),
     DeformerDemo},
    {"CL CPU - Mesh Deformer", ORVANTA_CL_DEMO_TEXT("a surface deformed by", "CPU", "4000"), "",
     ClRequiresDevice(ClDemoKind::SurfaceDeformer, kOpenClDeviceCpu),
     DeformerDemo},
    {"CL GPU - Post FX", ORVANTA_CL_DEMO_TEXT("a post processing effect with", "GPU", "5000"), "",
     ClRequiresDevice(ClDemoKind::PostFx, kOpenClDeviceGpu), PostFxDemo},
    {"CL CPU - Post FX", ORVANTA_CL_DEMO_TEXT("a post processing effect with", "CPU", "5000"), "",
     ClRequiresDevice(ClDemoKind::PostFx, kOpenClDeviceCpu), PostFxDemo},
};

#undef ORVANTA_CL_DEMO_TEXT
