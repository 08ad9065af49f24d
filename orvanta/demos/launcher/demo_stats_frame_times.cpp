/*
 * Turns per-frame times in microseconds into frame statistics, and formats them as text, JSON and
 * CSV. A record must be prepared before it accepts times; each time then goes into a histogram
 * and, while there is room, into a list reserved in advance. As long as the list holds the whole
 * run, the figures come from the sorted times; after that they come from the histogram and are
 * marked approximate. Stutter is tracked frame by frame in both cases, because it depends on the
 * order of the frames, which sorting and binning lose.
 */
#include "orvanta/demos/launcher/demo_stats_frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <new>

namespace {

// Bin b covers the times from 1.01^b up to 1.01^(b+1) us, so the bin's middle is within about 0.5%
// of a time in it. The last bin is the exception: it also takes everything longer.
constexpr double kBinRatio = 1.01;

// Nearest rank of a percentile given in thousandths (990 = P99): ceil(q x n / 1000), at least 1.
std::size_t NearestRank(std::size_t count, std::size_t thousandths) {
  // Adding 999 before the division rounds up: 250 frames at 990 give 248499 / 1000 = 248. The rank
  // counts from 1 and does not exceed a count of at least 1, so callers may index with rank - 1.
  const std::size_t rank = (count * thousandths + 999) / 1000;
  return rank < 1 ? 1 : rank;
}

// Frames in the slowest share (thousandths) of count: ceil, at least one.
std::size_t SlowestCount(std::uint64_t count, std::uint64_t thousandths) {
  const std::uint64_t n = (count * thousandths + 999) / 1000;
  return static_cast<std::size_t>(n < 1 ? 1 : n);
}

// A zero time gives 0 fps instead of a division by zero.
double FpsOfMs(double ms) { return ms > 0 ? 1000.0 / ms : 0.0; }

void Appendf(std::string& out, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void Appendf(std::string& out, const char* fmt, ...) {
  char buffer[512];
  std::va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had, even when it was cut. Clamping it
  // keeps the append inside the buffer, so one call adds at most 511 characters.
  if (n > 0) out.append(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Median of a small window (copied: the window keeps its order).
double WindowMedian(const std::uint32_t* values, std::size_t n) {
  // The copy has a fixed size: n must be at least 1 and at most kStutterWindow.
  std::uint32_t sorted[kStutterWindow];
  std::copy(values, values + n, sorted);
  std::sort(sorted, sorted + n);
  return n % 2 ? sorted[n / 2] : (static_cast<double>(sorted[n / 2 - 1]) + sorted[n / 2]) / 2.0;
}

}  // namespace

// A frame is compared with the window before it enters it, so a long frame cannot raise the median
// it is judged by. The first kStutterWindow frames are never stutters, as there is no full window
// yet. The comparison is strict: a frame of exactly the factor times the median does not count.
bool StutterTracker::add(std::uint32_t frameUs) {
  bool stutters = false;
  if (seen_ >= kStutterWindow) {
    const double median = WindowMedian(window_, kStutterWindow);
    if (static_cast<double>(frameUs) > kStutterFactor * median) {
      stutters = true;
      ++stutterFrames_;
      stutterUs_ += frameUs;
    }
  }
  window_[seen_ % kStutterWindow] = frameUs;  // the oldest of the window goes
  ++seen_;
  return stutters;
}

// Expects the times in the order the frames were shown, which the stutter count relies on; only a
// copy is sorted. A null pointer or a count of 0 gives the default statistics.
FrameTimeStats FrameTimeStatistics(const std::uint32_t* frameUs, std::size_t count) {
  FrameTimeStats s;
  if (count == 0 || frameUs == nullptr) return s;
  StutterTracker stutter;
  // 64 bits, because a 32-bit sum of microseconds would wrap after about 71 minutes.
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    total += frameUs[i];
    stutter.add(frameUs[i]);
  }
  std::vector<std::uint32_t> sorted(frameUs, frameUs + count);
  std::sort(sorted.begin(), sorted.end());
  const auto ms = [&](std::size_t rank) { return sorted[rank - 1] / 1000.0; };

  s.frames = count;
  s.seconds = static_cast<double>(total) / 1e6;
  s.averageFps = s.seconds > 0 ? static_cast<double>(count) / s.seconds : 0.0;
  s.minMs = sorted.front() / 1000.0;
  s.maxMs = sorted.back() / 1000.0;
  // An even count averages the two middle times; dividing by 2000 does the halving and the step
  // from us to ms at once.
  s.medianMs = count % 2 ? sorted[count / 2] / 1000.0
                         : (static_cast<double>(sorted[count / 2 - 1]) + sorted[count / 2]) / 2000.0;
  s.p90Ms = ms(NearestRank(count, 900));
  s.p95Ms = ms(NearestRank(count, 950));
  s.p99Ms = ms(NearestRank(count, 990));
  s.p999Ms = ms(NearestRank(count, 999));

  const auto lows = [&](double percentileMs, std::uint64_t thousandths) {
    FrameTimeLows l{};
    l.percentileFps = FpsOfMs(percentileMs);
    const std::size_t slowest = SlowestCount(count, thousandths);
    std::uint64_t slowUs = 0;
    for (std::size_t i = 0; i < slowest; ++i) slowUs += sorted[count - 1 - i];
    // Frames divided by their summed time, not a mean of single rates: slowest frames of 50000,
    // 30000 and 20000 us give 3e6 / 100000 = 30 fps.
    l.averageFps = slowUs > 0 ? slowest * 1e6 / static_cast<double>(slowUs) : 0.0;
    // Counted from the slowest: the first frame at which the sum reaches the share.
    std::uint64_t sum = 0;
    for (std::size_t i = count; i-- > 0;) {
      sum += sorted[i];
      // Multiplying both sides keeps the test in integers. For a run of 10 s the 1% share is
      // 100000 us: with slowest frames of 60000 and 50000 us the second one reaches it, giving
      // 1000 / 50 = 20 fps.
      if (sum * 1000 >= total * thousandths) {
        l.timeShareFps = FpsOfMs(sorted[i] / 1000.0);
        break;
      }
    }
    return l;
  };
  s.low1 = lows(s.p99Ms, 10);
  s.low01 = lows(s.p999Ms, 1);
  s.stutterFrames = stutter.frames();
  s.stutterSeconds = static_cast<double>(stutter.microseconds()) / 1e6;
  return s;
}

std::size_t FrameTimeBin(std::uint32_t frameUs) {
  // Keeps 0 away from the logarithm, whose result could not be converted to a bin number.
  if (frameUs <= 1) return 0;
  // The logarithm to base 1.01, rounded down: 1000 us gives 694.2, so bin 694 before the cap.
  const auto bin = static_cast<std::size_t>(std::log(static_cast<double>(frameUs)) / std::log(kBinRatio));
  return bin < kFrameTimeBins ? bin : kFrameTimeBins - 1;
}

// The half step in the exponent gives the geometric middle, equally far in ratio from both edges
// of the bin.
double FrameTimeBinMiddleUs(std::size_t bin) { return std::pow(kBinRatio, static_cast<double>(bin) + 0.5); }

// Can be called again, as it drops the previous run first. When memory runs out it leaves the
// record empty and returns false; Add then ignores frames.
bool FrameTimeRecord::Prepare(std::size_t exactCapacity) {
  Release();
  try {
    kept_.reserve(exactCapacity);
    bins_.assign(kFrameTimeBins, 0);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  return true;
}

void FrameTimeRecord::Add(std::uint32_t frameUs) {
  // Empty bins mean that the record is not prepared, or was released.
  if (bins_.empty()) return;
  // Once the list is full, later frames go to the bins only, so kept_ holds the start of the run
  // without gaps.
  if (kept_.size() < kept_.capacity()) kept_.push_back(frameUs);  // within the reserve: no allocation
  ++bins_[FrameTimeBin(frameUs)];
  // The first frame has to set the minimum, since minUs_ starts at 0 and no time could be below
  // it.
  if (frames_ == 0 || frameUs < minUs_) minUs_ = frameUs;
  if (frameUs > maxUs_) maxUs_ = frameUs;
  ++frames_;
  totalUs_ += frameUs;
  stutter_.add(frameUs);
}

FrameTimeStats FrameTimeRecord::Statistics() const {
  // Equal counts mean that no frame was left out of the list. A record without frames also comes
  // this way and gets the default statistics.
  if (frames_ == kept_.size()) return FrameTimeStatistics(kept_.data(), kept_.size());
  FrameTimeStats s;
  s.approximate = true;
  s.frames = frames_;
  s.seconds = static_cast<double>(totalUs_) / 1e6;
  s.averageFps = s.seconds > 0 ? static_cast<double>(frames_) / s.seconds : 0.0;
  s.minMs = minUs_ / 1000.0;
  s.maxMs = maxUs_ / 1000.0;
  // A bin's middle, kept within the run's exact extremes.
  const auto binMs = [&](std::size_t bin) {
    // Without the clamp a percentile could lie above the reported maximum or below the minimum. If
    // all frames took the same time, the result is exactly that time.
    return std::min(std::max(FrameTimeBinMiddleUs(bin), static_cast<double>(minUs_)),
                    static_cast<double>(maxUs_)) /
           1000.0;
  };
  // Walks up the bins until the running count reaches the rank: with counts 3, 0, 5, rank 4 falls
  // into the third bin.
  const auto rankMs = [&](std::uint64_t rank) {
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < bins_.size(); ++b) {
      seen += bins_[b];
      if (seen >= rank) return binMs(b);
    }
    return s.maxMs;
  };
  // Ranks count from 1: 5 frames use rank 3, and 4 frames average ranks 2 and 3.
  s.medianMs = frames_ % 2 ? rankMs(frames_ / 2 + 1) : (rankMs(frames_ / 2) + rankMs(frames_ / 2 + 1)) / 2;
  s.p90Ms = rankMs(NearestRank(frames_, 900));
  s.p95Ms = rankMs(NearestRank(frames_, 950));
  s.p99Ms = rankMs(NearestRank(frames_, 990));
  s.p999Ms = rankMs(NearestRank(frames_, 999));
  double binnedTotalMs = 0;
  // The time share is measured against this total and not totalUs_, so that both sides of the
  // comparison use the same bin estimates.
  for (std::size_t b = 0; b < bins_.size(); ++b) binnedTotalMs += bins_[b] * binMs(b);
  const auto lows = [&](double percentileMs, std::uint64_t thousandths) {
    FrameTimeLows l{};
    l.percentileFps = FpsOfMs(percentileMs);
    const std::uint64_t slowest = SlowestCount(frames_, thousandths);
    std::uint64_t taken = 0;
    double slowMs = 0, sumMs = 0;
    bool shareFound = false;
    // Goes from the slowest bin down and stops when both the slowest frames are collected and the
    // time share is found; either may come first.
    for (std::size_t b = bins_.size(); b-- > 0 && (taken < slowest || !shareFound);) {
      if (bins_[b] == 0) continue;
      const double ms = binMs(b);
      if (taken < slowest) {
        // The last bin needed is used in part: for 10 slowest frames and bins of 4 and 50, it
        // takes 4 and then 6.
        const std::uint64_t take = std::min<std::uint64_t>(bins_[b], slowest - taken);
        taken += take;
        slowMs += take * ms;
      }
      if (!shareFound) {
        sumMs += bins_[b] * ms;
        if (sumMs * 1000 >= binnedTotalMs * static_cast<double>(thousandths)) {
          l.timeShareFps = FpsOfMs(ms);
          shareFound = true;
        }
      }
    }
    l.averageFps = slowMs > 0 ? static_cast<double>(slowest) * 1000.0 / slowMs : 0.0;
    return l;
  };
  s.low1 = lows(s.p99Ms, 10);
  s.low01 = lows(s.p999Ms, 1);
  s.stutterFrames = stutter_.frames();
  s.stutterSeconds = static_cast<double>(stutter_.microseconds()) / 1e6;
  return s;
}

// Reads the bins alone, without sorting or allocating, so its cost depends on the number of bins
// and not on the length of the run. Its figures can therefore differ slightly from exact final
// ones. Both are 0 before the first frame.
void FrameTimeRecord::RunningFigures(double& low1AverageFps, double& p99Ms) const {
  low1AverageFps = p99Ms = 0;
  if (frames_ == 0 || bins_.empty()) return;
  const auto binMs = [&](std::size_t bin) {
    return std::min(std::max(FrameTimeBinMiddleUs(bin), static_cast<double>(minUs_)),
                    static_cast<double>(maxUs_)) /
           1000.0;
  };
  const std::uint64_t rank = NearestRank(frames_, 990);
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < bins_.size(); ++b) {
    seen += bins_[b];
    if (seen >= rank) {
      p99Ms = binMs(b);
      break;
    }
  }
  const std::uint64_t slowest = SlowestCount(frames_, 10);
  std::uint64_t taken = 0;
  double slowMs = 0;
  for (std::size_t b = bins_.size(); b-- > 0 && taken < slowest;) {
    const std::uint64_t take = std::min<std::uint64_t>(bins_[b], slowest - taken);
    taken += take;
    slowMs += take * binMs(b);
  }
  low1AverageFps = slowMs > 0 ? static_cast<double>(slowest) * 1000.0 / slowMs : 0.0;
}

void FrameTimeRecord::Release() {
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<std::uint32_t>().swap(kept_);
  std::vector<std::uint64_t>().swap(bins_);
  frames_ = totalUs_ = 0;
  minUs_ = maxUs_ = 0;
  stutter_ = StutterTracker();
}

// The texts spell out the 0.5%, the factor 2.5 and the window of 30 frames, so they must be
// changed together with the constants behind them.
std::string FormatFrameTimeStats(const char* demoTitle, const FrameTimeStats& s) {
  std::string out;
  Appendf(out, "%s: %llu frames in %.3f s, average %.1f fps (frames / seconds), %s\n", demoTitle,
          static_cast<unsigned long long>(s.frames), s.seconds, s.averageFps,
          s.approximate ? "approximate (more frames than were kept one by one; frame times within 0.5%)"
                        : "exact");
  Appendf(out,
          "%s: frame time median %.3f ms, min %.3f ms, max %.3f ms, P90 %.3f ms, P95 %.3f ms, "
          "P99 %.3f ms, P99.9 %.3f ms (nearest rank)\n",
          demoTitle, s.medianMs, s.minMs, s.maxMs, s.p90Ms, s.p95Ms, s.p99Ms, s.p999Ms);
  const auto lows = [&](const char* share, const char* percentile, const FrameTimeLows& l) {
    Appendf(out,
            "%s: %s low %.1f fps (1000 / %s frame time), %.1f fps (average of the slowest %s of "
            "frames), %.1f fps (frame time at which the slowest frames make up %s of the time)\n",
            demoTitle, share, l.percentileFps, percentile, l.averageFps, share, l.timeShareFps, share);
  };
  lows("1%", "P99", s.low1);
  lows("0.1%", "P99.9", s.low01);
  Appendf(out,
          "%s: stutter %llu frames, %.3f s (frames longer than 2.5 x the median of the 30 frames "
          "before them)\n",
          demoTitle, static_cast<unsigned long long>(s.stutterFrames), s.stutterSeconds);
  return out;
}

std::string JsonString(const char* text) {
  std::string out = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    // Where char is signed, bytes above 0x7F would be negative and be taken for control
    // characters. As unsigned values they pass through unchanged, so the JSON is valid UTF-8 only
    // if the text was.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      Appendf(out, "\\u%04x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string FrameTimeStatsJson(const FrameTimeStats& s) {
  std::string out;
  const auto lows = [&](const char* key, const FrameTimeLows& l) {
    Appendf(out,
            "\"%s\": {\"percentileFps\": %.3f, \"averageFps\": %.3f, \"timeShareFps\": %.3f}", key,
            l.percentileFps, l.averageFps, l.timeShareFps);
  };
  Appendf(out,
          "{\"exact\": %s, \"frames\": %llu, \"seconds\": %.6f, \"averageFps\": %.3f, "
          "\"medianMs\": %.3f, \"minMs\": %.3f, \"maxMs\": %.3f, \"p90Ms\": %.3f, \"p95Ms\": %.3f, "
          "\"p99Ms\": %.3f, \"p999Ms\": %.3f, ",
          s.approximate ? "false" : "true", static_cast<unsigned long long>(s.frames), s.seconds,
          s.averageFps, s.medianMs, s.minMs, s.maxMs, s.p90Ms, s.p95Ms, s.p99Ms, s.p999Ms);
  lows("low1Percent", s.low1);
  out += ", ";
  lows("low01Percent", s.low01);
  Appendf(out, ", \"stutterFrames\": %llu, \"stutterSeconds\": %.6f, ",
          static_cast<unsigned long long>(s.stutterFrames), s.stutterSeconds);
  // Appended directly, because the percent signs in it would be read as conversions in a format
  // string.
  out +=
      "\"definitions\": {\"averageFps\": \"frames / seconds\", \"percentiles\": \"nearest rank\", "
      "\"percentileFps\": \"1000 / P99 (P99.9) frame time\", \"averageFps_low\": \"frames / seconds "
      "of the slowest 1% (0.1%) of frames\", \"timeShareFps\": \"1000 / the frame time at which the "
      "slowest frames make up 1% (0.1%) of the time\", \"stutter\": \"frames longer than 2.5 x the "
      "median of the 30 frames before them\"}}";
  return out;
}

bool WriteFrameTimesCsv(std::FILE* out, const char* application, std::uint32_t processId,
                        const char* demoTitle, const std::uint32_t* frameUs, std::size_t count) {
  // Our texts contain no comma or quote but the title might: quote it.
  std::string title = "\"";
  for (const char* p = demoTitle ? demoTitle : ""; *p; ++p) {
    // A quote inside a quoted CSV field is written twice.
    if (*p == '"') title += '"';
    if (*p != '\r' && *p != '\n') title += *p;
  }
  title += '"';
  bool ok = std::fprintf(out, "Application,ProcessID,TimeInSeconds,MsBetweenPresents,Demo,Frame\n") > 0;
  std::uint64_t totalUs = 0;
  for (std::size_t i = 0; i < count && ok; ++i) {
    totalUs += frameUs[i];
    ok = std::fprintf(out, "%s,%u,%.6f,%.3f,%s,%llu\n", application, static_cast<unsigned>(processId),
                      static_cast<double>(totalUs) / 1e6, frameUs[i] / 1000.0, title.c_str(),
                      static_cast<unsigned long long>(i + 1)) > 0;
  }
  // Output is buffered, so a full disk may show only at the flush; its result is part of the
  // answer.
  return ok && std::fflush(out) == 0 && !std::ferror(out);
}

// "Julia Set (GPU)" with process 1234 and demo 7 becomes "Julia_Set__GPU__1234_7". The title part
// stops at 48 characters and the numbers follow it, so long titles with the same start still get
// different names.
std::string FrameTimesFileStem(const char* demoTitle, std::uint32_t processId, std::uint32_t demoId) {
  std::string stem;
  for (const char* p = demoTitle ? demoTitle : ""; *p && stem.size() < 48; ++p) {
    const char c = *p;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    stem += plain ? c : '_';
  }
  if (stem.empty()) stem = "demo";
  Appendf(stem, "_%u_%u", static_cast<unsigned>(processId), static_cast<unsigned>(demoId));
  return stem;
}
