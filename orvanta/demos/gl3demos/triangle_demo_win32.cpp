// "GL 3.x - Triangle of Death": one coloured triangle per frame.
#include <windows.h>

#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/shared/messages.h"

void ORVANTA_CDECL TriangleDemo(DemoSlot& slot) {
  GlWindow window;
  KitDemoSurface surface(window);
  if (!PrepareDemoWindow(slot, surface, 32, false)) return;
  int major = 0, minor = 0;
  // The version is read from the live context, since a request for 3.2 can end in an older one. On
  // failure only the window exists, so it alone is destroyed.
  if (!window.QueryVersion(major, minor) || !MeetsGl31(major, minor)) {
    ShowError("%s", kNeedsGl31Text);
    window.Destroy();
    return;
  }
  const GlslVariant variant = VariantForMinor(minor);
  GlslProgram program;
  VertexMesh mesh;
  LogoOverlay logo;
  // The same variant selects both shader texts and later the logo's, keeping them all on one GLSL
  // version.
  bool ok = BuildProgram(program, FlatColourVertexSource(variant), FlatColourFragmentSource(variant));
  if (ok && !logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", logo.LastLog());
    ok = false;
  }
  // Reached with ok false after a shader or logo failure; the loop is then skipped and the
  // releases below still run.
  if (ok && mesh.BuildTriangle()) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    const float eye[3] = {0, 0, 2}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const Mat4 projection =
        Mat4::Perspective(60.0f, AspectRatio(slot.clientWidth, slot.clientHeight), 1.0f, 500.0f, 0.00001f);
    // Fixed for the whole run: the view is applied after the identity model matrix, then the
    // projection.
    const Mat4 wvp = Mat4::Multiply(projection, Mat4::Multiply(Mat4::LookAt(eye, target, up), Mat4::Identity()));
    mesh.SetPositionLocation(program.AttribLocation("In_Position"));
    mesh.SetColorLocation(program.AttribLocation("In_Color"));
    // Normals and texture coordinates are unused by this demo, hence -1.
    mesh.SetNormalLocation(-1);
    mesh.SetTexCoordLocation(-1);
    DrawSwitches switches{};
    switches.useColors = 1;
    const DWORD threadId = GetCurrentThreadId();

    StartDemoFrames(slot, DemoClock::PerformanceCounter);
    while (DemoRunning(slot)) {
      BeginDemoFrame(slot, DemoClock::PerformanceCounter);
      window.MakeCurrent();
      glViewport(0, 0, slot.clientWidth, slot.clientHeight);
      glClearColor(0, 0, 0, 1);
      glEnable(GL_DEPTH_TEST);
      glClearDepth(1.0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Bound again every frame, because the logo is drawn after the triangle and the binding is
      // not assumed to survive it.
      program.Bind();
      program.SetMat4("WorldViewProjectionMatrix", wvp);
      mesh.Draw(switches);
      FinishGl3DemoFrame(slot, window, logo, FormatTriangleTitle, major, minor, threadId);
    }
    // Stored once the frame loop has ended, and not on the failure paths.
    slot.finished.store(1);
  }
  // These need the context that window.Destroy deletes, so the order matters.
  logo.Release();
  program.Release();
  mesh.Release();
  window.Destroy();
}
