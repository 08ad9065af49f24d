// The catalogue's texts and requirements, derived from the entries at compile
// time. Nothing here refers to a routine, so the texts link without the demos.
#include "orvanta/demos/demo_catalogue.h"

#include <utility>

#include "orvanta/demos/demo_entries.h"

namespace {

// Copies text into a field; a text that does not fit with its terminating
// zero stops the compilation (a throw is not a constant expression).
template <std::size_t N>
constexpr void CopyField(char (&field)[N], const char* text) {
  std::size_t i = 0;
  for (; text[i] != '\0'; ++i) {
    if (i + 1 >= N) throw "catalogue text too long for its field";
    field[i] = text[i];
  }
  field[i] = '\0';
}

constexpr DemoDescriptor Describe(const DemoEntry& entry) {
  DemoDescriptor d{};
  CopyField(d.title, entry.title);
  CopyField(d.description, entry.description);
  CopyField(d.benchmarkUrl, entry.benchmarkPath);
  return d;
}

// Catalogue slot i: the OpenGL list, an empty entry, the OpenCL list, an
// empty entry.
constexpr DemoDescriptor CatalogueSlot(std::size_t i) {
  if (i < kGlDemoCount) return Describe(demo_entries::Gl(i));
  if (i > kGlDemoCount && i < kGlDemoCount + 1 + kClDemoCount) {
    return Describe(demo_entries::Cl(i - kGlDemoCount - 1));
  }
  return DemoDescriptor{};
}

template <std::size_t... I>
constexpr std::array<DemoDescriptor, sizeof...(I)> BuildCatalogue(std::index_sequence<I...>) {
  return {{CatalogueSlot(I)...}};
}

template <std::size_t... I>
constexpr std::array<DemoRequirement, sizeof...(I)> GlRequirements(std::index_sequence<I...>) {
  return {{demo_entries::Gl(I).requirement...}};
}
template <std::size_t... I>
constexpr std::array<DemoRequirement, sizeof...(I)> ClRequirements(std::index_sequence<I...>) {
  return {{demo_entries::Cl(I).requirement...}};
}

constexpr std::array<DemoRequirement, kGlDemoCount> kGlRequirements =
    GlRequirements(std::make_index_sequence<kGlDemoCount>());
constexpr std::array<DemoRequirement, kClDemoCount> kClRequirements =
    ClRequirements(std::make_index_sequence<kClDemoCount>());

}  // namespace

constexpr std::array<DemoDescriptor, kDemoCatalogueSize> DemoCatalogue =
    BuildCatalogue(std::make_index_sequence<kDemoCatalogueSize>());

const DemoRequirement* GlDemoRequirement(std::size_t index) {
  return index < kGlDemoCount ? &kGlRequirements[index] : nullptr;
}

const DemoRequirement* ClDemoRequirement(std::size_t index) {
  return index < kClDemoCount ? &kClRequirements[index] : nullptr;
}

int ClDemoDeviceType(std::size_t index) {
  const DemoRequirement* r = ClDemoRequirement(index);
  return r ? r->clDeviceType : 0;
}
