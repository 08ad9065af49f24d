// Browser test double: registered by tests as the prefix's http/https "open"
// handler (tests/support/browser_double.h), it records the address it was
// started with, one line per start, in the file named by
// ORVANTA_BROWSER_REPORT (else "browser_double.log" beside itself), and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char report[MAX_PATH] = {};
  if (GetEnvironmentVariableA("ORVANTA_BROWSER_REPORT", report, sizeof report) == 0) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    path = path.substr(0, path.find_last_of("\\/") + 1) + "browser_double.log";
    lstrcpynA(report, path.c_str(), sizeof report);
  }
  FILE* f = std::fopen(report, "ab");
  if (f == nullptr) return 1;
  std::fprintf(f, "%s\n", argc > 1 ? argv[1] : "");
  std::fclose(f);
  return 0;
}
