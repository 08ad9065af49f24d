// The CPU clock is measured on the first request only, whatever it measured.
#include <gtest/gtest.h>

#include <cstdint>

#include "karvex/system_info.h"

using Karvexnm::CpuClockOnce;
using Karvexnm::cpuMHzFromTsc;

namespace {

TEST(CpuClockOnce, MeasuresOnTheFirstRequestOnlyEvenWhenTheResultIsZero) {
  const struct {
    const char* what;
    std::uint64_t tscDelta;  // over the one-second measurement
    std::int32_t mhz;
  } cases[] = {
      {"a 2.4 GHz counter", 2400123456ull, 2400},
      {"a frozen time-stamp counter", 0, 0},
      {"less than one MHz (rounds to 0)", 999999, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CpuClockOnce clock;
    int measurements = 0;
    auto measure = [&] {
      ++measurements;
      return cpuMHzFromTsc(c.tscDelta);
    };
    EXPECT_FALSE(clock.measured());
    EXPECT_EQ(clock.get(measure), c.mhz);
    EXPECT_TRUE(clock.measured());
    for (int again = 0; again < 3; ++again) EXPECT_EQ(clock.get(measure), c.mhz);
    EXPECT_EQ(measurements, 1) << "each later request would wait another second";
  }
}

}  // namespace
