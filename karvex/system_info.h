// Processor, physical memory and operating-system description.
#pragma once

#include <cstdint>
#include <mutex>

namespace Karvexnm {

struct SystemInfo {
  char cpuName[128] = {};
  std::int32_t cpuCores = 1;
  std::int32_t cpuSpeedMHz = 0;
  std::int32_t cpuVendor = 0;  // 1 Intel, 2 AMD, 3 other
  std::int32_t cpuFamily = 0;
  std::int32_t cpuModel = 0;
  std::int32_t cpuStepping = 0;
  std::uint32_t physicalMemoryBytes = 0;
  std::uint32_t physicalMemoryKB = 0;
  char osDescription[128] = {};
  char osName[128] = {};
  char servicePack[128] = {};
};

// ---- CPUID decoding ---------------------------------------------------------

struct CpuidRegs {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// The CPUID leaves the description needs. Leaves beyond the reported
// maxima are ignored whatever they hold.
struct CpuidLeaves {
  CpuidRegs leaf0;          // highest standard leaf, vendor text
  CpuidRegs leaf1;          // family, model, stepping, HTT, logical count
  CpuidRegs leaf4;          // deterministic cache parameters (sub-leaf 0)
  CpuidRegs ext0;           // 0x80000000: highest extended leaf
  CpuidRegs ext7;           // 0x80000007: power management (invariant TSC)
  CpuidRegs ext8;           // 0x80000008: AMD core count
};

// True when the time-stamp counter runs at its nominal rate in every power
// state (CPUID 0x80000007, EDX bit 8): then it counts the same whether the
// measuring thread spins or sleeps.
bool hasInvariantTsc(const CpuidLeaves& leaves);

struct CpuDescription {
  std::int32_t vendor = 3;  // 1 GenuineIntel, 2 AuthenticAMD, 3 other
  char vendorText[13] = {};
  std::uint32_t maxStandardLeaf = 0;
  std::uint32_t maxExtendedLeaf = 0;
  std::int32_t family = 0;
  std::int32_t model = 0;
  std::int32_t stepping = 0;
  std::int32_t cores = 1;
};

CpuDescription decodeCpuid(const CpuidLeaves& leaves);

// ---- Operating-system naming ------------------------------------------------

enum OsPlatform : std::int32_t { kPlatformWin32s = 0, kPlatformWin9x = 1, kPlatformNt = 2 };

struct OsVersionData {
  std::int32_t platform = kPlatformNt;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;        // as reported; the low 16 bits are used
  const char* servicePackText = "";  // the system's service-pack string (may be null)
  bool workstation = true;        // product type is workstation
  bool serverR2 = false;          // the Server 2003 R2 system metric is set
  bool is64BitWindows = false;
};

struct OsNames {
  char osName[128] = {};
  char osDescription[128] = {};
  char servicePack[128] = {};
};

OsNames nameOperatingSystem(const OsVersionData& v);

// The CPU clock from a time-stamp difference over a measured interval.
std::int32_t cpuMHzFromTsc(std::uint64_t tscDelta);
// The same for an interval of counterTicks of a counter running at
// counterFrequency: the difference per second of that interval. One second
// exactly gives cpuMHzFromTsc's value; a longer interval (the thread resumed
// late) is not counted as a faster clock. 0 for an empty interval.
std::int32_t cpuMHzFromTsc(std::uint64_t tscDelta, std::int64_t counterTicks,
                           std::int64_t counterFrequency);
// How long the measuring thread may sleep (ms) with counterTicks of the
// second gone: 0 without an invariant counter (it must spin), else all but
// the last 20 ms, which it spins to end on time.
std::uint32_t cpuClockSleepMs(bool invariantTsc, std::int64_t counterTicks,
                              std::int64_t counterFrequency);

// The CPU clock, measured on the first request only. Whether it was measured
// is its own flag: a measurement of 0 (a frozen time-stamp counter in a
// virtual machine, a counter frequency of 0) is kept like any other, so no
// later request waits for another measurement. Requests from other threads
// while the measurement runs wait for its result (the program measures on a
// worker thread started early and reads the result where it needs it).
class CpuClockOnce {
 public:
  // measure() -> std::int32_t runs on the first call only.
  template <typename Measure>
  std::int32_t get(Measure&& measure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!measured_) {
      valueMHz_ = measure();
      measured_ = true;
    }
    return valueMHz_;
  }
  bool measured() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return measured_;
  }

 private:
  mutable std::mutex mutex_;
  bool measured_ = false;
  std::int32_t valueMHz_ = 0;
};

// The process's CPU clock in MHz (Win32): measured once per process, one
// second pinned to processor 0 on the first caller's thread; later callers,
// on any thread, wait for that result. A program that wants its window up
// first calls it on a worker thread of its own early on.
std::int32_t processCpuClockMHz();

}  // namespace Karvexnm
