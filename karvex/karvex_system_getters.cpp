/*
 * Serves processor, memory and operating system facts, partly from the current hardware context,
 * with 0 when there is none, and partly from the summary and library state.
 */
#include "karvex/facade_access.h"

namespace Karvexnm {

const char* Karvex::getCpuName() { return summary().cpuName; }

std::int32_t Karvex::getCpuSpeedMHz() {
  HardwareContext* hw = currentHardware();
  // The speed is requested from the context on each call and not taken from the summary.
  return hw != nullptr ? hw->measureCpuSpeedMHz() : 0;
}

std::int32_t Karvex::getCpuCores() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->system.cpuCores : 0;
}

std::int32_t Karvex::getCpuFamily() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->system.cpuFamily : 0;
}

std::int32_t Karvex::getCpuModel() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->system.cpuModel : 0;
}

std::int32_t Karvex::getCpuStepping() {
  HardwareContext* hw = currentHardware();
  return hw != nullptr ? hw->system.cpuStepping : 0;
}

std::uint32_t Karvex::getPhysicalMemoryKB() {
  HardwareContext* hw = currentHardware();
  // Counting in KB lets 32 bits reach almost 4 TB.
  return hw != nullptr ? hw->system.physicalMemoryKB : 0;
}

std::uint32_t Karvex::getPhysicalMemoryBytes() { return summary().physicalMemoryBytes; }

const char* Karvex::getOsDescription() { return summary().osDescription; }

const char* Karvex::getOsName() { return summary().osName; }

// initialize sets this flag by searching the system description for "Vista".
bool Karvex::isVista() { return libraryState().vista; }

}  // namespace Karvexnm
