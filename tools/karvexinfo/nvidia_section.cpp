// NVIDIA-only values: live NVAPI queries by physical GPU (driver order) and
// the control-panel library's data.
#include <cstdio>

#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printNvidiaSection(Karvexnm::Karvex& k) {
  int physical = 0;
  for (int i = 0; i < k.getGpuRecordCount(); ++i) {
    // The NVIDIA records are counted only to get the range of physical indices used below. That
    // index is not a record index: with an AMD card as record 0 and an NVIDIA card as record 1,
    // the latter is queried as 0.
    if (k.getGpuVendorKind(i) == Karvexnm::kVendorNvidia) ++physical;
  }
  printInt("nvidia.physical_gpus", physical);
  char l[96];
  for (int i = 0; i < physical; ++i) {
    // One buffer serves all the labels, so each is printed before the next is formatted.
    std::snprintf(l, sizeof l, "nvidia.%d.memory_type_code", i);
    printInt(l, k.getNvMemoryTypeCode(i));
    std::snprintf(l, sizeof l, "nvidia.%d.tpc_count", i);
    printInt(l, k.getNvTpcCount(i));
    std::snprintf(l, sizeof l, "nvidia.%d.sm_count", i);
    printInt(l, k.getNvSmCount(i));
    std::snprintf(l, sizeof l, "nvidia.%d.main_temperature", i);
    printFloat(l, k.getMainGpuTemperature(i));
    const int levels = k.getNvClockLevelCount(i);
    std::snprintf(l, sizeof l, "nvidia.%d.clock_level_count", i);
    printInt(l, levels);
    // At most 16 levels are listed, though the count above is printed uncut: 20 levels would show
    // as 20 with lines for 0 to 15.
    for (int level = 0; level < levels && level < 16; ++level) {
      std::uint32_t g = 0, m = 0, s = 0;
      // A level that cannot be read is skipped and later ones keep their own numbers, so the list
      // can have gaps.
      if (!k.readNvLevelClocks(i, level, &g, &m, &s)) continue;
      std::snprintf(l, sizeof l, "nvidia.%d.level.%d.gpu_khz", i, level);
      printInt(l, g);
      std::snprintf(l, sizeof l, "nvidia.%d.level.%d.memory_khz", i, level);
      printInt(l, m);
      std::snprintf(l, sizeof l, "nvidia.%d.level.%d.shader_khz", i, level);
      printInt(l, s);
    }
  }
  // These lines do not depend on the count and print even when it is 0.
  printFloat("nvcpl.core_temperature", k.getNvcplCoreTemperature());
  printText("nvcpl.adapter_name", k.getNvcplAdapterName());
  printText("nvcpl.board_family", k.getNvcplBoardFamily());
  printText("nvcpl.driver_text", k.getNvcplDriverText());
  printText("nvcpl.bus_mode", k.getNvcplBusMode());
  printInt("nvcpl.bus_rate", k.getNvcplBusRate());
  printInt("nvcpl.video_memory_mb", k.getNvcplVideoMemoryMB());
  printInt("nvcpl.gpu_count", k.getNvcplGpuCount());
  printInt("nvcpl.sli_gpu_count", k.getNvcplSliGpuCount());
  printText("nvcpl.sli_mode", k.getNvcplSliMode());
}

}  // namespace karvexinfo
