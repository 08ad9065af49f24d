/*
 * Turns INI text into a map from section to key to string and answers typed lookups from it. Text
 * reaches parse directly or by way of fromFile, to which fromEnvironment hands the path it finds.
 * Values stay trimmed strings, and the typed getters convert them at each call, so one value can
 * be read as several types. What is absent or does not convert gives the caller's fallback, or is
 * left out of an integer list.
 */
#include "tests/doubles/scenario_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testdoubles {

namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  const std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

// The sign is taken off first so that hex can be negative too: "-0x10" leaves "0x10", which reads
// as 16 and is stored as -16. Without 0x the base is 10, so "010" is ten, not octal. out is
// written only on success.
bool parseScenarioInt(const std::string& textIn, long long& out) {
  const std::string text = trim(textIn);
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const bool negative = text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const unsigned long long v = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
  // errno catches overflow, and end catches missing digits or trailing text. strtoull accepts a
  // sign of its own, so without the last two tests "--5" would pass.
  if (errno != 0 || end == digits.c_str() || *end != '\0' || digits[0] == '-' || digits[0] == '+') {
    return false;
  }
  out = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  return true;
}

ScenarioFile ScenarioFile::parse(const std::string& text) {
  ScenarioFile f;
  std::string section;
  std::size_t pos = 0;
  int lineNo = 0;
  // The <= lets the last line be read without a newline; pos then becomes size + 1 and ends the
  // loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(text.substr(pos, end - pos));
    ++lineNo;
    pos = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') {
        f.errors_.push_back("line " + std::to_string(lineNo) + ": " + line);
        continue;
      }
      section = trim(line.substr(1, line.size() - 2));
      // A repeated header continues the earlier section and is listed once. A section without keys
      // is stored too, so hasSection finds it.
      if (f.values_.find(section) == f.values_.end()) {
        f.values_[section];
        f.order_.push_back(section);
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || trim(line.substr(0, eq)).empty()) {
      f.errors_.push_back("line " + std::to_string(lineNo) + ": " + line);
      continue;
    }
    // This test must come before the assignment below, which creates the section. Keys above the
    // first header land in the section with the empty name.
    if (f.values_.find(section) == f.values_.end()) f.order_.push_back(section);
    // Only the first '=' splits, so "a = b=c" stores "b=c". A repeated key keeps its last value.
    f.values_[section][trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return f;
}

ScenarioFile ScenarioFile::fromFile(const std::string& path) {
  std::string text;
  if (FILE* fp = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, n);
    std::fclose(fp);
  }
  return parse(text);
}

ScenarioFile ScenarioFile::fromEnvironment() {
#ifdef _WIN32
  // The process's own environment, which SetEnvironmentVariableA and the C
  // runtime's _putenv_s both change (getenv sees only the latter).
  const DWORD size = GetEnvironmentVariableA("ORVANTA_SCENARIO", nullptr, 0);
  // The size counts the terminating null, so 1 means the variable is set but empty.
  if (size <= 1) return ScenarioFile();
  std::string path(size, '\0');
  const DWORD n = GetEnvironmentVariableA("ORVANTA_SCENARIO", &path[0], size);
  // On success n leaves out the null and is below size; a larger n means the value grew between
  // the two calls.
  if (n == 0 || n >= size) return ScenarioFile();
  path.resize(n);
  return fromFile(path);
#else
  const char* path = std::getenv("ORVANTA_SCENARIO");
  if (path == nullptr || *path == '\0') return ScenarioFile();
  return fromFile(path);
#endif
}

bool ScenarioFile::hasSection(const std::string& section) const {
  return values_.find(section) != values_.end();
}

bool ScenarioFile::has(const std::string& section, const std::string& key) const {
  auto s = values_.find(section);
  return s != values_.end() && s->second.find(key) != s->second.end();
}

std::string ScenarioFile::getString(const std::string& section, const std::string& key,
                                    const std::string& fallback) const {
  auto s = values_.find(section);
  if (s == values_.end()) return fallback;
  auto k = s->second.find(key);
  return k == s->second.end() ? fallback : k->second;
}

long long ScenarioFile::getInt(const std::string& section, const std::string& key,
                               long long fallback) const {
  long long v = 0;
  return has(section, key) && parseScenarioInt(getString(section, key), v) ? v : fallback;
}

double ScenarioFile::getFloat(const std::string& section, const std::string& key,
                              double fallback) const {
  if (!has(section, key)) return fallback;
  const std::string text = getString(section, key);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole value must be a number: "1.5x" gives the fallback, not 1.5.
  return end != text.c_str() && *end == '\0' ? v : fallback;
}

std::vector<long long> ScenarioFile::getIntList(const std::string& section,
                                                const std::string& key) const {
  std::vector<long long> out;
  const std::string text = getString(section, key);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    long long v = 0;
    // Items that do not parse are dropped, so "1, x, 3" gives 1 and 3 and later items move up.
    if (parseScenarioInt(text.substr(pos, comma - pos), v)) out.push_back(v);
    pos = comma + 1;
  }
  return out;
}

}  // namespace testdoubles
