// The OpenCL sources the demos carry: the particle and post-processing
// programs (the same text as media/particles.cl and media/postfx.cl, used
// when those files are missing) and the surface deformer's program (only
// embedded). The Julia set's kernel exists only as media/qjulia_kernel.cl.
#pragma once

const char* ParticlesEmbeddedSource();
const char* PostFxEmbeddedSource();
const char* DeformerEmbeddedSource();

// Kernel files, relative to the program's folder.
constexpr char kParticlesKernelFile[] = "media/particles.cl";
constexpr char kPostFxKernelFile[] = "media/postfx.cl";
constexpr char kJuliaKernelFile[] = "media/qjulia_kernel.cl";
