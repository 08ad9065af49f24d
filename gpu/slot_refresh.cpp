/*
 * Fills an array of per-GPU display slots from a MonitorGpuSource in two passes. The static pass
 * stores identity, versions, sizes and unit counts and allocates each slot's state array; the live
 * pass refreshes temperatures, clocks, fan and usage. The static pass must come first, since the
 * live pass chooses its clock source by vendorId and fills the state array up to perfStateCount.
 * Slots have to start zeroed, as allocateSlotArray provides, because missing values are often
 * skipped instead of written. freeSlotArray releases the slots together with their state arrays.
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

MonitorGpuSlot* allocateSlotArray(std::uint32_t count) {
  // calloc may return either null or a unique pointer for zero elements; this makes an empty array
  // null every time.
  if (count == 0) return nullptr;
  // calloc: the whole block is zero before anyone can see it.
  return static_cast<MonitorGpuSlot*>(std::calloc(count, sizeof(MonitorGpuSlot)));
}

void freeSlotArray(MonitorGpuSlot* slots, std::uint32_t count) {
  if (slots == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    // count must cover every slot that was allocated, or the remaining state arrays leak. These
    // arrays come from new[] and the slots from calloc, so each needs its own kind of release. A
    // slot without states holds null, which delete[] accepts.
    delete[] slots[i].perfStates;
    slots[i].perfStates = nullptr;
  }
  std::free(slots);
}

void composeDriverVersion(char* dst, std::size_t size, const char* gpuDriver,
                          std::int32_t mainVendorKind, const char* catalystVersion,
                          const char* adapterDriver) {
  // Empty text counts as missing, just like null. With an empty gpuDriver, the ATI kind and
  // catalystVersion "9.1" the result is "Catalyst 9.1"; if catalystVersion is empty too,
  // adapterDriver is used.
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
  // Clearing the whole member removes the tail of a longer earlier text, not just the part the new
  // text covers.
  std::memset(member, 0, sizeof member);
  copyTruncated(member, sizeof member, text);
}

void staticPassOne(MonitorGpuSource& src, MonitorGpuSlot& s, std::int32_t i) {
  std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
  // The IDs come first because later steps use them: subVendorId selects the board maker, and
  // vendorId opens the ATI and NVIDIA branches. A failed lookup leaves the slot's IDs unchanged.
  if (src.getGpuPciIds(i, &vendor, &device, &subVendor, &subDevice)) {
    s.vendorId = vendor;
    s.deviceId = device;
    s.subVendorId = subVendor;
    s.subDeviceId = subDevice;
  }
  if (const char* t = src.getGpuName(i)) putText(s.name, t);
  if (const char* t = src.getGpuCodename(i)) putText(s.chipName, t);
  s.busNumber = src.getGpuBusId(i);
  putText(s.boardMaker, boardMakerName(s.subVendorId));

  // Null skips the driver line altogether; an empty string enters the block and lets
  // composeDriverVersion fall back to the Catalyst or adapter text.
  if (const char* gpuDriver = src.getGpuDriverVersion(i)) {
    char text[kSlotTextSize] = {};
    composeDriverVersion(text, sizeof text, gpuDriver, src.getMainVendorKind(),
                         src.getCatalystVersion(), src.getDriverVersionString());
    putText(s.driverVersion, text);
  }
  putText(s.operatingSystem, src.getOsDescription());
  if (s.vendorId == kVendorIdAti) {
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

  const std::int32_t cores = src.getGpuShaderCores(i);
  // A positive count means unified cores, and the separate vertex and pixel counts are not asked
  // for. With 0 or less, those two are stored instead.
  if (cores > 0) {
    s.unifiedShaderCores = static_cast<std::uint32_t>(cores);
  } else {
    s.vertexPipelines = src.getGpuVertexShaders(i);
    s.pixelPipelines = src.getGpuPixelShaders(i);
  }
  if (s.vendorId == kVendorIdNvidia) {
    // Zero means no value in these four reads and keeps what the slot already holds.
    if (std::int32_t v = src.getGpuTpcCount(i)) s.tpcCount = v;
    if (std::uint32_t v = src.getGpuTpcMask(i)) s.tpcMask = static_cast<std::int32_t>(v);
    if (std::int32_t v = src.getGpuSmCount(i)) s.smCount = v;
    if (std::int32_t v = src.getGpuSpCount(i)) s.spCount = v;
  }
  const std::int32_t tdp = src.getGpuTdpWatts(i);
  // Zero and negative results both become 0; casting -1 directly would show 4294967295 watts.
  s.tdpWatts = tdp > 0 ? static_cast<std::uint32_t>(tdp) : 0;
  // An existing array is kept, so a repeated static pass neither leaks it nor changes its length.
  if (s.perfStates == nullptr) {
    const std::uint32_t count = src.getGpuPerfLevelCount(i);
    if (count > 0) {
      // Zero-filled; the count is published only once the array exists.
      s.perfStates = new (std::nothrow) Karvexnm::PerfLevel[count]();
      // If allocation fails the count is 0, so no loop touches the null array, and a later static
      // pass tries again.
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
  // The current reading decides for all three: a current value of 0 with a maximum of 80 changes
  // nothing.
  if (current > 0.0f) {
    cur = current;
    min = minimum;
    max = maximum;
  }
}

// The highest GPU clock, memory clock and voltage over a set of states; each
// starts at 0 and is replaced only by a strictly higher value.
struct HighestClocks {
  float gpuMHz = 0, memoryMHz = 0, volts = 0;
  void take(float gpu, float mem, float v) {
    if (gpu > gpuMHz) gpuMHz = gpu;
    if (mem > memoryMHz) memoryMHz = mem;
    if (v > volts) volts = v;
  }
};

void livePassOne(MonitorGpuSource& src, MonitorGpuSlot& s, std::int32_t i) {
  float g = 0, b = 0, m = 0, p = 0;
  if (src.readGpuTemperatures(i, &g, &b, &m, &p)) {
    float gMin = 0, bMin = 0, mMin = 0, pMin = 0;
    float gMax = 0, bMax = 0, mMax = 0, pMax = 0;
    src.readGpuTemperatureMinima(i, &gMin, &bMin, &mMin, &pMin);
    src.readGpuTemperatureMaxima(i, &gMax, &bMax, &mMax, &pMax);
    putSensor(g, gMin, gMax, s.gpuTemp, s.gpuTempMin, s.gpuTempMax);
    putSensor(b, bMin, bMax, s.pcbTemp, s.pcbTempMin, s.pcbTempMax);
    putSensor(m, mMin, mMax, s.memoryTemp, s.memoryTempMin, s.memoryTempMax);
    putSensor(p, pMin, pMax, s.vrmTemp, s.vrmTempMin, s.vrmTempMax);
  }

  // The highest clocks among this pass's successful state reads.
  HighestClocks highest;
  std::uint32_t statesRead = 0;
  if (s.perfStates != nullptr) {
    for (std::uint32_t k = 0; k < s.perfStateCount; ++k) {
      std::uint32_t id = 0;
      float gpu = 0, mem = 0, shader = 0, volts = 0;
      // Reading into locals keeps a failed state's previous entry whole and leaves it out of the
      // highest values.
      if (src.readGpuPerfLevel(i, k, &id, &gpu, &mem, &shader, &volts)) {
        Karvexnm::PerfLevel& e = s.perfStates[k];
        e.levelId = id;
        e.gpuMHz = gpu;
        e.memoryMHz = mem;
        e.shaderMHz = shader;
        e.volts = volts;
        highest.take(gpu, mem, volts);
      }
    }
    // Counts the states tried, including those whose read failed, so a failed read alone does not
    // cause the second loop below.
    statesRead = s.perfStateCount;
  }

  if (s.vendorId == kVendorIdNvidia) {
    std::int32_t level = 0;
    float gpu = 0, mem = 0, shader = 0, volts = 0;
    if (src.readGpuCurrentClocks(i, &level, &gpu, &mem, &shader, &volts)) {
      s.currentPerfState = level;
      s.currentGpuMHz = gpu;
      s.currentMemoryMHz = mem;
      s.currentShaderMHz = shader;
      s.currentVddc = volts;
    }
  }
  if (s.vendorId == kVendorIdAti) {
    // Every state the library has now was just read above, unless its state
    // count has changed since the static pass: then read them all again.
    const std::uint32_t count = src.getGpuPerfLevelCount(i);
    // If the static pass saw 3 states and the library now has 4, the maxima restart at 0 and all 4
    // are read. The same happens when no array could be allocated, as statesRead is then 0. The
    // array itself is not resized or rewritten here.
    if (statesRead != count) {
      highest = HighestClocks();
      for (std::uint32_t k = 0; k < count; ++k) {
        float gpu = 0, mem = 0, volts = 0;
        if (!src.readGpuPerfLevel(i, k, nullptr, &gpu, &mem, nullptr, &volts)) continue;
        highest.take(gpu, mem, volts);
      }
    }
    // For this vendor the highest values stand in for the current ones, each taken on its own.
    // States of 300/1200 and 850/1000 MHz give 850 for the GPU and 1200 for memory, a pair no
    // single state has. If no read succeeds, the clocks and voltage become 0 instead of keeping
    // old values.
    s.currentPerfState = 0;
    s.currentGpuMHz = highest.gpuMHz;
    s.currentMemoryMHz = highest.memoryMHz;
    s.currentShaderMHz = 0;
    s.currentVddc = highest.volts;
  }

  float percent = 0, rpm = 0;
  if (src.readGpuFan(i, &percent, &rpm)) {
    s.fanPercent = percent;
    s.fanRpm = rpm;
  }
  float usage = 0, controller = 0;
  if (src.readGpuUsage(i, &usage, &controller)) {
    s.gpuUsage = usage;
    s.gpuMemoryControllerUsage = controller;
  }
  std::uint32_t dedicated = 0, available = 0;
  float memoryUsage = 0;
  // Only the percentage goes into the slot; the two KB amounts are read because the call returns
  // them together.
  if (src.readGpuVideoMemory(i, &dedicated, &available, &memoryUsage)) {
    s.gpuMemoryUsage = memoryUsage;
  }
}

}  // namespace

void runStaticPass(MonitorGpuSource& source, MonitorGpuSlot* slots, std::uint32_t count) {
  if (slots == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The array position is also the library's GPU index, so both passes must see the GPUs in the
    // same order.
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
