// karvexinfo --watch: the sampling loop (Win32).
#pragma once

#include "karvex/Karvex.h"
#include "tools/karvexinfo/watch_rows.h"

namespace karvexinfo {

// Samples every GPU o.count times (0: until Ctrl+C) and writes the rows to
// standard output; 0 when it ended normally or by Ctrl+C.
int runWatch(Karvexnm::Karvex& k, const WatchOptions& o);

}  // namespace karvexinfo
