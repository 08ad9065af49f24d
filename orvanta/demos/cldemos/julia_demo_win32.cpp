// "CL GPU - 4D Quaternion Julia Set" / "CL CPU - 4D Quaternion Julia Set":
// an OpenCL kernel ray-marches a quaternion Julia set into an s x s image
// every frame; OpenGL stretches it over the window. With OpenCL/OpenGL
// sharing the image is copied into the texture on the device; without it,
// through host memory.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "compute/cl_entry_points.h"
#include "orvanta/demos/cldemos/cl_demos.h"
#include "orvanta/demos/cldemos/cl_demos_common.h"
#include "orvanta/demos/cldemos/cl_demos_kernels.h"
#include "orvanta/demos/cldemos/cl_kit_surface.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_local_size.h"
#include "orvanta/shared/messages.h"

namespace {

// Gives std::rand the exact calling convention of ClDemoRandom, whatever default convention the
// program is built with.
int CLDEMO_CDECL CRandom() { return std::rand(); }

// Owns all that one run creates, so that JuliaDemo can return at any step. The members start null
// or zero, and the destructor skips what was never made.
struct JuliaRun {
  GlWindow window;
  GlslProgram textured;
  VertexMesh quad;
  LogoOverlay logo;
  ClDemoObjects cl;
  cl_mem output = nullptr;
  cl_mem image = nullptr;
  std::uint32_t* pixels = nullptr;
  GLuint texture = 0;

  ~JuliaRun() {
    // The OpenCL image is built on the OpenGL texture, so it is released before the texture is
    // deleted; the texture in turn goes before the window and its context.
    if (image != nullptr) clReleaseMemObject(image);
    if (output != nullptr) clReleaseMemObject(output);
    ClDemoRelease(cl);
    delete[] pixels;
    if (texture != 0) glDeleteTextures(1, &texture);
    logo.Release();
    textured.Release();
    quad.Release();
    window.Destroy();
  }
};

}  // namespace

// Checks the runtime and the kernel file before any window opens, then prepares drawing, OpenCL,
// the image and the kernel arguments. Each frame computes the image first and draws it afterwards,
// so the picture shown is the current one.
void ORVANTA_CDECL JuliaDemo(DemoSlot& slot) {
  if (!CheckOpenClRuntime()) return;
  // Large enough for the longest path ProgramMediaPath accepts: a program path of at most 259
  // characters plus the 22 of the kernel's relative name and the terminator, against 324 bytes.
  char kernelFile[MAX_PATH + 64];
  if (!ProgramMediaPath(kJuliaKernelFile, kernelFile, sizeof kernelFile) ||
      !MediaFileExists(kernelFile)) {
    ShowError("%s", kNoJuliaKernelText);
    return;
  }
  JuliaRun run;
  ClKitSurface surface(run.window);
  if (!PrepareDemoWindow(slot, surface, 30, true)) return;
  int major = 0, minor = 0;
  if (!CheckClDemoGlVersion(run.window, major, minor)) return;
  const GlslVariant variant = VariantForMinor(minor);
  const int width = slot.clientWidth;
  const int height = slot.clientHeight;

  if (!BuildProgram(run.textured, TextureVertexSource(variant), TextureFragmentSource(variant))) {
    return;
  }
  // Maps x and y from 0 to 1 onto the whole viewport, so a square image is stretched when the
  // window is not square.
  run.textured.SetMat4("WorldViewProjectionMatrix", Mat4::Ortho(0, 1, 0, 1, -1, 1));
  run.textured.SetInt("colorMap", 0);
  run.textured.Unbind();
  if (!run.quad.BuildQuad()) return;
  run.quad.SetPositionLocation(run.textured.AttribLocation("In_Position"));
  run.quad.SetTexCoordLocation(run.textured.AttribLocation("In_UV"));
  run.quad.SetNormalLocation(-1);
  run.quad.SetColorLocation(-1);
  if (!run.logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", run.logo.LastLog());
    return;
  }

  const cl_device_type type = slot.deviceType == 2 ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
  ClDemoRequest request;
  request.deviceType = type;
  request.programFile = kernelFile;
  request.embeddedSource = nullptr;
  request.buildRule = ClBuildRule::None;
  request.kernelName = "QJuliaKernel";
  request.sharingAllowed = true;
  const ClSetupResult setup = ClDemoSetup(DemoHostCompute(), DemoHostSettings(), request, run.cl);
  // The file could be opened above, so this is the case where it can no longer be used as the
  // source by the time of the setup. It is handled before the general test, which would show the
  // setup's own message instead.
  if (setup.status == ClSetupStatus::SourceMissing) {
    ShowError("%s", kJuliaKernelGoneText1);
    ShowError("%s", kJuliaKernelGoneText2);
    return;
  }
  if (!setup.ok()) {
    if (!setup.message.empty()) ShowError("%s", setup.message.c_str());
    return;
  }

  // At least 1, so that neither the texture nor the buffer has size zero.
  const std::uint32_t side = DemoHostSettings().clJuliaRttSize > 0
                                 ? static_cast<std::uint32_t>(DemoHostSettings().clJuliaRttSize)
                                 : 1u;
  // The request only allowed sharing; this flag tells whether the setup got it, and from here on
  // it selects the transfer path.
  const bool sharing = run.cl.sharing;
  const ClDeviceLimits limits = QueryClDeviceLimits(run.cl.device);
  std::size_t imageBytes = 0;
  // Four bytes per pixel: a side of 1024 gives 4194304 bytes. The cast makes the product 64 bits
  // wide, as 65536 x 65536 would wrap to 0 in 32.
  if (!CheckClBuffer("Julia image buffer", static_cast<std::uint64_t>(side) * side, 4, limits,
                     slot.deviceType, &imageBytes)) {
    return;
  }
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  // The device's image limits count only with sharing, since only then is an OpenCL image made.
  // The OpenGL texture limit applies on both paths.
  if ((sharing && !ClImageFits(side, side, limits)) ||
      (maxTexture > 0 && side > static_cast<std::uint32_t>(maxTexture))) {
    ClDeviceLimits shown = limits;
    // Puts the OpenGL limit into the message when the device's width is unknown or larger. With a
    // side of 10000, a device width of 16384 and an OpenGL limit of 8192, the box names 8192.
    if (maxTexture > 0 && (shown.image2dWidth == 0 || shown.image2dWidth > static_cast<std::uint64_t>(maxTexture))) {
      shown.image2dWidth = shown.image2dHeight = static_cast<std::uint64_t>(maxTexture);
    }
    char text[512];
    FormatClImageTooLarge(text, sizeof text, side, side, shown, slot.deviceType);
    ShowError("%s", text);
    return;
  }

  run.pixels = new (std::nothrow) std::uint32_t[imageBytes / 4];
  if (run.pixels == nullptr) {
    ShowError("Not enough memory for a %u x %u image. Bye...", side, side);
    return;
  }
  std::memset(run.pixels, 0, imageBytes);
  glGenTextures(1, &run.texture);
  glBindTexture(GL_TEXTURE_2D, run.texture);
  // Only level 0 exists. The default minification filter expects mipmaps and would leave the
  // texture incomplete, so a filter without them is required.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Allocates storage without contents; every frame fills it before drawing. It must come before
  // clCreateFromGLTexture2D, which needs a texture whose level is already defined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(side), static_cast<GLsizei>(side), 0,
               GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);

  cl_int error = CL_SUCCESS;
  run.output = clCreateBuffer(run.cl.context, CL_MEM_WRITE_ONLY, imageBytes, nullptr, &error);
  if (run.output == nullptr) {
    ShowError("OpenCL Julia image buffer creation failed (CL error = %d). Bye...",
              static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
    return;
  }
  if (sharing) {
    // Reset so that a failure below reports this call's own code.
    error = CL_SUCCESS;
    run.image = clCreateFromGLTexture2D(run.cl.context, CL_MEM_WRITE_ONLY, GL_TEXTURE_2D, 0,
                                        run.texture, &error);
    if (run.image == nullptr) {
      ShowError("OpenCL image creation from the Julia texture failed (CL error = %d). Bye...",
                static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
      return;
    }
  }

  JuliaAnimation animation = JuliaStart();
  const float precision = kJuliaPrecision;
  const cl_uint sideArg = side;
  // clSetKernelArg copies the values at the time of the call. Later changes to animation.mu and
  // animation.diffuse therefore reach the kernel only through the calls repeated in the frame
  // loop.
  if (!SetClDemoKernelArg(run.cl.kernel, 0, sizeof(cl_mem), &run.output) ||
      !SetClDemoKernelArg(run.cl.kernel, 1, 4 * sizeof(float), animation.mu) ||
      !SetClDemoKernelArg(run.cl.kernel, 2, 4 * sizeof(float), animation.diffuse) ||
      !SetClDemoKernelArg(run.cl.kernel, 3, sizeof precision, &precision) ||
      !SetClDemoKernelArg(run.cl.kernel, 4, sizeof sideArg, &sideArg)) {
    return;
  }

  std::size_t globalSize[2] = {side, side};
  std::size_t localSize[2] = {0, 0};
  const bool explicitGroups = DemoHostSettings().clDemoExplicitWorkgroupSize != 0;
  // An explicit local size must divide the global size in OpenCL 1.x, so the global size is
  // derived again from the group; argument 4 keeps the true image side.
  if (explicitGroups) {
    const ClGroupSize group = ClGroup2d(run.cl.maxGroupSize);
    localSize[0] = group.x;
    localSize[1] = group.y;
    globalSize[0] = static_cast<std::size_t>(ClGlobalSize(side, group.x));
    globalSize[1] = static_cast<std::size_t>(ClGlobalSize(side, group.y));
  }
  // When off, mu and diffuse keep their start values, but the kernel still computes the image in
  // every frame.
  const bool animated = DemoHostSettings().clJuliaAnimated != 0;

  glPointSize(1.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  DrawSwitches switches{};
  switches.useTexCoords = 1;
  StartDemoFrames(slot, DemoClock::PerformanceCounter);
  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::PerformanceCounter);
    run.window.MakeCurrent();
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    const char* failed = "kernel argument";
    error = CL_SUCCESS;
    if (animated) {
      // JuliaAdvance expects a freshly seeded generator. The seed counts whole seconds, so frames
      // within one second start from the same sequence; the numbers matter only when a blend
      // factor reaches 1, about every 100 frames at 0.01 per frame.
      std::srand(static_cast<unsigned>(std::time(nullptr)));
      JuliaAdvance(animation, CRandom);
      error = clSetKernelArg(run.cl.kernel, 1, 4 * sizeof(float), animation.mu);
      if (error == CL_SUCCESS) {
        error = clSetKernelArg(run.cl.kernel, 2, 4 * sizeof(float), animation.diffuse);
      }
    }
    if (error == CL_SUCCESS) {
      failed = "Julia kernel";
      error = clEnqueueNDRangeKernel(run.cl.queue, run.cl.kernel, 2, nullptr, globalSize,
                                     explicitGroups ? localSize : nullptr, 0, nullptr, nullptr);
    }
    if (error == CL_SUCCESS && sharing) {
      // OpenGL must be done with the texture before OpenCL acquires it, and the previous frame's
      // draw may still be reading it.
      glFinish();
      failed = "acquire of the shared texture";
      error = clEnqueueAcquireGLObjects(run.cl.queue, 1, &run.image, 0, nullptr, nullptr);
      if (error == CL_SUCCESS) {
        const std::size_t origin[3] = {0, 0, 0};
        // A copy into a 2D image needs a third origin of 0 and a depth of 1. The rows in the
        // buffer are tightly packed, side pixels each.
        const std::size_t region[3] = {side, side, 1};
        failed = "copy into the shared texture";
        error = clEnqueueCopyBufferToImage(run.cl.queue, run.output, run.image, 0, origin, region,
                                           0, nullptr, nullptr);
        // Runs even when the copy failed, since the texture would otherwise stay acquired. A copy
        // error is kept; a failure of the release itself lands in `error` and ends the demo below.
        ReleaseSharedGlObject(run.cl.queue, run.image, "finish of the copy",
                              "release of the shared texture", &error, &failed);
      }
    } else if (error == CL_SUCCESS) {
      failed = "read-back of the Julia image";
      // Blocking, because the upload right after it reads run.pixels. The upload uses the same
      // BGRA byte layout as the texture's creation.
      error = clEnqueueReadBuffer(run.cl.queue, run.output, CL_TRUE, 0, imageBytes, run.pixels, 0,
                                  nullptr, nullptr);
      if (error == CL_SUCCESS) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(side),
                        static_cast<GLsizei>(side), GL_BGRA, GL_UNSIGNED_BYTE, run.pixels);
      }
    }
    // Tested before drawing, so a frame whose image could not be produced is never shown.
    if (error != CL_SUCCESS) {
      ReportClFrameError(failed, error);
      return;
    }

    // Unit 0 is the one the colorMap uniform was set to.
    gGl.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glViewport(0, 0, width, height);
    // The quad needs no depth, which is why only the colour buffer was cleared. Both depth states
    // are switched back on before the logo and the frame hook run.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    run.textured.Bind();
    run.quad.Draw(switches);
    run.textured.Unbind();
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    FinishClDemoFrame(slot, run.window, run.logo, ClDemoTitle::Julia, major, minor);
  }
  // Marks a normal end of the loop; the error returns do not set it.
  slot.finished.store(1);
}
