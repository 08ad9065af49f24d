// The refresh thread's two passes over the slot array: the static pass copies
// the facts that never change, the live pass the sensors, states, fan and usage.
// They read the library through MonitorGpuSource so that they run the same way
// against the real library and against a fake one in the unit tests.
#pragma once

#include <cstdint>

#include "gpu/monitor_slot.h"
#include "karvex/gpu_backend.h"

namespace Brontide {

// What the passes ask of the hardware information library; the meaning of
// each operation is that of the facade operation of the same name.
class MonitorGpuSource {
 public:
  virtual ~MonitorGpuSource() = default;
  virtual bool getGpuPciIds(std::int32_t i, std::uint32_t* vendor, std::uint32_t* device,
                            std::uint32_t* subVendor, std::uint32_t* subDevice) = 0;
  virtual const char* getGpuName(std::int32_t i) = 0;
  virtual const char* getGpuCodename(std::int32_t i) = 0;
  virtual std::int32_t getGpuBusId(std::int32_t i) = 0;
  virtual const char* getGpuDriverVersion(std::int32_t i) = 0;
  virtual const char* getGpuBiosString(std::int32_t i) = 0;
  virtual const char* getGpuCatalystVersion(std::int32_t i) = 0;
  virtual const char* getGpuReleaseVersion(std::int32_t i) = 0;
  virtual const char* getGpuDriverDate(std::int32_t i) = 0;
  virtual std::int32_t getGpuMemorySizeMB(std::int32_t i) = 0;
  virtual bool getGpuMemoryBus(std::int32_t i, std::int32_t* width, const char** location) = 0;
  virtual const char* getGpuMemoryType(std::int32_t i) = 0;
  virtual std::int32_t getGpuShaderCores(std::int32_t i) = 0;
  virtual std::int32_t getGpuVertexShaders(std::int32_t i) = 0;
  virtual std::int32_t getGpuPixelShaders(std::int32_t i) = 0;
  virtual std::int32_t getGpuTdpWatts(std::int32_t i) = 0;
  virtual std::int32_t getGpuTpcCount(std::int32_t i) = 0;
  virtual std::uint32_t getGpuTpcMask(std::int32_t i) = 0;
  virtual std::int32_t getGpuSmCount(std::int32_t i) = 0;
  virtual std::int32_t getGpuSpCount(std::int32_t i) = 0;
  virtual std::uint32_t getGpuPerfLevelCount(std::int32_t i) = 0;
  // One sample of everything live (temperatures with minima and maxima,
  // states, current clocks, fan, usage, video memory).
  virtual bool sampleGpu(std::int32_t i, Karvexnm::GpuSample* sample) = 0;
  virtual bool readGpuFan(std::int32_t i, float* percent, float* rpm) = 0;
  virtual bool readGpuUsage(std::int32_t i, float* gpu, float* memoryController) = 0;
  virtual bool readGpuVideoMemory(std::int32_t i, std::uint32_t* dedicatedKB,
                                  std::uint32_t* availableKB, float* usagePercent) = 0;
  virtual std::int32_t getMainVendorKind() = 0;
  virtual const char* getCatalystVersion() = 0;
  virtual const char* getOsDescription() = 0;
  virtual const char* getDriverVersionString() = 0;
};

// Fills the facts of the first count slots (and allocates their state arrays).
void runStaticPass(MonitorGpuSource& source, MonitorGpuSlot* slots, std::uint32_t count);

// Reads the live values of the first count slots, one sample per GPU; a
// failing read keeps the slot's previous values.
void runLivePass(MonitorGpuSource& source, MonitorGpuSlot* slots, std::uint32_t count);

// The driver version line's text of one GPU: its own driver text, else
// "Catalyst <version>" under the ATI back end, else the primary adapter's.
void composeDriverVersion(char* dst, std::size_t size, const char* gpuDriver,
                          std::int32_t mainVendorKind, const char* catalystVersion,
                          const char* adapterDriver);

}  // namespace Brontide
