// karvexinfo --compare A.json B.json: what differs between two report
// documents, grouped; exit 0 the same, 1 they differ, 2 a file cannot be
// read or is not a report.
#include <cstdio>
#include <string>

#include "orvanta/app/report/report_compare.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

// Report files are small; anything past this is not one.
constexpr long kMaxReportBytes = 64L * 1024 * 1024;

bool readFile(const char* path, std::string* out, std::string* error) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    *error = "cannot open the file";
    return false;
  }
  std::string bytes;
  char chunk[65536];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.append(chunk, n);
    if (bytes.size() > static_cast<std::size_t>(kMaxReportBytes)) {
      std::fclose(f);
      *error = "larger than any report";
      return false;
    }
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    *error = "cannot read the file";
    return false;
  }
  *out = std::move(bytes);
  return true;
}

bool readReport(const char* path, JsonValue* out) {
  std::string text, error;
  if (readFile(path, &text, &error) && ReadReportJson(text, out, &error)) return true;
  std::fprintf(stderr, "karvexinfo: %s: %s\n", path, error.c_str());
  return false;
}

}  // namespace

int compareReports(const char* first, const char* second) {
  JsonValue a, b;
  const bool readA = readReport(first, &a);
  const bool readB = readReport(second, &b);
  if (!readA || !readB) return 2;
  const std::vector<ReportDifference> differences = CompareReports(a, b);
  const std::string text = ReportDifferencesText(differences);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return differences.empty() ? 0 : 1;
}

}  // namespace karvexinfo
