// Reading report documents back and saying what differs between two of
// them: values as "old → new", extensions added and removed by name,
// grouped by subject.
#pragma once

#include <string>
#include <vector>

#include "orvanta/app/report/json_value.h"

// Reads a report document: false, with the reason in *error, when the text
// is not JSON or not a report (an object with an integer "schema_version"
// and a "tool" object).
bool ReadReportJson(const std::string& text, JsonValue* out, std::string* error);

struct ReportDifference {
  std::string group;   // "Identity", "Driver", "OpenGL limits", "OpenGL extensions", ...
  std::string path;    // "opengl.limits.GL_MAX_TEXTURE_SIZE", "vulkan.devices[0].extensions"
  std::string change;  // "8192 → 16384", "added GL_ARB_foo", "removed GL_ARB_foo"
};

// Every difference, in the groups' order and then the first document's
// order. "captured_at" is never a difference.
std::vector<ReportDifference> CompareReports(const JsonValue& a, const JsonValue& b);

// The listing: a group's name on a line, then "  path: change" lines; ""
// for no difference.
std::string ReportDifferencesText(const std::vector<ReportDifference>& differences);
