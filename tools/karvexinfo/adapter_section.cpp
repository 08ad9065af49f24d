/*
 * Writes the primary adapter as labelled lines: identity and display mode first, then driver
 * strings, then its GPU database row and board name. Values are read from the Karvex object as
 * each line is printed, so the order of the calls is the order of the output. The registry driver
 * group drops out as a whole when there is no such record, while the database and board lines are
 * printed in any case, with "none" or "n.a." standing in for a missing source or board.
 */
#include <string>

#include "karvex/Karvex.h"
#include "karvex/gpu_database.h"
#include "karvex/gpu_database_pci_ids.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

// Which of the database's sources named the primary adapter.
std::string databaseSourceText(Karvexnm::Karvex& k) {
  // Without a primary adapter there is no vendor and row to look up, so the database is not asked.
  if (!k.hasPrimaryAdapter()) return "none";
  using Karvexnm::GpuDbSource;
  switch (Karvexnm::GpuDatabase::source(k.getVendorId(), k.getPrimaryGpuRow())) {
    case GpuDbSource::ChipTable: return "chip table";
    case GpuDbSource::CurrentChips: return "current chips";
    case GpuDbSource::Repository:
      // The version is part of the text because this answer depends on which edition of the ID
      // list is in use.
      return std::string("PCI ID repository ") + Karvexnm::PciIdsTable::version();
    // Leaves the switch for the shared return below, which also catches a value that has no case
    // here.
    case GpuDbSource::None: break;
  }
  return "none";
}

}  // namespace

void printAdapterSection(Karvexnm::Karvex& k) {
  printBool("adapter.present", k.hasPrimaryAdapter());
  printInt("adapter.vendor_kind", k.getMainVendorKind());
  printText("adapter.driver_renderer", k.getDriverRenderer());
  printText("adapter.renderer_name", k.getRendererName());
  printHex("adapter.vendor_id", static_cast<std::uint32_t>(k.getVendorId()));
  printHex("adapter.device_id", static_cast<std::uint32_t>(k.getDeviceId()));
  printHex("adapter.sub_vendor_id", static_cast<std::uint32_t>(k.getSubVendorId()));
  printHex("adapter.sub_device_id", static_cast<std::uint32_t>(k.getSubDeviceId()));
  printText("adapter.driver_version", k.getDriverVersionString());
  printInt("adapter.gpu_count", k.getGpuCount());
  printInt("adapter.logical_gpu_count", k.getLogicalGpuCount());
  printInt("display.width", k.getDisplayWidth());
  printInt("display.height", k.getDisplayHeight());
  printInt("display.bits_per_pixel", k.getDisplayBitsPerPixel());
  printInt("display.refresh_hz", k.getDisplayRefreshRate());

  // The device identifier text and the registry driver strings as read.
  if (const Karvexnm::DriverStrings* d = k.getRegistryDriverStrings()) {
    // A null record skips this whole group, so scripts must accept that these labels can be
    // absent.
    printText("adapter.pci_identifier", k.getPciIdentifierText());
    printText("driver.version", d->driverVersion);
    printText("driver.desc", d->driverDesc);
    printText("driver.date", d->driverDate);
    printText("driver.opengl_name", d->openGlDriverName);
    printText("driver.device_description", d->deviceDescriptionReg);
    printText("driver.adapter_string", d->adapterString);
    printText("driver.bios_string", d->biosString);
    printText("driver.catalyst_version", d->catalystVersion);
    printText("driver.release_version", d->catalystReleaseVersion);
    printInt("driver.memory_size_bytes", d->memorySizeBytes);
  }
  printText("adapter.device_description", k.getDeviceDescription());
  printText("adapter.adapter_string", k.getAdapterString());
  printText("adapter.catalyst_version", k.getCatalystVersion());
  printText("adapter.catalyst_release", k.getCatalystReleaseVersion());
  printText("adapter.bios_version", k.getBiosVersion());
  printInt("adapter.video_memory_mb", k.getVideoMemoryMB());

  // The primary adapter's GPU database row.
  printInt("db.row", k.getPrimaryGpuRow());
  printText("db.name", k.getDbRenderer());
  printText("db.codename", k.getCodename());
  printInt("db.unified_shaders", k.getUnifiedShaders());
  printInt("db.vertex_shaders", k.getVertexShaders());
  printInt("db.pixel_shaders", k.getPixelShaders());
  printInt("db.rops", k.getRopCount());
  printInt("db.tdp_watts", k.getTdpWatts());
  printText("db.source", databaseSourceText(k).c_str());
  // The board (subsystem) as the PCI ID repository names it.
  const char* maker = "";
  const char* model = "";
  // Stays as it is when there is no adapter or the repository has no entry for the four IDs.
  std::string board = "n.a.";
  if (k.hasPrimaryAdapter() &&
      Karvexnm::PciIdsTable::board(k.getVendorId(), k.getDeviceId(), k.getSubVendorId(),
                                   k.getSubDeviceId(), maker, model)) {
    // Without a maker the model stands alone, which avoids a leading blank: "A" and "B" give "A
    // B", while "" and "B" give "B".
    board = maker[0] != '\0' ? std::string(maker) + " " + model : std::string(model);
  }
  printText("db.board", board.c_str());
}

}  // namespace karvexinfo
