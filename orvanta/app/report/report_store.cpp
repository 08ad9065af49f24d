/*
 * Holds the generated text and XML in two strings that are replaced together or, when memory runs
 * out, emptied together.
 */
#include "orvanta/app/report/report_store.h"

#include <new>

void ReportStore::reserve() {
  try {
    text_.reserve(kReportBufferSize);
    xml_.reserve(kReportBufferSize);
  } catch (const std::bad_alloc&) {
    // The documents grow when stored instead.
  }
}

bool ReportStore::store(const ReportDocuments& documents) {
  try {
    text_.assign(documents.text);
    xml_.assign(documents.xml);
    return true;
  } catch (const std::bad_alloc&) {
    // The first assignment may have succeeded already; clearing both avoids a new text beside an
    // old XML.
    text_.clear();
    xml_.clear();
    return false;
  }
}

void ReportStore::release() {
  // clear() may keep the capacity; the swapped temporary frees it.
  std::string().swap(text_);
  std::string().swap(xml_);
}

ReportStore& ProgramReport() {
  static ReportStore store;
  return store;
}
