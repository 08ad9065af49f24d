// Emptying the OpenGL error queue of the current context.
#pragma once

namespace Karvexnm {

// Reads errors until the queue reports none; bounded, since a lost context
// may keep reporting one for ever.
void drainGlErrors();

}  // namespace Karvexnm
