// The library's answers the full report shows, read once.
#include <windows.h>

#include "karvex/Karvex.h"
#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/cpu_clock.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/app/report/nv_control_panel_registry.h"
#include "orvanta/app/report/report_snapshot_library_win32.h"
#include "orvanta/app/report/report_snapshot_win32.h"

using Karvexnm::Karvex;

namespace {

std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

}  // namespace

// Fills the processor, memory, system and PhysX fields itself, leaves the graphics fields to
// ReadLibrarySnapshot, and adds the NVIDIA control panel's answers last. Fields that are not read
// keep the defaults of ReportSnapshot.
ReportSnapshot ReadReportSnapshot() {
  Karvex& k = *Karvex::getInstance();
  ReportSnapshot s;
  s.homePageAddress = OrvantaHomePageAddress(Karvexnm::webHostSetting());
  s.cpuName = text(k.getCpuName());
  s.cpuSpeedMhz = CpuSpeedMhz();
  s.cpuCores = k.getCpuCores();
  s.cpuFamily = k.getCpuFamily();
  s.cpuModel = k.getCpuModel();
  s.cpuStepping = k.getCpuStepping();
  s.physicalMemoryKB = k.getPhysicalMemoryKB();
  s.osDescription = text(k.getOsDescription());
  s.directXVersion = text(k.getDirectXVersion());
  s.physxVersion = gApp.physxVersion;

  // Has to come before the test below, which needs the vendorKind set here; with its default of 0
  // the NVIDIA part would be skipped.
  ReadLibrarySnapshot(k, s);

  // On Vista or later, or with another vendor, threadControl stays "key not found" and
  // controlPanel keeps empty texts and zeros.
  if (gApp.isVistaOrLater == 0 && s.vendorKind == 1) {
    s.threadControl = ReadNvThreadControl();
    ReportNvControlPanel& c = s.controlPanel;
    c.coreTemperature = static_cast<std::int32_t>(k.getNvcplCoreTemperature());
    c.adapterName = text(k.getNvcplAdapterName());
    c.boardFamily = text(k.getNvcplBoardFamily());
    c.driverText = text(k.getNvcplDriverText());
    c.busMode = text(k.getNvcplBusMode());
    c.busRate = k.getNvcplBusRate();
    c.videoMemoryMB = k.getNvcplVideoMemoryMB();
    c.gpuCount = k.getNvcplGpuCount();
    c.sliGpuCount = k.getNvcplSliGpuCount();
    c.sliMode = text(k.getNvcplSliMode());
  }
  return s;
}
