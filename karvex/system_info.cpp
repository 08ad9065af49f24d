/*
 * Turns raw processor and Windows version readings into the values and texts the program shows,
 * without calling the system itself. decodeCpuid works on registers already read,
 * nameOperatingSystem on a filled version record and the clock functions on counter differences,
 * so each result depends on the arguments alone. For a clock measurement, hasInvariantTsc decides
 * whether the thread may sleep, cpuClockSleepMs says for how long on each pass of the waiting
 * loop, and cpuMHzFromTsc turns the final differences into MHz.
 */
#include "karvex/system_info.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

void vendorText(const CpuidRegs& leaf0, char (&out)[13]) {
  // The vendor text is EBX, EDX, ECX in that order.
  std::memcpy(out + 0, &leaf0.ebx, 4);
  std::memcpy(out + 4, &leaf0.edx, 4);
  std::memcpy(out + 8, &leaf0.ecx, 4);
  // The three registers fill 12 bytes and bring no terminator; the strcmp calls in decodeCpuid
  // depend on this one.
  out[12] = '\0';
}

}  // namespace

CpuDescription decodeCpuid(const CpuidLeaves& leaves) {
  CpuDescription d;
  vendorText(leaves.leaf0, d.vendorText);
  if (std::strcmp(d.vendorText, "GenuineIntel") == 0) {
    d.vendor = 1;
  } else if (std::strcmp(d.vendorText, "AuthenticAMD") == 0) {
    d.vendor = 2;
  } else {
    d.vendor = 3;
  }
  d.maxStandardLeaf = leaves.leaf0.eax;
  d.maxExtendedLeaf = leaves.ext0.eax;

  const std::uint32_t eax1 = leaves.leaf1.eax;
  // These are the base fields of leaf 1; bits 16 and up are not used. An eax of 0x000306C3 gives
  // family 6, model 12, stepping 3.
  d.family = static_cast<std::int32_t>((eax1 >> 8) & 0xF);
  d.model = static_cast<std::int32_t>((eax1 >> 4) & 0xF);
  d.stepping = static_cast<std::int32_t>(eax1 & 0xF);

  d.cores = 1;
  const bool hyperThreading = (leaves.leaf1.edx & (1u << 28)) != 0;
  const auto leaf4Cores = [&]() -> std::int32_t {
    // The top six bits hold the count less one: 0x0C000000 gives 3 + 1 = 4.
    return static_cast<std::int32_t>((leaves.leaf4.eax >> 26) + 1);
  };
  if (d.vendor == 1) {
    if (hyperThreading && d.family != 15) {
      d.cores = static_cast<std::int32_t>((leaves.leaf1.ebx >> 16) & 0xFF);
    }
    // Runs after the leaf 1 count and replaces it, so that count stands only when leaf 4 is not
    // reported.
    if (d.maxStandardLeaf >= 4) d.cores = leaf4Cores();
  } else if (d.vendor == 2) {
    // Without this leaf ext8 holds no usable reading, and cores stays 1. With it, a low byte of 7
    // gives 8 cores.
    if (d.maxExtendedLeaf >= 0x80000008u) {
      d.cores = static_cast<std::int32_t>((leaves.ext8.ecx & 0xFF) + 1);
    }
  }
  // A logical-processor field of 0 would give no cores at all.
  if (d.cores < 1) d.cores = 1;
  return d;
}

OsNames nameOperatingSystem(const OsVersionData& v) {
  OsNames n;
  const int bits = v.is64BitWindows ? 64 : 32;
  // Windows 9x puts its version in the high word of the build number: 0x040A08AE becomes 0x08AE,
  // or 2222, which the comparisons below can use.
  const int build = static_cast<int>(v.build & 0xFFFF);
  const int major = static_cast<int>(v.major);
  const int minor = static_cast<int>(v.minor);

  copyTruncated(n.servicePack, "No Service Pack");
  if (v.servicePackText != nullptr && v.servicePackText[0] != '\0') {
    copyTruncated(n.servicePack, v.servicePackText);
  }
  // Points at n's own copy, so the descriptions show the same, possibly shortened, text as the
  // service pack field and never a null.
  const char* sp = n.servicePack;

  auto set = [&](const char* shortName, const char* longText) {
    copyTruncated(n.osName, shortName);
    copyTruncated(n.osDescription, longText);
  };

  if (v.platform == kPlatformWin32s) {
    set("Windows 3.1", "Windows 3.1x");
    return n;
  }
  if (v.platform == kPlatformWin9x) {
    if (minor == 0) {
      const char* longText = "Windows 95";
      if (build >= 1214) longText = "Windows 95 OSR2.5";
      else if (build == 1212 || build == 1213) longText = "Windows 95 OSR2.1";
      else if (build == 1111) longText = "Windows 95 OSR2";
      set("Windows 95", longText);
    } else if (minor == 10) {
      // The test for 2222 has to come before the one for 2000, because a build of 2222 passes
      // both.
      const char* longText = "Windows 98";
      if (build == 1998) longText = "Windows 98";
      else if (build >= 2222) longText = "Windows 98 SE";
      else if (build >= 2000) longText = "Windows 98 SP1";
      set("Windows 98", longText);
    } else if (minor == 90) {
      set("Windows Me", "Windows Me");
    } else {
      set("Windows 9x", "Windows 9x");
    }
    return n;
  }
  // An unknown platform leaves both names empty, but the service pack text is already set.
  if (v.platform != kPlatformNt) return n;

  if (major == 3 || major == 4) {
    formatTruncated(n.osName, sizeof n.osName, "Windows NT%d.x", major);
    formatTruncated(n.osDescription, sizeof n.osDescription, "Windows NT%d.%d build %d [%s]", major,
                    minor, build, sp);
    return n;
  }

  const char* product = nullptr;  // named rows
  bool versioned = false;         // "post-" rows carry ver.major.minor
  if (major == 5) {
    if (minor == 0) product = "Windows 2000";
    else if (minor == 1) product = "Windows XP";
    else if (minor == 2) product = v.serverR2 ? "Windows Server 2003 R2" : "Windows Server 2003";
    else { product = "Windows post-XP"; versioned = true; }
  } else if (major == 6) {
    if (minor == 0) product = v.workstation ? "Windows Vista" : "Windows Server 2008";
    else if (minor == 1) product = v.workstation ? "Windows 7" : "Windows Server 2008 R2";
    else { product = "Windows post-Win7"; versioned = true; }
  } else if (major > 6) {
    // Windows 10 and 11 report 10.0 to programs that declare them; name them
    // by their real version rather than leaving the texts empty.
    product = "Windows post-Win7";
    versioned = true;
  } else {
    return n;  // NT below 3: no name
  }

  formatTruncated(n.osName, sizeof n.osName, "%s %d-bit", product, bits);
  // Version 10.0 build 19045 on 64-bit Windows gives "Windows post-Win7 64-bit ver.10.0 build
  // 19045 [No Service Pack]" when no service pack is reported.
  if (versioned) {
    formatTruncated(n.osDescription, sizeof n.osDescription, "%s %d-bit ver.%d.%d build %d [%s]",
                    product, bits, major, minor, build, sp);
  } else {
    formatTruncated(n.osDescription, sizeof n.osDescription, "%s %d-bit build %d [%s]", product,
                    bits, build, sp);
  }
  return n;
}

// Takes the difference as covering exactly one second. The division drops the fraction, so
// 2,999,999,999 gives 2999.
std::int32_t cpuMHzFromTsc(std::uint64_t tscDelta) {
  return static_cast<std::int32_t>(tscDelta / 1000000u);
}

std::int32_t cpuMHzFromTsc(std::uint64_t tscDelta, std::int64_t counterTicks,
                           std::int64_t counterFrequency) {
  if (counterTicks <= 0 || counterFrequency <= 0) return 0;
  if (counterTicks == counterFrequency) return cpuMHzFromTsc(tscDelta);
  // Floating point keeps the product from wrapping at 64 bits. For 3,300,000,000 cycles over
  // 11,000,000 ticks at 10,000,000 ticks per second, perSecond is 3,000,000,000 and the result is
  // 3000.
  const long double perSecond = static_cast<long double>(tscDelta) *
                                static_cast<long double>(counterFrequency) /
                                static_cast<long double>(counterTicks);
  return static_cast<std::int32_t>(perSecond / 1000000.0L);
}

std::uint32_t cpuClockSleepMs(bool invariantTsc, std::int64_t counterTicks,
                              std::int64_t counterFrequency) {
  constexpr std::int64_t kSpinMs = 20;
  if (!invariantTsc || counterFrequency <= 0 || counterTicks >= counterFrequency) return 0;
  // At 10,000,000 ticks per second with 1,000,000 gone, 900 ms are left and the answer is 880.
  // With 20 ms or less left it is 0, so the caller spins to the end.
  const std::int64_t leftMs = (counterFrequency - counterTicks) * 1000 / counterFrequency;
  return leftMs > kSpinMs ? static_cast<std::uint32_t>(leftMs - kSpinMs) : 0;
}

bool hasInvariantTsc(const CpuidLeaves& leaves) {
  // The maximum is checked first because ext7 means nothing unless leaf 0x80000007 is reported.
  return leaves.ext0.eax >= 0x80000007u && (leaves.ext7.edx & (1u << 8)) != 0;
}

}  // namespace Karvexnm
