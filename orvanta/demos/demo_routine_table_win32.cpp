// The catalogue entries' thread routines (launcher/demo_routines.h), derived
// from the entries at compile time. Built with the demos themselves.
#include <utility>

#include "orvanta/demos/demo_entries.h"
#include "orvanta/demos/launcher/demo_routines.h"

namespace {

template <std::size_t... I>
constexpr std::array<DemoThreadRoutine, sizeof...(I)> GlRoutines(std::index_sequence<I...>) {
  return {{demo_entries::Gl(I).routine...}};
}
constexpr std::array<DemoThreadRoutine, kGlDemoCount> kGlRoutines =
    GlRoutines(std::make_index_sequence<kGlDemoCount>());

}  // namespace

DemoThreadRoutine GlDemoRoutine(std::size_t glIndex) {
  return glIndex < kGlDemoCount ? kGlRoutines[glIndex] : nullptr;
}

DemoThreadRoutine ClDemoRoutine(ClDemoKind kind) {
  for (const DemoEntry& entry : kClDemoEntries) {
    if (entry.requirement.clKind == kind) return entry.routine;
  }
  return nullptr;
}
