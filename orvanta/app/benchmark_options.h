// Benchmark mode and the frame-time files: the options, which catalogue
// entry a benchmark names, and the summary over its runs (plain, host-tested;
// benchmark_win32.cpp runs the demo).
//
//   /benchmark=<catalogue title or number>   the entry (number: its position
//       in the catalogue, from 1; a title with blanks is quoted)
//   /benchmark_frames=N or /benchmark_seconds=S   what one run measures
//       (default 600 frames; both given: the run ends at whichever comes first)
//   /benchmark_runs=R (default 3), /benchmark_warmup=W frames (default 60)
//   /benchmark_out=PATH.json   the result (default "orvanta_benchmark.json")
//   /benchmark_width=, /benchmark_height= (outer window size, the demos'
//       600 x 600 by default), /benchmark_msaa=SAMPLES (0, 2, 4, 8, 16)
//   /frametimes=FOLDER   every demo run writes <stem>.csv and <stem>.json there
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvanta/demos/launcher/demo_stats_frame_times.h"

constexpr std::int32_t kBenchmarkDefaultFrames = 600;
constexpr std::int32_t kBenchmarkDefaultRuns = 3;
constexpr std::int32_t kBenchmarkDefaultWarmup = 60;
constexpr const char* kBenchmarkDefaultOut = "orvanta_benchmark.json";

struct BenchmarkRequest {
  bool given = false;        // /benchmark= is on the command line
  std::string demo;          // its value
  std::int32_t frames = 0;   // 0: not limited by frames
  double seconds = 0;        // 0: not limited by time
  std::int32_t runs = kBenchmarkDefaultRuns;
  std::int32_t warmup = kBenchmarkDefaultWarmup;
  std::string out = kBenchmarkDefaultOut;
  std::int32_t width = 0, height = 0;  // 0: the demos' default
  std::int32_t samples = 0;
  std::string error;         // a refused option: the one-line reason (nothing runs)
};

// Reads the benchmark options (refusals: a value that is not a number or out
// of range, an empty entry, a path too long).
BenchmarkRequest ParseBenchmarkOptions(const char* commandLine);

// "/frametimes=FOLDER": the folder, "" when absent; tooLong when it does not fit.
std::string ParseFrameTimesFolder(const char* commandLine, bool* tooLong);

// The catalogue position (0-based) of an entry named by its title (exact,
// ignoring case) or its number (1-based), or -1 for none; an empty entry is none.
std::int32_t FindBenchmarkEntry(const char* nameOrNumber);

// The figures over the runs of one benchmark.
struct BenchmarkSummary {
  std::size_t runs = 0;
  double medianAverageFps = 0, medianP99Ms = 0, medianLow1AverageFps = 0, medianMedianMs = 0;
  double coefficientOfVariation = 0;  // sample standard deviation / mean of the runs' average FPS
  double madFps = 0;                  // median absolute deviation of the runs' average FPS
  std::vector<std::size_t> outliers;  // runs (from 0) more than 3 MADs from the median
};
BenchmarkSummary SummarizeBenchmark(const std::vector<FrameTimeStats>& runs);

double MedianOf(std::vector<double> values);

struct BenchmarkIdentity {
  std::string renderer;  // the OpenGL renderer
  std::string adapter;   // the display adapter's name
  std::string driver, glVersion, os, cpu;
};
// The result file's text: the entry, the request, the identity, the runs'
// statistics, the summary.
std::string BenchmarkJson(const char* demoTitle, const BenchmarkRequest& request,
                          const BenchmarkIdentity& identity, const std::vector<FrameTimeStats>& runs,
                          const BenchmarkSummary& summary);
