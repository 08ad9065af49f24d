// Benchmark mode's options, its entry lookup and the summary over runs.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "orvanta/app/benchmark_options.h"
#include "orvanta/demos/demo_catalogue.h"

namespace {

// Follows benchmark mode from command line to JSON result without running a demo. Option text is
// parsed into a BenchmarkRequest, demo words are looked up in DemoCatalogue, and made-up runs are
// condensed into a BenchmarkSummary that goes into the JSON together with the request. Failures
// come back as values: a bad option as text in the request's error, an unknown demo as -1. The
// tests share no state, and the last two get their runs from RunAt.
TEST(BenchmarkOptions, DefaultsAndValues) {
  const BenchmarkRequest none = ParseBenchmarkOptions("orvanta.exe /gl32");
  EXPECT_FALSE(none.given);

  const BenchmarkRequest d = ParseBenchmarkOptions("orvanta.exe /benchmark=3");
  EXPECT_TRUE(d.given);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.demo, "3");
  // With no limit on the line the frame default applies and seconds stays 0.0; a time limit alone,
  // as in the next request, turns frames to 0 instead.
  EXPECT_EQ(d.frames, kBenchmarkDefaultFrames);
  EXPECT_EQ(d.seconds, 0.0);
  EXPECT_EQ(d.runs, 3);
  EXPECT_EQ(d.warmup, 60);
  EXPECT_EQ(d.out, "orvanta_benchmark.json");

  // Quotes may enclose the whole option or just the value after the equals sign. Both forms keep
  // the spaces and lose the quotes, and the path's backslashes stay as they are.
  const BenchmarkRequest r = ParseBenchmarkOptions(
      "orvanta.exe \"/benchmark=GL 3.x - Triangle of Death\" /benchmark_seconds=2.5 /benchmark_runs=5 "
      "/benchmark_warmup=0 /benchmark_out=\"C:\\My Results\\t.json\" /benchmark_width=640 "
      "/benchmark_height=480 /benchmark_msaa=4");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.demo, "GL 3.x - Triangle of Death");
  EXPECT_EQ(r.frames, 0);  // limited by time only
  EXPECT_DOUBLE_EQ(r.seconds, 2.5);
  EXPECT_EQ(r.runs, 5);
  EXPECT_EQ(r.warmup, 0);
  EXPECT_EQ(r.out, "C:\\My Results\\t.json");
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.samples, 4);
}

TEST(BenchmarkOptions, RefusedValuesSayWhy) {
  // Reasons are compared whole, so the ranges named in the messages are part of what is tested.
  // 12x shows that trailing characters refuse a number, and 99999999999, too large for 32 bits,
  // must be refused rather than wrapped into range.
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"/benchmark=", "/benchmark= needs a catalogue title or number."},
      {"/benchmark=3 /benchmark_frames=0", "/benchmark_frames= needs a whole number from 1 to 100000000."},
      {"/benchmark=3 /benchmark_frames=12x", "/benchmark_frames= needs a whole number from 1 to 100000000."},
      {"/benchmark=3 /benchmark_runs=0", "/benchmark_runs= needs a whole number from 1 to 100."},
      {"/benchmark=3 /benchmark_runs=99999999999", "/benchmark_runs= needs a whole number from 1 to 100."},
      {"/benchmark=3 /benchmark_seconds=-1",
       "/benchmark_seconds= needs a number of seconds above 0 and at most 86400."},
      {"/benchmark=3 /benchmark_warmup=-2", "/benchmark_warmup= needs a whole number from 0 to 1000000."},
      {"/benchmark=3 /benchmark_msaa=3", "/benchmark_msaa= takes 0, 2, 4, 8 or 16 samples."},
      {"/benchmark=3 /benchmark_out=", "/benchmark_out= needs a file path."},
  };
  for (const auto& c : cases) {
    const BenchmarkRequest r = ParseBenchmarkOptions(c.line);
    // A refused line still counts as given, which tells a faulty benchmark request from a start
    // without one.
    EXPECT_TRUE(r.given) << c.line;
    EXPECT_EQ(r.error, c.reason) << c.line;
  }
  const std::string longPath = "/benchmark=3 /benchmark_out=" + std::string(300, 'a');
  EXPECT_EQ(ParseBenchmarkOptions(longPath.c_str()).error,
            "The /benchmark_out= path is longer than 259 characters.");
}

TEST(BenchmarkOptions, FrameTimesFolder) {
  // Starts as true so that the first call has to clear it.
  bool tooLong = true;
  EXPECT_EQ(ParseFrameTimesFolder("orvanta.exe /frametimes=C:\\ft /gl32", &tooLong), "C:\\ft");
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(ParseFrameTimesFolder("orvanta.exe", &tooLong), "");
  // The long path returns the same empty string as an absent option, so the flag alone reports the
  // refusal.
  const std::string line = "/frametimes=" + std::string(300, 'x');
  EXPECT_EQ(ParseFrameTimesFolder(line.c_str(), &tooLong), "");
  EXPECT_TRUE(tooLong);
}

TEST(BenchmarkEntry, ByTitleOrCataloguePosition) {
  // Numbers count from 1 and results from 0: "3" gives index 2.
  EXPECT_EQ(FindBenchmarkEntry("3"), 2);
  EXPECT_STREQ(DemoCatalogue[2].title, "GL 3.x - Triangle of Death");
  // Titles match in any letter case but only whole; the shortened "GL 3.x - Triangle" below finds
  // nothing.
  EXPECT_EQ(FindBenchmarkEntry("gl 3.x - triangle of death"), 2);
  EXPECT_EQ(FindBenchmarkEntry("GL 2.1 - Furry Cube"), 3);
  EXPECT_EQ(FindBenchmarkEntry("1"), 0);
  EXPECT_EQ(FindBenchmarkEntry("11"), 10);
  EXPECT_EQ(FindBenchmarkEntry("12"), -1);  // the empty entry between the lists
  EXPECT_EQ(FindBenchmarkEntry("13"), 12);  // first OpenCL entry
  EXPECT_EQ(FindBenchmarkEntry("0"), -1);
  EXPECT_EQ(FindBenchmarkEntry("99"), -1);
  EXPECT_EQ(FindBenchmarkEntry("GL 3.x - Triangle"), -1);
  // Empty text must not select the catalogue's empty entry at index 11.
  EXPECT_EQ(FindBenchmarkEntry(""), -1);
}

// Makes a run from its rate alone: 100 fps gives a p99 of 1000 / 100 = 10 ms. The rate must not be
// 0.
FrameTimeStats RunAt(double fps) {
  FrameTimeStats s;
  s.averageFps = fps;
  s.p99Ms = 1000 / fps;
  return s;
}

TEST(BenchmarkSummary, MedianVariationAndOutliers) {
  // 100, 102, 98, 130: median 101; deviations 1, 1, 3, 29, MAD 2: only
  // 130 is more than 6 from the median. Mean 107.5, squares 683 over 3.
  const BenchmarkSummary s = SummarizeBenchmark({RunAt(100), RunAt(102), RunAt(98), RunAt(130)});
  EXPECT_EQ(s.runs, 4u);
  EXPECT_DOUBLE_EQ(s.medianAverageFps, 101.0);
  EXPECT_DOUBLE_EQ(s.madFps, 2.0);
  // The spread is divided by the mean, not the median, and uses n - 1: 56.25 + 30.25 + 90.25 +
  // 506.25 = 683, over 3 for four runs.
  EXPECT_NEAR(s.coefficientOfVariation, std::sqrt(683.0 / 3) / 107.5, 1e-12);
  ASSERT_EQ(s.outliers.size(), 1u);
  // The summary counts runs from 0, so the run at 130 is index 3; the JSON writes it as 4.
  EXPECT_EQ(s.outliers[0], 3u);
  // Identical runs: no variation, no outlier.
  const BenchmarkSummary same = SummarizeBenchmark({RunAt(60), RunAt(60), RunAt(60)});
  EXPECT_EQ(same.coefficientOfVariation, 0.0);
  // The MAD is 0 here and so is the limit; a deviation equal to the limit is no outlier.
  EXPECT_TRUE(same.outliers.empty());
  // One run: its figures, no variation.
  const BenchmarkSummary one = SummarizeBenchmark({RunAt(75)});
  EXPECT_DOUBLE_EQ(one.medianAverageFps, 75.0);
  // n - 1 is 0 for a single run, so the result has to be a plain 0 and not a division by zero.
  EXPECT_EQ(one.coefficientOfVariation, 0.0);
  EXPECT_TRUE(one.outliers.empty());
}

TEST(BenchmarkSummary, JsonHoldsIdentityRunsAndOutliersCountedFromOne) {
  BenchmarkRequest request;
  request.frames = 300;
  const std::vector<FrameTimeStats> runs = {RunAt(100), RunAt(102), RunAt(98), RunAt(130)};
  const std::string json = BenchmarkJson("GL 3.x - Triangle of Death", request,
                                         {"llvmpipe", "Wine Adapter", "Mesa 22.3.6", "4.5", "Windows 10", "Some \"CPU\""},
                                         runs, SummarizeBenchmark(runs));
  EXPECT_NE(json.find("\"demo\": \"GL 3.x - Triangle of Death\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"renderer\": \"llvmpipe\", \"adapter\": \"Wine Adapter\", \"driver\": \"Mesa 22.3.6\""), std::string::npos);
  // A quote inside a value needs its backslash, or the JSON string would end early.
  EXPECT_NE(json.find("\"cpu\": \"Some \\\"CPU\\\"\""), std::string::npos);
  EXPECT_NE(json.find("\"medianAverageFps\": 101.000"), std::string::npos);
  EXPECT_NE(json.find("\"outlierRuns\": [4]"), std::string::npos);
  std::size_t count = 0;
  // Counts the objects by their opening key; searching on from at + 1 keeps the loop from finding
  // the same one again.
  for (std::size_t at = json.find("{\"exact\": "); at != std::string::npos;
       at = json.find("{\"exact\": ", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 4u);  // one statistics object per run
}

}  // namespace
