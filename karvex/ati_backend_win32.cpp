// ATI/AMD back end: the AMD Display Library (ADL) with its Overdrive 5
// functions, the older ATIDL library as a temperature fallback, and the
// driver escape that reports the linked-GPU count.
//
// Everything the driver answers is outside input: counts are clamped to what
// the library allocated, texts are read only up to their field's end, and a
// failing call leaves the previous value in place.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "karvex/adl_records.h"
#include "karvex/driver_calls.h"
#include "karvex/gpu_backend.h"
#include "karvex/hardware_context.h"
#include "karvex/log_channel.h"
#include "karvex/safe_text.h"
#include "karvex/windows_version_win32.h"

namespace Karvexnm {

namespace {

// GetProcAddress gives null for an export the module lacks, so the entry must be tested before it
// is called. Entries are valid only while the module stays loaded.
template <typename F>
void resolve(F& entry, HMODULE module, const char* name) {
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Memory ADL asks for and may keep; released by the process heap at exit.
void* KARVEX_STDCALL adlAllocate(int size) {
  return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr;
}

// Flushed at once, so the message is out even if the process stops soon afterwards.
void say(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// Kernel-mode thunk records of the display driver interface.
using KmtHandle = UINT;
// Passed straight to gdi32, so the order and size of the fields must stay as they are. The caller
// fills hdc; the call fills adapter, which the escape and the close then use.
struct KmtOpenAdapterFromHdc {
  HDC hdc;
  KmtHandle adapter;
  LUID adapterLuid;
  UINT vidPnSourceId;
};
// privateData is read and written by the driver: the request goes in and the answer comes back in
// the same block.
struct KmtEscape {
  KmtHandle adapter;
  KmtHandle device;
  UINT type;  // 0: driver-private
  UINT flags;
  void* privateData;
  UINT privateDataSize;
  KmtHandle context;
};
struct KmtCloseAdapter {
  KmtHandle adapter;
};
using KmtOpenAdapterFromHdcFn = LONG(WINAPI*)(KmtOpenAdapterFromHdc*);
using KmtEscapeFn = LONG(WINAPI*)(const KmtEscape*);
using KmtCloseAdapterFn = LONG(WINAPI*)(const KmtCloseAdapter*);
using EnumDisplayDevicesFn = BOOL(WINAPI*)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);

// Windows Vista and later: the driver-private escape through the kernel thunks.
std::int32_t linkedGpuCountVista() {
  // Each early exit answers 1, a single GPU, and frees what was loaded so far. The libraries stay
  // loaded until the end because the resolved entries point into them.
  HMODULE user32 = LoadLibraryA("user32.dll");
  if (user32 == nullptr) {
    say("ERROR: Could Not Load user32.dll\n");
    return 1;
  }
  EnumDisplayDevicesFn enumDisplayDevices = nullptr;
  resolve(enumDisplayDevices, user32, "EnumDisplayDevicesA");
  if (enumDisplayDevices == nullptr) {
    say("ERROR: Could Not Find Required procs in user32.dll\n");
    FreeLibrary(user32);
    return 1;
  }
  HMODULE gdi32 = LoadLibraryA("gdi32.dll");
  if (gdi32 == nullptr) {
    say("ERROR: Could Not Load gdi32.dll\n");
    FreeLibrary(user32);
    return 1;
  }
  KmtEscapeFn escape = nullptr;
  KmtOpenAdapterFromHdcFn openAdapter = nullptr;
  KmtCloseAdapterFn closeAdapter = nullptr;
  resolve(escape, gdi32, "D3DKMTEscape");
  resolve(openAdapter, gdi32, "D3DKMTOpenAdapterFromHdc");
  resolve(closeAdapter, gdi32, "D3DKMTCloseAdapter");
  // Only the open and escape entries are required. A missing D3DKMTCloseAdapter is tolerated and
  // tested for at the point of use.
  if (escape == nullptr || openAdapter == nullptr) {
    say("ERROR: \n");
    if (escape == nullptr) say("\tCould Not Find D3DKMTEscape in gdi32.dll\n");
    if (openAdapter == nullptr) say("\tCould Not Find D3DKMTOpenAdapterFromHdc in gdi32.dll\n");
    FreeLibrary(gdi32);
    FreeLibrary(user32);
    return 1;
  }

  bool opened = false;
  KmtOpenAdapterFromHdc open;
  ZeroMemory(&open, sizeof open);
  DISPLAY_DEVICEA dd;
  // Walks the display devices until the primary one and tries that one alone. If its device
  // context cannot be created, or the list ends first, opened stays false and the result stays 1.
  for (DWORD i = 0;; ++i) {
    ZeroMemory(&dd, sizeof dd);
    dd.cb = sizeof dd;
    if (!enumDisplayDevices(nullptr, i, &dd, 0)) break;
    if ((dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) == 0) continue;
    HDC dc = CreateDCA(nullptr, dd.DeviceName, nullptr, nullptr);
    if (dc != nullptr) {
      open.hdc = dc;
      // The thunks return an NTSTATUS, where negative values are failures. The device context is
      // needed only for this call; later steps use the adapter handle.
      opened = openAdapter(&open) >= 0;
      DeleteDC(dc);
    }
    break;
  }
  std::int32_t result = 1;
  if (!opened) {
    say("ERROR: Could Not Get Primary Adapter Handle\n");
  } else {
    unsigned char data[kAtiLinkedGpuEscapeSize];
    buildAtiLinkedGpuEscape(data);
    KmtEscape e;
    ZeroMemory(&e, sizeof e);
    e.adapter = open.adapter;
    e.type = 0;
    e.privateData = data;
    e.privateDataSize = sizeof data;
    const bool ok = escape(&e) >= 0;
    // The count is read from the block only after a successful escape, since otherwise it still
    // holds the request as built.
    result = atiLinkedGpuResult(ok, ok ? atiLinkedGpuCountFromEscape(data) : 0);
    // The handle is closed whether or not the escape worked, and before gdi32 is freed.
    if (closeAdapter != nullptr) {
      KmtCloseAdapter close{open.adapter};
      closeAdapter(&close);
    }
  }
  FreeLibrary(gdi32);
  FreeLibrary(user32);
  return result;
}

// Before Windows Vista: the extended escape on a display device context.
std::int32_t linkedGpuCountXp() {
  // On any failure the answer is 1, as on the Vista path. Here request and reply are separate
  // buffers, and the reply starts out zeroed.
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == nullptr) return 1;
  unsigned char request[kAtiLinkedGpuRequestSize];
  unsigned char reply[kAtiLinkedGpuReplySize] = {};
  buildAtiLinkedGpuRequest(request);
  // ExtEscape returns a positive value on success, 0 when the driver does not support the escape
  // and a negative value on error, so only rc > 0 lets the reply be read.
  const int rc = ExtEscape(dc, kAtiLinkedGpuExtEscape, sizeof request,
                           reinterpret_cast<LPCSTR>(request), sizeof reply,
                           reinterpret_cast<LPSTR>(reply));
  DeleteDC(dc);
  return atiLinkedGpuResult(rc > 0, rc > 0 ? atiLinkedGpuCountFromReply(reply) : 0);
}

// Every ADL adapter's fields and Overdrive temperature, to the ADL log.
void logAdapterList(const std::vector<AdlAdapterInfo>& infos, const AdlEntryPoints& api) {
  LogChannel& log = adlLog();
  // Leaving here also saves one temperature call per adapter when the log is off.
  if (!log.enabled()) return;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const AdlAdapterInfo& a = infos[i];
    log.log("Adapter %d:", static_cast<int>(i));
    log.log("- strAdapterName %s", a.adapterName);
    log.log("- iVendorID %.4X", static_cast<unsigned>(a.vendorId));
    log.log("- iAdapterIndex %d", a.adapterIndex);
    log.log("- strDisplayName %s", a.displayName);
    log.log("- iExist %d", a.exist);
    log.log("- iPresent %d", a.present);
    log.log("- strPNPString %s", a.pnp);
    log.log("- strUDID %s", a.udid);
    log.log("- iBusNumber %d", a.busNumber);
    log.log("- iDeviceNumber %d", a.deviceNumber);
    // Logged as 0 when the entry is missing or the call fails.
    float t = 0.0f;
    if (api.temperatureGet != nullptr) {
      unsigned char buf[kAdlTemperatureSize];
      prepareAdlTemperature(buf);
      if (api.temperatureGet(a.adapterIndex, 0, buf) == kAdlOk) t = decodeAdlTemperature(buf);
    }
    log.log("- temperature: %f", static_cast<double>(t));
  }
}

}  // namespace

// The two paths reach the driver differently but share the request bytes and the rule that turns a
// failure into 1.
std::int32_t HardwareContext::queryAtiLinkedGpuCount() {
  return windowsVistaOrLater() ? linkedGpuCountVista() : linkedGpuCountXp();
}

bool HardwareContext::enumerateAtiGpus() {
  LogChannel& log = adlLog();
  log.log("AMD_Display_Library_Init");
  if (adl.module != nullptr) return true;

  HMODULE module = LoadLibraryA("atiadlxx.dll");
  if (module == nullptr) module = LoadLibraryA("atiadlxy.dll");
  if (module == nullptr) return false;
  adl.module = module;
  AdlEntryPoints& api = adl.api;
  resolve(api.mainControlCreate, module, "ADL_Main_Control_Create");
  resolve(api.mainControlRefresh, module, "ADL_Main_Control_Refresh");
  resolve(api.mainControlDestroy, module, "ADL_Main_Control_Destroy");
  resolve(api.numberOfAdaptersGet, module, "ADL_Adapter_NumberOfAdapters_Get");
  resolve(api.adapterInfoGet, module, "ADL_Adapter_AdapterInfo_Get");
  resolve(api.memoryInfoGet, module, "ADL_Adapter_MemoryInfo_Get");
  resolve(api.temperatureGet, module, "ADL_Overdrive5_Temperature_Get");
  resolve(api.fanSpeedGet, module, "ADL_Overdrive5_FanSpeed_Get");
  resolve(api.odParametersGet, module, "ADL_Overdrive5_ODParameters_Get");
  resolve(api.odPerformanceLevelsGet, module, "ADL_Overdrive5_ODPerformanceLevels_Get");

  // Connected adapters only.
  if (api.mainControlCreate == nullptr || api.mainControlCreate(adlAllocate, 1) != kAdlOk) {
    api.mainControlDestroy = nullptr;  // nothing was created
    releaseAdl();
    return false;
  }
  if (api.mainControlRefresh != nullptr) api.mainControlRefresh();
  int reported = 0;
  if (api.numberOfAdaptersGet == nullptr || api.numberOfAdaptersGet(&reported) != kAdlOk) {
    releaseAdl();
    return false;
  }
  log.log("ATI/AMD - Found: %d adapters", reported);
  // A count beyond what one array can hold is clamped; a negative one is none.
  adl.adapterCount = prepareAdlAdapterInfoArray(adl.adapterInfo, reported);
  if (adl.adapterCount < 1) {
    releaseAdl();
    return false;
  }
  if (api.adapterInfoGet == nullptr ||
      api.adapterInfoGet(adl.adapterInfo.data(), static_cast<int>(adl.adapterInfo.size())) != kAdlOk) {
    // Nothing usable came back: go on with empty records.
    prepareAdlAdapterInfoArray(adl.adapterInfo, adl.adapterCount);
  }
  std::vector<AdlAdapterInfo> infos(static_cast<std::size_t>(adl.adapterCount));
  for (std::int32_t i = 0; i < adl.adapterCount; ++i) {
    decodeAdlAdapterInfo(adl.adapterInfo, i, infos[static_cast<std::size_t>(i)]);
  }

  adl.atiGpuCount = 0;
  for (std::int32_t pos : chooseAtiGpuAdapters(infos)) {
    const AdlAdapterInfo& a = infos[static_cast<std::size_t>(pos)];
    const AdlPciIds ids = parseAdlUdidIds(a.udid);
    std::unique_ptr<GpuRecord> owned(new GpuRecord());
    GpuRecord& r = *gpus.append(std::move(owned));
    ++adl.atiGpuCount;
    r.vendorKind = kVendorAti;
    r.adapterIndex = a.adapterIndex;
    r.busId = a.busNumber;
    r.vendorId = static_cast<std::uint32_t>(ids.vendorId);
    if (ids.deviceId >= 0) r.deviceId = static_cast<std::uint32_t>(ids.deviceId);
    if (ids.subVendorId >= 0) r.subVendorId = static_cast<std::uint32_t>(ids.subVendorId);
    if (ids.subDeviceId >= 0) r.subDeviceId = static_cast<std::uint32_t>(ids.subDeviceId);
    if (!nameGpuRecordFromDatabase(r)) copyTruncated(r.name, a.adapterName);
    readGpuDriverData(r);

    const int n = gpus.size();
    if (refreshAtiTemperature(r)) {
      log.log("ATI/AMD - GPU %d - Bus ID:%d - Adapter index:%d - name=%s - GPU temp: %.2f\260C", n,
              r.busId, r.adapterIndex, r.name, static_cast<double>(r.gpuTemp));
    } else {
      log.log("ATI/AMD - GPU %d - Bus ID:%d - Adapter index:%d - name=%s - GPU temp: ERROR!!!!", n,
              r.busId, r.adapterIndex, r.name);
    }
    refreshAtiFan(r);
    log.log("ATI/AMD - GPU %d - Bus ID:%d - Adapter index:%d - name=%s - Fan speed:%f", n, r.busId,
            r.adapterIndex, r.name, static_cast<double>(r.fanSpeedPercent));
    refreshAtiPerfLevels(r, true);
    log.log("ATI/AMD - GPU %d - Bus ID:%d - Adapter index:%d - name=%s - Perf levels:%d", n,
            r.busId, r.adapterIndex, r.name, static_cast<int>(r.perfLevelCount));
    if (api.memoryInfoGet == nullptr) {
      log.log("ATI/AMD - ADL_Adapter_MemoryInfo_Get() loading failed.");
    } else {
      unsigned char mem[kAdlMemoryInfoSize];
      prepareAdlMemoryInfo(mem);
      const int rc = api.memoryInfoGet(r.adapterIndex, mem);
      if (rc == kAdlOk) {
        const AdlMemoryInfo m = decodeAdlMemoryInfo(mem);
        copyTruncated(r.memoryType, m.type);
        // The registry's size wins; without one the driver's is taken.
        if (r.memorySizeMB <= 0) {
          const std::uint64_t mb = m.sizeBytes >> 20;
          r.memorySizeMB = mb > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(mb);
        }
        log.log("ATI/AMD - memory info: size:%lu, bandwidth:%lu, memoryInfo.strMemoryType:%s",
                static_cast<unsigned long>(m.sizeBytes & 0xFFFFFFFFu),
                static_cast<unsigned long>(m.bandwidth & 0xFFFFFFFFu), m.type);
      } else {
        log.log("ATI/AMD - ADL_Adapter_MemoryInfo_Get() error: %d.", rc);
      }
    }
  }

  log.log("ATI/AMD - Found %d ATI card(s)", adl.atiGpuCount);
  logAdapterList(infos, api);
  if (adl.atiGpuCount == 0) {
    releaseAdl();
    return false;
  }

  std::int32_t enabled = 0;
  for (const AdlAdapterInfo& a : infos) {
    if (adlAdapterEnabled(a)) ++enabled;
  }

  log.log("mAtiAdlAdaptersEnabled %d", enabled);
  adl.adapters.assign(static_cast<std::size_t>(enabled), AdlAdapterRecord{});
  std::size_t k = 0;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (!adlAdapterEnabled(infos[i])) continue;
    AdlAdapterRecord& rec = adl.adapters[k];
    log.log("Adapter %d", static_cast<int>(k));
    rec.adapterIndex = infos[i].adapterIndex;
    // Memory and temperature are read here only for the log: no driver calls when it is off.
    if (log.enabled()) {
      if (api.memoryInfoGet != nullptr) {
        unsigned char mem[kAdlMemoryInfoSize];
        prepareAdlMemoryInfo(mem);
        if (api.memoryInfoGet(rec.adapterIndex, mem) == kAdlOk) {
          const AdlMemoryInfo m = decodeAdlMemoryInfo(mem);
          log.log("- memory: size=%d - type=%s", static_cast<int>(m.sizeBytes >> 20), m.type);
        }
      }
      log.log("- temperature[%d]: %f\260C", static_cast<int>(k),
              static_cast<double>(readAdlTemperature(static_cast<std::int32_t>(k))));
    }
    if (api.odParametersGet != nullptr) {
      unsigned char params[kAdlOdParametersSize];
      prepareAdlOdParameters(params);
      if (api.odParametersGet(rec.adapterIndex, params) == kAdlOk) {
        rec.perfLevelCount = decodeAdlOdLevelCount(params);
      }
      log.log("- numberOfPerformanceLevels %d", rec.perfLevelCount);
      rec.perfLevels.assign(static_cast<std::size_t>(rec.perfLevelCount) * 3, 0);
    }
    readAdlAdapterPerfLevels(static_cast<std::int32_t>(k));
    ++k;
  }
  return true;
}

// The record's temperature changes only on success, so after false it still holds the last good
// reading.
bool HardwareContext::refreshAtiTemperature(GpuRecord& record) {
  if (adl.module == nullptr || adl.api.temperatureGet == nullptr) return false;
  unsigned char buf[kAdlTemperatureSize];
  prepareAdlTemperature(buf);
  if (adl.api.temperatureGet(record.adapterIndex, 0, buf) != kAdlOk) return false;
  record.gpuTemp = decodeAdlTemperature(buf);
  return true;
}

// Percent and RPM are two separate driver calls, and each value is stored as soon as its own call
// succeeds. False can therefore mean that one of the two was still updated.
bool HardwareContext::refreshAtiFan(GpuRecord& record) {
  if (adl.module == nullptr || adl.api.fanSpeedGet == nullptr) return false;
  unsigned char buf[kAdlFanSpeedSize];
  prepareAdlFanSpeed(buf, kAdlFanSpeedPercent);
  const bool percentOk = adl.api.fanSpeedGet(record.adapterIndex, 0, buf) == kAdlOk;
  if (percentOk) record.fanSpeedPercent = static_cast<float>(decodeAdlFanSpeed(buf));
  // Prepared again because the buffer now holds the percent answer and its type word; the RPM
  // request needs its own.
  prepareAdlFanSpeed(buf, kAdlFanSpeedRpm);
  const bool rpmOk = adl.api.fanSpeedGet(record.adapterIndex, 0, buf) == kAdlOk;
  if (rpmOk) record.fanRpm = static_cast<float>(decodeAdlFanSpeed(buf));
  return percentOk && rpmOk;
}

// Fills record.perfLevels with the current levels, or with the default ones when current is false.
// Both kinds go to the same array, so each successful call replaces the earlier values. Until the
// driver has answered the level request, the stored levels are left alone.
bool HardwareContext::refreshAtiPerfLevels(GpuRecord& record, bool current) {
  if (adl.module == nullptr || adl.api.odParametersGet == nullptr ||
      adl.api.odPerformanceLevelsGet == nullptr) {
    return false;
  }
  // The level count is asked for only while the record has no array; later calls reuse the stored
  // count.
  if (record.perfLevels == nullptr) {
    unsigned char params[kAdlOdParametersSize];
    prepareAdlOdParameters(params);
    if (adl.api.odParametersGet(record.adapterIndex, params) != kAdlOk) return false;
    const std::int32_t count = decodeAdlOdLevelCount(params);
    record.ensurePerfLevelCapacity(static_cast<std::uint32_t>(count));
    record.perfLevelCount = static_cast<std::uint32_t>(count);
  }
  const std::uint32_t capacity = record.perfLevelCapacity();
  // Keeps the loop below inside the array: n is at most perfLevelCount, which is now at most the
  // capacity.
  if (record.perfLevelCount > capacity) record.perfLevelCount = capacity;
  const std::int32_t n =
      prepareAdlOdLevels(adl.levelBuffer, static_cast<std::int32_t>(record.perfLevelCount));
  if (n == 0) return false;
  if (adl.api.odPerformanceLevelsGet(record.adapterIndex, current ? 0 : 1, adl.levelBuffer.data()) !=
      kAdlOk) {
    return false;
  }
  LogChannel& log = adlLog();
  log.log("AMD_Display_Library_ReadPerfLevels( %s ) - %s", current ? "CURRENT" : "DEFAULT",
          record.name);
  AdlOdLevel level;
  for (std::int32_t i = 0; i < n && decodeAdlOdLevel(adl.levelBuffer, i, level); ++i) {
    PerfLevel& p = record.perfLevels[i];
    // ADL clocks are in 10 kHz units and voltages in millivolts: 85000 becomes 850.0 MHz and 1100
    // becomes 1.1 V.
    p.gpuMHz = adlClockToMHz(level.engineClock);
    p.memoryMHz = adlClockToMHz(level.memoryClock);
    p.volts = adlMillivoltsToVolts(level.vddc);
    log.log("--> gpu clock=%.1fMHz - mem clock=%.1fMHz - vddc=%.3fV", static_cast<double>(p.gpuMHz),
            static_cast<double>(p.memoryMHz), static_cast<double>(p.volts));
  }
  return true;
}

// Reports the clocks of the level with the highest engine clock among the current levels. The
// record is not changed, but the shared levelBuffer is overwritten. Each output pointer may be
// null, and none is written when the result is false.
bool HardwareContext::readAtiCurrentClocks(GpuRecord& record, float* gpuMHz, float* memMHz,
                                           float* volts) {
  if (adl.module == nullptr || adl.api.odParametersGet == nullptr ||
      adl.api.odPerformanceLevelsGet == nullptr) {
    return false;
  }
  unsigned char params[kAdlOdParametersSize];
  prepareAdlOdParameters(params);
  if (adl.api.odParametersGet(record.adapterIndex, params) != kAdlOk) return false;
  // The driver takes only a buffer sized for its own level count: the one it
  // has just reported, which the record's count may no longer be.
  const std::int32_t n = prepareAdlOdLevels(adl.levelBuffer, decodeAdlOdLevelCount(params));
  if (n == 0 || adl.api.odPerformanceLevelsGet(record.adapterIndex, 0, adl.levelBuffer.data()) !=
                    kAdlOk) {
    return false;
  }
  // The choice is among the record's levels (all of them before it has any).
  const std::int32_t recordLevels = static_cast<std::int32_t>(record.perfLevelCount);
  // With 3 levels from the driver, a record of 2 levels limits the choice to the first 2, while a
  // record of 0 or 5 leaves all 3.
  const std::int32_t among = recordLevels > 0 && recordLevels < n ? recordLevels : n;
  AdlOdLevel level;
  const std::int32_t best = highestEngineClockLevel(adl.levelBuffer, among);
  if (best < 0 || !decodeAdlOdLevel(adl.levelBuffer, best, level)) return false;
  if (gpuMHz != nullptr) *gpuMHz = adlClockToMHz(level.engineClock);
  if (memMHz != nullptr) *memMHz = adlClockToMHz(level.memoryClock);
  if (volts != nullptr) *volts = adlMillivoltsToVolts(level.vddc);
  return true;
}

// index is a position in adl.adapters, not an ADL adapter index. A bad index, a missing entry and
// a failed call all give 0, the same value as a true reading of 0 degrees.
float HardwareContext::readAdlTemperature(std::int32_t index) {
  if (adl.module == nullptr || adl.api.temperatureGet == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= adl.adapters.size()) {
    return 0.0f;
  }
  unsigned char buf[kAdlTemperatureSize];
  prepareAdlTemperature(buf);
  if (adl.api.temperatureGet(adl.adapters[static_cast<std::size_t>(index)].adapterIndex, 0, buf) !=
      kAdlOk) {
    return 0.0f;
  }
  return decodeAdlTemperature(buf);
}

// Copies the current levels into the adapter's flat array, where level i starts at element i * 3.
// The stored values stay as they were when the call fails.
bool HardwareContext::readAdlAdapterPerfLevels(std::int32_t index) {
  if (adl.module == nullptr || adl.api.odPerformanceLevelsGet == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= adl.adapters.size()) {
    return false;
  }
  AdlAdapterRecord& rec = adl.adapters[static_cast<std::size_t>(index)];
  const std::int32_t stored = static_cast<std::int32_t>(rec.perfLevels.size() / 3);
  const std::int32_t n =
      prepareAdlOdLevels(adl.levelBuffer, rec.perfLevelCount < stored ? rec.perfLevelCount : stored);
  if (n == 0 || adl.api.odPerformanceLevelsGet(rec.adapterIndex, 0, adl.levelBuffer.data()) != kAdlOk) {
    return false;
  }
  AdlOdLevel level;
  for (std::int32_t i = 0; i < n && decodeAdlOdLevel(adl.levelBuffer, i, level); ++i) {
    rec.perfLevels[static_cast<std::size_t>(i) * 3] = level.engineClock;
    rec.perfLevels[static_cast<std::size_t>(i) * 3 + 1] = level.memoryClock;
    rec.perfLevels[static_cast<std::size_t>(i) * 3 + 2] = level.vddc;
  }
  return true;
}

// Loads the older library on first use and shares the 8-byte temperature record with ADL. It works
// without ADL being loaded, and gives 0 when the library, its entry or the call fails.
float HardwareContext::readAtidlTemperature(std::int32_t index) {
  AtidlState& d = adl.atidl;
  if (!d.loadTried) {
    // Set before the attempt, so a machine without this library does not search for it again on
    // each reading.
    d.loadTried = true;
    HMODULE module = LoadLibraryA("atipdlxx.dll");
    if (module != nullptr) {
      resolve(d.getTemperature, module, "ATIDL_GetTemperature");
      resolve(d.getAdapterId, module, "ATIDL_GetAdapterID");
      if (d.getAdapterId == nullptr) {
        FreeLibrary(module);
        // The module has just been freed, so the entry would point into unloaded code. d.module is
        // still unset here, and the test below then answers 0.
        d.getTemperature = nullptr;
      } else {
        d.module = module;
        DISPLAY_DEVICEA dd;
        for (DWORD i = 0;; ++i) {
          ZeroMemory(&dd, sizeof dd);
          dd.cb = sizeof dd;
          if (!EnumDisplayDevicesA(nullptr, i, &dd, 0)) break;
          int adapterId = 0;
          if (d.getAdapterId(static_cast<int>(i), &adapterId) == 0) break;
        }
      }
    }
  }
  if (d.module == nullptr || d.getTemperature == nullptr) return 0.0f;
  unsigned char buf[kAdlTemperatureSize];
  prepareAdlTemperature(buf);
  // Zero is this library's success code. index goes to it unchanged and is not looked up in
  // adl.adapters.
  if (d.getTemperature(index, 0, buf) != 0) return 0.0f;
  return decodeAdlTemperature(buf);
}

bool HardwareContext::readAtiPerfStates(GpuRecord& record, bool levels,
                                        GpuCurrentClocks* current) {
  if (current != nullptr) *current = GpuCurrentClocks{};
  if (levels) return refreshAtiPerfLevels(record, true);
  if (current == nullptr) return false;
  // The driver names no current state: the level with the highest engine clock.
  return readAtiCurrentClocks(record, &current->gpuMHz, &current->memoryMHz, &current->volts);
}

namespace {

HardwareContext& contextOf(void* state) { return *static_cast<HardwareContext*>(state); }

bool atiEnumerate(void* state, GpuList&) { return contextOf(state).enumerateAtiGpus(); }
bool atiTemperatures(void* state, GpuRecord& r) { return contextOf(state).refreshAtiTemperature(r); }
bool atiPerfStates(void* state, GpuRecord& r, bool levels, GpuCurrentClocks* current) {
  return contextOf(state).readAtiPerfStates(r, levels, current);
}
bool atiFan(void* state, GpuRecord& r) { return contextOf(state).refreshAtiFan(r); }
void atiRelease(void* state) { contextOf(state).releaseAdl(); }

// No usage and no video memory report through ADL's Overdrive 5 functions.
const GpuBackend kAtiBackend = {
    "ATI/AMD", kVendorAti, atiEnumerate, atiTemperatures, atiPerfStates, atiFan,
    nullptr,   nullptr,    atiRelease,   true,
    nullptr,  // no performance-decrease report
};

}  // namespace

const GpuBackend& atiGpuBackend() { return kAtiBackend; }

void HardwareContext::releaseAdl() {
  adl.adapterInfo.clear();
  adl.adapterInfo.shrink_to_fit();
  adl.adapters.clear();
  adl.adapterCount = 0;
  adl.atiGpuCount = 0;
  adl.levelBuffer.clear();
  adl.levelBuffer.shrink_to_fit();
  if (adl.module != nullptr) {
    // ADL has to be shut down while its code is still loaded, so this comes before FreeLibrary.
    // The entry is null when the create call did not succeed, and the shutdown is then skipped.
    if (adl.api.mainControlDestroy != nullptr) adl.api.mainControlDestroy();
    FreeLibrary(static_cast<HMODULE>(adl.module));
  }
  adl.module = nullptr;
  // The old entries point into the unloaded library; resetting them makes the null tests elsewhere
  // hold.
  adl.api = AdlEntryPoints{};
  if (adl.atidl.module != nullptr) FreeLibrary(static_cast<HMODULE>(adl.atidl.module));
  adl.atidl = AtidlState{};
}

}  // namespace Karvexnm
