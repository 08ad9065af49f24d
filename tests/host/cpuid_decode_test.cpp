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

TEST(CpuidDecode, IntelCoreWithLeaf4) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("GenuineIntel", 0xB);
  // Family 6, model 0xE (extended model 9 is not folded in), stepping 10.
  l.leaf1.eax = signature(6, 0xE, 10, 0, 9);
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 16u << 16;  // logical processors per package
  l.leaf4.eax = (7u << 26) | 0x121;
  l.ext0.eax = 0x80000008;
  const CpuDescription d = decodeCpuid(l);
  EXPECT_EQ(d.vendor, 1);
  EXPECT_STREQ(d.vendorText, "GenuineIntel");
  EXPECT_EQ(d.family, 6);
  EXPECT_EQ(d.model, 0xE);
  EXPECT_EQ(d.stepping, 10);
  EXPECT_EQ(d.cores, 8);  // leaf 4 replaces the logical count
}

TEST(CpuidDecode, IntelHyperThreadingWithoutLeaf4UsesLogicalCount) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("GenuineIntel", 2);
  l.leaf1.eax = signature(6, 9, 5);
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 2u << 16;
  l.leaf4.eax = 31u << 26;  // beyond the highest leaf: ignored
  const CpuDescription d = decodeCpuid(l);
  EXPECT_EQ(d.cores, 2);
}

TEST(CpuidDecode, PentiumFourFamily15IgnoresLogicalCount) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("GenuineIntel", 2);
  l.leaf1.eax = signature(15, 2, 9);
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 2u << 16;
  const CpuDescription d = decodeCpuid(l);
  EXPECT_EQ(d.family, 15);
  EXPECT_EQ(d.cores, 1);
}

TEST(CpuidDecode, IntelWithoutHyperThreadingUsesLeaf4WhenAvailable) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("GenuineIntel", 5);
  l.leaf1.eax = signature(6, 0xF, 6);
  l.leaf1.ebx = 8u << 16;  // no HTT bit: not used
  l.leaf4.eax = 1u << 26;
  EXPECT_EQ(decodeCpuid(l).cores, 2);
  l.leaf0.eax = 3;
  EXPECT_EQ(decodeCpuid(l).cores, 1);
}

TEST(CpuidDecode, AmdCoresFromExtendedLeaf) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("AuthenticAMD", 0xD);
  l.leaf1.eax = signature(0xF, 1, 2, 8, 7);  // base family 15 (Zen 2 reports 0xF + 8)
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 16u << 16;
  l.ext0.eax = 0x80000008;
  l.ext8.ecx = 11;
  const CpuDescription d = decodeCpuid(l);
  EXPECT_EQ(d.vendor, 2);
  EXPECT_EQ(d.family, 15);
  EXPECT_EQ(d.model, 1);
  EXPECT_EQ(d.cores, 12);
  l.ext0.eax = 0x80000004;  // extended leaf 8 not available
  EXPECT_EQ(decodeCpuid(l).cores, 1);
}

TEST(CpuidDecode, OtherVendorReportsOneCore) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("CentaurHauls", 0xA);
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 4u << 16;
  l.leaf4.eax = 3u << 26;
  l.ext0.eax = 0x80000008;
  l.ext8.ecx = 3;
  const CpuDescription d = decodeCpuid(l);
  EXPECT_EQ(d.vendor, 3);
  EXPECT_STREQ(d.vendorText, "CentaurHauls");
  EXPECT_EQ(d.cores, 1);
}

TEST(CpuidDecode, ZeroLogicalCountNeverGivesZeroCores) {
  CpuidLeaves l;
  l.leaf0 = vendorLeaf("GenuineIntel", 2);
  l.leaf1.eax = signature(6, 1, 1);
  l.leaf1.edx = 1u << 28;
  l.leaf1.ebx = 0;
  EXPECT_EQ(decodeCpuid(l).cores, 1);
}

TEST(CpuClock, TscDifferenceIsTruncatedToMHz) {
  EXPECT_EQ(cpuMHzFromTsc(2999999999ull), 2999);
  EXPECT_EQ(cpuMHzFromTsc(999999ull), 0);
  EXPECT_EQ(cpuMHzFromTsc(5000000000ull), 5000);
}

}  // namespace
