#include "orvanta/demos/gl3kit/gl_entry_points.h"

GlEntryPoints gGl{};

namespace {
// Some drivers return small integers instead of null for unknown names.
PROC Lookup(const char* name) {
  PROC p = wglGetProcAddress(name);
  const auto value = reinterpret_cast<INT_PTR>(p);
  if (value >= -1 && value <= 3) return nullptr;
  return p;
}
}  // namespace

void GlEntryPoints::Resolve() {
#define ORVANTA_GL_RESOLVE(type, name) \
  name = reinterpret_cast<type>(reinterpret_cast<void*>(Lookup(#name)));
  ORVANTA_GL_ENTRY_POINTS(ORVANTA_GL_RESOLVE)
#undef ORVANTA_GL_RESOLVE
}
