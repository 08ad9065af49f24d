// mvHardwareCaps: what the engine's renderer found in the OpenGL driver. The
// parsing of the driver's strings is platform-neutral; the renderer fills it
// from the first context it makes current.
#pragma once

#include <cstdint>

#include "tevrin/mv_types.h"

namespace Maravel_nsp {

class mvHardwareCaps {
 public:
  // Fills the caps from the driver's answers (any text may be null).
  void parse(const char* vendor, const char* version, const char* extensions,
             int maxVertexUniformComponents, int maxVertexTextureUnits, int maxDrawBuffers,
             int maxTextureUnits);
  bool isValid() const { return valid_; }

  int getOpenGLMajorVersion() const { return major_; }
  int getOpenGLMinorVersion() const { return minor_; }
  MV_GPU_VENDOR getGPUVendor() const { return vendor_; }
  bool getGPUCap(MV_GPU_CAP cap) const;
  int getMaxVertexUniformComponents() const { return maxVertexUniformComponents_; }

 private:
  bool valid_ = false;
  int major_ = 1;
  int minor_ = 1;
  MV_GPU_VENDOR vendor_ = MV_GPU_VENDOR_UNKNOWN;
  bool caps_[MV_GPU_CAP_COUNT] = {};
  int maxVertexUniformComponents_ = 0;
};

// Whether the space-separated extension list holds exactly this name.
bool mvHasExtension(const char* extensions, const char* name);

}  // namespace Maravel_nsp
