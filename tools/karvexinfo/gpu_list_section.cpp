// Every GPU record with all its fields, and one refresh of each live value.
#include <cstdio>

#include "karvex/Karvex.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

namespace {

// "gpu.<i>.<name>" into a buffer owned by the caller.
const char* label(char* out, std::size_t size, int i, const char* name) {
  // Returning the buffer lets the call stand directly as a print argument. snprintf cuts a label
  // that is too long and still ends it with a null.
  std::snprintf(out, size, "gpu.%d.%s", i, name);
  return out;
}

// Prints one record by its index. The static fields come first, then the live values, each group
// read once and followed by its lines.
void printRecord(Karvexnm::Karvex& k, int i) {
  char l[96];
  // Each call overwrites the same buffer, so a label holds only until the next L call; every print
  // uses its own before another is built. For record 1, L("name") gives "gpu.1.name".
  auto L = [&](const char* name) { return label(l, sizeof l, i, name); };
  printInt(L("vendor_kind"), k.getGpuVendorKind(i));
  printText(L("name"), k.getGpuName(i));
  printText(L("codename"), k.getGpuCodename(i));
  printInt(L("bus_id"), k.getGpuBusId(i));
  std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
  k.getGpuPciIds(i, &vendor, &device, &subVendor, &subDevice);
  printHex(L("vendor_id"), vendor);
  printHex(L("device_id"), device);
  printHex(L("sub_vendor_id"), subVendor);
  printHex(L("sub_device_id"), subDevice);
  printInt(L("memory_size_mb"), k.getGpuMemorySizeMB(i));
  printText(L("memory_type"), k.getGpuMemoryType(i));
  std::int32_t width = 0;
  const char* location = "";
  k.getGpuMemoryBus(i, &width, &location);
  printInt(L("memory_bus_width"), width);
  printText(L("memory_location"), location);
  printInt(L("shader_cores"), k.getGpuShaderCores(i));
  printInt(L("vertex_shaders"), k.getGpuVertexShaders(i));
  printInt(L("pixel_shaders"), k.getGpuPixelShaders(i));
  printInt(L("tdp_watts"), k.getGpuTdpWatts(i));
  printInt(L("tpc_count"), k.getGpuTpcCount(i));
  printHex(L("tpc_mask"), k.getGpuTpcMask(i));
  printInt(L("sm_count"), k.getGpuSmCount(i));
  printInt(L("sp_count"), k.getGpuSpCount(i));
  printText(L("bios"), k.getGpuBiosString(i));
  printText(L("driver_version"), k.getGpuDriverVersion(i));
  printText(L("driver_date"), k.getGpuDriverDate(i));
  printText(L("catalyst_version"), k.getGpuCatalystVersion(i));
  printText(L("release_version"), k.getGpuReleaseVersion(i));

  float gpu = 0, board = 0, memory = 0, psu = 0;
  // The read runs while this call's arguments are evaluated, so the variables are filled before
  // the lines below print them. The other ".ok" lines work the same way and must stay ahead of
  // their values.
  printBool(L("temperature.ok"), k.readGpuTemperatures(i, &gpu, &board, &memory, &psu));
  printFloat(L("temperature.gpu"), gpu);
  printFloat(L("temperature.board"), board);
  printFloat(L("temperature.memory"), memory);
  printFloat(L("temperature.power_supply"), psu);
  k.readGpuTemperatureMinima(i, &gpu, &board, &memory, &psu);
  printFloat(L("temperature_min.gpu"), gpu);
  printFloat(L("temperature_min.board"), board);
  printFloat(L("temperature_min.memory"), memory);
  printFloat(L("temperature_min.power_supply"), psu);
  k.readGpuTemperatureMaxima(i, &gpu, &board, &memory, &psu);
  printFloat(L("temperature_max.gpu"), gpu);
  printFloat(L("temperature_max.board"), board);
  printFloat(L("temperature_max.memory"), memory);
  printFloat(L("temperature_max.power_supply"), psu);

  // Each level read refreshes the levels, so the count is taken as it goes.
  std::uint32_t level = 0;
  // level is declared outside the loop, and the count is asked for again before each pass, so a
  // count that shrinks during the reads ends the loop in time.
  for (; level < k.getGpuPerfLevelCount(i); ++level) {
    std::uint32_t id = 0;
    float g = 0, m = 0, s = 0, v = 0;
    // A failed read ends the list of levels, so the printed levels have no gaps.
    if (!k.readGpuPerfLevel(i, level, &id, &g, &m, &s, &v)) break;
    char base[48];
    // Labels are built in two steps, with name kept apart from the buffer L writes to, as snprintf
    // must not read from its own output. Level 2 of record 0 goes from "level.2." to "level.2.id"
    // to "gpu.0.level.2.id".
    std::snprintf(base, sizeof base, "level.%u.", static_cast<unsigned>(level));
    char name[80];
    std::snprintf(name, sizeof name, "%sid", base);
    printInt(L(name), id);
    std::snprintf(name, sizeof name, "%sgpu_mhz", base);
    printFloat(L(name), g);
    std::snprintf(name, sizeof name, "%smemory_mhz", base);
    printFloat(L(name), m);
    std::snprintf(name, sizeof name, "%sshader_mhz", base);
    printFloat(L(name), s);
    std::snprintf(name, sizeof name, "%svolts", base);
    printFloat(L(name), v);
  }
  // Asked once more after the reads, so it can differ from the number of levels listed: with a
  // count of 4 and a failed read of level 2, only levels 0 and 1 appear above.
  printInt(L("level_count"), k.getGpuPerfLevelCount(i));

  // The level starts at -1 because 0 is a valid level index; if the read leaves it untouched, the
  // output shows -1.
  std::int32_t levelId = -1;
  float g = 0, m = 0, s = 0, v = 0;
  printBool(L("clocks.ok"), k.readGpuCurrentClocks(i, &levelId, &g, &m, &s, &v));
  printInt(L("clocks.level"), levelId);
  printFloat(L("clocks.gpu_mhz"), g);
  printFloat(L("clocks.memory_mhz"), m);
  printFloat(L("clocks.shader_mhz"), s);
  printFloat(L("clocks.volts"), v);

  // Starting at -1 keeps a value that was never filled in apart from a real reading of 0, such as
  // a stopped fan.
  float percent = -1, rpm = -1;
  printBool(L("fan.ok"), k.readGpuFan(i, &percent, &rpm));
  printFloat(L("fan.percent"), percent);
  printFloat(L("fan.rpm"), rpm);

  float usage = -1, controller = -1;
  printBool(L("usage.ok"), k.readGpuUsage(i, &usage, &controller));
  printFloat(L("usage.gpu"), usage);
  printFloat(L("usage.memory_controller"), controller);

  std::uint32_t dedicated = 0, available = 0;
  float used = -1;
  printBool(L("video_memory.ok"), k.readGpuVideoMemory(i, &dedicated, &available, &used));
  printInt(L("video_memory.dedicated_kb"), dedicated);
  printInt(L("video_memory.available_kb"), available);
  printFloat(L("video_memory.usage_percent"), used);
}

}  // namespace

void printGpuListSection(Karvexnm::Karvex& k) {
  printInt("gpu.records", k.getGpuRecordCount());
  // With no records only the count line prints.
  for (int i = 0; i < k.getGpuRecordCount(); ++i) printRecord(k, i);
}

}  // namespace karvexinfo
