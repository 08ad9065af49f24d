// The GPU monitor: start-up, main window, refresh thread, painting and shutdown.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gpu/karvex_gpu_source.h"
#include "gpu/monitor_context_win32.h"
#include "gpu/monitor_texts.h"
#include "gpu/report_layout.h"
#include "gpu/report_paint_win32.h"
#include "gpu/resource.h"
#include "gpu/sensor_log.h"
#include "gpu/sensor_log_file_win32.h"
#include "gpu/slot_refresh.h"
#include "gpu/web_links.h"
#include "karvex/Karvex.h"
#include "karvex/karvex_error.h"
#include "karvex/safe_text.h"

namespace Brontide {

namespace {

constexpr UINT_PTR kTimerElapsed = 1;
constexpr UINT_PTR kTimerVideoMemory = 2;
constexpr DWORD kRefreshPauseMs = 1000;
constexpr DWORD kStopWaitMs = 2000;
// Posted to the main window when the sensor log fails: its box is shown by
// the window thread, never by the refresh thread.
constexpr UINT kMsgSensorLogFailed = WM_APP + 1;
// Posted by the refresh thread when a temperature alert is raised or all
// have cleared (wParam: 1 when this pass raised one); and once at start when
// /alert_temp= is refused.
constexpr UINT kMsgAlertChanged = WM_APP + 2;
constexpr UINT kMsgAlertRefused = WM_APP + 3;

MonitorContext g_context;

Karvexnm::Karvex* library() { return Karvexnm::Karvex::getInstance(); }

// Any thread: keeps the log's first failure and asks the window thread to
// show it; later failures are dropped (logging has stopped by then).
void reportSensorLogFailure(const std::string& text) {
  MonitorContext& c = g_context;
  if (c.sensorLogFailed.exchange(true)) return;
  c.sensorLogFailure = text;
  c.sensorLogFailureReady.store(true);
  if (c.mainWindow != nullptr) PostMessageA(c.mainWindow, kMsgSensorLogFailed, 0, 0);
}

void showSensorLogFailure(HWND hwnd) {
  MonitorContext& c = g_context;
  if (!c.sensorLogFailureReady.load()) return;
  const std::wstring text = widenUtf8(c.sensorLogFailure);
  MessageBoxW(hwnd, text.c_str(), L"Brontide", MB_OK | MB_ICONWARNING);
}

// Refresh thread: appends the rows of one pass; on failure the log closes.
void writeSensorLogPass(SensorLogFile& log, const MonitorGpuSlot* slots, std::uint32_t count) {
  MonitorContext& c = g_context;
  SYSTEMTIME st = {};
  GetLocalTime(&st);
  const LogTime time = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                        st.wMilliseconds};
  const DWORD elapsedMs = GetTickCount() - c.startTick;
  std::string reason;
  if (!log.append(sensorLogRows(slots, count, time, elapsedMs), &reason)) {
    log.close();
    reportSensorLogFailure(sensorLogFailureText(c.sensorLog.path, reason));
  }
}

// Refresh thread: one pass of the alert state, written into the slots.
void updateAlerts(TemperatureAlerts& alerts, MonitorGpuSlot* slots, std::uint32_t count,
                  std::vector<float>& temps) {
  MonitorContext& c = g_context;
  for (std::uint32_t i = 0; i < count; ++i) temps[i] = slots[i].gpuTemp;
  const bool newlyRaised = alerts.update(temps.data(), count);
  for (std::uint32_t i = 0; i < count; ++i) {
    slots[i].alertThresholdC = alerts.raised(i) ? alerts.thresholdC() : 0;
  }
  const bool any = alerts.anyRaised();
  const bool was = c.alertRaised.exchange(any);
  if ((newlyRaised || any != was) && c.mainWindow != nullptr) {
    PostMessageA(c.mainWindow, kMsgAlertChanged, newlyRaised ? 1 : 0, 0);
  }
}

void onAlertChanged(HWND hwnd, bool newlyRaised) {
  MonitorContext& c = g_context;
  SetWindowTextA(hwnd, alertTitle(windowTitle(), c.alertRaised.load()).c_str());
  if (newlyRaised) {
    FLASHWINFO fi = {};
    fi.cbSize = sizeof fi;
    fi.hwnd = hwnd;
    fi.dwFlags = FLASHW_ALL;
    fi.uCount = 1;
    fi.dwTimeout = 0;
    FlashWindowEx(&fi);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

DWORD WINAPI refreshThreadMain(void*) {
  MonitorContext& c = g_context;
  const std::int32_t libraryCount = library()->getGpuRecordCount();
  if (libraryCount <= 0) return 0;
  const std::uint32_t count = static_cast<std::uint32_t>(libraryCount);
  MonitorGpuSlot* slots = allocateSlotArray(count);
  if (slots == nullptr) return 0;
  KarvexGpuSource source(library());
  // The static pass fills the array before the painter can see it.
  runStaticPass(source, slots, count);
  c.slotCount.store(count);
  c.slots.store(slots);
  // The log is opened here, after the first pass has made the monitor
  // ready, not on the window thread: a slow or missing drive holds up
  // neither the painting nor the first live values.
  SensorLogFile log;
  bool logToOpen = c.sensorLog.enabled;
  TemperatureAlerts alerts(c.alert.thresholdC, count);
  std::vector<float> temps(count);
  std::uint64_t pass = 0;
  while (!c.stopRequest.load()) {
    runLivePass(source, slots, count);
    if (c.alert.enabled) updateAlerts(alerts, slots, count, temps);
    c.ready.store(true);
    if (logToOpen) {
      logToOpen = false;
      std::string reason;
      if (!log.open(c.sensorLog.path, sensorLogHeader(), &reason)) {
        reportSensorLogFailure(sensorLogFailureText(c.sensorLog.path, reason));
      }
    }
    if (log.isOpen() && sensorLogPassIsDue(pass, c.sensorLog.interval)) {
      writeSensorLogPass(log, slots, count);
    }
    ++pass;
    // The pause between passes ends early when shutdown sets the stop event.
    if (c.stopEvent != nullptr) {
      WaitForSingleObject(c.stopEvent, kRefreshPauseMs);
    } else {
      Sleep(kRefreshPauseMs);
    }
  }
  log.close();
  c.slots.store(nullptr);
  c.slotCount.store(0);
  freeSlotArray(slots, count);
  c.ready.store(false);
  return 0;
}

// The fallback block's facts about the primary adapter, OpenGL and OpenCL.
AdapterFallbackFacts collectFallbackFacts() {
  Karvexnm::Karvex* k = library();
  AdapterFallbackFacts f;
  f.dataLoaded = k->hasPrimaryAdapter();
  f.card = k->getRendererName();
  f.driver = k->getDriverVersionString();
  f.gpu = k->getCodename();
  f.bios = k->getBiosVersion();
  f.unifiedShaders = k->getUnifiedShaders();
  f.tdpWatts = k->getTdpWatts();
  f.memoryMB = k->getVideoMemoryMB();
  f.vendorId = k->getVendorId();
  f.deviceId = k->getDeviceId();
  f.glVersion = k->getGlVersionText();
  f.glRenderer = k->getGlRenderer();
  f.glslVersion = k->getGlslVersionText();
  f.extensionCount = k->getExtensionCount();
  f.openClPresent = ensureOpenClPresence();
  const OpenClSummary cl = g_context.openCl.summary(f.openClPresent);
  f.openClPlatformCount = cl.platformCount;
  f.openClFirstPlatformHasDevice = cl.firstPlatformHasDevice;
  f.openClFirstPlatformVersion = cl.firstPlatformVersion;
  return f;
}

// The 96-DPI report is drawn in the default font of a window's context, 16
// pixels high; at another scale the font is made at the scaled height.
constexpr int kBaseFontHeight = 16;

void readDisplayScale() {
  MonitorContext& c = g_context;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  if (dpi > 0 && dpi != 96) c.scale = dpi / 96.0;
  if (c.scale != 1.0) {
    HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    HGDIOBJ old = SelectObject(screen, stock);
    TEXTMETRICA tm = {};
    GetTextMetricsA(screen, &tm);
    SelectObject(screen, old);
    const int wanted = scaleLength(kBaseFontHeight, c.scale);
    if (tm.tmHeight < wanted) {
      LOGFONTA lf = {};
      GetObjectA(stock, sizeof lf, &lf);
      lf.lfHeight = wanted;  // cell height, as the text metrics count it
      lf.lfWidth = 0;
      // A raster face has no size of its own at every height: an outline
      // face of the same weight takes its place.
      if ((tm.tmPitchAndFamily & TMPF_TRUETYPE) == 0) {
        Karvexnm::copyTruncated(lf.lfFaceName, "Tahoma");
        lf.lfOutPrecision = OUT_TT_PRECIS;
      }
      lf.lfQuality = ANTIALIASED_QUALITY;
      c.reportFont = CreateFontIndirectA(&lf);
    }
  }
  ReleaseDC(nullptr, screen);
}

void selectReportFont(HDC dc) {
  if (dc != nullptr && g_context.reportFont != nullptr) SelectObject(dc, g_context.reportFont);
}

void createBackBuffer(HWND hwnd) {
  MonitorContext& c = g_context;
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int w = rc.right > 0 ? rc.right : 1;
  const int h = rc.bottom > 0 ? rc.bottom : 1;
  HBITMAP fresh = CreateCompatibleBitmap(c.windowDc, w, h);
  if (fresh == nullptr) return;
  SelectObject(c.backBufferDc, fresh);
  if (c.backBuffer != nullptr) DeleteObject(c.backBuffer);
  c.backBuffer = fresh;
}

// The kept window context, the back buffer and the picture's context, made
// once (and the buffer again on a size change); false while there are none.
bool ensurePaintBuffers(HWND hwnd) {
  MonitorContext& c = g_context;
  if (c.windowDcReleased) return false;
  if (c.windowDc == nullptr) {
    c.windowDc = GetDC(hwnd);
    if (c.windowDc == nullptr) return false;
    c.backBufferDc = CreateCompatibleDC(c.windowDc);
    selectReportFont(c.backBufferDc);
    createBackBuffer(hwnd);
    c.backBufferStale = true;
  }
  if (c.backgroundPicture != nullptr && c.pictureDc == nullptr) {
    c.pictureDc = CreateCompatibleDC(c.windowDc);
    if (c.pictureDc != nullptr) {
      c.pictureDcOldBitmap = static_cast<HBITMAP>(SelectObject(c.pictureDc, c.backgroundPicture));
    }
  }
  return c.backBufferDc != nullptr && c.backBuffer != nullptr;
}

// The report laid out for the window as it is now.
std::vector<DrawOp> layoutForWindow(HWND hwnd) {
  MonitorContext& c = g_context;
  RECT rc;
  GetClientRect(hwnd, &rc);
  ReportInput in;
  in.gpuCount = c.gpuCount;
  in.slotCount = c.slotCount.load();
  in.slots = c.slots.load();
  in.detailed = c.detailed;
  in.elapsedSeconds = c.elapsedSeconds;
  in.scrollOffset = c.scrollOffset;
  in.scale = c.scale;
  in.clientWidth = rc.right;
  if (in.gpuCount == 0) in.fallback = &c.fallbackFacts;
  return layoutReport(in);
}

// A size, scroll or mode change: the layout is made anew here and the next
// paint draws the whole buffer from it.
void relayoutReport(HWND hwnd) {
  MonitorContext& c = g_context;
  c.shownOps = layoutForWindow(hwnd);
  c.backBufferStale = true;
}

// Draws the whole back buffer from the shown layout and copies it to the window.
void drawWholeReport(HWND hwnd) {
  MonitorContext& c = g_context;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(c.backBufferDc, &rc, c.backgroundBrush);
  if (c.pictureDc != nullptr) {
    drawBackgroundPicture(c.backBufferDc, c.pictureDc, c.scrollOffset, c.scale);
  }
  executeDrawOps(c.backBufferDc, c.shownOps, rc.right);
  BitBlt(c.windowDc, 0, 0, rc.right, rc.bottom, c.backBufferDc, 0, 0, SRCCOPY);
  c.backBufferStale = false;
}

// The timer's refresh: the report laid out from the latest sample; only the
// lines that changed are drawn and copied to the window, nothing when none did.
void refreshReport(HWND hwnd) {
  MonitorContext& c = g_context;
  if (!ensurePaintBuffers(hwnd)) return;
  if (c.gpuCount == 0) c.fallbackFacts = collectFallbackFacts();
  std::vector<DrawOp> ops = layoutForWindow(hwnd);
  if (c.backBufferStale) {
    c.shownOps.swap(ops);
    drawWholeReport(hwnd);
    return;
  }
  RECT rc;
  GetClientRect(hwnd, &rc);
  const std::vector<ReportArea> areas = changedReportAreas(c.shownOps, ops, rc.right, rc.bottom);
  if (areas.empty()) return;
  c.shownOps.swap(ops);
  for (const ReportArea& a : areas) {
    redrawReportArea(c.backBufferDc, a, c.shownOps, c.backgroundBrush, c.pictureDc,
                     c.scrollOffset, c.scale, rc.right);
    BitBlt(c.windowDc, a.left, a.top, a.right - a.left, a.bottom - a.top, c.backBufferDc, a.left,
           a.top, SRCCOPY);
  }
}

// WM_PAINT: the back buffer as it is, drawn in full first when stale.
void paintReport(HWND hwnd, const RECT& damaged) {
  MonitorContext& c = g_context;
  if (c.windowDc == nullptr || c.backBufferDc == nullptr || c.backBuffer == nullptr) return;
  if (c.backBufferStale) {
    drawWholeReport(hwnd);
    return;
  }
  BitBlt(c.windowDc, damaged.left, damaged.top, damaged.right - damaged.left,
         damaged.bottom - damaged.top, c.backBufferDc, damaged.left, damaged.top, SRCCOPY);
}

void setModeMenuText(HWND hwnd) {
  HMENU menu = GetMenu(hwnd);
  HMENU view = menu != nullptr ? GetSubMenu(menu, 1) : nullptr;
  if (view != nullptr) {
    ModifyMenuA(view, IDM_VIEW_MODE, MF_BYCOMMAND | MF_STRING, IDM_VIEW_MODE,
                viewMenuItemText(g_context.detailed));
  }
}

void updateVideoMemory() {
  MonitorContext& c = g_context;
  MonitorGpuSlot* slots = c.slots.load();
  if (slots == nullptr) return;
  Karvexnm::Karvex* k = library();
  if (!k->hasNvxGpuMemoryInfo()) return;
  const VideoMemoryMB m =
      videoMemoryFromKB(k->getNvxTotalAvailableMemoryKB(), k->getNvxCurrentAvailableVideoMemoryKB());
  slots[0].totalVideoMemoryMB = m.total;
  slots[0].availableVideoMemoryMB = m.available;
  slots[0].usedVideoMemoryMB = m.used;
}

void onScroll(HWND hwnd, WPARAM wParam) {
  MonitorContext& c = g_context;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd, SB_VERT, &si);
  const int old = si.nPos;
  int pos = si.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: break;
  }
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  GetScrollInfo(hwnd, SB_VERT, &si);
  if (si.nPos != old) {
    const int delta = (old - si.nPos) * c.lineHeight;
    c.scrollOffset += delta;
    relayoutReport(hwnd);
    ScrollWindow(hwnd, 0, delta, nullptr, nullptr);
    UpdateWindow(hwnd);
  }
}

void onSize(HWND hwnd) {
  MonitorContext& c = g_context;
  if (c.backBuffer != nullptr) createBackBuffer(hwnd);
  relayoutReport(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = c.lineHeight > 0 ? static_cast<UINT>(rc.bottom / c.lineHeight) : 0;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// The client size the report's texts need in the font the window draws with
// (the system's, which need not be the one the 96-DPI sizes were made for);
// 0 by 0 while there is nothing to measure.
struct ContentSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

ContentSize measureReportContent(HWND hwnd) {
  MonitorContext& c = g_context;
  ReportInput in;
  in.gpuCount = c.gpuCount;
  in.slotCount = c.slotCount.load();
  in.slots = c.slots.load();
  if (in.gpuCount != 0 && in.slots == nullptr) return {};
  in.detailed = c.detailed;
  in.elapsedSeconds = c.elapsedSeconds;
  in.scale = c.scale;
  in.clientWidth = kUnboundedClientWidth;
  AdapterFallbackFacts fallback;
  if (in.gpuCount == 0) {
    fallback = collectFallbackFacts();
    in.fallback = &fallback;
  }
  const std::vector<DrawOp> ops = layoutReport(in);
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return {};
  const HGDIOBJ oldFont = SelectObject(dc, c.reportFont != nullptr
                                               ? static_cast<HGDIOBJ>(c.reportFont)
                                               : GetStockObject(SYSTEM_FONT));
  const std::int32_t width = reportContentWidth(
      ops,
      [dc](const std::string& text) {
        SIZE extent = {};
        if (!GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent)) {
          return static_cast<std::int32_t>(0);
        }
        return static_cast<std::int32_t>(extent.cx);
      },
      c.scale);
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd, dc);
  return ContentSize{width, reportContentHeight(ops, c.scale)};
}

// The work area (screen less task bars) of the monitor the window is on.
ScreenRect workAreaOf(HWND hwnd) {
  ScreenRect work = {0, 0, 0, 0};
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (monitor != nullptr && GetMonitorInfoA(monitor, &info)) {
    work = ScreenRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  }
  return work;
}

// Gives the window the size of the mode (widened for the report's texts when
// they are known) and keeps it inside its monitor's work area: the content
// scrolls where the window cannot be taller.
void sizeWindow(HWND hwnd, WindowSize size) {
  RECT frame = {};
  RECT client = {};
  GetWindowRect(hwnd, &frame);
  GetClientRect(hwnd, &client);
  const std::int32_t frameWidth = (frame.right - frame.left) - client.right;
  const std::int32_t frameHeight = (frame.bottom - frame.top) - client.bottom;
  const ContentSize content = measureReportContent(hwnd);
  size = fitWindowToContent(size, content.width, frameWidth);
  size = fitWindowToContentHeight(size, content.height, frameHeight);
  const WindowPlace place = fitWindowToWorkArea(frame.left, frame.top, size, workAreaOf(hwnd));
  // A new client size reaches onSize through WM_SIZE before SetWindowPos
  // returns, and onSize rebuilds the back buffer; an unchanged size keeps
  // the buffer that already fits.
  SetWindowPos(hwnd, nullptr, place.x, place.y, place.width, place.height,
               SWP_NOZORDER | SWP_SHOWWINDOW);
}

void toggleMode(HWND hwnd) {
  MonitorContext& c = g_context;
  c.detailed = !c.detailed;
  setModeMenuText(hwnd);
  sizeWindow(hwnd, mainWindowSize(c.detailed, c.gpuCount, true, c.scale));
  relayoutReport(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Once the report's texts are known (the first live pass, or at once for the
// fallback block), the window widens when they need more than it has.
void sizeForReportOnce(HWND hwnd) {
  MonitorContext& c = g_context;
  if (c.sizedForReport) return;
  if (c.gpuCount != 0 && !c.ready.load()) return;
  c.sizedForReport = true;
  RECT frame = {};
  GetWindowRect(hwnd, &frame);
  sizeWindow(hwnd, WindowSize{frame.right - frame.left, frame.bottom - frame.top});
}

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MonitorContext& c = g_context;
  switch (msg) {
    case WM_CREATE: {
      HDC dc = GetDC(hwnd);
      selectReportFont(dc);
      TEXTMETRICA tm = {};
      if (dc != nullptr && GetTextMetricsA(dc, &tm)) {
        c.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        if (c.lineHeight <= 0) c.lineHeight = 16;
      }
      if (dc != nullptr) ReleaseDC(hwnd, dc);
      SetWindowTextA(hwnd, windowTitle().c_str());
      setModeMenuText(hwnd);
      return 0;
    }
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      switch (id) {
        case IDM_EXIT:
          KillTimer(hwnd, kTimerElapsed);
          if (c.windowDc != nullptr) ReleaseDC(hwnd, c.windowDc);
          c.windowDc = nullptr;
          c.windowDcReleased = true;
          DestroyWindow(hwnd);
          return 0;
        case IDM_VIEW_MODE:
          toggleMode(hwnd);
          return 0;
        case IDM_TOOLS_VERSIONS:
          showVersionsMessage();
          return 0;
        case IDM_TOOLS_GPU_MEMORY:
          openGpuMemoryWindow();
          return 0;
        case IDM_ABOUT:
          showAboutBox();
          return 0;
        default:
          if (const WebLink* link = webLinkForCommand(id)) {
            openWebLink(link->redirectId);
            return 0;
          }
          break;
      }
      break;
    }
    case WM_TIMER:
      if (wParam == kTimerElapsed) {
        ++c.elapsedSeconds;
        refreshOpenClPresence();
        sizeForReportOnce(hwnd);
        refreshReport(hwnd);
        return 0;
      }
      if (wParam == kTimerVideoMemory) {
        updateVideoMemory();
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (c.ready.load() && c.windowDc != nullptr) {
        paintReport(hwnd, ps.rcPaint);
      } else if (dc != nullptr) {
        // Drawn on the window, not the buffer: the next refresh copies
        // the whole buffer over it.
        c.backBufferStale = true;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        selectReportFont(dc);
        static const char kInProgress[] = "Brontide initialization in progress...";
        TextOutA(dc, scaleLength(10, c.scale), scaleLength(10, c.scale), kInProgress,
                 sizeof kInProgress - 1);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      onSize(hwnd);
      return 0;
    case WM_VSCROLL:
      onScroll(hwnd, wParam);
      return 0;
    case kMsgSensorLogFailed:
      showSensorLogFailure(hwnd);
      return 0;
    case kMsgAlertChanged:
      onAlertChanged(hwnd, wParam != 0);
      return 0;
    case kMsgAlertRefused: {
      const std::wstring text = widenUtf8(alertFailureText(c.alert.error));
      MessageBoxW(hwnd, text.c_str(), L"Brontide", MB_OK | MB_ICONWARNING);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void readCommandLine(char (&utf8)[1024]) {
  utf8[0] = '\0';
  const wchar_t* wide = GetCommandLineW();
  if (wide == nullptr) return;
  // The conversion needs room for the whole text; what does not fit is cut.
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return;
  std::vector<char> all(static_cast<std::size_t>(needed));
  if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, all.data(), needed, nullptr, nullptr) <= 0) return;
  Karvexnm::copyTruncated(utf8, all.data());
}

// Stops the refresh thread and frees what the window thread holds; true when
// the thread ended and the library is shut down, false when the thread is
// still running (then the library stays up: the thread may be inside it).
bool shutDownMonitor() {
  MonitorContext& c = g_context;
  closeGpuMemoryWindow();
  c.stopRequest.store(true);
  if (c.stopEvent != nullptr) SetEvent(c.stopEvent);
  bool threadEnded = true;
  if (c.refreshThread != nullptr) {
    threadEnded = WaitForSingleObject(c.refreshThread, kStopWaitMs) == WAIT_OBJECT_0;
    CloseHandle(c.refreshThread);
    c.refreshThread = nullptr;
  }
  // A thread still running may yet wait on the event: it stays open then.
  if (threadEnded && c.stopEvent != nullptr) {
    CloseHandle(c.stopEvent);
    c.stopEvent = nullptr;
  }
  if (c.openClPresent.load()) c.openCl.clear();
  // A refresh thread still inside the library after the wait keeps using its
  // GPU records: the library stays up until the process ends with the thread.
  if (threadEnded) library()->shutdown();
  if (c.pictureDc != nullptr) {
    SelectObject(c.pictureDc, c.pictureDcOldBitmap);
    DeleteDC(c.pictureDc);
    c.pictureDc = nullptr;
  }
  if (c.backgroundPicture != nullptr) DeleteObject(c.backgroundPicture);
  c.backgroundPicture = nullptr;
  if (c.backgroundBrush != nullptr) DeleteObject(c.backgroundBrush);
  c.backgroundBrush = nullptr;
  // The back buffer's context keeps the font selected until the process ends.
  return threadEnded;
}

}  // namespace

MonitorContext& monitorContext() { return g_context; }

bool ensureOpenClPresence() { return g_context.openClPresent.load(); }

void refreshOpenClPresence() {
  MonitorContext& c = g_context;
  const std::uint32_t now = GetTickCount();
  if (!c.openClSchedule.due(now, c.openClPresent.load())) return;
  c.openClSchedule.ran(now);
  c.openClPresent.store(c.openCl.probe());
}

int runMonitor(HINSTANCE instance) {
  MonitorContext& c = g_context;
  c.instance = instance;
  char commandLine[1024];
  readCommandLine(commandLine);
  c.detailed = commandLineAsksDetailed(commandLine);
  c.startTick = GetTickCount();
  c.sensorLog = parseSensorLogOptions(commandLine);
  c.alert = parseAlertOptions(commandLine);
  Karvexnm::copyTruncated(c.webHost, webHostFromSetting(std::getenv(kWebHostVariable)).c_str());

  Karvexnm::Karvex* k = library();
  // The monitor names NVAPI memory type 8 "unknown", as it always has.
  k->setNvidiaGddr5Named(false);
  if (!k->initialize(2, 0)) {
    const char* reason = nullptr;
    k->getLastError(&reason);
    const std::string text = Karvexnm::failureBoxText("Karvex Error!", reason);
    MessageBoxA(nullptr, text.c_str(), kProductName, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  k->sortGpusByBusId();
  readDisplayScale();

  c.backgroundPicture = static_cast<HBITMAP>(
      LoadImageA(instance, MAKEINTRESOURCEA(IDB_BRONTIDE_BACKGROUND), IMAGE_BITMAP, 0, 0, 0));
  c.backgroundBrush = CreateSolidBrush(0x02000000u | kColourBackground);

  char className[64] = {};
  if (LoadStringA(instance, IDS_BRONTIDE_CLASS, className, sizeof className) <= 0) {
    Karvexnm::copyTruncated(className, "GPUV");
  }
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = mainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BRONTIDE));
  wc.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BRONTIDE_SMALL));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = c.backgroundBrush;
  wc.lpszMenuName = MAKEINTRESOURCEA(IDC_BRONTIDE_MENU);
  wc.lpszClassName = className;
  RegisterClassExA(&wc);

  const std::int32_t n = k->getGpuRecordCount();
  c.gpuCount = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  refreshOpenClPresence();  // before the first paint, which only reads the result
  if (c.gpuCount == 0) c.fallbackFacts = collectFallbackFacts();
  const WindowSize size = mainWindowSize(c.detailed, c.gpuCount, false, c.scale);
  HWND hwnd = CreateWindowExA(0, className, kProductName, WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                              CW_USEDEFAULT, 0, size.width, size.height, nullptr, nullptr,
                              instance, nullptr);
  if (hwnd == nullptr) {
    shutDownMonitor();
    return 0;
  }
  c.mainWindow = hwnd;
  {
    // Inside the work area of its monitor from the start.
    RECT frame = {};
    GetWindowRect(hwnd, &frame);
    const WindowPlace place = fitWindowToWorkArea(frame.left, frame.top, size, workAreaOf(hwnd));
    if (place.x != frame.left || place.y != frame.top || place.width != size.width ||
        place.height != size.height) {
      SetWindowPos(hwnd, nullptr, place.x, place.y, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Scroll range and page for the client size of the shown window.
  onSize(hwnd);
  UpdateWindow(hwnd);
  SetTimer(hwnd, kTimerElapsed, 1000, nullptr);
  // The video memory figures come from the NVIDIA memory extension only:
  // without it the timer would wake the window each second for nothing.
  if (k->hasNvxGpuMemoryInfo()) SetTimer(hwnd, kTimerVideoMemory, 1000, nullptr);

  // Wrong log options are said once the window is up; nothing is logged.
  if (!c.sensorLog.error.empty()) {
    reportSensorLogFailure(sensorLogFailureText(c.sensorLog.path, c.sensorLog.error));
  }
  // A refused /alert_temp= is said the same way; the monitor runs without alerts.
  if (!c.alert.error.empty()) PostMessageA(hwnd, kMsgAlertRefused, 0, 0);

  HACCEL accel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BRONTIDE_ACCEL));
  c.stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  c.refreshThread = CreateThread(nullptr, 0, refreshThreadMain, nullptr, 0, nullptr);

  MSG msg = {};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (accel != nullptr && TranslateAcceleratorA(hwnd, accel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  const int exitCode = static_cast<int>(msg.wParam);
  if (!shutDownMonitor()) {
    // The refresh thread outlived the wait and may still be inside the
    // library. Returning would let the C runtime run the static destructors
    // (the library's render windows free the GPU records and unload the vendor
    // libraries) under that thread: the process ends here instead, which
    // stops the thread first and runs no destructor. The window is gone.
    ExitProcess(static_cast<UINT>(exitCode));
  }
  return exitCode;
}

}  // namespace Brontide

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return Brontide::runMonitor(instance);
}
