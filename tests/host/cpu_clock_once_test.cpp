// The CPU clock is measured on the first request only, whatever it measured.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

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

// Requests from several threads while the first measurement runs all wait
// for it and get its result; nobody measures again.
TEST(CpuClockOnce, ConcurrentRequestsWaitForTheOneMeasurement) {
  CpuClockOnce clock;
  std::atomic<int> measurements{0};
  auto measure = [&] {
    measurements.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 2400;
  };
  std::vector<std::int32_t> seen(4, -1);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = clock.get(measure); });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(measurements.load(), 1);
  for (std::int32_t value : seen) EXPECT_EQ(value, 2400);
}

}  // namespace
