// The full report's two documents, the text and the XML body, held as
// strings once generated. Each starts with room for kReportBufferSize bytes
// and grows to hold its whole document.
#pragma once

#include <cstddef>
#include <string>

#include "orvanta/app/report/report_generator.h"

// Start-up capacity of each document.
constexpr std::size_t kReportBufferSize = 100000;

class ReportStore {
 public:
  // Room for kReportBufferSize bytes in each document (start-up).
  void reserve();
  // Keeps a copy of both documents, replacing what was kept. False when the
  // memory for one cannot be had; both documents are then empty.
  bool store(const ReportDocuments& documents);
  const std::string& text() const { return text_; }
  const std::string& xml() const { return xml_; }
  // Set once the program's report has been generated (it is generated once
  // per run and reused unchanged afterwards).
  bool generated() const { return generated_; }
  void markGenerated() { generated_ = true; }
  // Frees both documents (shutdown).
  void release();

 private:
  std::string text_;
  std::string xml_;
  bool generated_ = false;
};

// The program's one report store.
ReportStore& ProgramReport();
