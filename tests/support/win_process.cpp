/*
 * Runs child programs with their output captured, picks values out of printed text, and takes
 * figures of this process's handles, memory and threads. runProcess starts the child with the
 * block environmentBlock builds, then alternates between draining a pipe and polling for the
 * child's end. Text in "label: value" form goes through parseLabelLines into a map that labelValue
 * reads. threadCount tries the host's status file through readWholeFile before it falls back to a
 * system snapshot.
 */
#include "tests/support/win_process.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace testsupport {

std::string programFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A length equal to the buffer size means the path was cut; it then counts as no path and the
  // result is empty.
  std::string s(path, n < sizeof path ? n : 0);
  const std::size_t slash = s.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

namespace {


}  // namespace

ProcessResult runProcess(const std::string& commandLine,
                         const std::vector<std::string>& extraEnvironment,
                         unsigned long timeoutMs) {
  ProcessResult result;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return result;
  // The pipe's two ends are created inheritable, but the child should receive only the write end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi;
  ZeroMemory(&pi, sizeof pi);
  // CreateProcessA takes a non-const command line, so it gets a writable, terminated copy.
  std::vector<char> cmd(commandLine.begin(), commandLine.end());
  cmd.push_back('\0');
  std::string env = environmentBlock(extraEnvironment);
  const BOOL ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, &env[0],
                                 nullptr, &si, &pi);
  // The child holds its own copy by now; while this one stayed open, the pipe could not report
  // that its last writer had gone.
  CloseHandle(writeEnd);
  if (!ok) {
    CloseHandle(readEnd);
    return result;
  }
  result.started = true;

  const DWORD start = GetTickCount();
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    // ReadFile would block on an empty pipe and hold up the exit and time checks, so it runs only
    // when bytes are waiting. Draining comes before the wait because a child facing a full pipe
    // cannot go on.
    if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      DWORD got = 0;
      if (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        result.output.append(buffer, got);
        continue;
      }
    }
    if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) {
      DWORD got = 0;
      // Output written between the last peek and the exit is still in the pipe. Peeking, instead
      // of reading to the end of the pipe, avoids hanging on a grandchild that inherited the write
      // end.
      while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
             ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        result.output.append(buffer, got);
      }
      break;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > timeoutMs) {
      result.timedOut = true;
      TerminateProcess(pi.hProcess, 259);
      // Termination finishes asynchronously, so give it up to 5 s before the exit code is read.
      // That code is then the one passed above; timedOut marks the kill.
      WaitForSingleObject(pi.hProcess, 5000);
      break;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  result.exitCode = code;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(readEnd);
  return result;
}

std::map<std::string, std::string> parseLabelLines(const std::string& text) {
  std::map<std::string, std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first separator splits: "a: b: c" gives label "a" and value "b: c". Lines without
    // one are dropped.
    const std::size_t sep = line.find(": ");
    if (sep != std::string::npos && out.find(line.substr(0, sep)) == out.end()) {
      out[line.substr(0, sep)] = line.substr(sep + 2);
    }
    pos = end + 1;
  }
  return out;
}

std::string labelValue(const std::map<std::string, std::string>& lines, const std::string& label) {
  const auto it = lines.find(label);
  return it == lines.end() ? std::string("<missing>") : it->second;
}

std::string environmentBlock(const std::vector<std::string>& changes) {
  // Windows' variable names ignore case: one entry per name, whatever its spelling.
  auto upper = [](std::string n) {
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
  };
  std::map<std::string, std::string> entries;  // upper-case name -> "NAME=value"
  char* env = GetEnvironmentStringsA();
  // The block is a run of terminated strings closed by an empty one, which stops the loop.
  for (const char* p = env; p && *p; p += std::strlen(p) + 1) {
    std::string entry(p);
    const std::size_t eq = entry.find('=', 1);  // names may start with '='
    if (eq == std::string::npos) continue;
    // With "Path=C:\a" inherited and "PATH=C:\b" as a change, both use the key PATH, so the change
    // replaces the entry.
    entries[upper(entry.substr(0, eq))] = entry;
  }
  if (env) FreeEnvironmentStringsA(env);
  for (const std::string& change : changes) {
    const std::size_t eq = change.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = upper(change.substr(0, eq));
    if (eq + 1 == change.size()) entries.erase(key);
    else entries[key] = change;
  }
  // The map iterates in order of upper-case names, which gives the sorted block Windows expects.
  std::string block;
  for (const auto& kv : entries) {
    block += kv.second;
    block.push_back('\0');
  }
  // This extra terminator marks the end of the whole block.
  block.push_back('\0');
  return block;
}

std::string readWholeFile(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return text;
  char buffer[4096];
  // Reading until nothing more comes needs no file size, which /proc files report as 0.
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

namespace {

// Carries the wanted process and class into the EnumWindows callback and the match back out.
struct OwnWindowSearch {
  DWORD pid;
  const char* cls;
  HWND found;
};

// A named callback: the 32-bit build needs the stdcall convention of WNDENUMPROC.
BOOL CALLBACK visitOwnWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<OwnWindowSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[128];
  if (pid == s->pid && GetClassNameA(w, cls, sizeof cls) > 0 && lstrcmpA(cls, s->cls) == 0) {
    s->found = w;
    // Stops the enumeration, so the first match wins.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void* findOwnWindowOfClass(const char* className) {
  OwnWindowSearch search{GetCurrentProcessId(), className, nullptr};
  EnumWindows(visitOwnWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool setWineAppVersion(const std::string& exeName, const char* version) {
  const std::string path = "Software\\Wine\\AppDefaults\\" + exeName;
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG rc;
  if (version != nullptr) {
    // The size of a REG_SZ value includes its terminator.
    rc = RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                        static_cast<DWORD>(std::strlen(version) + 1));
  } else {
    // Deleting a value that does not exist is an error too, so the function then returns false.
    rc = RegDeleteValueA(key, "Version");
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

unsigned long handleMark() {
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return n;
  HANDLE batch[64];
  std::uintptr_t top = 0;
  // All 64 events stay open together so that each takes a different slot; a failed creation is
  // null and cannot raise the top. A highest value of 500 gives the mark 125.
  for (HANDLE& h : batch) {
    h = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    top = std::max(top, reinterpret_cast<std::uintptr_t>(h));
  }
  for (HANDLE h : batch) {
    if (h != nullptr) CloseHandle(h);
  }
  return static_cast<unsigned long>(top / 4);  // handle values step by 4
}

std::size_t memoryMark() {
  PROCESS_MEMORY_COUNTERS pmc;
  ZeroMemory(&pmc, sizeof pmc);
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
  return pmc.PagefileUsage;
}

std::size_t threadCount() {
  // Under Wine the driver's rasteriser threads are the host's own threads,
  // which Windows calls never list; the host's count of the process has them.
  const std::string status = readWholeFile("Z:\\proc\\self\\status");
  // The leading newline ties the match to the start of a line. The pattern is 9 characters long,
  // and strtoul skips the blanks before the number.
  const std::size_t at = status.find("\nThreads:");
  if (at != std::string::npos) {
    return static_cast<std::size_t>(std::strtoul(status.c_str() + at + 9, nullptr, 10));
  }
  // A thread snapshot covers the whole system whatever process id is passed, hence the owner check
  // below.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  std::size_t count = 0;
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == self) ++count;
    entry.dwSize = sizeof entry;
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace testsupport
