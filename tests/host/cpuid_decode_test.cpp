#include <gtest/gtest.h>

#include <cstring>

#include "karvex/system_info.h"

using namespace Karvexnm;

namespace {

CpuidRegs vendorLeaf(const char* vendor12, std::uint32_t maxLeaf) {
  CpuidRegs r;
  r.eax = maxLeaf;
  std::memcpy(&r.ebx, vendor12 + 0, 4);
  std::memcpy(&r.edx, vendor12 + 4, 4);
  std::memcpy(&r.ecx, vendor12 + 8, 4);
  return r;
}

std::uint32_t signature(unsigned family, unsigned model, unsigned stepping, unsigned extFamily = 0,
                        unsigned extModel = 0) {
  return (extFamily << 20) | (extModel << 16) | (family << 8) | (model << 4) | stepping;
}

constexpr std::uint32_t kHtt = 1u << 28;  // leaf 1 EDX: logical processor count valid

// One processor as its CPUID leaves describe it, and what the decoding makes
// of it. Family, model and stepping are the base fields: extended family and
// model are not folded in.
struct CpuidCase {
  const char* name;
  const char* vendor12;
  std::uint32_t maxLeaf;
  std::uint32_t signature;    // leaf 1 EAX
  std::uint32_t leaf1Edx;
  std::uint32_t logicalCount;  // leaf 1 EBX bits 16-23
  std::uint32_t leaf4Eax;
  std::uint32_t maxExtendedLeaf;
  std::uint32_t ext8Ecx;
  int vendor, family, model, stepping, cores;
};

const CpuidCase kCpuidCases[] = {
    // Leaf 4's core count (EAX bits 26-31, plus one) replaces the logical count.
    {"Intel Core with leaf 4", "GenuineIntel", 0xB, signature(6, 0xE, 10, 0, 9), kHtt, 16,
     (7u << 26) | 0x121, 0x80000008, 0, 1, 6, 0xE, 10, 8},
    // Leaf 4 beyond the highest leaf is ignored: the logical count stays.
    {"Intel hyper-threading without leaf 4", "GenuineIntel", 2, signature(6, 9, 5), kHtt, 2,
     31u << 26, 0, 0, 1, 6, 9, 5, 2},
    {"Pentium 4 (family 15) ignores the logical count", "GenuineIntel", 2, signature(15, 2, 9),
     kHtt, 2, 0, 0, 0, 1, 15, 2, 9, 1},
    // No HTT bit: the logical count is not used, leaf 4 is when it exists.
    {"Intel without hyper-threading, leaf 4", "GenuineIntel", 5, signature(6, 0xF, 6), 0, 8,
     1u << 26, 0, 0, 1, 6, 0xF, 6, 2},
    {"Intel without hyper-threading, no leaf 4", "GenuineIntel", 3, signature(6, 0xF, 6), 0, 8,
     1u << 26, 0, 0, 1, 6, 0xF, 6, 1},
    // Base family 15 (Zen 2 reports 0xF + 8); cores from extended leaf 8 ECX + 1.
    {"AMD with extended leaf 8", "AuthenticAMD", 0xD, signature(0xF, 1, 2, 8, 7), kHtt, 16, 0,
     0x80000008, 11, 2, 15, 1, 2, 12},
    {"AMD without extended leaf 8", "AuthenticAMD", 0xD, signature(0xF, 1, 2, 8, 7), kHtt, 16, 0,
     0x80000004, 11, 2, 15, 1, 2, 1},
    {"other vendor reports one core", "CentaurHauls", 0xA, 0, kHtt, 4, 3u << 26, 0x80000008, 3, 3,
     0, 0, 0, 1},
    {"zero logical count never gives zero cores", "GenuineIntel", 2, signature(6, 1, 1), kHtt, 0,
     0, 0, 0, 1, 6, 1, 1, 1},
};

TEST(CpuidDecode, Table) {
  for (const CpuidCase& c : kCpuidCases) {
    SCOPED_TRACE(c.name);
    CpuidLeaves l;
    l.leaf0 = vendorLeaf(c.vendor12, c.maxLeaf);
    l.leaf1.eax = c.signature;
    l.leaf1.edx = c.leaf1Edx;
    l.leaf1.ebx = c.logicalCount << 16;
    l.leaf4.eax = c.leaf4Eax;
    l.ext0.eax = c.maxExtendedLeaf;
    l.ext8.ecx = c.ext8Ecx;
    const CpuDescription d = decodeCpuid(l);
    EXPECT_EQ(d.vendor, c.vendor);
    EXPECT_STREQ(d.vendorText, c.vendor12);
    EXPECT_EQ(d.family, c.family);
    EXPECT_EQ(d.model, c.model);
    EXPECT_EQ(d.stepping, c.stepping);
    EXPECT_EQ(d.cores, c.cores);
  }
}

TEST(CpuClock, TscDifferenceIsTruncatedToMHz) {
  EXPECT_EQ(cpuMHzFromTsc(2999999999ull), 2999);
  EXPECT_EQ(cpuMHzFromTsc(999999ull), 0);
  EXPECT_EQ(cpuMHzFromTsc(5000000000ull), 5000);
}

TEST(CpuClock, DifferenceIsCountedPerSecondOfTheMeasuredInterval) {
  struct Case {
    std::uint64_t tsc;
    std::int64_t ticks, frequency;
    std::int32_t mhz;
  } const cases[] = {
      {2999999999ull, 10000000, 10000000, 2999},    // exactly one second: plain truncation
      {3300000000ull, 11000000, 10000000, 3000},    // resumed 100 ms late: still 3000 MHz
      {2400000000ull, 3579545, 3579545, 2400},      // ACPI timer frequency
      {4000000000ull, 2000000000, 2000000000, 4000},
      {3300000000ull, 2200000000ll, 2000000000ll, 3000},  // counter at processor rate
      {3000000000ull, 0, 10000000, 0},              // no interval
      {3000000000ull, 10000000, 0, 0},              // no counter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cpuMHzFromTsc(c.tsc, c.ticks, c.frequency), c.mhz) << c.tsc << " " << c.ticks;
  }
}

TEST(CpuClock, SleepsOnlyWithAnInvariantCounterAndSpinsTheLast20Ms) {
  const std::int64_t f = 10000000;  // 10 MHz counter
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(false, 0, f), 0u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, 0, f), 980u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, f / 2, f), 480u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, f - f / 50, f), 0u);  // 20 ms left: spin
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, f - f / 40, f), 5u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, f, f), 0u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, 2 * f, f), 0u);
  EXPECT_EQ(Karvexnm::cpuClockSleepMs(true, 0, 0), 0u);
}

TEST(CpuClock, InvariantCounterIsBitEightOfExtendedLeafSeven) {
  Karvexnm::CpuidLeaves l;
  l.ext0.eax = 0x80000008u;
  l.ext7.edx = 1u << 8;
  EXPECT_TRUE(Karvexnm::hasInvariantTsc(l));
  l.ext7.edx = ~(1u << 8);
  EXPECT_FALSE(Karvexnm::hasInvariantTsc(l));
  l.ext7.edx = 1u << 8;
  l.ext0.eax = 0x80000006u;  // leaf 7 not there: whatever it holds does not count
  EXPECT_FALSE(Karvexnm::hasInvariantTsc(l));
}

}  // namespace
