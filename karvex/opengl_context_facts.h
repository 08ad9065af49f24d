// What a program may learn of the library's probing OpenGL context: the
// version asked for, how the context was made and how long the probe's steps
// took (Karvex::getGlContextFacts).
#pragma once

#include <cstdint>

namespace Karvexnm {

// How long the steps of create took, in milliseconds (performance counter).
struct ProbeTimings {
  double detectionMs = 0.0;   // hardware detection before the context
  double msaaProbeMs = 0.0;   // multisample probe on the throw-away window
  double contextMs = 0.0;     // pixel format and context creation
  double capsMs = 0.0;        // extension loader, extension list, version, limits, flags
  double driverDataMs = 0.0;  // registry driver data and control-panel data
};

struct GlContextFacts {
  bool known = false;  // false before getInstance made the render window
  std::int32_t requestedMajor = 0;
  std::int32_t requestedMinor = 0;
  bool createdThroughAttributes = false;
  std::int32_t contextAttemptsTried = 0;
  // The attempt that made the context, described, on the attribute path.
  char contextAttempt[64] = {};
  std::int32_t currentSamples = 0;  // asked of the current context
  ProbeTimings timings;
};

}  // namespace Karvexnm
