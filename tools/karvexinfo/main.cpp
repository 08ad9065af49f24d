// karvexinfo: prints everything the hardware information library knows, one
// "label: value" per line, for people and scripts.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "karvex/Karvex.h"
#include "karvex/vulkan_caps.h"
#include "tools/karvexinfo/info_print.h"
#include "tools/karvexinfo/watch_mode.h"

namespace {

void usage() {
  std::printf(
      "usage: karvexinfo [--no-cpu-clock] [--no-directx] [--gl=MAJOR.MINOR] [--timings]\n"
      "                  [--bench-refresh=N]\n"
      "       karvexinfo --watch[=N] [--interval=MS] [--format=csv|jsonl]\n"
      "  --no-cpu-clock     skip the one-second CPU clock measurement\n"
      "  --no-directx       skip the DirectX version detection\n"
      "  --gl=M.N           OpenGL context version to request (default 2.0)\n"
      "  --timings          print how long initialisation and the OpenGL probe took\n"
      "  --bench-refresh=N  time N refreshes of every GPU's live values, print only that\n"
      "  --watch[=N]        write every GPU's sensors N times (or until Ctrl+C)\n"
      "  --interval=MS      time between samples, 100 or more (default 1000)\n"
      "  --format=F         csv (the monitor's sensor log columns) or jsonl\n");
}

}  // namespace

// Parses the arguments, initializes the library, then takes one of three routes: watch mode, the
// refresh benchmark or the full report. Returns 2 for wrong arguments, 1 when initialization
// fails, the result of runWatch in watch mode, and 0 otherwise.
int main(int argc, char** argv) {
  bool measureCpuClock = true;
  bool detectDirectX = true;
  bool timings = false;
  int glMajor = 2, glMinor = 0;
  int benchRounds = 0;
  karvexinfo::WatchOptions watch;
  for (int i = 1; i < argc; ++i) {
    // The empty body is enough, since the call has already stored the option. A bad value also
    // counts as taken and is reported after the loop through watch.error.
    if (karvexinfo::takeWatchArgument(argv[i], watch)) {
    } else if (std::strcmp(argv[i], "--no-cpu-clock") == 0) {
      measureCpuClock = false;
    } else if (std::strcmp(argv[i], "--no-directx") == 0) {
      detectDirectX = false;
    } else if (std::strcmp(argv[i], "--timings") == 0) {
      timings = true;
    } else if (std::strncmp(argv[i], "--bench-refresh=", 16) == 0 &&
               std::sscanf(argv[i] + 16, "%d", &benchRounds) == 1 && benchRounds > 0) {
    } else if (std::strncmp(argv[i], "--gl=", 5) == 0 &&
               std::sscanf(argv[i] + 5, "%d.%d", &glMajor, &glMinor) == 2) {
    } else {
      // Known options with a bad value end up here too, because parsing is part of their
      // conditions: --bench-refresh=0 and --gl=3 both print the usage text.
      usage();
      return 2;
    }
  }
  // Has to wait for the end of the loop, since --interval= may come before --watch.
  karvexinfo::finishWatchOptions(watch);
  if (!watch.error.empty()) {
    std::fprintf(stderr, "karvexinfo: %s\n", watch.error.c_str());
    usage();
    return 2;
  }

  Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  const bool initialized = k->initialize(glMajor, glMinor);
  QueryPerformanceCounter(&after);
  // Counter ticks over ticks per second, times 1000: 2,500,000 ticks at 10,000,000 per second give
  // 250 ms.
  const double initializeMs =
      1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
      static_cast<double>(frequency.QuadPart);
  if (!initialized) {
    karvexinfo::printText("karvex.initialize", "failed");
    const char* reason = nullptr;
    if (k->getLastError(&reason) != 0) karvexinfo::printText("karvex.error", reason);
    std::fflush(stdout);
    Karvexnm::Karvex::releaseInstance();
    return 1;
  }
  // Comes before the first "label: value" line, so that standard output carries nothing but sample
  // rows.
  if (watch.watch) {
    // Sorting comes before sampling, so the GPU numbers in the rows follow the sorted order.
    k->sortGpusByBusId();
    const int rc = karvexinfo::runWatch(*k, watch);
    if (!k->shutdown()) Karvexnm::Karvex::releaseInstance();
    return rc;
  }
  karvexinfo::printText("karvex.initialize", "ok");
  if (timings) karvexinfo::printOpenGlTimings(*k, initializeMs);
  // The sections and the benchmark address GPUs by index, so the order is settled before they run.
  k->sortGpusByBusId();
  if (benchRounds > 0) {
    karvexinfo::printRefreshBenchmark(*k, benchRounds);
    std::fflush(stdout);
    if (!k->shutdown()) Karvexnm::Karvex::releaseInstance();
    return 0;
  }
  QueryPerformanceCounter(&before);
  // Probed and timed here although its lines come last; the reference is used again by
  // printVulkanSection.
  const Karvexnm::VulkanSnapshot& vulkan = Karvexnm::probeVulkanOnce();
  QueryPerformanceCounter(&after);
  if (timings) {
    karvexinfo::printFloat("timing.vulkan_probe_ms",
                           1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                               static_cast<double>(frequency.QuadPart));
  }
  karvexinfo::printSystemSection(*k, measureCpuClock);
  karvexinfo::printAdapterSection(*k);
  karvexinfo::printDirectXSection(*k, detectDirectX);
  karvexinfo::printOpenGlSection(*k);
  karvexinfo::printGpuListSection(*k);
  karvexinfo::printNvidiaSection(*k);

  karvexinfo::printAtiSection(*k);
  karvexinfo::printVulkanSection(vulkan);
  // Flushed before shutdown, so the report has left the stdio buffer whatever happens there.
  std::fflush(stdout);
  if (!k->shutdown()) Karvexnm::Karvex::releaseInstance();
  return 0;
}
