// Scenario files of the vendor-library test doubles: simulated GPUs described
// as INI text. The doubles find the file through ORVANTA_SCENARIO.
//
//   # comment            ; comment
//   [section]
//   key = value          values keep inner spaces; numbers may be 0x hex or negative
//   list = 1, 2, 3
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testdoubles {

class ScenarioFile {
 public:
  // Parses text; lines that are neither sections, keys nor comments are kept
  // in errors() and otherwise ignored.
  static ScenarioFile parse(const std::string& text);
  // Loads the file named by ORVANTA_SCENARIO; an empty scenario when unset or unreadable.
  static ScenarioFile fromEnvironment();
  static ScenarioFile fromFile(const std::string& path);

  bool has(const std::string& section, const std::string& key) const;
  bool hasSection(const std::string& section) const;
  std::string getString(const std::string& section, const std::string& key,
                        const std::string& fallback = "") const;
  long long getInt(const std::string& section, const std::string& key, long long fallback = 0) const;
  double getFloat(const std::string& section, const std::string& key, double fallback = 0.0) const;
  std::vector<long long> getIntList(const std::string& section, const std::string& key) const;
  // Section names in file order.
  const std::vector<std::string>& sections() const { return order_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::map<std::string, std::map<std::string, std::string>> values_;
  std::vector<std::string> order_;
  std::vector<std::string> errors_;
};

// Parses a decimal, 0x-hexadecimal or negative integer; false when text is not one.
bool parseScenarioInt(const std::string& text, long long& out);

}  // namespace testdoubles
