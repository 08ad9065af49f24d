// Frame-time statistics on sequences whose figures are worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvanta/demos/launcher/demo_stats_frame_times.h"

namespace {

FrameTimeStats Of(const std::vector<std::uint32_t>& us) { return FrameTimeStatistics(us.data(), us.size()); }

TEST(FrameTimeStatistics, ConstantFrames) {
  const FrameTimeStats s = Of(std::vector<std::uint32_t>(1000, 10000));  // 1000 x 10 ms
  EXPECT_FALSE(s.approximate);
  EXPECT_EQ(s.frames, 1000u);
  EXPECT_DOUBLE_EQ(s.seconds, 10.0);
  EXPECT_DOUBLE_EQ(s.averageFps, 100.0);
  for (double ms : {s.medianMs, s.minMs, s.maxMs, s.p90Ms, s.p95Ms, s.p99Ms, s.p999Ms}) {
    EXPECT_DOUBLE_EQ(ms, 10.0);
  }
  for (const FrameTimeLows& l : {s.low1, s.low01}) {
    EXPECT_DOUBLE_EQ(l.percentileFps, 100.0);
    EXPECT_DOUBLE_EQ(l.averageFps, 100.0);
    EXPECT_DOUBLE_EQ(l.timeShareFps, 100.0);
  }
  EXPECT_EQ(s.stutterFrames, 0u);
}

TEST(FrameTimeStatistics, OneSpike) {
  // 999 frames of 10 ms and one of 100 ms (frame 501): 10.09 s.
  std::vector<std::uint32_t> us(1000, 10000);
  us[500] = 100000;
  const FrameTimeStats s = Of(us);
  EXPECT_DOUBLE_EQ(s.seconds, 10.09);
  EXPECT_NEAR(s.averageFps, 1000 / 10.09, 1e-9);
  EXPECT_DOUBLE_EQ(s.medianMs, 10.0);
  EXPECT_DOUBLE_EQ(s.maxMs, 100.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 10.0);   // rank 990
  EXPECT_DOUBLE_EQ(s.p999Ms, 10.0);  // rank 999: the spike is rank 1000
  // Percentile lows miss the spike; the slowest 10 frames are 100 + 9 x 10 ms.
  EXPECT_DOUBLE_EQ(s.low1.percentileFps, 100.0);
  EXPECT_NEAR(s.low1.averageFps, 10 / 0.19, 1e-9);
  EXPECT_DOUBLE_EQ(s.low01.averageFps, 10.0);  // the spike alone
  // 1% of 10090 ms = 100.9 ms: the spike (100) then one 10 ms frame.
  EXPECT_DOUBLE_EQ(s.low1.timeShareFps, 100.0);
  // 0.1% = 10.09 ms: the spike alone reaches it.
  EXPECT_DOUBLE_EQ(s.low01.timeShareFps, 10.0);
  EXPECT_EQ(s.stutterFrames, 1u);  // the frame after it is judged against a median of 10
  EXPECT_DOUBLE_EQ(s.stutterSeconds, 0.1);
}

TEST(FrameTimeStatistics, AlternatingFrames) {
  std::vector<std::uint32_t> us;
  for (int i = 0; i < 1000; ++i) us.push_back(i % 2 ? 30000 : 10000);
  const FrameTimeStats s = Of(us);
  EXPECT_DOUBLE_EQ(s.seconds, 20.0);
  EXPECT_DOUBLE_EQ(s.averageFps, 50.0);
  EXPECT_DOUBLE_EQ(s.medianMs, 20.0);  // mean of the two middle frames
  EXPECT_DOUBLE_EQ(s.minMs, 10.0);
  for (double ms : {s.p90Ms, s.p95Ms, s.p99Ms, s.p999Ms, s.maxMs}) EXPECT_DOUBLE_EQ(ms, 30.0);
  EXPECT_NEAR(s.low1.percentileFps, 1000 / 30.0, 1e-9);
  EXPECT_NEAR(s.low1.averageFps, 1000 / 30.0, 1e-9);
  EXPECT_NEAR(s.low1.timeShareFps, 1000 / 30.0, 1e-9);
  // 30 ms against a window median of 20 ms is not 2.5 times it.
  EXPECT_EQ(s.stutterFrames, 0u);
}

TEST(FrameTimeStatistics, TailOfAFewSlowFramesSeparatesTheThreeLows) {
  // 10000 frames: 20 of 50 ms (one every 500th), the rest 10 ms; 100.8 s.
  std::vector<std::uint32_t> us(10000, 10000);
  for (std::size_t i = 250; i < us.size(); i += 500) us[i] = 50000;
  const FrameTimeStats s = Of(us);
  EXPECT_DOUBLE_EQ(s.seconds, 100.8);
  EXPECT_DOUBLE_EQ(s.p99Ms, 10.0);   // rank 9900 of 9980 fast frames
  EXPECT_DOUBLE_EQ(s.p999Ms, 50.0);  // rank 9990
  // 1%: 1000 / 10 ms; the slowest 100 frames are 20 x 50 + 80 x 10 = 1800 ms;
  // 1% of the time is 1008 ms: the 20 slow frames make 1000, one 10 ms more.
  EXPECT_DOUBLE_EQ(s.low1.percentileFps, 100.0);
  EXPECT_NEAR(s.low1.averageFps, 100 / 1.8, 1e-9);
  EXPECT_DOUBLE_EQ(s.low1.timeShareFps, 100.0);
  // 0.1%: 1000 / 50 ms; slowest 10 frames all 50 ms; 100.8 ms needs three slow frames.
  EXPECT_DOUBLE_EQ(s.low01.percentileFps, 20.0);
  EXPECT_DOUBLE_EQ(s.low01.averageFps, 20.0);
  EXPECT_DOUBLE_EQ(s.low01.timeShareFps, 20.0);
  EXPECT_EQ(s.stutterFrames, 20u);
  EXPECT_DOUBLE_EQ(s.stutterSeconds, 1.0);
}

TEST(FrameTimeStatistics, EmptyAndSingleFrame) {
  const FrameTimeStats none = FrameTimeStatistics(nullptr, 0);
  EXPECT_EQ(none.frames, 0u);
  EXPECT_EQ(none.averageFps, 0.0);
  const FrameTimeStats one = Of({25000});
  EXPECT_DOUBLE_EQ(one.averageFps, 40.0);
  EXPECT_DOUBLE_EQ(one.medianMs, 25.0);
  EXPECT_DOUBLE_EQ(one.low01.averageFps, 40.0);
  EXPECT_DOUBLE_EQ(one.low1.timeShareFps, 40.0);
}

TEST(StutterTracker, JudgesEachFrameAgainstTheThirtyBefore) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> frames;
    std::uint64_t stutters;
  };
  std::vector<Case> cases;
  // The first 30 frames are never judged, however long.
  {
    std::vector<std::uint32_t> f(30, 10000);
    f[5] = 900000;
    f.push_back(10000);
    cases.push_back({"slow frame within the first 30", f, 0});
  }
  // Exactly 2.5 x the median is not longer than it; one microsecond more is.
  {
    std::vector<std::uint32_t> f(30, 10000);
    f.push_back(25000);
    cases.push_back({"exactly 2.5 x", f, 0});
    std::vector<std::uint32_t> g(30, 10000);
    g.push_back(25001);
    cases.push_back({"just over 2.5 x", g, 1});
  }
  // The median of an even window is the mean of its two middle frames:
  // 15 x 4 ms and 15 x 16 ms give 10 ms, so 25.001 ms stutters (the upper
  // middle alone, 16 ms, would not make it).
  {
    std::vector<std::uint32_t> f;
    for (int i = 0; i < 15; ++i) f.push_back(4000);
    for (int i = 0; i < 15; ++i) f.push_back(16000);
    f.push_back(25001);
    cases.push_back({"even window median", f, 1});
  }
  // A step from 10 ms to 30 ms frames: each stutters while the window's
  // median is still 10 ms, i.e. until 15 of the 30 frames before are slow
  // (median 20 ms, and 30 is not 2.5 x 20): the first 15 slow frames.
  {
    std::vector<std::uint32_t> f(40, 10000);
    for (int i = 0; i < 40; ++i) f.push_back(30000);
    cases.push_back({"step", f, 15});
  }
  for (const Case& c : cases) {
    StutterTracker t;
    for (std::uint32_t us : c.frames) t.add(us);
    EXPECT_EQ(t.frames(), c.stutters) << c.what;
    EXPECT_EQ(Of(c.frames).stutterFrames, c.stutters) << c.what;
  }
}

TEST(FrameTimeRecord, ExactWhileEveryFrameIsKept) {
  FrameTimeRecord r;
  ASSERT_TRUE(r.Prepare());
  // A million frames are kept one by one: exact figures.
  for (std::size_t i = 0; i < kExactFrameCapacity; ++i) r.Add(i == 777 ? 40000 : 5000);
  EXPECT_EQ(r.KeptCount(), kExactFrameCapacity);
  const FrameTimeStats s = r.Statistics();
  EXPECT_FALSE(s.approximate);
  EXPECT_EQ(s.frames, kExactFrameCapacity);
  EXPECT_DOUBLE_EQ(s.maxMs, 40.0);
  EXPECT_DOUBLE_EQ(s.p999Ms, 5.0);
  EXPECT_EQ(s.stutterFrames, 1u);
}

TEST(FrameTimeRecord, BeyondItsCapacityTheFiguresAreApproximateWithinTheBound) {
  // A small capacity shows the same path as a run of more than a million frames.
  FrameTimeRecord r;
  ASSERT_TRUE(r.Prepare(1000));
  std::vector<std::uint32_t> all;
  for (std::uint32_t i = 0; i < 20000; ++i) {
    // A spread of times: 4 ms to 24 ms, and every 1000th frame 90 ms.
    const std::uint32_t us = i % 1000 == 999 ? 90000 : 4000 + (i * 7919) % 20000;
    all.push_back(us);
    r.Add(us);
  }
  EXPECT_EQ(r.KeptCount(), 1000u);
  EXPECT_EQ(r.Kept()[999], all[999]);
  const FrameTimeStats a = r.Statistics();
  const FrameTimeStats e = Of(all);
  EXPECT_TRUE(a.approximate);
  EXPECT_FALSE(e.approximate);
  // Kept exactly beside the histogram.
  EXPECT_EQ(a.frames, e.frames);
  EXPECT_DOUBLE_EQ(a.seconds, e.seconds);
  EXPECT_DOUBLE_EQ(a.averageFps, e.averageFps);
  EXPECT_DOUBLE_EQ(a.minMs, e.minMs);
  EXPECT_DOUBLE_EQ(a.maxMs, e.maxMs);
  EXPECT_EQ(a.stutterFrames, e.stutterFrames);
  EXPECT_DOUBLE_EQ(a.stutterSeconds, e.stutterSeconds);
  // From the histogram: within half a bin (0.5%) and a little rounding.
  const double bound = 0.0051;
  const std::pair<double, double> pairs[] = {
      {a.medianMs, e.medianMs},           {a.p90Ms, e.p90Ms},
      {a.p95Ms, e.p95Ms},                 {a.p99Ms, e.p99Ms},
      {a.p999Ms, e.p999Ms},               {a.low1.percentileFps, e.low1.percentileFps},
      {a.low1.averageFps, e.low1.averageFps}, {a.low1.timeShareFps, e.low1.timeShareFps},
      {a.low01.averageFps, e.low01.averageFps}, {a.low01.timeShareFps, e.low01.timeShareFps}};
  for (const auto& p : pairs) EXPECT_NEAR(p.first, p.second, p.second * bound);
  EXPECT_NE(FormatFrameTimeStats("T", a).find("approximate"), std::string::npos);
  EXPECT_NE(FormatFrameTimeStats("T", e).find("exact"), std::string::npos);
  EXPECT_NE(FrameTimeStatsJson(a).find("\"exact\": false"), std::string::npos);
}

TEST(FrameTimeRecord, BinsCoverEveryTimeWithinHalfAPercent) {
  for (std::uint32_t us : {2u, 3u, 17u, 999u, 1000u, 16667u, 123456u, 4000000000u, 0xFFFFFFFFu}) {
    const std::size_t bin = FrameTimeBin(us);
    ASSERT_LT(bin, kFrameTimeBins);
    if (us >= 100) {
      EXPECT_NEAR(FrameTimeBinMiddleUs(bin), us, us * 0.0051) << us;
    }
  }
  EXPECT_LT(FrameTimeBin(1000), FrameTimeBin(1011));
}

TEST(FrameTimeRecord, UnpreparedRecordsNothing) {
  FrameTimeRecord r;
  r.Add(1000);
  EXPECT_EQ(r.Frames(), 0u);
  ASSERT_TRUE(r.Prepare(10));
  r.Add(1000);
  r.Release();
  EXPECT_EQ(r.Frames(), 0u);
  EXPECT_FALSE(r.IsPrepared());
}

TEST(FrameTimeTexts, EachLowSaysItsDefinition) {
  std::vector<std::uint32_t> us(1000, 10000);
  us[500] = 100000;
  const std::string text = FormatFrameTimeStats("Triangle", Of(us));
  EXPECT_NE(text.find("Triangle: 1000 frames in 10.090 s, average 99.1 fps (frames / seconds), exact\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1% low 100.0 fps (1000 / P99 frame time), 52.6 fps (average of the slowest 1% "
                      "of frames), 100.0 fps (frame time at which the slowest frames make up 1% of "
                      "the time)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("0.1% low 100.0 fps (1000 / P99.9 frame time), 10.0 fps"), std::string::npos) << text;
  EXPECT_NE(text.find("stutter 1 frames, 0.100 s"), std::string::npos) << text;
  const std::string json = FrameTimeStatsJson(Of(us));
  EXPECT_NE(json.find("\"frames\": 1000, \"seconds\": 10.090000"), std::string::npos) << json;
  EXPECT_NE(json.find("\"low01Percent\": {\"percentileFps\": 100.000, \"averageFps\": 10.000, "
                      "\"timeShareFps\": 10.000}"),
            std::string::npos)
      << json;
}

TEST(FrameTimeTexts, CsvHasPresentMonColumnsAndRunningTime) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::uint32_t us[] = {16000, 17500, 1};
  ASSERT_TRUE(WriteFrameTimesCsv(f, "orvanta.exe", 42, "Say \"hi\", triangle", us, 3));
  std::rewind(f);
  char buffer[1024] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n),
            "Application,ProcessID,TimeInSeconds,MsBetweenPresents,Demo,Frame\n"
            "orvanta.exe,42,0.016000,16.000,\"Say \"\"hi\"\", triangle\",1\n"
            "orvanta.exe,42,0.033500,17.500,\"Say \"\"hi\"\", triangle\",2\n"
            "orvanta.exe,42,0.033501,0.001,\"Say \"\"hi\"\", triangle\",3\n");
}

TEST(FrameTimeTexts, FileStemAndJsonStringAreSafe) {
  EXPECT_EQ(FrameTimesFileStem("OpenGL 3.2 - ..\\Triangle/x", 7, 3), "OpenGL_3_2_-____Triangle_x_7_3");
  EXPECT_EQ(FrameTimesFileStem("", 1, 2), "demo_1_2");
  EXPECT_EQ(FrameTimesFileStem(std::string(100, 'a').c_str(), 1, 2), std::string(48, 'a') + "_1_2");
  EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
}

}  // namespace
