// Per-frame times of a demo run and their statistics (plain, host-tested).
//
// A run records every frame's time in microseconds into storage made before
// its frame loop (FrameTimeRecord::Prepare): the first kExactFrameCapacity
// frames one by one (their statistics are exact), and every frame into a
// histogram of logarithmic bins 1% wide, from which the statistics of a
// longer run are computed (approximate: every frame time within 0.5% of its
// bin's middle; frames, seconds, average, minimum, maximum and stutter stay
// exact).
//
// Definitions (each printed with its statistic):
// - average FPS = frames / seconds;
// - median: the middle frame time (the mean of the two middle ones for an
//   even count); Pnn: the nearest-rank percentile, the frame time at rank
//   ceil(nn% x frames) counted from the fastest;
// - the three definitions of the 1% and 0.1% lows, all in FPS:
//   percentile: 1000 / P99 (P99.9) frame time in ms;
//   average: frames / seconds of the slowest 1% (0.1%) of frames, at least one;
//   time share: 1000 / the frame time at which the slowest frames, counted
//   from the slowest, first make up 1% (0.1%) of the run's time;
// - stutter: frames longer than 2.5 x the median of the 30 frames before
//   them (the first 30 frames are not judged); count and their summed time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::size_t kExactFrameCapacity = 1000000;
constexpr std::size_t kStutterWindow = 30;
constexpr double kStutterFactor = 2.5;

struct FrameTimeLows {
  double percentileFps;  // 1000 / the percentile frame time
  double averageFps;     // frames / seconds of the slowest share of frames
  double timeShareFps;   // 1000 / the frame time where the slowest make up the share of time
};

struct FrameTimeStats {
  std::uint64_t frames = 0;
  double seconds = 0;
  double averageFps = 0;
  double medianMs = 0, minMs = 0, maxMs = 0;
  double p90Ms = 0, p95Ms = 0, p99Ms = 0, p999Ms = 0;
  FrameTimeLows low1{}, low01{};
  std::uint64_t stutterFrames = 0;
  double stutterSeconds = 0;
  bool approximate = false;  // from the histogram (more frames than were kept one by one)
};

// Follows a run's frames and counts stutter as they come (no allocation).
class StutterTracker {
 public:
  // True when this frame stutters (and counts it).
  bool add(std::uint32_t frameUs);
  std::uint64_t frames() const { return stutterFrames_; }
  std::uint64_t microseconds() const { return stutterUs_; }

 private:
  std::uint32_t window_[kStutterWindow] = {};
  std::size_t seen_ = 0;
  std::uint64_t stutterFrames_ = 0, stutterUs_ = 0;
};

// The statistics of a sequence of frame times (microseconds), exact.
FrameTimeStats FrameTimeStatistics(const std::uint32_t* frameUs, std::size_t count);

// The histogram's bins: bin i holds the times in [1.01^i, 1.01^(i+1)) us
// (bin 0 also 0 us); kFrameTimeBins of them cover every 32-bit time.
constexpr std::size_t kFrameTimeBins = 2232;
std::size_t FrameTimeBin(std::uint32_t frameUs);
double FrameTimeBinMiddleUs(std::size_t bin);

class FrameTimeRecord {
 public:
  // Makes the storage (exactCapacity frames kept one by one and the
  // histogram) and clears the record; before the frame loop. False when the
  // memory could not be had (nothing is recorded then).
  bool Prepare(std::size_t exactCapacity = kExactFrameCapacity);
  bool IsPrepared() const { return !bins_.empty(); }
  // One frame; never allocates.
  void Add(std::uint32_t frameUs);
  std::uint64_t Frames() const { return frames_; }
  std::uint64_t TotalUs() const { return totalUs_; }
  // The frames kept one by one (the first min(Frames, capacity)).
  const std::uint32_t* Kept() const { return kept_.data(); }
  std::size_t KeptCount() const { return kept_.size(); }
  // Exact while every frame is kept, else from the histogram.
  FrameTimeStats Statistics() const;
  // From the histogram, without allocating (for a running display): the 1%
  // low as the average of the slowest 1% of frames, and P99, each within
  // 0.5%. Zeros before the first frame.
  void RunningFigures(double& low1AverageFps, double& p99Ms) const;
  // Frees the storage.
  void Release();

 private:
  std::vector<std::uint32_t> kept_;  // capacity reserved by Prepare
  std::vector<std::uint64_t> bins_;
  std::uint64_t frames_ = 0, totalUs_ = 0;
  std::uint32_t minUs_ = 0, maxUs_ = 0;
  StutterTracker stutter_;
};

// The statistics as trace log lines (one "\n"-ended line each), each low with
// its definition; "exact" or "approximate" said on the first line.
std::string FormatFrameTimeStats(const char* demoTitle, const FrameTimeStats& s);
// The statistics as one JSON object (no trailing newline), keys as below.
std::string FrameTimeStatsJson(const FrameTimeStats& s);
// A JSON string literal of a text (quotes, backslashes and control
// characters escaped).
std::string JsonString(const char* text);

// The per-frame CSV with PresentMon's column names: Application, ProcessID,
// TimeInSeconds (end of the frame since the loop began), MsBetweenPresents,
// then ours: Demo, Frame. False on a write error.
bool WriteFrameTimesCsv(std::FILE* out, const char* application, std::uint32_t processId,
                        const char* demoTitle, const std::uint32_t* frameUs, std::size_t count);

// A file name stem for a run: "<title>_<processId>_<demoId>", the title cut
// to letters, digits and '-' (others become '_'), at most 48 of them.
std::string FrameTimesFileStem(const char* demoTitle, std::uint32_t processId, std::uint32_t demoId);
