// Reads the processor, the physical memory and the Windows version.
#include <windows.h>
#include <cpuid.h>
#include <x86intrin.h>

#include "karvex/hardware_context.h"
#include "karvex/registry_read_win32.h"
#include "karvex/safe_text.h"
#include "karvex/windows_version_win32.h"

namespace Karvexnm {

namespace {

CpuidRegs cpuid(unsigned leaf, unsigned subLeaf = 0) {
  CpuidRegs r;
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(leaf, subLeaf, a, b, c, d);
  r.eax = a;
  r.ebx = b;
  r.ecx = c;
  r.edx = d;
  return r;
}

CpuidLeaves readCpuidLeaves() {
  CpuidLeaves l;
  l.leaf0 = cpuid(0);
  if (l.leaf0.eax >= 1) l.leaf1 = cpuid(1);
  if (l.leaf0.eax >= 4) l.leaf4 = cpuid(4, 0);
  l.ext0 = cpuid(0x80000000u);
  if (l.ext0.eax >= 0x80000007u) l.ext7 = cpuid(0x80000007u);
  if (l.ext0.eax >= 0x80000008u) l.ext8 = cpuid(0x80000008u);
  return l;
}

bool isRunningOn64BitWindows() {
#if defined(_WIN64)
  return true;  // a 64-bit process runs only on 64-bit Windows
#else
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleA("kernel32");
  if (kernel == nullptr) return false;
  auto fn = reinterpret_cast<IsWow64ProcessFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
  BOOL wow64 = FALSE;
  return fn != nullptr && fn(GetCurrentProcess(), &wow64) && wow64;
#endif
}

}  // namespace

void HardwareContext::describeSystem() {
  SystemInfo& s = system;
  const CpuDescription cpu = decodeCpuid(readCpuidLeaves());
  s.cpuVendor = cpu.vendor;
  s.cpuFamily = cpu.family;
  s.cpuModel = cpu.model;
  s.cpuStepping = cpu.stepping;
  s.cpuCores = cpu.cores;

  OSVERSIONINFOEXA ver;
  ZeroMemory(&ver, sizeof ver);
  ver.dwOSVersionInfoSize = sizeof ver;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ver))) {
    ZeroMemory(&ver, sizeof ver);
    ver.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ver));
  }

  copyTruncated(s.cpuName, "n.a");
  if (ver.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    RegistryKey processor;
    if (processor.open(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")) {
      processor.readString("ProcessorNameString", s.cpuName, sizeof s.cpuName);
    }
  }

  MEMORYSTATUS status;
  ZeroMemory(&status, sizeof status);
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  // The 32-bit report saturates rather than wrapping on large machines.
  const unsigned long long total32 = status.dwTotalPhys;
  s.physicalMemoryBytes = total32 > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total32);

  MEMORYSTATUSEX statusEx;
  ZeroMemory(&statusEx, sizeof statusEx);
  statusEx.dwLength = sizeof statusEx;
  if (GlobalMemoryStatusEx(&statusEx)) {
    s.physicalMemoryKB = static_cast<std::uint32_t>(statusEx.ullTotalPhys >> 10);
  }

  OsVersionData v;
  v.platform = static_cast<std::int32_t>(ver.dwPlatformId);
  v.major = ver.dwMajorVersion;
  v.minor = ver.dwMinorVersion;
  v.build = ver.dwBuildNumber;
  v.servicePackText = ver.szCSDVersion;
  v.workstation = ver.wProductType == VER_NT_WORKSTATION;
  v.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
  v.is64BitWindows = isRunningOn64BitWindows();
  const OsNames names = nameOperatingSystem(v);
  copyTruncated(s.osName, names.osName);
  copyTruncated(s.osDescription, names.osDescription);
  copyTruncated(s.servicePack, names.servicePack);
}

namespace {

// One second on the performance counter, pinned to processor 0. With an
// invariant time-stamp counter the thread sleeps through most of the second
// and spins only its end, so the processor it would have held serves start-up
// meanwhile; the difference is scaled to the interval actually measured.
std::int32_t measureCpuClockMHz() {
  const bool invariantTsc = hasInvariantTsc(readCpuidLeaves());
  HANDLE thread = GetCurrentThread();
  const DWORD_PTR previous = SetThreadAffinityMask(thread, 1);
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  const unsigned long long tscStart = __rdtsc();
  QueryPerformanceCounter(&start);
  for (;;) {
    QueryPerformanceCounter(&now);
    const std::int64_t ticks = now.QuadPart - start.QuadPart;
    if (ticks >= frequency.QuadPart) break;
    if (const std::uint32_t ms = cpuClockSleepMs(invariantTsc, ticks, frequency.QuadPart)) {
      Sleep(ms);
    }
  }
  const unsigned long long tscEnd = __rdtsc();
  if (previous != 0) {
    SetThreadAffinityMask(thread, previous);
  } else {
    DWORD_PTR processMask = 0, systemMask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
      SetThreadAffinityMask(thread, processMask);
    }
  }
  return cpuMHzFromTsc(tscEnd - tscStart, now.QuadPart - start.QuadPart, frequency.QuadPart);
}

// The clock belongs to the machine, not to one detection: once per process.
// Never destroyed: the worker may still be measuring while the process ends.
CpuClockOnce& processCpuClock() {
  static CpuClockOnce& clock = *new CpuClockOnce;
  return clock;
}

}  // namespace

std::int32_t processCpuClockMHz() { return processCpuClock().get(measureCpuClockMHz); }

std::int32_t HardwareContext::measureCpuSpeedMHz() {
  system.cpuSpeedMHz = processCpuClockMHz();
  return system.cpuSpeedMHz;
}

bool windowsVistaOrLater() {
  OSVERSIONINFOA ver;
  ZeroMemory(&ver, sizeof ver);
  ver.dwOSVersionInfoSize = sizeof ver;
  return GetVersionExA(&ver) && ver.dwMajorVersion >= 6;
}

}  // namespace Karvexnm
