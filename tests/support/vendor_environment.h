// Environment of an end-to-end run that loads vendor driver doubles: the
// doubles' folder first on PATH and the scenario file they serve.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A Unix path as Wine's Z: drive shows it.
inline std::string WinePath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
}

// ORVANTA_SCENARIO=<scenario file> and PATH=<doubles folder>;<this PATH>.
inline std::vector<std::string> VendorDoubleEnvironment(const std::string& doublesFolder,
                                                        const std::string& scenarioFile) {
  char path[8192] = {};
  GetEnvironmentVariableA("PATH", path, sizeof path);
  return {"ORVANTA_SCENARIO=" + WinePath(scenarioFile),
          "PATH=" + WinePath(doublesFolder) + ";" + path};
}

}  // namespace testsupport
