// The demo catalogue: the OpenGL list (11 entries), an empty entry, the
// OpenCL list (8 entries) and an empty entry, stored back to back.
//
// Each demo is one DemoEntry: its texts, what "Start |>" requires of the
// driver with the refusal text, and its thread routine. The demo families
// register their entries in their own headers (gl3demos/gl3_demo_entries.h,
// engine/engine_demo_entries.h, cldemos/cl_demo_entries.h); demo_entries.h
// puts them in list order. From them, at compile time, demo_catalogue.cpp
// derives DemoCatalogue and the requirements (no routine: the texts link
// without the demos), demo_routine_table_win32.cpp the routines. Everything
// else (the launcher, the main dialog) reads entries through this header and
// launcher/demo_routines.h, and knows no family.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "karvex/opengl_feature_flags.h"
#include "orvanta/demos/launcher/demo_slot.h"

struct DemoDescriptor {
  char title[256];
  char description[512];
  // The benchmark page's path on the maker's web server ("" when none); the
  // address is built at run time with the web-host setting.
  char benchmarkUrl[512];
};

// OpenCL device types of the catalogue.
constexpr int kOpenClDeviceGpu = 4;
constexpr int kOpenClDeviceCpu = 2;

enum class DemoApi : std::int32_t { OpenGl, OpenCl };

// Most OpenGL feature flags one entry requires.
constexpr std::size_t kMaxDemoFlags = 2;

// What an entry needs before it may start, and the text shown when it is
// missing. OpenGL entries: every listed feature flag, more than one draw
// buffer when needsTwoDrawBuffers, a vertex texture unit count other than 0
// when needsVertexTextureUnit; no flag and no limit means no requirement
// (refusal null). OpenCL entries: a device of clDeviceType on the first
// OpenCL platform, checked by the launcher (refusal is its error text).
struct DemoRequirement {
  DemoApi api;
  std::size_t flagCount;
  Karvexnm::GlFeatureFlag flags[kMaxDemoFlags];
  bool needsTwoDrawBuffers;
  bool needsVertexTextureUnit;
  int clDeviceType;      // kOpenClDeviceGpu or kOpenClDeviceCpu; 0 for OpenGL entries
  ClDemoKind clKind;     // the OpenCL demo (and its slot); unused for OpenGL entries
  const char* refusal;   // null when nothing is required
};

// Requirement forms for the family tables.
constexpr DemoRequirement GlNoRequirement() {
  return {DemoApi::OpenGl, 0, {}, false, false, 0, ClDemoKind::JuliaSet, nullptr};
}
constexpr DemoRequirement GlRequires(Karvexnm::GlFeatureFlag flag, const char* refusal) {
  return {DemoApi::OpenGl, 1, {flag}, false, false, 0, ClDemoKind::JuliaSet, refusal};
}
constexpr DemoRequirement GlRequires(Karvexnm::GlFeatureFlag first, Karvexnm::GlFeatureFlag second,
                                     const char* refusal) {
  return {DemoApi::OpenGl, 2, {first, second}, false, false, 0, ClDemoKind::JuliaSet, refusal};
}
constexpr DemoRequirement GlRequiresTwoDrawBuffers(Karvexnm::GlFeatureFlag flag, const char* refusal) {
  return {DemoApi::OpenGl, 1, {flag}, true, false, 0, ClDemoKind::JuliaSet, refusal};
}
constexpr DemoRequirement GlRequiresVertexTextureUnit(Karvexnm::GlFeatureFlag flag,
                                                      const char* refusal) {
  return {DemoApi::OpenGl, 1, {flag}, false, true, 0, ClDemoKind::JuliaSet, refusal};
}
// The texts shown when the first OpenCL platform has no device of the type.
inline constexpr char kOpenClGpuMissingText[] = "OpenCL GPU is not supported on this platform.\n\rBye...";
inline constexpr char kOpenClCpuMissingText[] = "OpenCL CPU is not supported on this platform.\n\rBye...";
constexpr DemoRequirement ClRequiresDevice(ClDemoKind kind, int deviceType) {
  return {DemoApi::OpenCl, 0, {}, false, false, deviceType, kind,
          deviceType == kOpenClDeviceCpu ? kOpenClCpuMissingText : kOpenClGpuMissingText};
}

struct DemoEntry {
  const char* title;          // at most 255 characters
  const char* description;    // at most 511 characters, lines separated by CR LF
  const char* benchmarkPath;  // "" when there is no benchmark page
  DemoRequirement requirement;
  DemoThreadRoutine routine;  // the demo thread (DemoThreadRoutine contract)
};

constexpr std::size_t kGlDemoCount = 11;
constexpr std::size_t kClDemoCount = 8;
constexpr std::size_t kDemoCatalogueSize = kGlDemoCount + 1 + kClDemoCount + 1;

// The catalogue's texts, derived from the entries at compile time.
extern const std::array<DemoDescriptor, kDemoCatalogueSize> DemoCatalogue;

// First entries of the two lists inside DemoCatalogue.
inline const DemoDescriptor* GlDemoList() { return &DemoCatalogue[0]; }
inline const DemoDescriptor* ClDemoList() { return &DemoCatalogue[kGlDemoCount + 1]; }

// The requirement of entry `index` of the OpenGL or OpenCL list, or null
// outside it.
const DemoRequirement* GlDemoRequirement(std::size_t index);
const DemoRequirement* ClDemoRequirement(std::size_t index);

// OpenCL device type an entry of the OpenCL list runs on: 4 (GPU) for even
// indices, 2 (CPU) for odd ones; 0 outside the list.
int ClDemoDeviceType(std::size_t index);
