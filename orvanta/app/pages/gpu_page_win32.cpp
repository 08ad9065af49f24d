// The "GPU / CPU" page: a modeless child dialog of the tab control, filled
// once from the library and the compute records; only the temperature is
// refreshed afterwards, by the main dialog's timer.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/app_texts.h"
#include "orvanta/app/main_window.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/gpu_page_fill_win32.h"
#include "orvanta/app/pages/gpu_page_texts.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/app/pages/physx_probe.h"
#include "orvanta/resources/gpu_page_ids.h"
#include "orvanta/shared/messages.h"
#include "tevrin/mv_renderer.h"

using Karvexnm::Karvex;

namespace {

// Fills the dialog once and answers its messages. FillGpuPage copies the library's answers into a
// snapshot, has the text functions turn that into a GpuPageFill, applies it to the controls and
// hands the kept parts to gApp; without a driver a second path first replaces the OpenGL version
// and display mode. gApp carries the state between calls: compute records and start-up maxima are
// read from it, the filled flag is written to it. RefreshTemperature works apart from the fill and
// rewrites a single control. Null texts from the library become empty strings.
std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

// The library's answers the page shows.
GpuPageSnapshot ReadSnapshot(Karvex& k) {
  GpuPageSnapshot s;
  s.hasDriver = k.hasPrimaryAdapter();
  s.vendorKind = k.getMainVendorKind();
  s.renderer = text(k.getRendererName());
  s.driverVersion = text(k.getDriverVersionString());
  s.codename = text(k.getCodename());
  s.bios = text(k.getBiosVersion());
  s.vendorId = k.getVendorId();
  s.deviceId = k.getDeviceId();
  s.subVendorId = k.getSubVendorId();
  s.subDeviceId = k.getSubDeviceId();
  s.gpuCount = k.getGpuCount();
  s.logicalGpuCount = k.getLogicalGpuCount();
  s.atiAdapterCount = k.getAtiPhysicalAdapterCount();
  s.unifiedShaders = k.getUnifiedShaders();
  s.vertexShaders = k.getVertexShaders();
  s.pixelShaders = k.getPixelShaders();
  s.nvTpcCount = k.getNvTpcCount(0);
  s.nvSmCount = k.getNvSmCount(0);
  s.amdSimdCount = static_cast<std::int32_t>(k.getAmdSimdCount());
  s.tdpWatts = k.getTdpWatts();
  s.videoMemoryMB = k.getVideoMemoryMB();
  // The NVIDIA query is made only for vendor kind 1; for any other vendor the code stays 0.
  s.memoryTypeCode = s.vendorKind == 1 ? k.getNvMemoryTypeCode(0) : 0;
  s.displayWidth = k.getDisplayWidth();
  s.displayHeight = k.getDisplayHeight();
  s.displayRefresh = k.getDisplayRefreshRate();
  s.displayBpp = k.getDisplayBitsPerPixel();
  s.temperature = k.getMainGpuTemperature(0);
  s.glMajor = k.getGlMajor();
  s.glMinor = k.getGlMinor();
  s.glslVersion = text(k.getGlslVersionText());
  s.extensionCount = k.getExtensionCount();
  s.cpuName = text(k.getCpuName());
  s.physicalMemoryKB = k.getPhysicalMemoryKB();
  s.osDescription = text(k.getOsDescription());
  // The maxima come from the application object, not the library, so they must be stored there
  // before the page is created: the fill does not run again to pick them up.
  s.maxGpuClockMhz = gApp.maxGpuClockMhz;
  s.maxMemoryClockMhz = gApp.maxMemoryClockMhz;
  s.maxShaderClockMhz = gApp.maxShaderClockMhz;
  s.maxGpuVoltage = gApp.maxGpuVoltage;
  return s;
}

// What the application object keeps of a fill; the title follows at once.
void TakeOver(const GpuPageFill& fill) {
  Karvexnm::copyTruncated(gApp.rendererName, fill.rendererName);
  Karvexnm::copyTruncated(gApp.driverText, fill.driverText);
  gApp.temperatureAvailable = fill.temperatureAvailable;
  // Comes after the assignments above, so that this fill's renderer, driver text and availability
  // are already in gApp when the title is made.
  if (fill.setTitle) UpdateTemperatureTitle();
  // Both fill paths end here; from now on WM_INITDIALOG skips the fill.
  gApp.gpuPageFilled = 1;
}

// Takes the snapshot by value because it overwrites the version and display members, while the
// caller's copy is const.
void FillGpuPageNoDriver(HWND dlg, GpuPageSnapshot s) {
  // The engine's OpenGL version and the display's current settings.
  const Maravel_nsp::mvHardwareCaps& caps =
      Maravel_nsp::mvRenderer::getInstance()->getHardwareCaps();
  s.glMajor = caps.getOpenGLMajorVersion();
  s.glMinor = caps.getOpenGLMinorVersion();
  DEVMODEA mode{};
  // Windows requires the structure's size to be set before the call.
  mode.dmSize = sizeof mode;
  // If the query fails, the display values read from the library stay in the snapshot.
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
    s.displayWidth = static_cast<std::int32_t>(mode.dmPelsWidth);
    s.displayHeight = static_cast<std::int32_t>(mode.dmPelsHeight);
    s.displayRefresh = static_cast<std::int32_t>(mode.dmDisplayFrequency);
    s.displayBpp = static_cast<std::int32_t>(mode.dmBitsPerPel);
  }
  const GpuPageFill fill =
      GpuPageNoDriverFillFor(s, gApp.compute, gApp.physxVersion, ProbePhysxHardware());
  ApplyGpuPageFill(dlg, fill);
  TakeOver(fill);
}

void FillGpuPage(HWND dlg) {
  Karvex* k = Karvex::getInstance();
  const GpuPageSnapshot s = ReadSnapshot(*k);
  if (!s.hasDriver) {
    FillGpuPageNoDriver(dlg, s);
    return;
  }
  const GpuPageFill fill = GpuPageFillFor(s, gApp.compute, gApp.physxVersion, ProbePhysxHardware());
  ApplyGpuPageFill(dlg, fill);
  TakeOver(fill);
}

// Nothing is read from the boxes or remembered for them: the states are worked out again from the
// same inputs as in the fill, with a new hardware probe per click.
void FillComputeBoxes(HWND dlg) {
  ApplyComputeBoxes(dlg, ComputeBoxStates(gApp.compute, gApp.physxVersion, ProbePhysxHardware()));
}

void StartMonitorRequested() {
  char path[MAX_PATH + 16];
  if (!LocateGpuMonitor(gApp.programFolder, path, sizeof path)) {
    ShowError("%s", kGpuMonitorNotFoundText);
    return;
  }
  StartGpuMonitor(path);
}

void GetLatestRequested() {
  const std::string host = MakerHostFromSetting(std::getenv(kMakerHostVariable));
  // The address is a temporary string that lives until the end of this statement, so its c_str()
  // is valid only during the OpenDocument call.
  OpenDocument(
      MakerRedirectAddress(host, DriverRedirectId(Karvex::getInstance()->getVendorId())).c_str());
}

}  // namespace

// The title is updated even while no page exists. The field is made from the value the title
// update returns, not from a second reading.
void RefreshTemperature() {
  const float celsius = UpdateTemperatureTitle();
  if (gApp.gpuPage == nullptr) return;
  char field[64];
  FormatTemperatureField(field, sizeof field, celsius);
  HWND control = GetDlgItem(gApp.gpuPage, IDC_GPU_TEMPERATURE);
  char current[64] = {};
  GetWindowTextA(control, current, sizeof current);
  // Writes only when the text differs, so two readings that format alike cause no repaint of the
  // control.
  if (lstrcmpA(current, field) != 0) SetWindowTextA(control, field);
}

INT_PTR CALLBACK GpuPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      PrepareColouredGroupBoxes(dlg);
      if (!gApp.gpuPageFilled) FillGpuPage(dlg);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      switch (LOWORD(wParam)) {
        case IDC_GPU_MONITOR_BUTTON:
          StartMonitorRequested();
          return TRUE;
        case IDC_GPU_GET_LATEST:
          GetLatestRequested();
          return TRUE;
        case IDC_GPU_OPENCL_BOX:
        case IDC_GPU_CUDA_BOX:
        case IDC_GPU_PHYSX_BOX:
          // The boxes show facts: a click puts the computed states back.
          FillComputeBoxes(dlg);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CTLCOLORSTATIC:
      // For this message the system takes the dialog procedure's return value itself as the
      // background brush, so the result must be passed on unchanged.
      return GpuPageStaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    default:
      return FALSE;
  }
}
