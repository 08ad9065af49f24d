// The full report: one pass over a snapshot, the application's compute
// records and its link sections writes the text report and, line by line
// beside it, the body of the XML document. Plain functions; the report
// store (report_store.h) keeps their result once per process.
#pragma once

#include <string>

#include "compute/compute_records.h"
#include "orvanta/app/report/report_snapshot.h"

struct ReportDocuments {
  std::string text;  // lines ended by CR LF
  std::string xml;   // the body of the XML document (fragments as written)
};

struct WebLinkSection;
namespace Karvexnm {
struct VulkanSnapshot;
}

// What the report reads besides the snapshot: the compute records, whether
// Windows is Vista or later (0 adds the miscellaneous section) and the link
// sections the Tools page chose (null: none), and the library's Vulkan
// snapshot once probed (null: no Vulkan section).
struct ReportSources {
  const ComputeInventory* compute;
  std::int32_t isVistaOrLater;
  const WebLinkSection* driverLinks;
  const WebLinkSection* reviewLinks;
  const Karvexnm::VulkanSnapshot* vulkan;
};

// Both documents, complete whatever their size.
ReportDocuments BuildReport(const ReportSnapshot& s, const ReportSources& sources);

// Line of 51 "=" that frames the report's header.
extern const char kReportFrameLine[];
