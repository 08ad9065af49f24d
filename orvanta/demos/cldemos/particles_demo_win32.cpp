// "CL GPU - 1M Particles" / "CL CPU - 1M Particles": a mouse-controlled
// particle system moved by an OpenCL kernel every frame and drawn as points.
// With OpenCL/OpenGL sharing the kernel moves the vertex buffer itself;
// without it the positions travel through host memory.
#include <windows.h>

#include <cstdlib>
#include <new>

#include "compute/cl_entry_points.h"
#include "orvanta/demos/cldemos/cl_demos.h"
#include "orvanta/demos/cldemos/cl_demos_common.h"
#include "orvanta/demos/cldemos/cl_demos_kernels.h"
#include "orvanta/demos/cldemos/cl_demos_shaders.h"
#include "orvanta/demos/cldemos/cl_kit_surface.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_local_size.h"
#include "orvanta/shared/messages.h"

namespace {

// Takes one demo from window creation to its last frame. ParticlesDemo prepares OpenGL, then
// OpenCL, fills the particles on the host with CRandom as the random source, wraps them in two
// OpenCL buffers and enters the frame loop. A ParticleRun on the stack owns what is created along
// the way, so a failed step needs no more than a return. Each frame hands the mouse and the time
// to the kernel, runs it, gets the new positions into the vertex buffer and draws that buffer.
int CLDEMO_CDECL CRandom() { return std::rand(); }

// Everything the demo creates, released in one place whatever the way out.
struct ParticleRun {
  GlWindow window;
  GlslProgram points;
  LogoOverlay logo;
  ClDemoObjects cl;
  cl_mem stateBuffer = nullptr;
  cl_mem positionBuffer = nullptr;
  // Host storage behind stateBuffer, which is created over it with CL_MEM_USE_HOST_PTR. It must
  // stay allocated as long as that buffer exists.
  ParticleState* states = nullptr;
  float* positions = nullptr;
  GLuint vertexBuffer = 0;

  // Runs on each return after run is declared, so members may still be null or zero and are tested
  // first. The memory objects go before the host arrays, which they can use as their storage, and
  // before the vertex buffer, which a shared positionBuffer refers to. The window goes last
  // because the OpenGL deletions need its context.
  ~ParticleRun() {
    if (positionBuffer != nullptr) clReleaseMemObject(positionBuffer);
    if (stateBuffer != nullptr) clReleaseMemObject(stateBuffer);
    ClDemoRelease(cl);
    delete[] states;
    delete[] positions;
    if (vertexBuffer != 0 && gGl.glDeleteBuffers != nullptr) gGl.glDeleteBuffers(1, &vertexBuffer);
    logo.Release();
    points.Release();
    window.Destroy();
  }
};

}  // namespace

void ORVANTA_CDECL ParticlesDemo(DemoSlot& slot) {
  if (!CheckOpenClRuntime()) return;
  ParticleRun run;
  // Declared after run and therefore destroyed before it, while run.window still exists.
  ClKitSurface surface(run.window);
  if (!PrepareDemoWindow(slot, surface, 30, true)) return;
  int major = 0, minor = 0;
  if (!CheckClDemoGlVersion(run.window, major, minor)) return;
  const GlslVariant variant = VariantForMinor(minor);
  // Read once and kept for the whole run. The projection, the start positions, the kernel's
  // dimensions and the mouse flip use the same two values and have to agree.
  const int width = slot.clientWidth;
  const int height = slot.clientHeight;

  if (!BuildProgram(run.points, PointVertexSource(variant), PointFragmentSource(variant))) return;
  // One unit is one pixel, with the origin at the bottom left and y pointing up.
  run.points.SetMat4("WorldViewProjectionMatrix",
                     Mat4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                 -1.0f, 1.0f));
  run.points.Unbind();
  if (!run.logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", run.logo.LastLog());
    return;
  }

  // OpenCL first: the sizes are checked against the chosen device before
  // anything of that size is allocated.
  const cl_device_type type = slot.deviceType == 2 ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
  const std::int32_t wanted = type == CL_DEVICE_TYPE_GPU ? DemoHostSettings().clParticlesGpu
                                                         : DemoHostSettings().clParticlesCpu;
  // Zero or a negative setting gives one particle. Without the test, -5 would turn into 4294967291
  // in the unsigned cast.
  const std::uint32_t count = wanted > 0 ? static_cast<std::uint32_t>(wanted) : 1u;
  char kernelFile[MAX_PATH + 64];
  ProgramMediaPath(kParticlesKernelFile, kernelFile, sizeof kernelFile);
  ClDemoRequest request;
  request.deviceType = type;
  request.programFile = kernelFile;
  request.embeddedSource = ParticlesEmbeddedSource();
  request.buildRule = ClBuildRule::FastMathOnNvidia;
  request.kernelName = ParticleKernelName(ChooseParticleKernel(
      DemoHostSettings().clParticlesSin != 0, DemoHostSettings().clDemoNativeSin != 0));
  // Permits sharing but does not promise it; run.cl.sharing is read later to choose the path.
  request.sharingAllowed = true;
  const ClSetupResult setup = ClDemoSetup(DemoHostCompute(), DemoHostSettings(), request, run.cl);
  if (!setup.ok()) {
    if (!setup.message.empty()) ShowError("%s", setup.message.c_str());
    return;
  }
  const ClDeviceLimits limits = QueryClDeviceLimits(run.cl.device);
  // positionBytes sizes the vertex buffer, the OpenCL buffer and the read-back alike. For
  // 1,000,000 particles of two 4-byte floats that is 8,000,000 bytes.
  std::size_t stateBytes = 0, positionBytes = 0;
  if (!CheckClBuffer("particle state buffer", count, sizeof(ParticleState), limits, slot.deviceType,
                     &stateBytes) ||
      !CheckClBuffer("particle position buffer", count, 2 * sizeof(float), limits,
                     slot.deviceType, &positionBytes)) {
    return;
  }

  // The nothrow form returns null instead of throwing, which the test below relies on. If one of
  // the two allocations succeeds, the destructor frees it.
  run.states = new (std::nothrow) ParticleState[count];
  run.positions = new (std::nothrow) float[2 * static_cast<std::size_t>(count)];
  if (run.states == nullptr || run.positions == nullptr) {
    ShowError("Not enough memory for %u particles. Bye...", count);
    return;
  }
  InitParticles(CRandom, run.states, run.positions, count, static_cast<float>(width),
                static_cast<float>(height));

  // Clears errors left by earlier calls, so that the glGetError below speaks for the vertex buffer
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  gGl.glGenBuffers(1, &run.vertexBuffer);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, run.vertexBuffer);
  // Uploads the start positions, so InitParticles has to run first. With sharing this is how they
  // reach the kernel.
  gGl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes), run.positions,
                   GL_DYNAMIC_COPY);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    ShowError("The particle vertex buffer of %llu bytes could not be created (GL error = 0x%X). Bye...",
              static_cast<unsigned long long>(positionBytes), glError);
    return;
  }

  cl_int error = CL_SUCCESS;
  run.stateBuffer = clCreateBuffer(run.cl.context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR,
                                   stateBytes, run.states, &error);
  if (run.stateBuffer == nullptr) {
    // A null buffer reported together with CL_SUCCESS would print a misleading zero, so
    // kClUnresolved is shown in that case.
    ShowError("OpenCL particle state buffer creation failed (CL error = %d). Bye...",
              static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
    return;
  }
  error = CL_SUCCESS;
  const bool sharing = run.cl.sharing;
  // With sharing this is a second handle to the storage of vertexBuffer, so glBufferData must
  // already have run. Otherwise it is a buffer over run.positions.
  run.positionBuffer =
      sharing ? clCreateFromGLBuffer(run.cl.context, CL_MEM_READ_WRITE, run.vertexBuffer, &error)
              : clCreateBuffer(run.cl.context, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR,
                               positionBytes, run.positions, &error);
  if (run.positionBuffer == nullptr) {
    ShowError("OpenCL particle position buffer creation failed (CL error = %d). Bye...",
              static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
    return;
  }

  const cl_uint particleCount = count;
  float mouse[2] = {0.0f, 0.0f};
  const float dimensions[2] = {static_cast<float>(width), static_cast<float>(height)};
  float time = 0.0f;
  // clSetKernelArg copies the values it is given. Arguments 3 and 5, the mouse and the time, are
  // therefore set again in every frame, while the others keep what they get here.
  if (!SetClDemoKernelArg(run.cl.kernel, 0, sizeof(cl_mem), &run.stateBuffer) ||
      !SetClDemoKernelArg(run.cl.kernel, 1, sizeof(cl_mem), &run.positionBuffer) ||
      !SetClDemoKernelArg(run.cl.kernel, 2, sizeof particleCount, &particleCount) ||
      !SetClDemoKernelArg(run.cl.kernel, 3, sizeof mouse, mouse) ||
      !SetClDemoKernelArg(run.cl.kernel, 4, sizeof dimensions, dimensions) ||
      !SetClDemoKernelArg(run.cl.kernel, 5, sizeof time, &time)) {
    return;
  }

  std::size_t globalSize = count;
  // Zero means no explicit group size: the enqueue call then passes null and the OpenCL runtime
  // chooses one.
  std::size_t localSize = 0;
  if (DemoHostSettings().clDemoExplicitWorkgroupSize != 0) {
    const std::uint32_t group = ClGroupX(run.cl.maxGroupSize);
    localSize = group;
    // OpenCL 1.x demands a global size that is a multiple of a given local size, so it is worked
    // out anew from the group. The kernel still receives the plain count as argument 2.
    globalSize = static_cast<std::size_t>(ClGlobalSize(count, group));
  }

  glPointSize(1.2f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  const int positionLocation = run.points.AttribLocation("In_Position");
  StartDemoFrames(slot, DemoClock::PerformanceCounter);
  DemoHostLaunch().demoMouseX = width / 2;
  DemoHostLaunch().demoMouseY = height / 2;

  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::PerformanceCounter);
    // Milliseconds to seconds: a totalMs of 2500 gives 2.5.
    const float t = static_cast<float>(slot.totalMs) * 0.001f;
    run.window.MakeCurrent();
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    mouse[0] = static_cast<float>(DemoHostLaunch().demoMouseX);
    // Window coordinates grow downwards, the projection grows upwards. With a height of 600, a
    // mouse y of 100 becomes 500.
    mouse[1] = static_cast<float>(height - DemoHostLaunch().demoMouseY);
    time = t;
    // Names the step in progress; it is updated before each new step so that the error report can
    // say which one failed.
    const char* failed = "kernel argument";
    error = clSetKernelArg(run.cl.kernel, 3, sizeof mouse, mouse);
    if (error == CL_SUCCESS) error = clSetKernelArg(run.cl.kernel, 5, sizeof time, &time);
    // Remembers that the buffer was taken, so that it is given back even if the kernel then fails
    // to start. OpenGL may not use it while OpenCL holds it.
    bool acquired = false;
    if (error == CL_SUCCESS && sharing) {
      // OpenGL is done with the buffer before OpenCL takes it.
      glFinish();
      failed = "acquire of the shared vertex buffer";
      error = clEnqueueAcquireGLObjects(run.cl.queue, 1, &run.positionBuffer, 0, nullptr, nullptr);
      acquired = error == CL_SUCCESS;
    }
    if (error == CL_SUCCESS) {
      failed = "particle kernel";
      error = clEnqueueNDRangeKernel(run.cl.queue, run.cl.kernel, 1, nullptr, &globalSize,
                                     localSize != 0 ? &localSize : nullptr, 0, nullptr, nullptr);
    }
    if (acquired) {
      ReleaseSharedGlObject(run.cl.queue, run.positionBuffer, "finish of the particle kernel",
                            "release of the shared vertex buffer", &error, &failed);
    } else if (error == CL_SUCCESS) {
      failed = "read-back of the particle positions";
      // The blocking read (CL_TRUE) waits for the data, so run.positions is complete when
      // glBufferSubData copies it into the vertex buffer.
      error = clEnqueueReadBuffer(run.cl.queue, run.positionBuffer, CL_TRUE, 0, positionBytes,
                                  run.positions, 0, nullptr, nullptr);
      if (error == CL_SUCCESS) {
        gGl.glBindBuffer(GL_ARRAY_BUFFER, run.vertexBuffer);
        gGl.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes),
                            run.positions);
      }
    }
    if (error != CL_SUCCESS) {
      // Reported once; the frame is not shown and the demo ends.
      ReportClFrameError(failed, error);
      return;
    }

    float colour[4];
    ParticleColour(t, colour);
    run.points.Bind();
    run.points.SetVec4("partColor", colour[0], colour[1], colour[2], colour[3]);
    gGl.glBindBuffer(GL_ARRAY_BUFFER, run.vertexBuffer);
    // The location is -1 if the linked program has no active In_Position; the points are then
    // skipped and the rest of the frame goes on.
    if (positionLocation >= 0) {
      const GLuint at = static_cast<GLuint>(positionLocation);
      gGl.glEnableVertexAttribArray(at);
      // With a buffer bound, the null pointer means offset 0 in it: two tightly packed floats per
      // point.
      gGl.glVertexAttribPointer(at, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
      glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
      gGl.glDisableVertexAttribArray(at);
    }
    gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    run.points.Unbind();
    FinishClDemoFrame(slot, run.window, run.logo, ClDemoTitle::Particles, major, minor);
  }
  // Reached when DemoRunning ends the loop, not by the error returns. run is destroyed after this
  // store, as the function returns.
  slot.finished.store(1);
}
