#include "orvanta/app/online/web_link_table.h"

namespace {

std::int32_t sectionIndex(std::int32_t vendorKind) {
  switch (vendorKind) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

const WebLinkSection* DriverLinksFor(std::int32_t vendorKind) {
  return &kDriverLinkSections[sectionIndex(vendorKind)];
}

const WebLinkSection* ReviewLinksFor(std::int32_t vendorKind) {
  return &kReviewLinkSections[sectionIndex(vendorKind)];
}

const char* DriverLinksLabel(std::int32_t vendorKind) {
  static const char* const kLabels[] = {"NVIDIA graphics drivers list:", "ATI graphics drivers:",
                                        "S3 Graphics graphics drivers:", "Graphics drivers:"};
  return kLabels[sectionIndex(vendorKind)];
}

const char* ReviewLinksLabel(std::int32_t vendorKind) {
  static const char* const kLabels[] = {
      "NVIDIA graphics cards reviews:", "ATI graphics cards reviews:",
      "S3 Graphics video cards reviews:", "Graphics cards reviews:"};
  return kLabels[sectionIndex(vendorKind)];
}

std::int32_t WebLinkRowCount(const WebLinkSection* section) {
  std::int32_t n = 0;
  if (section == nullptr || section->rows == nullptr) return 0;
  while (section->rows[n].first != nullptr) ++n;
  return n;
}

std::string ReviewSubject(const char* rendererName, const char* glRenderer) {
  if (rendererName != nullptr && rendererName[0] != '\0') return rendererName;
  return glRenderer != nullptr ? glRenderer : "";
}

std::vector<const WebLinkRow*> MatchingReviewRows(const WebLinkSection* section,
                                                  const std::string& subject) {
  std::vector<const WebLinkRow*> rows;
  const std::int32_t count = WebLinkRowCount(section);
  for (std::int32_t i = 0; i < count; ++i) {
    const WebLinkRow& row = section->rows[i];
    if (subject.find(row.first) != std::string::npos) rows.push_back(&row);
  }
  return rows;
}

std::vector<std::string> WebLinkLabels(const WebLinkSection* section) {
  std::vector<std::string> labels;
  const std::int32_t count = WebLinkRowCount(section);
  for (std::int32_t i = 0; i < count; ++i) labels.emplace_back(section->rows[i].first);
  return labels;
}

std::vector<std::string> ReviewLabels(const std::vector<const WebLinkRow*>& rows) {
  std::vector<std::string> labels;
  for (const WebLinkRow* row : rows) labels.emplace_back(row->third != nullptr ? row->third : "");
  return labels;
}

std::string WebLinkAddress(const WebLinkSection* section, std::int32_t index) {
  if (index < 0 || index >= WebLinkRowCount(section)) return std::string();
  const char* address = section->rows[index].second;
  return address != nullptr ? address : "";
}

std::string ReviewAddress(const std::vector<const WebLinkRow*>& rows, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return std::string();
  return rows[static_cast<std::size_t>(index)]->second;
}
