/*
 * Both sides of the report exchange build their event names and file path here from the process
 * id, so they meet without passing anything else. A client creates the events, has the target
 * process load the DLL, then sets one event, waits for the other and reads the file. attach() has
 * to succeed before requestReport() can, and detach() returns the client to its empty state.
 */
#include "tests/e2e/gpu_window_reader_protocol.h"

namespace windowreader {

std::string requestEventName(DWORD pid) { return kRequestEventPrefix + std::to_string(pid); }

std::string doneEventName(DWORD pid) { return kDoneEventPrefix + std::to_string(pid); }

std::string reportPath(DWORD pid) {
  char temp[MAX_PATH] = {};
  // The returned folder ends in a backslash, so the file name follows directly. Client and DLL
  // each call this in their own process and must get the same temp folder.
  GetTempPathA(sizeof temp, temp);
  return std::string(temp) + kReportFilePrefix + std::to_string(pid) + ".txt";
}

bool loadLibraryInto(HANDLE process, const std::string& dllPath, DWORD timeoutMs) {
  // One byte more for the terminating zero, which LoadLibraryA needs in the copied path.
  const SIZE_T size = dllPath.size() + 1;
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr) return false;
  bool loaded = false;
  bool bufferInUse = false;
  if (WriteProcessMemory(process, remote, dllPath.c_str(), size, nullptr)) {
    // kernel32.dll sits at the same address in processes of the same bitness, so the address found
    // here also holds over there. LoadLibraryA takes one pointer, which lets it serve as the
    // thread routine with the path as its argument.
    auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr);
    if (thread != nullptr) {
      if (WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0) {
        DWORD module = 0;
        // The thread's exit code is LoadLibraryA's result cut to 32 bits; zero means the load
        // failed.
        loaded = GetExitCodeThread(thread, &module) && module != 0;
      } else {
        // LoadLibraryA may still read the path: the buffer stays with the process.
        bufferInUse = true;
      }
      CloseHandle(thread);
    }
  }
  if (!bufferInUse) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return loaded;
}

bool Client::attach(HANDLE process, DWORD pid, const std::string& dllPath) {
  detach();
  // Created before the load because the DLL opens them as soon as its thread starts. They are
  // auto-reset and start unset, so one SetEvent releases one wait.
  request_ = CreateEventA(nullptr, FALSE, FALSE, requestEventName(pid).c_str());
  done_ = CreateEventA(nullptr, FALSE, FALSE, doneEventName(pid).c_str());
  pid_ = pid;
  if (request_ == nullptr || done_ == nullptr || !loadLibraryInto(process, dllPath, 15000)) {
    detach();
    return false;
  }
  return true;
}

bool Client::requestReport(DWORD timeoutMs, std::string* text) {
  text->clear();
  if (!attached()) return false;
  SetEvent(request_);
  if (WaitForSingleObject(done_, timeoutMs) != WAIT_OBJECT_0) return false;
  const std::string path = reportPath(pid_);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without a file the call still returns true and text stays empty: the result says that the DLL
  // answered, not that a report was written.
  if (file != INVALID_HANDLE_VALUE) {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text->append(chunk, got);
    CloseHandle(file);
  }
  DeleteFileA(path.c_str());
  return true;
}

void Client::detach() {
  if (request_ != nullptr) CloseHandle(request_);
  if (done_ != nullptr) CloseHandle(done_);
  request_ = nullptr;
  done_ = nullptr;
  pid_ = 0;
}

}  // namespace windowreader
