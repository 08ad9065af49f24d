// Every catalogue entry in list order: the OpenGL list (the kit demos, then
// the engine-based demos) and the OpenCL list. Compile-time only: included by
// the files that derive the catalogue's texts, requirements and routines.
#pragma once

#include <cstddef>

#include "orvanta/demos/cldemos/cl_demo_entries.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/engine/engine_demo_entries.h"
#include "orvanta/demos/gl3demos/gl3_demo_entries.h"

namespace demo_entries {

template <typename T, std::size_t N>
constexpr std::size_t CountOf(const T (&)[N]) {
  return N;
}

constexpr std::size_t kGl3Count = CountOf(kGl3DemoEntries);
static_assert(kGl3Count + CountOf(kEngineDemoEntries) == kGlDemoCount,
              "the OpenGL list is the kit demos, then the engine demos");
static_assert(CountOf(kClDemoEntries) == kClDemoCount, "the OpenCL list");

// Entry `index` of the OpenGL list (index below kGlDemoCount).
constexpr const DemoEntry& Gl(std::size_t index) {
  return index < kGl3Count ? kGl3DemoEntries[index] : kEngineDemoEntries[index - kGl3Count];
}
// Entry `index` of the OpenCL list (index below kClDemoCount).
constexpr const DemoEntry& Cl(std::size_t index) { return kClDemoEntries[index]; }

}  // namespace demo_entries
