// What `clinfo --raw` reports on the Linux side of the same machine, handed
// to the Windows tests as a file named by ORVANTA_CLINFO_RAW (a Linux path,
// read through Wine's Z: drive; tests/compute/wine-compute.sh writes it).
#pragma once

#include <windows.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/win_process.h"

namespace clinfo {

// Property name -> value; the first occurrence of a name wins (the first
// platform and its first device).
using Values = std::map<std::string, std::string>;

inline std::string windowsPath(std::string linuxPath) {
  for (char& c : linuxPath) {
    if (c == '/') c = '\\';
  }
  return linuxPath.empty() || linuxPath[0] != '\\' ? linuxPath : "Z:" + linuxPath;
}

// Lines such as "  CL_PLATFORM_NAME   Portable Computing Language" or
// "[POCL/0]    CL_DEVICE_NAME   pthread-...".
inline Values read() {
  Values values;
  const char* path = std::getenv("ORVANTA_CLINFO_RAW");
  if (path == nullptr || *path == '\0') return values;
  std::istringstream in(testsupport::readWholeFile(windowsPath(path)));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    if (line[p] == '[') {
      p = line.find(']', p);
      if (p == std::string::npos) continue;
      p = line.find_first_not_of(' ', p + 1);
      if (p == std::string::npos) continue;
    }
    const std::size_t keyEnd = line.find(' ', p);
    if (keyEnd == std::string::npos) continue;
    const std::string key = line.substr(p, keyEnd - p);
    const std::size_t v = line.find_first_not_of(' ', keyEnd);
    if (key.rfind("CL_", 0) != 0 || values.count(key) != 0) continue;
    values[key] = v == std::string::npos ? std::string() : line.substr(v);
  }
  return values;
}

inline std::set<std::string> words(const std::string& text) {
  std::set<std::string> set;
  std::istringstream in(text);
  std::string w;
  while (in >> w) set.insert(w);
  return set;
}

inline unsigned long long number(const Values& v, const char* key) {
  const auto it = v.find(key);
  return it == v.end() ? 0 : std::strtoull(it->second.c_str(), nullptr, 10);
}

// Extension names Wine's OpenCL.dll hides from Windows programs (functions
// it does not pass through): they are in clinfo's list but never in ours.
inline bool hiddenByWine(const std::string& name) {
  return name == "cl_khr_icd" || name.find("gl_sharing") != std::string::npos ||
         name.find("gl_event") != std::string::npos || name.find("d3d") != std::string::npos ||
         name.find("dx9") != std::string::npos || name.find("egl") != std::string::npos;
}

}  // namespace clinfo
