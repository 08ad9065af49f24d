/*
 * Turns the engine's own setting codes and requests into values for the renderer, without calling
 * OpenGL itself.
 */
#include "tevrin/mv_render_states.h"

namespace Maravel_nsp {

std::uint32_t mvBlendFactorToGl(int code) {
  switch (code) {
    case MV_BLEND_ZERO: return 0;              // GL_ZERO
    case MV_BLEND_ONE: return 1;               // GL_ONE
    case MV_BLEND_SRC_ALPHA: return 0x0302;    // GL_SRC_ALPHA
    case MV_BLEND_DST_ALPHA: return 0x0304;    // GL_DST_ALPHA
    case MV_BLEND_SRC_COLOR: return 0x0300;    // GL_SRC_COLOR
    case MV_BLEND_ONE_MINUS_SRC_ALPHA: return 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    default: return 1;
  }
}

void mvSetFilled(mvMaterialStates& m, int faceSelector, bool filled) {
  // Selector 0 passes both tests, so one call changes both faces.
  if (faceSelector == 0 || faceSelector == 1) m.filledFront = filled;
  if (faceSelector == 0 || faceSelector == 2) m.filledBack = filled;
}

float mvAnisotropyToSet(float requested, float driverMaximum, bool hasExtension) {
  // The comparisons are negated so that NaN, which fails every comparison, also ends at 1. A
  // request of 16 with a driver maximum of 8 gives 8.
  if (!hasExtension || !(requested > 1.0f) || !(driverMaximum > 1.0f)) return 1.0f;
  return requested < driverMaximum ? requested : driverMaximum;
}

}  // namespace Maravel_nsp
