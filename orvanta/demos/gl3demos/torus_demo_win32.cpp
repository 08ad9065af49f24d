// "GL 3.x - Illuminated Torus": a torus lit per pixel by 13 random lights.
#include <windows.h>

#include <cstdlib>

#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/gl3demos/gl3_demo_common.h"
#include "orvanta/demos/gl3demos/gl3_demo_rules.h"
#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/gl3kit/mat4.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"
#include "orvanta/shared/messages.h"

namespace {
int __cdecl CRandom() { return std::rand(); }
}  // namespace

void ORVANTA_CDECL TorusDemo(DemoSlot& slot) {
  GlWindow window;
  KitDemoSurface surface(window);
  if (!PrepareDemoWindow(slot, surface, 32, false)) return;
  int major = 0, minor = 0;
  // GlWindow::Create may have fallen back below 3.2, and 3.1 is still enough here, so the test is
  // on the version obtained.
  if (!window.QueryVersion(major, minor) || !MeetsGl31(major, minor)) {
    ShowError("%s", kNeedsGl31Text);
    window.Destroy();
    return;
  }
  const GlslVariant variant = VariantForMinor(minor);
  const bool glsl150 = variant == GlslVariant::V150;
  const bool radeonFix = DemoHostSettings().gl3TorusRadeonFix != 0;
  // Four floats per light, 52 in each array; light i starts at index 4 * i.
  float lightPositions[kTorusLightCount * 4];
  float lightColours[kTorusLightCount * 4];
  GenerateTorusLights(CRandom, lightPositions, lightColours);

  GlslProgram program;
  VertexMesh torus;
  LogoOverlay logo;
  // The same two flags go to both stages, so the vertex and fragment texts agree on the GLSL
  // version and the loop form.
  bool ok = BuildProgram(program, TorusVertexSource(glsl150, radeonFix),
                         TorusFragmentSource(glsl150, radeonFix));
  if (ok) {
    const float eye[3] = {0, 0, 10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    // BuildProgram has left the program bound. Uniform values stay in the program object, so the
    // camera and lights are set once and only WorldMatrix changes per frame.
    program.SetMat4("ViewMatrix", Mat4::LookAt(eye, target, up));
    program.SetMat4("ProjectionMatrix",
                    Mat4::Perspective(60.0f, AspectRatio(slot.clientWidth, slot.clientHeight), 1.0f,
                                      500.0f, 0.00001f));
    program.SetVec4Array("lightsPosition", kTorusLightCount, lightPositions);
    program.SetVec4Array("lightsDiffuse", kTorusLightCount, lightColours);
    program.SetInt("numLights", kTorusLightCount);
    program.Unbind();
  }
  if (ok && !logo.Create(variant)) {
    ShowError("Shader program creation failed: %s", logo.LastLog());
    ok = false;
  }
  // A failed mesh build shows no message here; it skips the loop and goes straight to the
  // releases.
  if (ok && torus.BuildTorus(4.0f, 1.5f, 200)) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    torus.SetPositionLocation(program.AttribLocation("In_Position"));
    torus.SetNormalLocation(program.AttribLocation("In_Normal"));
    torus.SetColorLocation(program.AttribLocation("In_Color"));
    // The torus is drawn without texture coordinates, so that attribute gets no location.
    torus.SetTexCoordLocation(-1);
    DrawSwitches switches{};
    switches.useNormals = 1;
    switches.useColors = 1;
    const DWORD threadId = GetCurrentThreadId();
    float angle = 90.0f;

    StartDemoFrames(slot, DemoClock::PerformanceCounter);
    while (DemoRunning(slot)) {
      // Read before BeginDemoFrame moves totalMs on; the difference afterwards is this frame's
      // time step. A step of 20 ms gives dt = 0.02.
      const std::uint32_t before = slot.totalMs;
      BeginDemoFrame(slot, DemoClock::PerformanceCounter);
      const float dt = static_cast<float>(slot.totalMs - before) * 0.001f;
      window.MakeCurrent();
      glViewport(0, 0, slot.clientWidth, slot.clientHeight);
      glClearColor(0.0f, 0.0f, 0.1f, 1.0f);
      glEnable(GL_DEPTH_TEST);
      glClearDepth(1.0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // The first frame uses (90, 0, 0); the three angles then grow together and keep their offset
      // of 90.
      const Mat4 world = Mat4::EulerRotation(angle, angle - 90.0f, angle - 90.0f);
      // Scaling by dt ties the speed to elapsed time and not to the frame rate: 14.5 per second,
      // so a 20 ms frame adds 0.29. The new angle takes effect in the next frame.
      angle += dt * 14.5f;
      program.Bind();
      program.SetMat4("WorldMatrix", world);
      torus.Draw(switches);
      FinishGl3DemoFrame(slot, window, logo, FormatTorusTitle, major, minor, threadId);
    }
    // Reached only when the loop ends, not when setup has failed.
    slot.finished.store(1);
  }
  // Released while the context is still alive, as Destroy deletes it.
  logo.Release();
  program.Release();
  torus.Release();
  window.Destroy();
}
