// "CL GPU - Mesh Deformer" / "CL CPU - Mesh Deformer": an OpenCL kernel
// computes the positions and normals of a waving surface every frame,
// optionally with extra arithmetic workloads; OpenGL draws the previous
// run's result. The vertex data travels through buffer objects mapped for
// the read-back.
#include <windows.h>

#include <cmath>
#include <new>
#include <vector>

#include "compute/cl_entry_points.h"
#include "compute/compute_records.h"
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

namespace {

// Owns all that one run of the demo creates. Each early return in DeformerDemo relies on the
// destructor, so members start null or zero and are released only when they were set.
struct DeformerRun {
  GlWindow window;
  GlslProgram lit;
  VertexMesh grid;
  LogoOverlay logo;
  ClDemoObjects cl;
  cl_mem positions = nullptr;
  cl_mem normals = nullptr;
  cl_mem check = nullptr;
  float* checkValues = nullptr;
  GLuint buffers[3] = {0, 0, 0};  // positions, normals, indices

  ~DeformerRun() {
    delete[] checkValues;
    if (check != nullptr) clReleaseMemObject(check);
    ClDemoRelease(cl);
    if (positions != nullptr) clReleaseMemObject(positions);
    if (normals != nullptr) clReleaseMemObject(normals);
    // OpenGL objects go before window.Destroy, because deleting them needs the context that
    // belongs to the window. The function pointer is tested as well, since it is loaded at run
    // time.
    if (buffers[0] != 0 && gGl.glDeleteBuffers != nullptr) gGl.glDeleteBuffers(3, buffers);
    logo.Release();
    lit.Release();
    grid.Release();
    window.Destroy();
  }
};

// Holds pointers to the caller's size arrays, not copies, so those arrays must outlive each
// RunDeformer call that uses it.
struct DeformerWork {
  const std::size_t* global;
  const std::size_t* local;  // null: the runtime chooses
  std::size_t bytes;         // of each vertex buffer
  bool readBack;             // drawing is on and the grid has vertices
};

// One kernel run and, when drawing, the read-back of both arrays into their
// buffer objects. CL_SUCCESS, or the error with what failed in *failed.
cl_int RunDeformer(DeformerRun& run, const DeformerWork& work, float time, cl_uint sinWorkload,
                   cl_uint madWorkload, const char** failed) {
  *failed = "kernel argument";
  // Arguments 5 to 7 change between runs and are set here; the others are set once in
  // DeformerDemo, as a kernel keeps its arguments from one enqueue to the next. *failed is set
  // before each step, so it already names the right one when an error returns; after success its
  // text means nothing.
  cl_int error = clSetKernelArg(run.cl.kernel, 5, sizeof time, &time);
  if (error == CL_SUCCESS) error = clSetKernelArg(run.cl.kernel, 6, sizeof sinWorkload, &sinWorkload);
  if (error == CL_SUCCESS) error = clSetKernelArg(run.cl.kernel, 7, sizeof madWorkload, &madWorkload);
  if (error != CL_SUCCESS) return error;
  *failed = "surface deformer kernel";
  error = clEnqueueNDRangeKernel(run.cl.queue, run.cl.kernel, 2, nullptr, work.global, work.local,
                                 0, nullptr, nullptr);
  // With drawing off the results stay in the OpenCL buffers, and the function returns without
  // waiting for the kernel to finish.
  if (error != CL_SUCCESS || !work.readBack) return error;
  const cl_mem sources[2] = {run.positions, run.normals};
  // Index 0 pairs the positions with buffers[0] and index 1 the normals with buffers[1], the same
  // order in which the drawing loop binds them.
  for (int k = 0; k < 2; ++k) {
    gGl.glBindBuffer(GL_ARRAY_BUFFER, run.buffers[k]);
    void* target = gGl.glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    if (target == nullptr) {
      gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
      *failed = "mapping of the vertex buffer (an OpenGL call)";
      // A failed mapping has no OpenCL error code, so kClUnresolved serves as a non-success value
      // and the text in *failed says that the call was an OpenGL one.
      return kClUnresolved;
    }
    *failed = "read-back of the surface";
    // The blocking read matters: the target pointer is valid only until the unmap below, so the
    // data must have arrived before the call returns.
    error = clEnqueueReadBuffer(run.cl.queue, sources[k], CL_TRUE, 0, work.bytes, target, 0,
                                nullptr, nullptr);
    // Unmapping and unbinding come before the error test, so a failed read does not leave the
    // buffer mapped.
    gGl.glUnmapBuffer(GL_ARRAY_BUFFER);
    gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (error != CL_SUCCESS) return error;
  }
  return CL_SUCCESS;
}

}  // namespace

// Sets up window, shaders, OpenCL, grid and buffers in that order, computes the surface once, then
// loops: draw, compute, finish the frame. A failure in any step ends the thread routine, and
// DeformerRun cleans up whatever exists by then.
void ORVANTA_CDECL DeformerDemo(DemoSlot& slot) {
  // 1. A platform found at start-up.
  if (ClPlatformCount(DemoHostCompute()) <= 0) {
    ShowError("%s", kNoOpenClPlatformText);
    return;
  }
  DeformerRun run;
  // The surface keeps a reference to run.window, so it is declared after run and is destroyed
  // before it.
  ClKitSurface surface(run.window);
  if (!PrepareDemoWindow(slot, surface, 32, true)) return;
  int major = 0, minor = 0;
  if (!CheckClDemoGlVersion(run.window, major, minor)) return;
  const GlslVariant variant = VariantForMinor(minor);
  const int width = slot.clientWidth;
  const int height = slot.clientHeight;

  // 3-4. Program and logo.
  if (!BuildProgram(run.lit, DeformerLitVertexSource(variant), DeformerLitFragmentSource(variant))) {
    return;
  }
  const float eye[3] = {0, 3, 3}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  // The matrices are set once, outside the frame loop; width and height are likewise read only
  // once, so the aspect ratio stays that of the start.
  run.lit.SetMat4("WorldMatrix", Mat4::Identity());
  run.lit.SetMat4("ViewMatrix", Mat4::LookAt(eye, target, up));
  run.lit.SetMat4("ProjectionMatrix",
                  Mat4::Perspective(60.0f, AspectRatio(width, height), 1.0f, 500.0f, 0.00001f));
  run.lit.Unbind();
  if (!run.logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", run.logo.LastLog());
    return;
  }

  // 6. OpenCL (before the grid: its sizes are checked against the device).
  const bool check = DemoHostSettings().clKernelWorkloadSinCheck != 0;
  ClDemoRequest request;
  request.deviceType = slot.deviceType == 2 ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
  request.programFile = nullptr;
  request.embeddedSource = DeformerEmbeddedSource();
  request.buildRule = ClBuildRule::FastMathOnNvidia;
  request.kernelName = DeformerKernelName(DemoHostSettings().clDemoNativeSin != 0, check);
  // Without sharing, RunDeformer carries the results to OpenGL through mapped vertex buffers.
  request.sharingAllowed = false;
  const ClSetupResult setup = ClDemoSetup(DemoHostCompute(), DemoHostSettings(), request, run.cl);
  if (!setup.ok()) {
    // An empty message ends the demo without a box.
    if (!setup.message.empty()) ShowError("%s", setup.message.c_str());
    return;
  }
  // Zero or negative settings become one segment, so the grid has at least 2 x 2 vertices and no
  // buffer size is zero: 4 vertices of 16 bytes make 64 bytes.
  const std::uint32_t segsX = DemoHostSettings().clSurfaceSegsX > 0
                                  ? static_cast<std::uint32_t>(DemoHostSettings().clSurfaceSegsX)
                                  : 1u;
  const std::uint32_t segsZ = DemoHostSettings().clSurfaceSegsZ > 0
                                  ? static_cast<std::uint32_t>(DemoHostSettings().clSurfaceSegsZ)
                                  : 1u;
  const cl_uint vertsX = segsX + 1;
  const cl_uint vertsZ = segsZ + 1;
  // Widened before multiplying: 65536 x 65536 vertices would wrap to 0 in 32 bits and pass the
  // size checks below.
  const std::uint64_t vertexCount = static_cast<std::uint64_t>(vertsX) * vertsZ;
  const ClDeviceLimits limits = QueryClDeviceLimits(run.cl.device);
  std::size_t bytes = 0, checkBytes = 0;
  // Sixteen bytes are the four floats per vertex that glVertexAttribPointer reads in the frame
  // loop; the check buffer has one float per vertex. A grid of 256 x 256 segments has 257 x 257 =
  // 66049 vertices, so 1056784 and 264196 bytes.
  if (!CheckClBuffer("surface vertex buffer", vertexCount, 16, limits, slot.deviceType, &bytes)) return;
  if (check && !CheckClBuffer("surface check buffer", vertexCount, 4, limits, slot.deviceType,
                              &checkBytes)) {
    return;
  }

  // 5. The grid; its positions and normals in two buffer objects the kernel's
  // results are read into, its faces in a third.
  if (!run.grid.BuildGrid(10.0f, 10.0f, static_cast<int>(segsX), static_cast<int>(segsZ))) {
    ShowError("Not enough memory for a %u x %u surface. Bye...", vertsX, vertsZ);
    return;
  }
  std::vector<std::uint32_t> indices;
  const std::uint64_t indexCount = static_cast<std::uint64_t>(run.grid.faceCount()) * 3;
  try {
    indices.resize(static_cast<std::size_t>(indexCount));
  } catch (...) {
    ShowError("Not enough memory for a %u x %u surface. Bye...", vertsX, vertsZ);
    return;
  }
  for (std::uint32_t k = 0; k < indexCount; ++k) indices[k] = run.grid.index(k);
  // Clears errors left by earlier OpenGL calls, so that the glGetError after the uploads reports
  // only on these buffers.
  while (glGetError() != GL_NO_ERROR) {
  }
  gGl.glGenBuffers(3, run.buffers);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, run.buffers[0]);
  // The upload reads `bytes` bytes from the mesh, so its arrays must hold four floats for each of
  // the vertices counted above; the same applies to the normals. GL_DYNAMIC_DRAW fits because both
  // buffers are rewritten after every kernel run while drawing is on.
  gGl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), run.grid.positions(), GL_DYNAMIC_DRAW);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, run.buffers[1]);
  gGl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), run.grid.normals(), GL_DYNAMIC_DRAW);
  gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, run.buffers[2]);
  gGl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                   indices.data(), GL_STATIC_DRAW);
  gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    ShowError("The surface's buffer objects could not be created (GL error = 0x%X). Bye...", glError);
    return;
  }

  // 7-8. OpenCL buffers and arguments.
  cl_int error = CL_SUCCESS;
  // Each buffer is tried only when the one before it exists, so `error` still holds the code of
  // the first failure when the test below reports it. Write-only describes the kernel's access;
  // the host may still read the buffers back.
  run.positions = clCreateBuffer(run.cl.context, CL_MEM_WRITE_ONLY, bytes, nullptr, &error);
  if (run.positions != nullptr) {
    error = CL_SUCCESS;
    run.normals = clCreateBuffer(run.cl.context, CL_MEM_WRITE_ONLY, bytes, nullptr, &error);
  }
  if (run.normals != nullptr && check) {
    error = CL_SUCCESS;
    run.check = clCreateBuffer(run.cl.context, CL_MEM_WRITE_ONLY, checkBytes, nullptr, &error);
    // The nothrow form returns null instead of throwing; this is tested separately below, as it is
    // a lack of host memory and not an OpenCL error.
    run.checkValues = new (std::nothrow) float[static_cast<std::size_t>(vertexCount)];
  }
  if (run.positions == nullptr || run.normals == nullptr || (check && run.check == nullptr)) {
    ShowError("OpenCL surface buffer creation failed (CL error = %d). Bye...",
              static_cast<int>(error != CL_SUCCESS ? error : kClUnresolved));
    return;
  }
  if (check && run.checkValues == nullptr) {
    ShowError("Not enough memory for a %u x %u surface. Bye...", vertsX, vertsZ);
    return;
  }
  const float frequency = kDeformerFrequency;
  // These arguments stay fixed for the whole run. Buffers are passed as the address of the cl_mem
  // handle with the handle's size. Argument 8 is set only for the check variant of the kernel.
  if (!SetClDemoKernelArg(run.cl.kernel, 0, sizeof(cl_mem), &run.positions) ||
      !SetClDemoKernelArg(run.cl.kernel, 1, sizeof(cl_mem), &run.normals) ||
      !SetClDemoKernelArg(run.cl.kernel, 2, sizeof vertsX, &vertsX) ||
      !SetClDemoKernelArg(run.cl.kernel, 3, sizeof vertsZ, &vertsZ) ||
      !SetClDemoKernelArg(run.cl.kernel, 4, sizeof frequency, &frequency) ||
      (check && !SetClDemoKernelArg(run.cl.kernel, 8, sizeof(cl_mem), &run.check))) {
    return;
  }

  // 9. Work size.
  std::size_t globalSize[2] = {vertsX, vertsZ};
  std::size_t localSize[2] = {0, 0};
  const bool explicitGroups = DemoHostSettings().clDemoExplicitWorkgroupSize != 0;
  // OpenCL 1.x accepts an explicit local size only if it divides the global size in each
  // dimension, so the global sizes are derived again from the chosen group. Arguments 2 and 3 keep
  // the real vertex counts.
  if (explicitGroups) {
    const ClGroupSize group = ClGroup2d(run.cl.maxGroupSize);
    localSize[0] = group.x;
    localSize[1] = group.y;
    globalSize[0] = static_cast<std::size_t>(ClGlobalSize(vertsX, group.x));
    globalSize[1] = static_cast<std::size_t>(ClGlobalSize(vertsZ, group.y));
  }
  const bool render = DemoHostSettings().glRenderInClDemos != 0;
  const DeformerWork work{globalSize, explicitGroups ? localSize : nullptr, bytes, render};
  // A negative setting must become 0 before it turns unsigned: -1 would otherwise ask for
  // 4294967295 rounds.
  const cl_uint sinWorkload = DemoHostSettings().clKernelWorkload > 0
                                  ? static_cast<cl_uint>(DemoHostSettings().clKernelWorkload)
                                  : 0u;
  const cl_uint madWorkload = DemoHostSettings().clKernelWorkloadMad > 0
                                  ? static_cast<cl_uint>(DemoHostSettings().clKernelWorkloadMad)
                                  : 0u;

  // 10. The surface at time 0.
  const char* failed = "";
  // Fills the vertex buffers before the first frame, which draws before it computes and would
  // otherwise show the grid mesh's own data. The workloads are 0 here, and a kernel that cannot
  // run is reported before the loop starts.
  error = RunDeformer(run, work, 0.0f, 0, 0, &failed);
  if (error != CL_SUCCESS) {
    ReportClFrameError(failed, error);
    return;
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Without culling the surface is visible from both sides, whatever the winding of its triangles.
  glDisable(GL_CULL_FACE);
  const int positionLocation = run.lit.AttribLocation("In_Position");
  const int normalLocation = run.lit.AttribLocation("In_Normal");

  StartDemoFrames(slot, DemoClock::PerformanceCounter);
  while (DemoRunning(slot)) {
    BeginDemoFrame(slot, DemoClock::PerformanceCounter);
    const float t = static_cast<float>(slot.totalMs) * 0.001f;
    run.window.MakeCurrent();
    glViewport(0, 0, width, height);
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only the drawing depends on these conditions; the kernel below runs in every frame, so the
    // compute load remains with drawing off.
    if (render && positionLocation >= 0) {
      float colour[4];
      DeformerColour(t, colour);
      run.lit.Bind();
      run.lit.SetVec4("matDiffuse", colour[0], colour[1], colour[2], colour[3]);
      // The fallback only keeps a location of -1 from being cast to a huge index; the loop leaves
      // before using at[1] when the shader has no normal input.
      const GLuint at[2] = {static_cast<GLuint>(positionLocation),
                            static_cast<GLuint>(normalLocation >= 0 ? normalLocation : positionLocation)};
      for (int k = 0; k < 2; ++k) {
        if (k == 1 && normalLocation < 0) break;
        gGl.glBindBuffer(GL_ARRAY_BUFFER, run.buffers[k]);
        gGl.glEnableVertexAttribArray(at[k]);
        // With a buffer bound, the null pointer means byte offset 0, and stride 0 means tightly
        // packed, 16 bytes per vertex.
        gGl.glVertexAttribPointer(at[k], 4, GL_FLOAT, GL_FALSE, 0, nullptr);
      }
      gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, run.buffers[2]);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      gGl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
      gGl.glBindBuffer(GL_ARRAY_BUFFER, 0);
      gGl.glDisableVertexAttribArray(at[0]);
      if (normalLocation >= 0) gGl.glDisableVertexAttribArray(at[1]);
      run.lit.Unbind();
    }
    // Runs after the draw, so this result appears in the next frame. At t = 2.5 s the colour
    // belongs to 2.5 s, while the shape still belongs to the previous frame's time.
    error = RunDeformer(run, work, t, sinWorkload, madWorkload, &failed);
    // The check values are fetched only when a sine workload is set; this read also blocks until
    // the data has arrived.
    if (error == CL_SUCCESS && run.check != nullptr && sinWorkload != 0) {
      failed = "read-back of the check values";
      error = clEnqueueReadBuffer(run.cl.queue, run.check, CL_TRUE, 0, checkBytes, run.checkValues,
                                  0, nullptr, nullptr);
    }
    if (error != CL_SUCCESS) {
      ReportClFrameError(failed, error);
      return;
    }
    FinishClDemoFrame(slot, run.window, run.logo, ClDemoTitle::Deformer, major, minor);
  }
  // Reached only when DemoRunning ends the loop; the error returns above leave the flag as it was.
  slot.finished.store(1);
}
