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

struct OpenClPresence {
  std::uint32_t platformCount = 0;
  std::vector<OpenClPlatformFacts> platforms;

  // True when the runtime loaded and reported at least one platform.
  bool probe();
  void clear();
  OpenClSummary summary(bool present) const;
};

}  // namespace Brontide
