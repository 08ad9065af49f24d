// karvexinfo: prints everything the hardware information library knows, one
// "label: value" per line, for people and scripts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace {

void usage() {
  std::printf(
      "usage: karvexinfo [--no-cpu-clock] [--gl=MAJOR.MINOR]\n"
      "  --no-cpu-clock   skip the one-second CPU clock measurement\n"
      "  --gl=M.N         OpenGL context version to request (default 2.0)\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool measureCpuClock = true;
  int glMajor = 2, glMinor = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-cpu-clock") == 0) {
      measureCpuClock = false;
    } else if (std::strncmp(argv[i], "--gl=", 5) == 0 &&
               std::sscanf(argv[i] + 5, "%d.%d", &glMajor, &glMinor) == 2) {
    } else {
      usage();
      return 2;
    }
  }

  Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
  if (!k->initialize(glMajor, glMinor)) {
    karvexinfo::printText("karvex.initialize", "failed");
    std::fflush(stdout);
    Karvexnm::Karvex::releaseInstance();
    return 1;
  }
  karvexinfo::printText("karvex.initialize", "ok");
  k->sortGpusByBusId();
  karvexinfo::printSystemSection(*k, measureCpuClock);
  karvexinfo::printAdapterSection(*k);
  karvexinfo::printOpenGlSection(*k);
  karvexinfo::printGpuListSection(*k);
  karvexinfo::printAtiSection(*k);
  std::fflush(stdout);
  if (!k->shutdown()) Karvexnm::Karvex::releaseInstance();
  return 0;
}
