/*
 * Prints the processor, memory and operating system values of the Karvex object as label and value
 * lines.
 */
#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

void printSystemSection(Karvexnm::Karvex& k, bool measureCpuClock) {
  printText("cpu.name", k.getCpuName());
  printInt("cpu.cores", k.getCpuCores());
  printInt("cpu.family", k.getCpuFamily());
  printInt("cpu.model", k.getCpuModel());
  printInt("cpu.stepping", k.getCpuStepping());
  // Without the request getCpuSpeedMHz is not called and the line is absent, not zero.
  if (measureCpuClock) printInt("cpu.clock_mhz", k.getCpuSpeedMHz());
  printInt("memory.physical_kb", k.getPhysicalMemoryKB());
  // 16777216 KB prints as 16384 MB.
  printInt("memory.physical_mb", k.getPhysicalMemoryKB() / 1024);
  printInt("memory.physical_bytes_32bit", k.getPhysicalMemoryBytes());
  printText("os.name", k.getOsName());
  printText("os.description", k.getOsDescription());
  printBool("os.vista", k.isVista());
}

}  // namespace karvexinfo
