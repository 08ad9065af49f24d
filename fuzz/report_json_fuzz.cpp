// The reader karvexinfo --compare uses, from any bytes: it never crashes;
// what it accepts is written back to a text it reads as the same value, and
// a report compared with itself has no difference.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "orvanta/app/report/json_value.h"
#include "orvanta/app/report/report_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  JsonValue v;
  std::string error;
  if (!ParseJson(text, &v, &error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(!ReadReportJson(text, nullptr, nullptr));
    return 0;
  }
  const std::string written = JsonText(v);
  JsonValue again;
  FUZZ_CHECK(ParseJson(written, &again, nullptr));
  FUZZ_CHECK(again == v);
  FUZZ_CHECK(JsonText(again) == written);
  JsonValue report;
  if (ReadReportJson(text, &report, nullptr)) {
    FUZZ_CHECK(CompareReports(report, report).empty());
    FUZZ_CHECK(ReportDifferencesText(CompareReports(report, JsonValue::object())).size() > 0);
  }
  return 0;
}
