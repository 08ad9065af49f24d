// Makes tests/doubles/browser_double.exe the http and https "open" handler of
// the Wine prefix for the life of the object (the registry is put back after),
// and reads the addresses it was given:
//
//   testsupport::BrowserDouble browser(ORVANTA_BROWSER_DOUBLE_DIR);
//   app.start(exe, "", {browser.environment()}, folder);
//   ... click a link button ...
//   browser.waitForAddresses(1, 10000)  ->  {"http://host/redirect.php?id=20"}
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/win_process.h"
#include "tests/wine/registry_sandbox.h"

namespace testsupport {

class BrowserDouble {
 public:
  // doubleFolder: the Linux path of the folder holding browser_double.exe.
  explicit BrowserDouble(const std::string& doubleFolder) {
    std::string exe = "Z:" + doubleFolder + "\\browser_double.exe";
    for (char& c : exe) {
      if (c == '/') c = '\\';
    }
    const std::string command = "\"" + exe + "\" \"%1\"";
    registered_ = registry_.setString("Software\\Classes\\http\\shell\\open\\command", "",
                                      command.c_str()) &&
                  registry_.setString("Software\\Classes\\https\\shell\\open\\command", "",
                                      command.c_str());
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    report_ = std::string(temp) + "orvanta-browser-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount()) + ".log";
    DeleteFileA(report_.c_str());
  }
  ~BrowserDouble() { DeleteFileA(report_.c_str()); }
  BrowserDouble(const BrowserDouble&) = delete;
  BrowserDouble& operator=(const BrowserDouble&) = delete;

  bool registered() const { return registered_; }
  // The environment entry the program under test needs (its browser starts inherit it).
  std::string environment() const { return "ORVANTA_BROWSER_REPORT=" + report_; }

  std::vector<std::string> addresses() const {
    std::vector<std::string> lines;
    const std::string text = readWholeFile(report_);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Waits until at least `count` addresses were recorded; the addresses then.
  std::vector<std::string> waitForAddresses(std::size_t count, unsigned timeoutMs) const {
    const ULONGLONG start = GetTickCount64();
    while (addresses().size() < count && GetTickCount64() - start < timeoutMs) Sleep(50);
    return addresses();
  }

 private:
  testregistry::RegistrySandbox registry_;
  std::string report_;
  bool registered_ = false;
};

}  // namespace testsupport
