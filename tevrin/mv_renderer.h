// mvRenderer: the engine's renderer singleton; serves the hardware caps read
// from the first OpenGL context the engine made current.
#pragma once

#include "tevrin/mv_hardware_caps.h"

namespace Maravel_nsp {

class mvRenderer {
 public:
  static mvRenderer* getInstance();
  // The caps; when none were read yet and the engine is started, the dummy
  // render window is created to read them.
  const mvHardwareCaps& getHardwareCaps();
  // Reads the caps from the OpenGL context current on the calling thread.
  void readHardwareCapsFromCurrentContext();
  bool hasHardwareCaps() const { return caps_.isValid(); }
  void reset() { caps_ = mvHardwareCaps(); }

 private:
  mvRenderer() = default;
  mvHardwareCaps caps_;
};

}  // namespace Maravel_nsp
