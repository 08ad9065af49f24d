// The library's part of the full report's snapshot: what any program of the
// library reads the same way (adapter, driver, database, display, OpenGL).
#pragma once

#include "karvex/Karvex.h"
#include "orvanta/app/report/report_snapshot.h"

// Fills the adapter, driver, database, display and OpenGL fields of s from
// the library's answers; the processor, memory, system, DirectX and PhysX
// fields and the viewer's own settings are left to the caller.
void ReadLibrarySnapshot(Karvexnm::Karvex& k, ReportSnapshot& s);
