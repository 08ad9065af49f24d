// Benchmark helper: finds the running monitor (window class "GPUV") of this
// Wine session and prints its handle and object counts and memory once per
// interval:
//   gpu_bench_sampler.exe <seconds> <interval-seconds> [inspector.dll]
// Wine answers handle and GUI object counts only inside the process: with the
// inspector DLL of the end-to-end tests (gpu_window_reader.dll) the counts come
// from inside the monitor.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/e2e/gpu_window_reader_protocol.h"
#include "tests/support/win_process.h"

namespace {

// The kernel handles the process holds, from the system's handle list (Wine
// answers GetProcessHandleCount with 0).
struct SystemHandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};
struct SystemHandleList {
  ULONG count;
  SystemHandleEntry entries[1];
};
using QuerySystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

long kernelHandleCount(DWORD pid) {
  auto query = reinterpret_cast<QuerySystemInformationFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  std::string buffer(1 << 20, '\0');
  for (int attempt = 0; attempt < 6; ++attempt) {
    ULONG needed = 0;
    const LONG status = query(16, &buffer[0], static_cast<ULONG>(buffer.size()), &needed);
    if (status == 0) {
      const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
      long n = 0;
      for (ULONG i = 0; i < list->count; ++i) n += list->entries[i].ownerPid == pid ? 1 : 0;
      return n;
    }
    buffer.resize(buffer.size() * 2);
  }
  return -1;
}

windowreader::Client g_reader;

// "handles: .. gdi_objects: .. user_objects: .." from inside the process.
std::string insideCounts() {
  if (!g_reader.attached()) return "";
  std::string report;
  if (!g_reader.requestReport(10000, &report)) return " inside: no answer";
  const std::map<std::string, std::string> lines = testsupport::parseLabelLines(report);
  std::string result;
  for (const char* label : {"handles", "gdi_objects", "user_objects"}) {
    const auto found = lines.find(label);
    if (found != lines.end()) result += std::string(" ") + label + ": " + found->second;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int interval = argc > 2 ? std::atoi(argv[2]) : 10;
  HWND window = nullptr;
  for (int i = 0; i < 300 && window == nullptr; ++i) {
    window = FindWindowA("GPUV", nullptr);
    if (window == nullptr) Sleep(100);
  }
  if (window == nullptr) {
    std::printf("error: no GPUV window\n");
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
  if (process == nullptr) {
    std::printf("error: cannot open process %lu\n", pid);
    return 1;
  }
  if (argc > 3) {
    char full[MAX_PATH] = {};
    GetFullPathNameA(argv[3], sizeof full, full, nullptr);
    if (!g_reader.attach(process, pid, full)) {
      std::printf("error: cannot load %s into the monitor\n", full);
    }
  }
  for (int t = 0; t <= seconds; t += interval) {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(process, &pmc, sizeof pmc);
    std::printf("t: %d kernel_handles: %ld working_set_kb: %lu pagefile_kb: %lu%s\n", t,
                kernelHandleCount(pid), static_cast<unsigned long>(pmc.WorkingSetSize / 1024),
                static_cast<unsigned long>(pmc.PagefileUsage / 1024), insideCounts().c_str());
    std::fflush(stdout);
    if (t + interval <= seconds && WaitForSingleObject(process, interval * 1000) == WAIT_OBJECT_0) {
      std::printf("error: the monitor ended\n");
      return 1;
    }
  }
  CloseHandle(process);
  return 0;
}
