/*
 * Compares two reports as JSON trees and lists where they differ. ReadReportJson parses a text and
 * accepts it only if it has the basic shape of a report. CompareReports walks both trees together,
 * gathers a path, a group and a change for each difference, and then orders them by group.
 * ReportDifferencesText relies on that order, because it starts a new heading whenever the group
 * changes.
 */
#include "orvanta/app/report/report_compare.h"

#include <algorithm>

namespace {

// The order of the groups in the result. The names must match those groupOf returns, since
// CompareReports drops a difference whose group is not listed here.
const char* const kGroups[] = {"Identity", "Driver", "OpenGL", "OpenGL limits",
                               "OpenGL extensions", "Vulkan", "Vulkan extensions", "OpenCL",
                               "Other"};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The first match wins. "gpus[0].driver_version" is Driver because ".driver" is tested before the
// "gpus" prefix, while a path under "opencl" stays OpenCL whatever follows.
std::string groupOf(const std::string& path, bool extensionList) {
  if (startsWith(path, "opengl")) {
    if (extensionList) return "OpenGL extensions";
    if (startsWith(path, "opengl.limits") || startsWith(path, "opengl.flags")) return "OpenGL limits";
    return "OpenGL";
  }
  if (startsWith(path, "vulkan")) return extensionList ? "Vulkan extensions" : "Vulkan";
  if (startsWith(path, "opencl")) return "OpenCL";
  if (path.find(".driver") != std::string::npos) return "Driver";
  if (startsWith(path, "tool") || startsWith(path, "environment") || startsWith(path, "system") ||
      startsWith(path, "adapters") || startsWith(path, "gpus")) {
    return "Identity";
  }
  return "Other";
}

std::string scalarText(const JsonValue& v) {
  if (v.kind() == JsonKind::String) return "\"" + v.asString() + "\"";
  std::string t = JsonText(v);
  while (!t.empty() && t.back() == '\n') t.pop_back();
  // A container on one line.
  std::string one;
  bool blank = false;
  for (char c : t) {
    if (c == '\n' || c == ' ') {
      blank = true;
      continue;
    }
    // A run of blanks becomes one space, except next to the inside of a bracket: an array of 1 and
    // 2, written on four lines, becomes "[1, 2]".
    if (blank && !one.empty() && one.back() != '[' && one.back() != '{' && c != ']' && c != '}') {
      one += ' ';
    }
    blank = false;
    one += c;
  }
  return one;
}

// An extension list: strings, or objects naming one by "extensionName" /
// "layerName". The names, or false when it is not one.
bool extensionNames(const JsonValue& v, std::vector<std::string>* names) {
  if (v.kind() != JsonKind::Array) return false;
  for (const JsonValue& item : v.items()) {
    if (item.kind() == JsonKind::String) {
      names->push_back(item.asString());
      continue;
    }
    const JsonValue* name = item.kind() == JsonKind::Object ? item.find("extensionName") : nullptr;
    if (name == nullptr && item.kind() == JsonKind::Object) name = item.find("layerName");
    // The names gathered so far stay in *names on failure, so they count only when the result is
    // true.
    if (name == nullptr || name->kind() != JsonKind::String) return false;
    names->push_back(name->asString());
  }
  return true;
}

bool isExtensionKey(const std::string& key) {
  return key == "extensions" || key == "wgl_extensions" || key == "instanceExtensions" ||
         key == "layers";
}

// Appends the differences between a and b in document order. path is the full address for display;
// key is the nearest member name, which array items inherit.
void compare(const std::string& path, const std::string& key, const JsonValue& a,
             const JsonValue& b, std::vector<ReportDifference>& out) {
  // Equal subtrees end here, so 1 against 1.0 or a changed member order is no difference.
  if (a == b) return;
  if (isExtensionKey(key)) {
    std::vector<std::string> na, nb;
    // If either side is not a list of names, the values are compared below like any others.
    if (extensionNames(a, &na) && extensionNames(b, &nb)) {
      const std::string group = groupOf(path, true);
      // Names are matched wherever they stand, so a moved extension is not reported as removed and
      // added.
      for (const std::string& n : na) {
        if (std::find(nb.begin(), nb.end(), n) == nb.end()) out.push_back({group, path, "removed " + n});
      }
      for (const std::string& n : nb) {
        if (std::find(na.begin(), na.end(), n) == na.end()) out.push_back({group, path, "added " + n});
      }
      // An extension in both with another version: "name: old → new".
      if (a.items().size() == na.size() && b.items().size() == nb.size()) {
        // extensionNames adds one name per item, so the same index finds the item that belongs to
        // a name.
        for (std::size_t i = 0; i < na.size(); ++i) {
          const auto at = std::find(nb.begin(), nb.end(), na[i]);
          if (at == nb.end()) continue;
          const JsonValue& ib = b.items()[static_cast<std::size_t>(at - nb.begin())];
          if (a.items()[i] != ib) {
            out.push_back({group, path + "." + na[i], scalarText(a.items()[i]) + " → " + scalarText(ib)});
          }
        }
      }
      return;
    }
  }
  if (a.kind() == JsonKind::Object && b.kind() == JsonKind::Object) {
    for (const auto& m : a.members()) {
      // Skipped at the top level only; a member of this name deeper down is compared.
      if (path.empty() && m.first == "captured_at") continue;
      const std::string p = path.empty() ? m.first : path + "." + m.first;
      const JsonValue* other = b.find(m.first);
      if (other == nullptr) {
        out.push_back({groupOf(p, false), p, scalarText(m.second) + " → (absent)"});
      } else {
        compare(p, m.first, m.second, *other, out);
      }
    }
    for (const auto& m : b.members()) {
      // Members found in both were handled by the first loop, which leaves those that are new in
      // b.
      if (a.find(m.first) != nullptr || (path.empty() && m.first == "captured_at")) continue;
      const std::string p = path.empty() ? m.first : path + "." + m.first;
      out.push_back({groupOf(p, false), p, "(absent) → " + scalarText(m.second)});
    }
    return;
  }
  if (a.kind() == JsonKind::Array && b.kind() == JsonKind::Array) {
    // Items are paired by index. [1, 2] against [0, 1, 2] therefore gives two changed items and
    // one added at [2], not one insertion at the front.
    const std::size_t n = std::max(a.items().size(), b.items().size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::string p = path + "[" + std::to_string(i) + "]";
      if (i >= a.items().size()) {
        out.push_back({groupOf(p, false), p, "(absent) → " + scalarText(b.items()[i])});
      } else if (i >= b.items().size()) {
        out.push_back({groupOf(p, false), p, scalarText(a.items()[i]) + " → (absent)"});
      } else {
        compare(p, key, a.items()[i], b.items()[i], out);
      }
    }
    return;
  }
  // Reached by unequal scalars and by values of different kinds, such as an object against null.
  out.push_back({groupOf(path, false), path, scalarText(a) + " → " + scalarText(b)});
}

}  // namespace

bool ReadReportJson(const std::string& text, JsonValue* out, std::string* error) {
  JsonValue v;
  if (!ParseJson(text, &v, error)) return false;
  const JsonValue* version = v.kind() == JsonKind::Object ? v.find("schema_version") : nullptr;
  const JsonValue* tool = v.kind() == JsonKind::Object ? v.find("tool") : nullptr;
  // The version only has to be an integer; its value is not checked here.
  if (version == nullptr || version->kind() != JsonKind::Integer || tool == nullptr ||
      tool->kind() != JsonKind::Object) {
    if (error != nullptr) *error = "not a report (no schema_version and tool)";
    return false;
  }
  if (out != nullptr) *out = std::move(v);
  return true;
}

std::vector<ReportDifference> CompareReports(const JsonValue& a, const JsonValue& b) {
  std::vector<ReportDifference> all;
  // The empty path marks the root, whose members get no leading dot.
  compare("", "", a, b, all);
  std::vector<ReportDifference> sorted;
  // One pass per group keeps the document order within it.
  for (const char* g : kGroups) {
    for (const ReportDifference& d : all) {
      if (d.group == g) sorted.push_back(d);
    }
  }
  return sorted;
}

std::string ReportDifferencesText(const std::vector<ReportDifference>& differences) {
  std::string out, group;
  for (const ReportDifference& d : differences) {
    if (d.group != group) {
      group = d.group;
      out += group + "\n";
    }
    out += "  " + d.path + ": " + d.change + "\n";
  }
  return out;
}
