// WebLinkTable: the Tools page's web links, constant data compiled into the
// program (generated from orvanta/data/web-links.txt), and the choice of
// rows by the main GPU's vendor and renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row. Driver and useful links: first = label, second = address.
// Review links: first = match key, second = address, third = label.
// A section ends with a row whose first text is null; a useful-links row
// with an empty address is a heading, "Respect to:" or a spacer (" ").
struct WebLinkRow {
  const char* first;
  const char* second;
  const char* third;
};

struct WebLinkSection {
  const char* name;
  const WebLinkRow* rows;
};

// Indexed 0 NVIDIA, 1 ATI/AMD, 2 S3, 3 other vendors.
extern const WebLinkSection kDriverLinkSections[4];
extern const WebLinkSection kReviewLinkSections[4];
extern const WebLinkSection kUsefulLinkSection;

// The sections for a vendor kind (1 NVIDIA, 2 ATI/AMD, 3 S3, anything else
// other vendors).
const WebLinkSection* DriverLinksFor(std::int32_t vendorKind);
const WebLinkSection* ReviewLinksFor(std::int32_t vendorKind);
// Captions of labels 1077 and 1078 for a vendor kind.
const char* DriverLinksLabel(std::int32_t vendorKind);
const char* ReviewLinksLabel(std::int32_t vendorKind);

// Rows before the terminating row.
std::int32_t WebLinkRowCount(const WebLinkSection* section);

// The subject review keys are matched against: the renderer name, or the
// OpenGL renderer text when that is empty.
std::string ReviewSubject(const char* rendererName, const char* glRenderer);
// The review rows whose key occurs in the subject (case-sensitive), in table
// order; an empty key matches every subject.
std::vector<const WebLinkRow*> MatchingReviewRows(const WebLinkSection* section,
                                                  const std::string& subject);

// Labels and addresses of a driver or useful-links section's rows, and the
// labels of matching review rows, as the combo boxes list them.
std::vector<std::string> WebLinkLabels(const WebLinkSection* section);
std::vector<std::string> ReviewLabels(const std::vector<const WebLinkRow*>& rows);
// The address of the index-th item: driver or useful section (second text),
// or the matching review rows; empty for an index outside the list.
std::string WebLinkAddress(const WebLinkSection* section, std::int32_t index);
std::string ReviewAddress(const std::vector<const WebLinkRow*>& rows, std::int32_t index);
