// Benchmark mode (no main dialog): runs the entry the options name
// (benchmark_options.h) as often as asked, writes the result file and returns
// the exit code: 0 when written, 1 with a one-line reason on the error output
// for a refused option or entry, a demo that ends before its frames, or a
// file that cannot be written.
#pragma once

#include "orvanta/app/benchmark_options.h"

int RunBenchmark(const BenchmarkRequest& request);
