// The routine each catalogue entry hands to the launcher, as the Windows
// builds derive it from the entries: every OpenGL entry its own demo, the GPU
// and CPU entries of an OpenCL demo the same one, nothing outside the lists.
#include <gtest/gtest.h>

#include <set>

#include "orvanta/demos/cldemos/cl_demos.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/demos/launcher/launch_rules.h"

namespace {

TEST(DemoRoutineTable, OpenGlEntriesRunTheirOwnDemo) {
  const DemoThreadRoutine expected[kGlDemoCount] = {
      TessellationDemo, TorusDemo,       TriangleDemo,           FurDemo,
      HdrDofDemo,       InstancingDemo,  SoftShadowsDemo,        PointSpriteDemo,
      VertexDisplacementDemo, CelShadingDemo, SimpleMeshDemo};
  std::set<DemoThreadRoutine> seen;
  for (std::size_t i = 0; i < kGlDemoCount; ++i) {
    EXPECT_EQ(GlDemoRoutine(i), expected[i]) << GlDemoList()[i].title;
    seen.insert(GlDemoRoutine(i));
  }
  EXPECT_EQ(seen.size(), kGlDemoCount) << "two entries share a demo";
  EXPECT_EQ(GlDemoRoutine(kGlDemoCount), nullptr);
  EXPECT_EQ(GlDemoRoutine(static_cast<std::size_t>(-1)), nullptr);
}

TEST(DemoRoutineTable, OpenClKindsRunTheirDemoOnBothDevices) {
  const struct {
    ClDemoKind kind;
    DemoThreadRoutine routine;
  } cases[] = {{ClDemoKind::JuliaSet, JuliaDemo},
               {ClDemoKind::Particles, ParticlesDemo},
               {ClDemoKind::SurfaceDeformer, DeformerDemo},
               {ClDemoKind::PostFx, PostFxDemo}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClDemoRoutine(c.kind), c.routine) << static_cast<int>(c.kind);
    // Both entries of the kind name this demo in the list.
    const int gpu = ClDemoListIndex(c.kind, kOpenClDeviceGpu);
    const int cpu = ClDemoListIndex(c.kind, kOpenClDeviceCpu);
    ASSERT_GE(gpu, 0);
    ASSERT_GE(cpu, 0);
    EXPECT_EQ(ClDemoKindOfIndex(static_cast<std::size_t>(gpu)), c.kind);
    EXPECT_EQ(ClDemoKindOfIndex(static_cast<std::size_t>(cpu)), c.kind);
  }
  EXPECT_EQ(ClDemoRoutine(static_cast<ClDemoKind>(kClDemoKindCount)), nullptr);
}

}  // namespace
