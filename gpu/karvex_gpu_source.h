// The refresh passes' view of the real library: each operation is the facade
// operation of the same name (the monitor's refresh thread and its tests).
#pragma once

#include "gpu/slot_refresh.h"
#include "karvex/Karvex.h"

namespace Brontide {

class KarvexGpuSource final : public MonitorGpuSource {
 public:
  explicit KarvexGpuSource(Karvexnm::Karvex* k) : k_(k) {}
  bool getGpuPciIds(std::int32_t i, std::uint32_t* v, std::uint32_t* d, std::uint32_t* sv,
                    std::uint32_t* sd) override {
    return k_->getGpuPciIds(i, v, d, sv, sd);
  }
  const char* getGpuName(std::int32_t i) override { return k_->getGpuName(i); }
  const char* getGpuCodename(std::int32_t i) override { return k_->getGpuCodename(i); }
  std::int32_t getGpuBusId(std::int32_t i) override { return k_->getGpuBusId(i); }
  const char* getGpuDriverVersion(std::int32_t i) override { return k_->getGpuDriverVersion(i); }
  const char* getGpuBiosString(std::int32_t i) override { return k_->getGpuBiosString(i); }
  const char* getGpuCatalystVersion(std::int32_t i) override {
    return k_->getGpuCatalystVersion(i);
  }
  const char* getGpuReleaseVersion(std::int32_t i) override { return k_->getGpuReleaseVersion(i); }
  const char* getGpuDriverDate(std::int32_t i) override { return k_->getGpuDriverDate(i); }
  std::int32_t getGpuMemorySizeMB(std::int32_t i) override { return k_->getGpuMemorySizeMB(i); }
  bool getGpuMemoryBus(std::int32_t i, std::int32_t* w, const char** l) override {
    return k_->getGpuMemoryBus(i, w, l);
  }
  const char* getGpuMemoryType(std::int32_t i) override { return k_->getGpuMemoryType(i); }
  std::int32_t getGpuShaderCores(std::int32_t i) override { return k_->getGpuShaderCores(i); }
  std::int32_t getGpuVertexShaders(std::int32_t i) override { return k_->getGpuVertexShaders(i); }
  std::int32_t getGpuPixelShaders(std::int32_t i) override { return k_->getGpuPixelShaders(i); }
  std::int32_t getGpuTdpWatts(std::int32_t i) override { return k_->getGpuTdpWatts(i); }
  std::int32_t getGpuTpcCount(std::int32_t i) override { return k_->getGpuTpcCount(i); }
  std::uint32_t getGpuTpcMask(std::int32_t i) override { return k_->getGpuTpcMask(i); }
  std::int32_t getGpuSmCount(std::int32_t i) override { return k_->getGpuSmCount(i); }
  std::int32_t getGpuSpCount(std::int32_t i) override { return k_->getGpuSpCount(i); }
  std::uint32_t getGpuPerfLevelCount(std::int32_t i) override {
    return k_->getGpuPerfLevelCount(i);
  }
  bool sampleGpu(std::int32_t i, Karvexnm::GpuSample* sample) override {
    return k_->sampleGpu(i, sample);
  }
  bool readGpuFan(std::int32_t i, float* percent, float* rpm) override {
    return k_->readGpuFan(i, percent, rpm);
  }
  bool readGpuUsage(std::int32_t i, float* g, float* mc) override {
    return k_->readGpuUsage(i, g, mc);
  }
  bool readGpuVideoMemory(std::int32_t i, std::uint32_t* d, std::uint32_t* a, float* u) override {
    return k_->readGpuVideoMemory(i, d, a, u);
  }
  std::int32_t getMainVendorKind() override { return k_->getMainVendorKind(); }
  const char* getCatalystVersion() override { return k_->getCatalystVersion(); }
  const char* getOsDescription() override { return k_->getOsDescription(); }
  const char* getDriverVersionString() override { return k_->getDriverVersionString(); }

 private:
  // Not owned: nothing here deletes it, so the library object must outlive this source and any
  // copy of it.
  Karvexnm::Karvex* k_;
};

}  // namespace Brontide
