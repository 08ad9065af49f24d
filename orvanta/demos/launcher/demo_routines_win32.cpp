#include "orvanta/demos/launcher/demo_routines.h"

#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/launcher/stand_in_demo.h"

DemoThreadRoutine GlDemoRoutine(std::size_t glIndex) {
  if (glIndex >= kGlDemoCount) return nullptr;
  // 0..2: own-kit OpenGL 3/4 demos; 3..10: engine-based demos.
  return glIndex <= 2 ? StandInKitDemo : StandInEngineDemo;
}

DemoThreadRoutine ClDemoRoutine(ClDemoKind kind) {
  (void)kind;
  return StandInKitDemo;
}
