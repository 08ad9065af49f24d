/*
 * Turns the benchmark options into a checked request, finds the catalogue entry it names, and
 * condenses the finished runs into a summary and a JSON text. ParseBenchmarkOptions stops at the
 * first refused option and leaves its reason in the request's error, which a caller has to test
 * before using the other fields. SummarizeBenchmark takes the runs' statistics, and BenchmarkJson
 * expects that summary together with the same runs, since outliers are stored as indexes into
 * them. Nothing here keeps state between calls.
 */
#include "orvanta/app/benchmark_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvanta/app/command_line.h"
#include "orvanta/demos/demo_catalogue.h"

namespace {

// The integer after the option: absent (true, target untouched), or a whole
// number within [min, max] (true), else false with the reason.
bool readInt(const char* line, const char* option, std::int32_t min, std::int32_t max,
             std::int32_t& target, std::string& error) {
  const char* at = std::strstr(line, option);
  if (at == nullptr) return true;
  const char* text = at + std::strlen(option);
  char* end = nullptr;
  errno = 0;
  // Parsing in 64 bits lets the range test see a value too big for int32 before the cast:
  // 3000000000 is refused, not wrapped. Still longer numbers set errno to ERANGE, which is why it
  // is cleared first.
  const long long value = std::strtoll(text, &end, 10);
  // The number must end at a blank, a tab, a quote or the end of the line, so "600x" and "1.5" are
  // refused; end == text catches an option with no digits.
  const bool ends = end != text && (*end == '\0' || *end == ' ' || *end == '\t' || *end == '"');
  if (!ends || errno == ERANGE || value < min || value > max) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s needs a whole number from %d to %d.", option,
                  static_cast<int>(min), static_cast<int>(max));
    error = buffer;
    return false;
  }
  target = static_cast<std::int32_t>(value);
  return true;
}

bool readSeconds(const char* line, const char* option, double& target, std::string& error) {
  const char* at = std::strstr(line, option);
  if (at == nullptr) return true;
  const char* text = at + std::strlen(option);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  const bool ends = end != text && (*end == '\0' || *end == ' ' || *end == '\t' || *end == '"');
  // Written as !(value > 0) so that a NaN, which strtod accepts as text, is refused along with 0
  // and negatives; infinity fails the upper bound.
  if (!ends || errno == ERANGE || !(value > 0) || value > 86400) {
    error = std::string(option) + " needs a number of seconds above 0 and at most 86400.";
    return false;
  }
  target = value;
  return true;
}

bool equalNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

void appendf(std::string& out, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void appendf(std::string& out, const char* fmt, ...) {
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had, so the count is held to the 511
  // characters the buffer can contain; longer output is cut. Strings of open length are therefore
  // joined with += in BenchmarkJson.
  if (n > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

BenchmarkRequest ParseBenchmarkOptions(const char* line) {
  BenchmarkRequest r;
  if (line == nullptr) return r;
  const ExportPathOption demo = ReadCommandLinePath(line, "/benchmark=");
  if (!demo.given) return r;
  r.given = true;
  r.demo = demo.path;
  if (demo.tooLong || r.demo.empty()) {
    r.error = "/benchmark= needs a catalogue title or number.";
    return r;
  }
  std::string& e = r.error;
  const bool ok = readInt(line, "/benchmark_frames=", 1, 100000000, r.frames, e) &&
                  readSeconds(line, "/benchmark_seconds=", r.seconds, e) &&
                  readInt(line, "/benchmark_runs=", 1, 100, r.runs, e) &&
                  readInt(line, "/benchmark_warmup=", 0, 1000000, r.warmup, e) &&
                  readInt(line, "/benchmark_width=", 64, 16384, r.width, e) &&
                  readInt(line, "/benchmark_height=", 64, 16384, r.height, e) &&
                  readInt(line, "/benchmark_msaa=", 0, 16, r.samples, e);
  if (!ok) return r;
  if (r.samples != 0 && r.samples != 2 && r.samples != 4 && r.samples != 8 && r.samples != 16) {
    e = "/benchmark_msaa= takes 0, 2, 4, 8 or 16 samples.";
    return r;
  }
  // Both are 0 only when neither option was given, as their readers refuse 0. With
  // /benchmark_seconds=10 alone, frames stays 0 and time is the only limit.
  if (r.frames == 0 && r.seconds == 0) r.frames = kBenchmarkDefaultFrames;
  const ExportPathOption out = ReadCommandLinePath(line, "/benchmark_out=");
  if (out.given) {
    if (out.tooLong) {
      e = "The /benchmark_out= path is longer than 259 characters.";
      return r;
    }
    if (out.path.empty()) {
      e = "/benchmark_out= needs a file path.";
      return r;
    }
    r.out = out.path;
  }
  return r;
}

std::string ParseFrameTimesFolder(const char* line, bool* tooLong) {
  if (tooLong) *tooLong = false;
  const ExportPathOption folder = ReadCommandLinePath(line, "/frametimes=");
  if (tooLong) *tooLong = folder.tooLong;
  return folder.given ? folder.path : std::string();
}

std::int32_t FindBenchmarkEntry(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  char* end = nullptr;
  const long number = std::strtol(name, &end, 10);
  // Text that is a number to its last character is a position, never a title: "12" gives index 11,
  // while "3D" stops at the D and is looked up as a title. Positions whose title is empty count as
  // no entry.
  if (end != name && *end == '\0') {
    if (number < 1 || static_cast<std::size_t>(number) > kDemoCatalogueSize) return -1;
    return DemoCatalogue[static_cast<std::size_t>(number) - 1].title[0] ? static_cast<std::int32_t>(number - 1) : -1;
  }
  for (std::size_t i = 0; i < kDemoCatalogueSize; ++i) {
    if (DemoCatalogue[i].title[0] && equalNoCase(DemoCatalogue[i].title, name)) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

// Takes a copy because it sorts; SummarizeBenchmark still needs its fps list in run order
// afterwards. An even count averages the middle two: {4, 1, 3, 2} gives 2.5.
double MedianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

BenchmarkSummary SummarizeBenchmark(const std::vector<FrameTimeStats>& runs) {
  BenchmarkSummary s;
  s.runs = runs.size();
  if (runs.empty()) return s;
  std::vector<double> fps, p99, low1, median;
  for (const FrameTimeStats& r : runs) {
    fps.push_back(r.averageFps);
    p99.push_back(r.p99Ms);
    low1.push_back(r.low1.averageFps);
    median.push_back(r.medianMs);
  }
  s.medianAverageFps = MedianOf(fps);
  s.medianP99Ms = MedianOf(p99);
  s.medianLow1AverageFps = MedianOf(low1);
  s.medianMedianMs = MedianOf(median);
  double mean = 0;
  for (double f : fps) mean += f;
  mean /= static_cast<double>(fps.size());
  // One run has no spread and n - 1 would be 0, so the coefficient stays 0. For 90, 100 and 110
  // fps the squares add up to 200, the deviation is sqrt(200 / 2) = 10 and the result 0.1.
  if (fps.size() > 1 && mean > 0) {
    double squares = 0;
    for (double f : fps) squares += (f - mean) * (f - mean);
    s.coefficientOfVariation = std::sqrt(squares / static_cast<double>(fps.size() - 1)) / mean;
  }
  std::vector<double> deviations;
  for (double f : fps) deviations.push_back(std::fabs(f - s.medianAverageFps));
  s.madFps = MedianOf(deviations);
  // deviations[i] belongs to run i. For 100, 101, 102 and 90 fps the median is 100.5, the
  // deviations 0.5, 0.5, 1.5 and 10.5, and their median 1; only the last exceeds 3, so index 3 is
  // stored.
  for (std::size_t i = 0; i < fps.size(); ++i) {
    if (deviations[i] > 3 * s.madFps) s.outliers.push_back(i);
  }
  return s;
}

std::string BenchmarkJson(const char* demoTitle, const BenchmarkRequest& request,
                          const BenchmarkIdentity& id, const std::vector<FrameTimeStats>& runs,
                          const BenchmarkSummary& summary) {
  std::string out = "{\n  \"demo\": " + JsonString(demoTitle) + ",\n";
  appendf(out,
          "  \"request\": {\"frames\": %d, \"seconds\": %.3f, \"runs\": %d, \"warmupFrames\": %d, "
          "\"width\": %d, \"height\": %d, \"msaa\": %d},\n",
          static_cast<int>(request.frames), request.seconds, static_cast<int>(request.runs),
          static_cast<int>(request.warmup), static_cast<int>(request.width),
          static_cast<int>(request.height), static_cast<int>(request.samples));
  out += "  \"system\": {\"renderer\": " + JsonString(id.renderer.c_str()) +
         ", \"adapter\": " + JsonString(id.adapter.c_str()) +
         ", \"driver\": " + JsonString(id.driver.c_str()) +
         ", \"glVersion\": " + JsonString(id.glVersion.c_str()) + ", \"os\": " + JsonString(id.os.c_str()) +
         ", \"cpu\": " + JsonString(id.cpu.c_str()) + "},\n";
  out += "  \"runs\": [";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    out += i ? ",\n    " : "\n    ";
    out += FrameTimeStatsJson(runs[i]);
  }
  out += "\n  ],\n";
  appendf(out,
          "  \"summary\": {\"runs\": %u, \"medianAverageFps\": %.3f, \"medianMedianMs\": %.3f, "
          "\"medianP99Ms\": %.3f, \"medianLow1AverageFps\": %.3f, \"coefficientOfVariation\": %.6f, "
          "\"medianAbsoluteDeviationFps\": %.3f, \"outlierRuns\": [",
          static_cast<unsigned>(summary.runs), summary.medianAverageFps, summary.medianMedianMs,
          summary.medianP99Ms, summary.medianLow1AverageFps, summary.coefficientOfVariation,
          summary.madFps);
  // The format above leaves the outlierRuns array open and the text below closes it; indexes 0 and
  // 3 are written as 1, 4.
  for (std::size_t i = 0; i < summary.outliers.size(); ++i) {
    appendf(out, "%s%u", i ? ", " : "", static_cast<unsigned>(summary.outliers[i] + 1));
  }
  out +=
      "], \"definitions\": {\"coefficientOfVariation\": \"sample standard deviation / mean of the "
      "runs' average FPS\", \"outlierRuns\": \"runs (counted from 1) whose average FPS is more than 3 "
      "median absolute deviations from the median\"}}\n}\n";
  return out;
}
