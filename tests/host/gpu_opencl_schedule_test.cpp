// When the monitor probes for the OpenCL runtime: at start, then while it is
// absent at most once a minute, and never again once found.
#include <gtest/gtest.h>

#include "gpu/opencl_presence.h"

using Brontide::OpenClProbeSchedule;

namespace {

TEST(OpenClProbeSchedule, FirstAtOnceThenOncePerMinuteWhileAbsent) {
  OpenClProbeSchedule s;
  EXPECT_TRUE(s.due(5000, false));
  s.ran(5000);
  const struct {
    std::uint32_t now;
    bool present;
    bool due;
  } cases[] = {
      {5000, false, false},   {6000, false, false}, {64999, false, false},
      {65000, false, true},   {65000, true, false},  // found: never again
      {900000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(s.due(c.now, c.present), c.due);
  }
}

TEST(OpenClProbeSchedule, TheTickWrapsWithoutAProbeEverySecond) {
  OpenClProbeSchedule s;
  s.ran(0xFFFFF000u);
  EXPECT_FALSE(s.due(0x00000100u, false)) << "about 4 s later, across the wrap";
  EXPECT_TRUE(s.due(0xFFFFF000u + OpenClProbeSchedule::kRetryMs, false));
}

}  // namespace
