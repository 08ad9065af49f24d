/*
 * Fills the array of GPU slots from a MonitorGpuSource and manages that array's memory. The slots
 * start zeroed, the static pass writes the lasting facts and allocates each slot's state array,
 * and the live pass then overwrites the sensor values from one sample per GPU. Index i names the
 * same GPU in the source and in the array. A static pass has to come before the live passes,
 * because performance states are copied only into an array that already exists. Values that cannot
 * be read mostly leave the slot as it was, so a fresh slot shows zeros and an older one its last
 * good reading.
 */
#include "gpu/slot_refresh.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "gpu/board_maker_table.h"
#include "karvex/safe_text.h"

namespace Brontide {

using Karvexnm::copyTruncated;
using Karvexnm::formatTruncated;

// The caller owns the block and returns it through freeSlotArray with the same count. Null comes
// back for a count of 0 and for a failed allocation; both passes accept null and do nothing.
MonitorGpuSlot* allocateSlotArray(std::uint32_t count) {
  if (count == 0) return nullptr;
  // calloc: the whole block is zero before anyone can see it.
  return static_cast<MonitorGpuSlot*>(std::calloc(count, sizeof(MonitorGpuSlot)));
}

// The block comes from calloc, so no destructor runs for a slot and the state arrays must be
// deleted by hand before the block goes. A count smaller than the allocated one would leak the
// remaining arrays, a larger one would read past the block.
void freeSlotArray(MonitorGpuSlot* slots, std::uint32_t count) {
  if (slots == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    delete[] slots[i].perfStates;
    slots[i].perfStates = nullptr;
  }
  std::free(slots);
}

// The first usable source wins, and an empty text counts as missing. With gpuDriver "" under the
// ATI kind and a catalystVersion of "10.3" the result is "Catalyst 10.3"; under another kind it is
// adapterDriver.
void composeDriverVersion(char* dst, std::size_t size, const char* gpuDriver,
                          std::int32_t mainVendorKind, const char* catalystVersion,
                          const char* adapterDriver) {
  if (gpuDriver != nullptr && gpuDriver[0] != '\0') {
    copyTruncated(dst, size, gpuDriver);
  } else if (mainVendorKind == Karvexnm::kVendorAti && catalystVersion != nullptr &&
             catalystVersion[0] != '\0') {
    formatTruncated(dst, size, "Catalyst %s", catalystVersion);
  } else {
    copyTruncated(dst, size, adapterDriver);
  }
}

namespace {

// A text member: zero-filled, at most 127 characters, always terminated.
void putText(char (&member)[kSlotTextSize], const char* text) {
  // Clearing the whole member first keeps the tail of a longer earlier text from staying behind a
  // shorter new one. The array is taken by reference so that sizeof gives its full size and not
  // that of a pointer.
  std::memset(member, 0, sizeof member);
  copyTruncated(member, sizeof member, text);
}

void staticPassOne(MonitorGpuSource& src, MonitorGpuSlot& s, std::int32_t i) {
  std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
  if (src.getGpuPciIds(i, &vendor, &device, &subVendor, &subDevice)) {
    s.vendorId = vendor;
    s.deviceId = device;
    s.subVendorId = subVendor;
    s.subDeviceId = subDevice;
  }
  if (const char* t = src.getGpuName(i)) putText(s.name, t);
  if (const char* t = src.getGpuCodename(i)) putText(s.chipName, t);
  s.busNumber = src.getGpuBusId(i);
  // The lookup uses the subvendor ID stored above, so it must come after the PCI IDs. If those
  // could not be read, it works with the ID the slot already held.
  putText(s.boardMaker, boardMakerName(s.subVendorId));

  // A null driver text leaves driverVersion alone, so from here the fallbacks of
  // composeDriverVersion are reached only by an empty one.
  if (const char* gpuDriver = src.getGpuDriverVersion(i)) {
    char text[kSlotTextSize] = {};
    composeDriverVersion(text, sizeof text, gpuDriver, src.getMainVendorKind(),
                         src.getCatalystVersion(), src.getDriverVersionString());
    putText(s.driverVersion, text);
  }
  putText(s.operatingSystem, src.getOsDescription());
  // Catalyst texts belong to the ATI/AMD driver's records only.
  if (slotVendorKind(s) == Karvexnm::kVendorAti) {
    putText(s.catalystVersion, src.getGpuCatalystVersion(i));
    putText(s.catalystReleaseVersion, src.getGpuReleaseVersion(i));
    putText(s.catalystReleaseDate, src.getGpuDriverDate(i));
  }
  putText(s.biosVersion, src.getGpuBiosString(i));
  s.memorySizeMB = src.getGpuMemorySizeMB(i);

  std::int32_t width = 0;
  const char* location = nullptr;
  if (src.getGpuMemoryBus(i, &width, &location)) {
    s.busWidth = width;
    putText(s.ramLocation, location);
  }
  if (const char* t = src.getGpuMemoryType(i)) putText(s.ramType, t);

  // A GPU has either unified cores or separate vertex and pixel units. Only the matching fields
  // are written; the others keep their value, 0 in a fresh slot.
  const std::int32_t cores = src.getGpuShaderCores(i);
  if (cores > 0) {
    s.unifiedShaderCores = static_cast<std::uint32_t>(cores);
  } else {
    s.vertexPipelines = src.getGpuVertexShaders(i);
    s.pixelPipelines = src.getGpuPixelShaders(i);
  }
  // Unit counts the driver reports (none for a back end without them).
  if (std::int32_t v = src.getGpuTpcCount(i)) s.tpcCount = v;
  if (std::uint32_t v = src.getGpuTpcMask(i)) s.tpcMask = static_cast<std::int32_t>(v);
  if (std::int32_t v = src.getGpuSmCount(i)) s.smCount = v;
  if (std::int32_t v = src.getGpuSpCount(i)) s.spCount = v;
  const std::int32_t tdp = src.getGpuTdpWatts(i);
  // The test comes before the cast because -1 would turn into 4294967295 watts.
  s.tdpWatts = tdp > 0 ? static_cast<std::uint32_t>(tdp) : 0;
  // Allocated once per slot: a repeated static pass keeps the existing array, and freeSlotArray
  // deletes it.
  if (s.perfStates == nullptr) {
    const std::uint32_t count = src.getGpuPerfLevelCount(i);
    if (count > 0) {
      // Zero-filled; the count is published only once the array exists.
      s.perfStates = new (std::nothrow) Karvexnm::PerfLevel[count]();
      s.perfStateCount = s.perfStates != nullptr ? count : 0;
    }
  }

  // First readings prime the vendor interfaces; their results are not shown yet.
  float a = 0, b = 0;
  std::uint32_t ka = 0, kb = 0;
  src.readGpuUsage(i, &a, &b);
  src.readGpuFan(i, &a, &b);
  src.readGpuVideoMemory(i, &ka, &kb, &a);
}

// One sensor's three display values; a reading of 0 or less keeps the old ones.
void putSensor(float current, float minimum, float maximum, float& cur, float& min, float& max) {
  // The current reading decides for all three: with 0, 40 and 71 the minimum and maximum are
  // dropped too. NaN also fails this test.
  if (current > 0.0f) {
    cur = current;
    min = minimum;
    max = maximum;
  }
}

// Everything live of one GPU from one sample: one driver round of the
// library per GPU and pass.
void livePassOne(MonitorGpuSource& src, MonitorGpuSlot& s, std::int32_t i) {
  Karvexnm::GpuSample sample;
  if (!src.sampleGpu(i, &sample)) return;
  // Each group has its own flag, so one failed group keeps its old values without holding up the
  // others.
  if (sample.temperaturesRead) {
    putSensor(sample.gpuTemp, sample.gpuTempMin, sample.gpuTempMax, s.gpuTemp, s.gpuTempMin,
              s.gpuTempMax);
    putSensor(sample.boardTemp, sample.boardTempMin, sample.boardTempMax, s.pcbTemp,
              s.pcbTempMin, s.pcbTempMax);
    putSensor(sample.memoryTemp, sample.memoryTempMin, sample.memoryTempMax, s.memoryTemp,
              s.memoryTempMin, s.memoryTempMax);
    putSensor(sample.powerSupplyTemp, sample.powerSupplyTempMin, sample.powerSupplyTempMax,
              s.vrmTemp, s.vrmTempMin, s.vrmTempMax);
  }
  // The slot's states, as many as it has room for and the sample holds.
  if (sample.perfLevelsRead && s.perfStates != nullptr && sample.perfLevels != nullptr) {
    // The array's size was fixed by the static pass, while the sample may hold another number of
    // levels. With room for 3 and 5 sampled, 3 are copied; with room for 5 and 3 sampled, the last
    // two keep their previous values.
    const std::uint32_t n =
        s.perfStateCount < sample.perfLevelCount ? s.perfStateCount : sample.perfLevelCount;
    for (std::uint32_t k = 0; k < n; ++k) s.perfStates[k] = sample.perfLevels[k];
  }
  // Unlike the temperatures, a clock of 0 is stored as read.
  if (sample.currentClocksRead) {
    s.currentPerfState = sample.current.levelId;
    s.currentGpuMHz = sample.current.gpuMHz;
    s.currentMemoryMHz = sample.current.memoryMHz;
    s.currentShaderMHz = sample.current.shaderMHz;
    s.currentVddc = sample.current.volts;
  }
  if (sample.fanRead) {
    s.fanPercent = sample.fanPercent;
    s.fanRpm = sample.fanRpm;
  }
  if (sample.usageRead) {
    s.gpuUsage = sample.gpuUsagePercent;
    s.gpuMemoryControllerUsage = sample.memoryControllerUsagePercent;
  }
  if (sample.videoMemoryRead) s.gpuMemoryUsage = sample.memoryUsagePercent;
  if (sample.perfLimitRead) {
    s.perfLimitReasons = sample.perfLimitReasons;
    // Tells a mask that was read as 0 from one never read. Neither pass resets it, so after a
    // later failed read the last reasons still count as known.
    s.perfLimitKnown = 1;
  }
}

}  // namespace

void runStaticPass(MonitorGpuSource& source, MonitorGpuSlot* slots, std::uint32_t count) {
  if (slots == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    staticPassOne(source, slots[i], static_cast<std::int32_t>(i));
  }
}

void runLivePass(MonitorGpuSource& source, MonitorGpuSlot* slots, std::uint32_t count) {
  if (slots == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    livePassOne(source, slots[i], static_cast<std::int32_t>(i));
  }
}

}  // namespace Brontide
