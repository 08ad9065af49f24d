#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printGpuListSection(Karvexnm::Karvex& k) {
  printInt("gpu.records", k.getGpuRecordCount());
}

}  // namespace karvexinfo
