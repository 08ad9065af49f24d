// The program's full report, generated once into its report store: the
// measured CPU clock waited for, the snapshot read, both documents built.
#include <windows.h>

#include "orvanta/app/app_context.h"
#include "orvanta/app/cpu_clock.h"
#include "orvanta/app/report/report_generator.h"
#include "orvanta/app/report/report_snapshot_win32.h"
#include "orvanta/app/report/report_store.h"
#include "orvanta/app/report/report_store_win32.h"
#include "tevrin/maravel.h"

namespace {

double millisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart > 0 ? 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
                                      static_cast<double>(frequency.QuadPart)
                                : 0.0;
}

}  // namespace

void GenerateReport() {
  ReportStore& store = ProgramReport();
  if (store.generated()) return;
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  // The measured CPU clock, waited for here so that the log tells the wait
  // apart from the reading (the snapshot reads it again at once).
  CpuSpeedMhz();
  const double clockWaitMs = millisecondsSince(start);
  const ReportSnapshot snapshot = ReadReportSnapshot();
  const double readMs = millisecondsSince(start);
  const ReportDocuments documents =
      BuildReport(snapshot, ReportSources{&gApp.compute, gApp.isVistaOrLater, gApp.driverLinks,
                                          gApp.reviewLinks, gApp.vulkan});
  if (!store.store(documents)) {
    Maravel_nsp::mvTraceMgr::getInstance()->logTrace(
        Maravel_nsp::MV_TRACE_ERROR, "Full report: no memory for %u + %u bytes",
        static_cast<unsigned>(documents.text.size()), static_cast<unsigned>(documents.xml.size()));
  }
  store.markGenerated();
  Maravel_nsp::mvTraceMgr::getInstance()->logTrace(
      Maravel_nsp::MV_TRACE_INFO,
      "Full report: CPU clock waited for %.1f ms, snapshot read in %.1f ms, report generated "
      "in %.2f ms: text %u bytes, XML %u bytes",
      clockWaitMs, readMs - clockWaitMs, millisecondsSince(start) - readMs,
      static_cast<unsigned>(documents.text.size()), static_cast<unsigned>(documents.xml.size()));
}
