// The demo catalogue: the OpenGL list (11 entries), an empty entry, the
// OpenCL list (8 entries) and an empty entry, stored back to back.
#pragma once

#include <cstddef>

struct DemoDescriptor {
  char title[256];
  char description[512];
  // The benchmark page's path on the maker's web server ("" when none); the
  // address is built at run time with the web-host setting.
  char benchmarkUrl[512];
};

constexpr std::size_t kGlDemoCount = 11;
constexpr std::size_t kClDemoCount = 8;
constexpr std::size_t kDemoCatalogueSize = kGlDemoCount + 1 + kClDemoCount + 1;

extern const DemoDescriptor DemoCatalogue[kDemoCatalogueSize];

// First entries of the two lists inside DemoCatalogue.
inline const DemoDescriptor* GlDemoList() { return &DemoCatalogue[0]; }
inline const DemoDescriptor* ClDemoList() { return &DemoCatalogue[kGlDemoCount + 1]; }

// OpenCL device type an entry of the OpenCL list runs on: 4 (GPU) for even
// indices, 2 (CPU) for odd ones.
inline int ClDemoDeviceType(std::size_t index) { return index % 2 == 0 ? 4 : 2; }
