// The OpenCL presence probe: loads "OpenCL.dll", reads every platform's texts
// and device count, unloads the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gpu/monitor_texts.h"

namespace Brontide {

struct OpenClPlatformFacts {
  char name[128];
  char version[128];
  char profile[128];
  char vendor[128];
  std::vector<std::string> extensions;
  std::uint32_t deviceCount;
};

// When the presence probe runs: once at start, then, while no runtime was
// found, again at most once a minute (never from a paint).
struct OpenClProbeSchedule {
  static constexpr std::uint32_t kRetryMs = 60000;
  bool probed = false;
  std::uint32_t lastProbeMs = 0;
  // Whether a probe is due at now (a millisecond tick that may wrap).
  bool due(std::uint32_t nowMs, bool present) const;
  void ran(std::uint32_t nowMs) {
    probed = true;
    lastProbeMs = nowMs;
  }
};

struct OpenClPresence {
  std::uint32_t platformCount = 0;
  std::vector<OpenClPlatformFacts> platforms;

  // True when the runtime loaded and reported at least one platform.
  bool probe();
  void clear();
  OpenClSummary summary(bool present) const;
};

}  // namespace Brontide
