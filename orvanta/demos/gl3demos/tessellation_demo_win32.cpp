// "GL 4.x - Tessellation": one triangle patch tessellated with animated
// levels, drawn as wireframe.
#include <windows.h>

#include <cstring>

#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/shared/messages.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

// Adds the four stages in pipeline order and stops at the first that fails, so the message names
// that stage and shows its log. The final Bind has its own message. On false the program may
// already hold some stages; the caller still has to release it.
bool BuildTessellationProgram(GlslProgram& program) {
  struct StageText {
    ShaderStage stage;
    const char* text;
  };
  const StageText stages[4] = {
      {ShaderStage::Vertex, TessVertexSource()},
      {ShaderStage::TessControl, TessControlSource()},
      {ShaderStage::TessEvaluation, TessEvaluationSource()},
      {ShaderStage::Pixel, TessFragmentSource()},
  };
  for (const StageText& s : stages) {
    if (!program.AddStage(static_cast<int>(s.stage), s.text, std::strlen(s.text) + 1)) {
      switch (s.stage) {
        case ShaderStage::Vertex:
          ShowError("Vertex shader creation failed: %s", program.LastLog());
          break;
        case ShaderStage::TessControl:
          ShowError("Tessellation control shader creation failed: %s", program.LastLog());
          break;
        case ShaderStage::TessEvaluation:
          ShowError("Tessellation evaluation shader creation failed: %s", program.LastLog());
          break;
        default:
          ShowError("Pixel shader creation failed: %s", program.LastLog());
          break;
      }
      return false;
    }
  }
  if (!program.Bind()) {
    ShowError("Shader program creation failed: %s", program.LastLog());
    return false;
  }
  return true;
}

}  // namespace

void ORVANTA_CDECL TessellationDemo(DemoSlot& slot) {
  GlWindow window;
  KitDemoSurface surface(window);
  // The code 40 reaches GlWindow::Create as 4 through KitDemoSurface. When preparation fails,
  // nothing else has been built yet, and the window's destructor does the cleanup.
  if (!PrepareDemoWindow(slot, surface, 40, false)) return;
  int major = 0, minor = 0;
  // Create can succeed with a lower version than requested, because it falls back to older
  // contexts, so the version actually obtained is checked here.
  if (!window.QueryVersion(major, minor) || !MeetsGl40(major)) {
    ShowError("%s", kNeedsGl40Text);
    window.Destroy();
    return;
  }
  GLint maxLevel = 0;
  glGetIntegerv(GL_MAX_TESS_GEN_LEVEL, &maxLevel);
  // The cast to double matches %.1f; an integer passed through the variable arguments would be
  // misread.
  Maravel_nsp::mvTraceMgr::getInstance()->logTrace(1, "GL 4 Tessellation: max_tess_level=%.1f",
                                                   static_cast<double>(maxLevel));
  GlslProgram program;
  VertexMesh mesh;
  LogoOverlay logo;
  // From here on a failure only clears ok, so that every path runs through the releases at the
  // end.
  bool ok = BuildTessellationProgram(program);
  if (ok && !logo.Create(GlslVariant::V400)) {
    ShowError("Shader program creation failed: %s", logo.LastLog());
    ok = false;
  }
  if (ok && mesh.BuildTriangle()) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    const float eye[3] = {0, 0, 2}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const Mat4 projection =
        Mat4::Perspective(60.0f, AspectRatio(slot.clientWidth, slot.clientHeight), 1.0f, 500.0f, 0.00001f);
    // Model, view and projection are combined once, as nothing in the loop moves the camera or the
    // triangle.
    const Mat4 wvp = Mat4::Multiply(projection, Mat4::Multiply(Mat4::LookAt(eye, target, up), Mat4::Identity()));
    mesh.SetPositionLocation(program.AttribLocation("In_Position"));
    // Only positions are fed to the shader; -1 marks the attributes this demo does not use.
    mesh.SetNormalLocation(-1);
    mesh.SetColorLocation(-1);
    mesh.SetTexCoordLocation(-1);
    DrawSwitches switches{};
    switches.patches = 1;
    const DWORD threadId = GetCurrentThreadId();

    StartDemoFrames(slot, DemoClock::PerformanceCounter);
    while (DemoRunning(slot)) {
      BeginDemoFrame(slot, DemoClock::PerformanceCounter);
      // Milliseconds to seconds: a totalMs of 1500 gives t = 1.5, which drives both tessellation
      // levels.
      const float t = static_cast<float>(slot.totalMs) * 0.001f;
      window.MakeCurrent();
      glViewport(0, 0, slot.clientWidth, slot.clientHeight);
      glClearColor(0, 0, 0, 1);
      glEnable(GL_DEPTH_TEST);
      glClearDepth(1.0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Line mode makes the generated triangles visible as a wireframe.
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      program.Bind();
      program.SetMat4("WorldViewProjectionMatrix", wvp);
      program.SetFloat("tessLevelOuter", TessLevelOuter(t));
      program.SetFloat("tessLevelInner", TessLevelInner(t));
      // Three vertices form one patch. Three is also OpenGL's initial value, so a missing entry
      // point leaves the right patch size.
      if (gGl.glPatchParameteri) gGl.glPatchParameteri(GL_PATCH_VERTICES, 3);
      mesh.Draw(switches);
      // Back to fill before FinishGl3DemoFrame, otherwise the logo would be drawn in line mode
      // too.
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      FinishGl3DemoFrame(slot, window, logo, FormatTessellationTitle, major, minor, threadId);
    }
    // Set only after the frame loop has ended; a demo that fails during setup leaves it untouched.
    slot.finished.store(1);
  }
  // The OpenGL objects go first, while their context still exists; Destroy deletes the context.
  // The window's destructor calls Destroy again and then finds nothing left to free.
  logo.Release();
  program.Release();
  mesh.Release();
  window.Destroy();
}
