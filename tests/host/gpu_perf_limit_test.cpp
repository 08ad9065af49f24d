// The names of the driver's performance-decrease reasons.
#include <gtest/gtest.h>

#include <string>

#include "gpu/perf_limit.h"

using namespace Brontide;

TEST(GpuPerfLimit, Texts) {
  struct Case {
    std::uint32_t reasons;
    const char* text;
  };
  const Case cases[] = {
      {0x00, "none"},
      {0x01, "thermal"},
      {0x02, "power"},
      {0x03, "thermal, power"},
      {0x04, "AC power"},
      {0x10, "insufficient power supply"},
      {0x17, "thermal, power, AC power, insufficient power supply"},
      {0x08, "application"},
      // Bits without a name: "unknown" once, after the named ones.
      {0x80000000u, "unknown"},
      {0x80000101u, "thermal, unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(perfLimitText(c.reasons), c.text) << c.reasons;
}
