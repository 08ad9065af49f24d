// karvexinfo --watch: samples every GPU through the monitor's refresh passes
// and writes each sample to standard output at once. Ctrl+C (or Ctrl+Break,
// or closing the console) ends the loop after the current sample.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "gpu/karvex_gpu_source.h"
#include "gpu/sensor_log.h"
#include "gpu/slot_refresh.h"
#include "tools/karvexinfo/watch_mode.h"
#include "tools/karvexinfo/watch_rows.h"

namespace karvexinfo {

namespace {

std::atomic<bool> g_stop{false};
HANDLE g_stopEvent = nullptr;

BOOL WINAPI onConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      g_stop.store(true);
      if (g_stopEvent != nullptr) SetEvent(g_stopEvent);
      return TRUE;
    default:
      return FALSE;
  }
}

bool writeAll(const std::string& text) {
  if (text.empty()) return true;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
  return std::fflush(stdout) == 0;
}

}  // namespace

int runWatch(Karvexnm::Karvex& k, const WatchOptions& o) {
  // Rows carry their own line ends; no "\r\r\n" from the text mode.
  _setmode(_fileno(stdout), _O_BINARY);
  const std::int32_t n = k.getGpuRecordCount();
  if (o.format == WatchFormat::kCsv && !writeAll(Brontide::sensorLogHeader())) return 1;
  if (n <= 0) {
    std::fprintf(stderr, "karvexinfo: no GPU to watch\n");
    return 0;
  }
  const std::uint32_t count = static_cast<std::uint32_t>(n);
  Brontide::MonitorGpuSlot* slots = Brontide::allocateSlotArray(count);
  if (slots == nullptr) return 1;
  g_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
  Brontide::KarvexGpuSource source(&k);
  Brontide::runStaticPass(source, slots, count);
  const DWORD start = GetTickCount();
  int rc = 0;
  for (std::uint32_t taken = 0; o.count == 0 || taken < o.count; ++taken) {
    const DWORD sampleStart = GetTickCount();
    Brontide::runLivePass(source, slots, count);
    SYSTEMTIME st = {};
    GetLocalTime(&st);
    const Brontide::LogTime time = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                                    st.wSecond, st.wMilliseconds};
    const std::uint64_t elapsedMs = GetTickCount() - start;
    const std::string rows = o.format == WatchFormat::kJsonl
                                 ? watchJsonRows(slots, count, time, elapsedMs)
                                 : Brontide::sensorLogRows(slots, count, time, elapsedMs);
    if (!writeAll(rows)) {
      rc = 1;  // the reader went away
      break;
    }
    if (g_stop.load()) break;
    if (o.count != 0 && taken + 1 >= o.count) break;
    // The next sample is due interval after this one began.
    const DWORD spent = GetTickCount() - sampleStart;
    const DWORD wait = spent >= o.intervalMs ? 0 : o.intervalMs - spent;
    if (g_stopEvent != nullptr) {
      WaitForSingleObject(g_stopEvent, wait);
    } else {
      Sleep(wait);
    }
    if (g_stop.load()) break;
  }
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
  Brontide::freeSlotArray(slots, count);
  if (g_stopEvent != nullptr) CloseHandle(g_stopEvent);
  g_stopEvent = nullptr;
  return rc;
}

}  // namespace karvexinfo
