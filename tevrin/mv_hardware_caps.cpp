/*
 * Turns the driver's strings and limits into a version, a vendor code and a table of capability
 * flags. parse() settles the version first, because several flags follow from it, and uses
 * mvHasExtension for features that an extension can also supply. Until parse() has run,
 * getGPUCap() answers false.
 */
#include "tevrin/mv_hardware_caps.h"

#include <cstdlib>
#include <cstring>

namespace Maravel_nsp {

bool mvHasExtension(const char* extensions, const char* name) {
  if (!extensions || !name || !*name) return false;
  const std::size_t n = std::strlen(name);
  // A hit inside a longer name is rejected and the search goes on behind it: looking for
  // GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture" fails on the first token and succeeds on
  // the second.
  for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += n) {
    // Comparing with the list's start first keeps p[-1] from reading before the string.
    const bool startOk = p == extensions || p[-1] == ' ';
    const bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

namespace {

bool contains(const char* text, const char* part) {
  return text && std::strstr(text, part) != nullptr;
}

}  // namespace

void mvHardwareCaps::parse(const char* vendor, const char* version, const char* extensions,
                           int maxVertexUniformComponents, int maxVertexTextureUnits,
                           int maxDrawBuffers, int maxTextureUnits) {
  // Version 1.1 stands when the text is null or does not start with a digit. "4.6.0" gives 4 and
  // 6, since strtol stops at each dot.
  major_ = 1;
  minor_ = 1;
  if (version && version[0] >= '0' && version[0] <= '9') {
    char* end = nullptr;
    major_ = static_cast<int>(std::strtol(version, &end, 10));
    if (end && *end == '.') minor_ = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  }
  if (contains(vendor, "NVIDIA")) vendor_ = MV_GPU_VENDOR_NVIDIA;
  else if (contains(vendor, "ATI") || contains(vendor, "AMD")) vendor_ = MV_GPU_VENDOR_ATI;
  else if (contains(vendor, "S3 ")) vendor_ = MV_GPU_VENDOR_S3;
  else if (contains(vendor, "Intel")) vendor_ = MV_GPU_VENDOR_INTEL;
  else if (vendor && *vendor) vendor_ = MV_GPU_VENDOR_OTHER;
  else vendor_ = MV_GPU_VENDOR_UNKNOWN;

  const bool gl20 = major_ >= 2;
  caps_[MV_GPU_CAP_GLSL] = gl20;
  caps_[MV_GPU_CAP_FBO] = mvHasExtension(extensions, "GL_EXT_framebuffer_object") ||
                          mvHasExtension(extensions, "GL_ARB_framebuffer_object");
  // Buffer objects are core from OpenGL 1.5: version 1.5 gives 15 and passes, while 1.4 gives 14
  // and needs the extension.
  caps_[MV_GPU_CAP_VBO] = major_ * 10 + minor_ >= 15 ||
                          mvHasExtension(extensions, "GL_ARB_vertex_buffer_object");
  caps_[MV_GPU_CAP_MULTITEXTURE] = maxTextureUnits > 1;
  caps_[MV_GPU_CAP_POINT_SPRITE] = gl20 || mvHasExtension(extensions, "GL_ARB_point_sprite");
  caps_[MV_GPU_CAP_DRAW_BUFFERS] = maxDrawBuffers > 1;
  caps_[MV_GPU_CAP_VERTEX_TEXTURE] = gl20 && maxVertexTextureUnits > 0;
  caps_[MV_GPU_CAP_INSTANCING] = mvHasExtension(extensions, "GL_EXT_draw_instanced") ||
                                 mvHasExtension(extensions, "GL_ARB_draw_instanced");
  maxVertexUniformComponents_ = maxVertexUniformComponents;
  valid_ = true;
}

bool mvHardwareCaps::getGPUCap(MV_GPU_CAP cap) const {
  // The range tests come before the lookup, so an out-of-range cap yields false without touching
  // the array.
  return cap >= 0 && cap < MV_GPU_CAP_COUNT && caps_[cap];
}

}  // namespace Maravel_nsp
