/*
 * Maps a catalogue entry to the routine its demo thread runs, by one switch on the OpenGL list
 * index and one on the OpenCL kind; nothing is started here, only a function pointer is returned.
 */
#include "orvanta/demos/launcher/demo_routines.h"

#include "orvanta/demos/cldemos/cl_demos.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demos.h"
#include "orvanta/demos/gl3demos/gl3_demos.h"
#include "orvanta/demos/launcher/stand_in_demo.h"

DemoThreadRoutine GlDemoRoutine(std::size_t glIndex) {
  if (glIndex >= kGlDemoCount) return nullptr;
  // 0..2: own-kit OpenGL 3/4 demos; 3..10: engine-based demos.
  switch (glIndex) {
    case 0:
      return TessellationDemo;
    case 1:
      return TorusDemo;
    case 2:
      return TriangleDemo;
    case 3:
      return FurDemo;
    case 4:
      return HdrDofDemo;
    case 5:
      return InstancingDemo;
    case 6:
      return SoftShadowsDemo;
    case 7:
      return PointSpriteDemo;
    case 8:
      return VertexDisplacementDemo;
    case 9:
      return CelShadingDemo;
    case 10:
      return SimpleMeshDemo;
    default:
      return StandInEngineDemo;
  }
}

DemoThreadRoutine ClDemoRoutine(ClDemoKind kind) {
  switch (kind) {
    case ClDemoKind::Particles:
      return ParticlesDemo;
    case ClDemoKind::JuliaSet:
      return JuliaDemo;
    case ClDemoKind::PostFx:
      return PostFxDemo;
    case ClDemoKind::SurfaceDeformer:
      return DeformerDemo;
    default:
      return StandInKitDemo;
  }
}
