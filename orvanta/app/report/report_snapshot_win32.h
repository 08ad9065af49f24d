// Reading the library's answers the full report shows.
#pragma once

#include "orvanta/app/report/report_snapshot.h"

// The snapshot of this run (waits for the measured CPU clock).
ReportSnapshot ReadReportSnapshot();
