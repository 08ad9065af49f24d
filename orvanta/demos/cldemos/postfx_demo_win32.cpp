// "CL GPU - Post FX" / "CL CPU - Post FX": a lit torus rendered with OpenGL
// is read back every frame, blurred with a bloom-like highlight by an OpenCL
// kernel and shown in its place. The frame travels through two mapped pixel
// buffer objects; nothing is shared between OpenCL and OpenGL.
#include <windows.h>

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
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/demos/opencl/cl_demo_setup.h"
#include "orvanta/demos/opencl/cl_local_size.h"
#include "orvanta/shared/messages.h"
#include "orvanta/shared/round_up.h"

namespace {

// Renders, filters and shows one image per frame, with PostFxRun owning the OpenGL and OpenCL
// objects until PostFxDemo returns. Setup fixes the frame size first, since the OpenCL buffers,
// pixel buffers, texture and work size all derive from it. In the loop the pixels go from the
// framebuffer to a pixel buffer, to the OpenCL input, through the kernel to the output, then to
// the other pixel buffer and into a texture drawn on a quad. Blocking transfers keep the two APIs
// in step, and an error at any of these OpenCL steps ends the demo.
struct PostFxRun {
  GlWindow window;
  GlslProgram lit;
  GlslProgram textured;
  VertexMesh torus;
  VertexMesh quad;
  LogoOverlay logo;
  ClDemoObjects cl;
  cl_mem input = nullptr;
  cl_mem output = nullptr;
  // The first takes the rendered frame from glReadPixels, the second feeds the processed frame to
  // the texture.
  GLuint pixelBuffers[2] = {0, 0};
  GLuint texture = 0;

  ~PostFxRun() {
    ClDemoRelease(cl);
    if (input != nullptr) clReleaseMemObject(input);
    if (output != nullptr) clReleaseMemObject(output);
    // One glGenBuffers call creates both names, so testing the first is enough. The function
    // pointer is tested too, because an early return can come before the entry points are loaded.
    if (pixelBuffers[0] != 0 && gGl.glDeleteBuffers != nullptr) gGl.glDeleteBuffers(2, pixelBuffers);
    if (texture != 0) glDeleteTextures(1, &texture);
    logo.Release();
    lit.Release();
    textured.Release();
    torus.Release();
    quad.Release();
    window.Destroy();
  }
};

}  // namespace

void ORVANTA_CDECL PostFxDemo(DemoSlot& slot) {
  if (!CheckOpenClRuntime()) return;
  PostFxRun run;
  ClKitSurface surface(run.window);
  if (!PrepareDemoWindow(slot, surface, 32, true)) return;
  int major = 0, minor = 0;
  if (!CheckClDemoGlVersion(run.window, major, minor)) return;
  const GlslVariant variant = VariantForMinor(minor);
  const int width = slot.clientWidth;
  const int height = slot.clientHeight;
  // Stops here because the aspect ratio divides by these sizes and the buffers depend on them. A
  // negative size would also become huge in the unsigned casts below.
  if (width <= 0 || height <= 0) {
    ShowError("The post-processing window has no client area. Bye...");
    return;
  }

  // 3-4. Programs, torus, quad, logo.
  if (!BuildProgram(run.lit, PostFxLitVertexSource(variant), PostFxLitFragmentSource(variant))) return;
  const float eye[3] = {0, 20, 50}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  // Only a start value, replaced by the rotation in every frame. The view and projection are set
  // once because the camera and the window size stay fixed during the run.
  run.lit.SetMat4("WorldMatrix", Mat4::Identity());
  run.lit.SetMat4("ViewMatrix", Mat4::LookAt(eye, target, up));
  run.lit.SetMat4("ProjectionMatrix",
                  Mat4::Perspective(60.0f, AspectRatio(width, height), 1.0f, 500.0f, 0.00001f));
  run.lit.Unbind();
  if (!BuildProgram(run.textured, TextureVertexSource(variant), TextureFragmentSource(variant))) return;
  // Maps 0 to 1 on both axes onto the whole viewport.
  run.textured.SetMat4("WorldViewProjectionMatrix", Mat4::Ortho(0, 1, 0, 1, -1, 1));
  // Texture unit 0, matching the glActiveTexture(GL_TEXTURE0) before the quad is drawn.
  run.textured.SetInt("colorMap", 0);
  run.textured.Unbind();
  if (!run.torus.BuildTorus(20.0f, 8.0f, 100) || !run.quad.BuildQuad()) return;
  // Locations come from the linked program, so each mesh is wired up after its program is built.
  // The value -1 marks an attribute that is not fed.
  run.torus.SetPositionLocation(run.lit.AttribLocation("In_Position"));
  run.torus.SetNormalLocation(run.lit.AttribLocation("In_Normal"));
  run.torus.SetColorLocation(-1);
  run.torus.SetTexCoordLocation(-1);
  run.quad.SetPositionLocation(run.textured.AttribLocation("In_Position"));
  run.quad.SetTexCoordLocation(run.textured.AttribLocation("In_UV"));
  run.quad.SetNormalLocation(-1);
  run.quad.SetColorLocation(-1);
  if (!run.logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", run.logo.LastLog());
    return;
  }

  // 5. OpenCL.
  const bool localMemory = DemoHostSettings().clDemoUseLocalMem != 0;
  char kernelFile[MAX_PATH + 64];
  ProgramMediaPath(kPostFxKernelFile, kernelFile, sizeof kernelFile);
  ClDemoRequest request;
  request.deviceType = slot.deviceType == 2 ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
  request.programFile = kernelFile;
  request.embeddedSource = PostFxEmbeddedSource();
  request.buildRule = ClBuildRule::FastMathOnNvidia;
  request.kernelName = PostFxKernelName(localMemory);
  request.sharingAllowed = false;
  const ClSetupResult setup = ClDemoSetup(DemoHostCompute(), DemoHostSettings(), request, run.cl);
  if (!setup.ok()) {
    if (!setup.message.empty()) ShowError("%s", setup.message.c_str());
    return;
  }

  // 6. Buffers of the frame's size, checked against the device.
  const ClDeviceLimits limits = QueryClDeviceLimits(run.cl.device);
  std::size_t bytes = 0;
  // The pixel count is multiplied in 64 bits, with 4 bytes for each BGRA pixel. A frame of 800 by
  // 600 has 480,000 pixels and needs 1,920,000 bytes.
  if (!CheckClBuffer("post-processing image buffer",
                     static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height), 4,
                     limits, slot.deviceType, &bytes)) {
    return;
  }
  cl_int error = CL_SUCCESS;
  // Read-only and write-only describe the kernel's view; the host writes the input and reads the
  // output.
  run.input = clCreateBuffer(run.cl.context, CL_MEM_READ_ONLY, bytes, nullptr, &error);
  if (run.input != nullptr) {
    error = CL_SUCCESS;
    run.output = clCreateBuffer(run.cl.context, CL_MEM_WRITE_ONLY, bytes, nullptr, &error);
  }
  if (run.input == nullptr || run.output == nullptr) {
    ShowError("OpenCL post-processing buffer creation failed (CL error = %d). Bye...",
              static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
    return;
  }

  // 8. Work size (7 needs the local width).
  std::size_t globalSize[2] = {static_cast<std::size_t>(width), static_cast<std::size_t>(height)};
  std::size_t localSize[2] = {0, 0};
  bool useLocal = false;
  if (localMemory) {
    localSize[0] = localSize[1] = kPostFxLocalSide;
    // Rounded up because the global size must be a multiple of the local one. If the side were 16,
    // a width of 800 would stay 800 and a height of 600 would become 608. Work items can thus lie
    // outside the frame, whose true size the kernel gets as arguments 2 and 3.
    globalSize[0] = RoundUpToMultiple(kPostFxLocalSide, static_cast<std::uint32_t>(width));
    globalSize[1] = RoundUpToMultiple(kPostFxLocalSide, static_cast<std::uint32_t>(height));
    useLocal = true;
  } else if (DemoHostSettings().clDemoExplicitWorkgroupSize != 0) {
    const ClGroupSize group = ClGroup2d(run.cl.maxGroupSize);
    localSize[0] = group.x;
    localSize[1] = group.y;
    globalSize[0] = static_cast<std::size_t>(ClGlobalSize(static_cast<std::uint64_t>(width), group.x));
    globalSize[1] = static_cast<std::size_t>(ClGlobalSize(static_cast<std::uint64_t>(height), group.y));
    useLocal = true;
  }

  // 7. Arguments.
  const int radius = kPostFxRadius;
  // The group's width plus a border of one radius on each side: a group 16 wide with radius 3
  // would give 22. Without an explicit local size localSize[0] is 0 and just the two borders
  // remain, so this has to follow the work size step.
  const int tileWidth = static_cast<int>(localSize[0]) + 2 * radius;
  const float threshold = kPostFxThreshold;
  const float highlight = kPostFxHighlight;
  if (!SetClDemoKernelArg(run.cl.kernel, 0, sizeof(cl_mem), &run.input) ||
      !SetClDemoKernelArg(run.cl.kernel, 1, sizeof(cl_mem), &run.output) ||
      !SetClDemoKernelArg(run.cl.kernel, 2, sizeof width, &width) ||
      !SetClDemoKernelArg(run.cl.kernel, 3, sizeof height, &height) ||
      !SetClDemoKernelArg(run.cl.kernel, 4, sizeof tileWidth, &tileWidth) ||
      !SetClDemoKernelArg(run.cl.kernel, 5, sizeof radius, &radius) ||
      !SetClDemoKernelArg(run.cl.kernel, 6, sizeof threshold, &threshold) ||
      !SetClDemoKernelArg(run.cl.kernel, 7, sizeof highlight, &highlight)) {
    return;
  }
  // A local memory argument has a size but no data, hence the null pointer. It is set just for the
  // kernel variant chosen by localMemory.
  if (localMemory &&
      !SetClDemoKernelArg(run.cl.kernel, 8,
              static_cast<std::size_t>(PostFxLocalBytes(kPostFxLocalSide, kPostFxLocalSide)),
              nullptr)) {
    return;
  }

  // 9. Pixel buffers and the texture.
  while (glGetError() != GL_NO_ERROR) {
  }
  gGl.glGenBuffers(2, run.pixelBuffers);
  gGl.glBindBuffer(GL_PIXEL_PACK_BUFFER, run.pixelBuffers[0]);
  // Null data reserves the storage without filling it; glReadPixels writes it in each frame.
  gGl.glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
  gGl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  gGl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, run.pixelBuffers[1]);
  gGl.glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
  gGl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glGenTextures(1, &run.texture);
  glBindTexture(GL_TEXTURE_2D, run.texture);
  // The default minification filter expects mipmaps. This texture has level 0 alone and would be
  // incomplete with it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The unpack buffer must be unbound here. Null then means no initial data; with a buffer bound
  // it would mean offset 0 in that buffer.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    ShowError("The post-processing pixel buffers could not be created (GL error = 0x%X). Bye...",
              glError);
    return;
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);

  DrawSwitches torusSwitches{};
  torusSwitches.useNormals = 1;
  DrawSwitches quadSwitches{};
  quadSwitches.useTexCoords = 1;
  float angle = 90.0f;
  StartDemoFrames(slot, DemoClock::PerformanceCounter);
  while (DemoRunning(slot)) {
    // BeginDemoFrame moves totalMs on, so the old value is saved first. The difference is the
    // frame time: 16 ms gives a dt of 0.016.
    const std::uint32_t before = slot.totalMs;
    BeginDemoFrame(slot, DemoClock::PerformanceCounter);
    const float dt = static_cast<float>(slot.totalMs - before) * 0.001f;
    // 10. The lit torus.
    run.window.MakeCurrent();
    glViewport(0, 0, width, height);
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    run.lit.Bind();
    // Built before the angle advances, so the first frame uses 90, 0, 0. A dt of 0.016 then adds
    // 0.232, which makes the speed independent of the frame rate.
    const Mat4 world = Mat4::EulerRotation(angle, angle - 90.0f, angle - 90.0f);
    angle += dt * 14.5f;
    run.lit.SetMat4("WorldMatrix", world);
    run.torus.Draw(torusSwitches);
    run.lit.Unbind();

    // 11. Read-back into the input buffer through the first pixel buffer.
    gGl.glBindBuffer(GL_PIXEL_PACK_BUFFER, run.pixelBuffers[0]);
    // With a pack buffer bound, the null pointer is offset 0 in it, so the pixels go there and not
    // to client memory. Four bytes per pixel also fit the default row alignment of 4, so the rows
    // have no padding.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    const void* frame = gGl.glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    const char* failed = "upload of the frame";
    // The write blocks, so OpenCL has finished with the mapped memory when it is unmapped below. A
    // failed mapping leaves CL_SUCCESS here because it has its own message.
    error = frame != nullptr ? clEnqueueWriteBuffer(run.cl.queue, run.input, CL_TRUE, 0, bytes,
                                                    frame, 0, nullptr, nullptr)
                             : CL_SUCCESS;
    // Unmapped whether or not the upload worked: OpenGL may not write into the buffer while it is
    // mapped, and the next frame reads into it again.
    if (frame != nullptr) gGl.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    gGl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (frame == nullptr) {
      ShowError("The OpenGL pixel buffer of the frame could not be mapped. Bye...");
      return;
    }

    // 12. The kernel, then its result through the second pixel buffer.
    if (error == CL_SUCCESS) {
      failed = "post-processing kernel";
      error = clEnqueueNDRangeKernel(run.cl.queue, run.cl.kernel, 2, nullptr, globalSize,
                                     useLocal ? localSize : nullptr, 0, nullptr, nullptr);
    }
    if (error == CL_SUCCESS) {
      gGl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, run.pixelBuffers[1]);
      void* result = gGl.glMapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
      if (result == nullptr) {
        gGl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        ShowError("The OpenGL pixel buffer of the result could not be mapped. Bye...");
        return;
      }
      failed = "read-back of the processed frame";
      // Blocks until the processed frame is in the mapped memory, which also means that the kernel
      // has finished. Unmapping before that would pull the memory away from a running copy.
      error = clEnqueueReadBuffer(run.cl.queue, run.output, CL_TRUE, 0, bytes, result, 0, nullptr,
                                  nullptr);
      gGl.glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
      if (error == CL_SUCCESS) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // Null is again an offset, this time into the bound unpack buffer, so the texture is
        // filled from the result just read back.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      }
      // A buffer left bound would make later texture uploads treat their client pointers as
      // offsets.
      gGl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    if (error != CL_SUCCESS) {
      ReportClFrameError(failed, error);
      return;
    }
    glViewport(0, 0, width, height);
    // The quad covers the picture and needs no depth, so testing and writing are switched off for
    // it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    gGl.glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    run.textured.Bind();
    run.quad.Draw(quadSwitches);
    run.textured.Unbind();
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    // glClear respects the depth mask. If it stayed off, the next frame could not clear its depth
    // buffer and the torus would be tested against old depths.
    glDepthMask(GL_TRUE);
    FinishClDemoFrame(slot, run.window, run.logo, ClDemoTitle::PostFx, major, minor);
  }
  // Set when the loop ends normally; the error returns do not pass here. The destructor of run
  // does its work after this store.
  slot.finished.store(1);
}
