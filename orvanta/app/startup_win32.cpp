// Program entry: start-up in its fixed order, the main dialog, shutdown.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "compute/compute_queries.h"
#include "karvex/Karvex.h"
#include "karvex/karvex_error.h"
#include "karvex/safe_text.h"
#include "karvex/system_info.h"
#include "karvex/vulkan_caps.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/app_texts.h"
#include "orvanta/app/benchmark_win32.h"
#include "orvanta/app/command_line.h"
#include "orvanta/app/cpu_clock.h"
#include "orvanta/app/main_window.h"
#include "orvanta/app/report/report_export_win32.h"
#include "orvanta/app/report/report_store.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/resources/resource_ids.h"
#include "orvanta/shared/messages.h"
#include "tevrin/maravel.h"

using Karvexnm::Karvex;
using Maravel_nsp::mvTraceMgr;

namespace {

void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  mvTraceMgr::getInstance()->logTraceV(Maravel_nsp::MV_TRACE_INFO, fmt, args);
  va_end(args);
}

// The CPU clock takes a second pinned to processor 0 (mostly asleep when the
// time-stamp counter is invariant); it is measured on this worker, beside the
// rest of start-up, and whoever needs the value waits for it (CpuSpeedMhz).
// The Vulkan probe runs beside the CPU clock and the library's start-up; the
// main thread waits for it before the pages are made.
DWORD WINAPI VulkanProbeWorker(LPVOID) {
  LARGE_INTEGER frequency, before, after;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  const Karvexnm::VulkanSnapshot& s = Karvexnm::probeVulkanOnce();
  QueryPerformanceCounter(&after);
  const double ms = 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  if (s.failure.empty()) {
    trace("Vulkan: %d device(s), probed in %.1f ms", static_cast<int>(s.devices.size()), ms);
  } else {
    trace("Vulkan: %s (%.1f ms)", s.failure.c_str(), ms);
  }
  return 0;
}

DWORD WINAPI CpuClockWorker(LPVOID) {
  trace("CPU clock: %d MHz", static_cast<int>(Karvexnm::processCpuClockMHz()));
  return 0;
}

void InitDefaults() {
  ApplyDefaultValues(gApp);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  char drive[16] = {};
  char folder[1024] = {};
  Maravel_nsp::mvUtils::SplitPath(path, drive, sizeof drive, folder, sizeof folder, nullptr, 0,
                                  nullptr, 0);
  Karvexnm::formatTruncated(gApp.programFolder, sizeof gApp.programFolder, "%s%s", drive, folder);
  gApp.whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
  gApp.blackBrush = CreateSolidBrush(RGB(0, 0, 0));
  gApp.groupBoxBrush = CreateSolidBrush(RGB(200, 200, 200));
  InitializeCriticalSection(&gApp.engineLock);
  ProgramReport().reserve();
  SYSTEM_INFO si{};
  GetSystemInfo(&si);
  gApp.processorCount = si.dwNumberOfProcessors > 0 ? static_cast<std::int32_t>(si.dwNumberOfProcessors) : 1;
}

void ReleaseAppResources() {
  DeleteCriticalSection(&gApp.engineLock);
  ProgramReport().release();
  DeleteObject(gApp.whiteBrush);
  DeleteObject(gApp.blackBrush);
  DeleteObject(gApp.groupBoxBrush);
}

// Logs every GPU with its temperature, driver and performance levels and
// keeps GPU 0's highest clocks and voltage.
void LogDetectedGpus(Karvex& k) {
  trace("Detected graphics cards and GPUs:");
  const std::int32_t count = k.getGpuRecordCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = k.getGpuName(i);
    trace("- GPU %d:  %s", i + 1, name ? name : "");
    // One sample: the temperature and every level from one driver round.
    Karvexnm::GpuSample sample;
    const bool sampled = k.sampleGpu(i, &sample);
    const float temperature = sampled && sample.temperaturesRead ? sample.gpuTemp : 0.0f;
    trace("----> GPU temperature: %.3f" ORVANTA_DEGREE "C", static_cast<double>(temperature));
    const char* driver = k.getGpuDriverVersion(i);
    trace("----> Graphics driver: %s", driver ? driver : "");
    // The record's levels, as last read (kept when this read fails).
    const std::uint32_t levels = sampled && sample.perfLevels != nullptr ? sample.perfLevelCount : 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
      const Karvexnm::PerfLevel& p = sample.perfLevels[level];
      const float gpuMHz = p.gpuMHz, memMHz = p.memoryMHz, shaderMHz = p.shaderMHz, volts = p.volts;
      if (i == 0) {
        if (gpuMHz > gApp.maxGpuClockMhz) gApp.maxGpuClockMhz = gpuMHz;
        if (memMHz > gApp.maxMemoryClockMhz) gApp.maxMemoryClockMhz = memMHz;
        if (shaderMHz > gApp.maxShaderClockMhz) gApp.maxShaderClockMhz = shaderMHz;
        if (volts > gApp.maxGpuVoltage) gApp.maxGpuVoltage = volts;
      }
      if (gpuMHz > 0) trace("----> GPU clock: %.1fMHz", static_cast<double>(gpuMHz));
      if (memMHz > 0) trace("----> Memory clock: %.1fMHz", static_cast<double>(memMHz));
      if (shaderMHz > 0) trace("----> Shader clock: %.1fMHz", static_cast<double>(shaderMHz));
      if (volts > 0) trace("----> GPU voltage: %.3fV", static_cast<double>(volts));
    }
  }
}

// Bold form of the splash's font for its version line.
HFONT gSplashTitleFont = nullptr;

INT_PTR CALLBACK SplashProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      LOGFONTA lf{};
      HFONT base = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
      if (base && GetObjectA(base, sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        gSplashTitleFont = CreateFontIndirectA(&lf);
        if (gSplashTitleFont) {
          SendDlgItemMessageA(dlg, IDC_SPLASH_VERSION, WM_SETFONT,
                              reinterpret_cast<WPARAM>(gSplashTitleFont), FALSE);
        }
      }
      char text[128];
      FormatSplashVersion(text, sizeof text);
      SetDlgItemTextA(dlg, IDC_SPLASH_VERSION, text);
      SetDlgItemTextA(dlg, IDC_SPLASH_STATUS, kSplashScanningText);
      // No keyboard focus: focusing a control would activate the splash.
      return FALSE;
    }
    case WM_CLOSE:
      DestroyWindow(dlg);
      return TRUE;
    case WM_DESTROY:
      if (gApp.splashWindow == dlg) gApp.splashWindow = nullptr;
      if (gSplashTitleFont) DeleteObject(gSplashTitleFont);
      gSplashTitleFont = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  // 1-2: defaults and trace log.
  InitDefaults();
  mvTraceMgr* log = mvTraceMgr::getInstance();
  log->setTraceLevel(4);
  log->setLogFileName("Orvanta_");
  trace(ORVANTA_START_BANNER_FORMAT, kProgramName, kVersionMajor, kVersionMinor, kVersionPatch);
  if (HANDLE clock = CreateThread(nullptr, 0, CpuClockWorker, nullptr, 0, nullptr)) {
    CloseHandle(clock);
  }
  HANDLE vulkanProbe = CreateThread(nullptr, 0, VulkanProbeWorker, nullptr, 0, nullptr);

  // 3: instance and common controls.
  gApp.instance = instance;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  // Report files asked for on the command line: the same start-up without
  // the splash and the main dialog (see step 14).
  const ReportExportRequest reportExport = ParseReportExportOptions(commandLine);
  // Benchmark mode runs without them as well.
  const BenchmarkRequest benchmark = ParseBenchmarkOptions(commandLine);
  const bool windowless = reportExport.any() || benchmark.given;

  // 4: splash.
  gApp.splashWindow = windowless ? nullptr
                                         : CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SPLASH),
                                                              nullptr, SplashProc, 0);
  if (gApp.splashWindow) {
    // Shown without taking the activation: the main dialog takes it later,
    // and a window that never was active is hidden without waiting for a
    // window manager's answer (Wine on a bare X display waits up to 2 s).
    ShowWindow(gApp.splashWindow, SW_SHOWNA);
    UpdateWindow(gApp.splashWindow);
    // Let it paint before the long hardware scan holds this thread.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    GdiFlush();
  }

  // 5: options.
  ParseCommandLine(gApp, commandLine);
  bool frameTimesTooLong = false;
  const std::string frameTimesFolder = ParseFrameTimesFolder(commandLine, &frameTimesTooLong);
  Karvexnm::copyTruncated(gApp.launch.frameTimesFolder, frameTimesFolder.c_str());
  if (frameTimesTooLong) {
    log->logTrace(Maravel_nsp::MV_TRACE_WARNING, "The /frametimes= folder is too long: no frame times are written.");
  }

  // 6: hardware information library.
  Karvex* karvex = Karvex::getInstance();
  const bool initialized =
      karvex->initialize(0, 0, 64, 64, gApp.glContextMajor, gApp.glContextMinor);
  // Vulkan's probe ran beside the library's start-up (started with the CPU clock).
  if (vulkanProbe != nullptr) {
    WaitForSingleObject(vulkanProbe, INFINITE);
    CloseHandle(vulkanProbe);
  } else {
    Karvexnm::probeVulkanOnce();
  }
  gApp.vulkan = &Karvexnm::vulkanSnapshot();
  if (!initialized) {
    if (gApp.splashWindow) DestroyWindow(gApp.splashWindow);
    gApp.splashWindow = nullptr;
    // The library's reason goes below the program's own text.
    const char* reason = nullptr;
    karvex->getLastError(&reason);
    const std::string failure = Karvexnm::failureBoxText(kStartupFailedText, reason);
    if (windowless) {
      // No message box without a window: the reason goes to the error output.
      WriteErrorLine(failure.c_str());
      log->close();
      ReleaseAppResources();
      return 1;
    }
    ShowError("%s", failure.c_str());
    log->close();
    ReleaseAppResources();
    return 0;
  }

  // 7-8: GPU list and its log.
  karvex->sortGpusByBusId();
  gApp.maxGpuClockMhz = gApp.maxMemoryClockMhz = gApp.maxShaderClockMhz = gApp.maxGpuVoltage = 0;
  LogDetectedGpus(*karvex);

  // 9: the CPU clock is being measured on its worker (started first thing).

  // 10: compute APIs.
  if (gApp.openclInfoEnabled) QueryOpenCl(gApp.compute);
  QueryCuda(gApp.compute);

  // 11: engine (its result is not needed here).
  Maravel_nsp::Maravel::getInstance()->startup(gApp.glContextMajor, gApp.glContextMinor, nullptr);

  // 12-13: system flags and caption colours.
  gApp.isVistaOrLater = karvex->isVista() ? 1 : 0;
  gApp.physxVersion = static_cast<std::int32_t>(karvex->getPhysXVersion());
  const CaptionColours colours = CaptionColoursForVendor(karvex->getMainVendorKind());
  gApp.captionTextColour = colours.text;
  gApp.captionBackColour = colours.back;

  // 14: main dialog, or only the report files the command line asks for.
  int exitCode = 0;
  if (benchmark.given) {
    exitCode = RunBenchmark(benchmark);
  } else if (reportExport.any()) {
    exitCode = RunReportExport(reportExport);
  } else if (!RunMainDialog()) {
    const unsigned long error = GetLastError();
    if (gApp.splashWindow) DestroyWindow(gApp.splashWindow);
    gApp.splashWindow = nullptr;
    ShowError(ORVANTA_MAIN_DIALOG_FAILED_FORMAT, error);
    exitCode = 1;
  }

  // 15: stop the demos and release the compute data. The main dialog stopped
  // and waited for every demo thread while it closed; a thread still running
  // after that bound may still use the library, the engine, the engine lock
  // and the OpenCL runtime, so none of them is released under it.
  if (gApp.extensionListWindow) DestroyWindow(gApp.extensionListWindow);
  gApp.extensionListWindow = nullptr;
  if (!StopAllDemos(0)) {
    LogDemosLeftRunning();
    log->logTrace(Maravel_nsp::MV_TRACE_WARNING,
                  "%u demo thread(s) still running at exit: the library, the engine and the "
                  "OpenCL runtime are left to the system.",
                  static_cast<unsigned>(RunningDemoCount()));
    trace("%s shutdown ended early: the process ends with its demo threads.", kProgramName);
    // Returning would run the static destructors (the library's and the
    // engine's objects) under the live demo threads; ExitProcess ends those
    // threads first.
    ExitProcess(static_cast<UINT>(exitCode));
  }
  // The OpenCL records, the runtime and the entry-point cache.
  ReleaseOpenCl(gApp.compute);

  // 16: library and engine shutdown.
  trace(ORVANTA_START_BANNER_FORMAT, kProgramName, kVersionMajor, kVersionMinor, kVersionPatch);
  karvex->shutdown();
  trace(ORVANTA_SHUTDOWN_OK_FORMAT, kProgramName);
  Maravel_nsp::Maravel::getInstance()->shutdown(nullptr);
  ReleaseCuda(gApp.compute);
  log->close();
  ReleaseAppResources();
  return exitCode;
}
