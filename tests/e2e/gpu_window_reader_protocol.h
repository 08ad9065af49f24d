// How a test or tool talks to gpu_window_reader.dll inside a running gpu.exe.
// The caller creates two auto-reset events named for the monitor's process id
// and loads the DLL into the process through a remote LoadLibraryA. Each time
// the request event is set, the DLL writes "label: value" lines to the report
// file %TEMP%\brontide_inspect_<pid>.txt and sets the done event.
#pragma once

#include <windows.h>

#include <string>

namespace windowreader {

constexpr char kDllName[] = "gpu_window_reader.dll";
constexpr char kRequestEventPrefix[] = "BrontideInspectRequest_";
constexpr char kDoneEventPrefix[] = "BrontideInspectDone_";
constexpr char kReportFilePrefix[] = "brontide_inspect_";

std::string requestEventName(DWORD pid);
std::string doneEventName(DWORD pid);
// %TEMP%\brontide_inspect_<pid>.txt
std::string reportPath(DWORD pid);

// Loads a DLL into another process through a remote LoadLibraryA and waits up
// to timeoutMs for it; true when LoadLibraryA returned a module.
bool loadLibraryInto(HANDLE process, const std::string& dllPath, DWORD timeoutMs);

// The caller's side of the protocol for one monitor process.
class Client {
 public:
  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() { detach(); }

  // Creates the events and loads the DLL (a full path) into the process;
  // false, with nothing kept, when either fails.
  bool attach(HANDLE process, DWORD pid, const std::string& dllPath);
  bool attached() const { return request_ != nullptr; }
  // Asks for a report and waits up to timeoutMs; on an answer puts the report
  // file's text into text and deletes the file.
  bool requestReport(DWORD timeoutMs, std::string* text);
  void detach();

 private:
  HANDLE request_ = nullptr;
  HANDLE done_ = nullptr;
  DWORD pid_ = 0;
};

}  // namespace windowreader
