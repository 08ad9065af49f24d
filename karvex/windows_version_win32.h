// The running Windows version, as the detectors need it.
#pragma once

namespace Karvexnm {

// Windows Vista or later (NT 6.0 and up).
bool windowsVistaOrLater();

}  // namespace Karvexnm
