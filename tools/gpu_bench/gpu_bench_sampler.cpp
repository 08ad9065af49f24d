// Benchmark helper: finds the running monitor (window class "GPUV") of this
// Wine session and prints its handle count and memory once per interval:
//   gpu_bench_sampler.exe <seconds> <interval-seconds>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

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
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) {
    std::printf("error: cannot open process %lu\n", pid);
    return 1;
  }
  for (int t = 0; t <= seconds; t += interval) {
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(process, &pmc, sizeof pmc);
    std::printf("t: %d handles: %lu working_set_kb: %lu pagefile_kb: %lu gdi: %lu user: %lu\n", t,
                handles, static_cast<unsigned long>(pmc.WorkingSetSize / 1024),
                static_cast<unsigned long>(pmc.PagefileUsage / 1024),
                GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS));
    std::fflush(stdout);
    if (t + interval <= seconds && WaitForSingleObject(process, interval * 1000) == WAIT_OBJECT_0) {
      std::printf("error: the monitor ended\n");
      return 1;
    }
  }
  CloseHandle(process);
  return 0;
}
