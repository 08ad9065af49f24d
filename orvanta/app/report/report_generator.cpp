/*
 * Builds the text report and the XML report side by side from one snapshot and a few outside
 * tables. BuildReport creates the two strings and passes a Writer over them to one function per
 * section; there, a T call adds a text line and a nearby X call adds the matching XML, so a new
 * value normally needs both. Sections run in document order, and some XML elements are opened in
 * one function and closed in another. The CUDA and OpenCL sections take values and formats from
 * shared trait tables, and keep only the report's own names and units here.
 */
#include "orvanta/app/report/report_generator.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compute/compute_records.h"
#include "compute/compute_traits.h"
#include "karvex/opengl_capability_table.h"
#include "orvanta/app/online/web_link_table.h"
#include "orvanta/app/pages/gpu_page_texts.h"
#include "orvanta/app/report/report_vulkan.h"
#include "orvanta/app/report/xml_escape.h"
#include "orvanta/app/version.h"

const char kReportFrameLine[] = "===================================================";

namespace {

// Formats into a stack buffer first and uses the length vsnprintf returns to decide whether a heap
// string is needed, so long values are not cut.
std::string formatV(const char* fmt, std::va_list args) {
  char small[512];
  std::va_list copy;
  // The first vsnprintf uses up the list it is given. It gets a copy, so that args is still intact
  // for the second call.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  // A negative result is a formatting error and yields an empty string.
  if (n < 0) return std::string();
  // The returned length leaves out the final NUL: 511 characters still fit in the 512 bytes, 512
  // do not.
  if (static_cast<std::size_t>(n) < sizeof small)
    return std::string(small, static_cast<std::size_t>(n));
  // One extra byte makes room for the NUL that vsnprintf writes; the resize afterwards drops it
  // again.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(&big[0], big.size(), fmt, args);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// The attribute lets the compiler check the arguments against the format string, which is argument
// 1, with the values starting at 2.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string s = formatV(fmt, args);
  va_end(args);
  return s;
}

// An attribute value, escaped.
std::string A(const std::string& value) { return XmlValue(value.c_str(), XmlValueKind::Attribute); }
std::string A(const char* value) { return XmlValue(value, XmlValueKind::Attribute); }

// Holds only a reference to the documents, so they must outlive it. Text lines get their line end
// from T, while XML fragments bring their own leading line break and tabs. Strings from drivers
// are passed as "%s" arguments and not as the format, because a percent sign in them would be read
// as a conversion.
class Writer {
 public:
  explicit Writer(ReportDocuments& d) : d_(d) {}

  // One line of the text report (CR LF appended).
  void T(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    std::va_list args;
    va_start(args, fmt);
    d_.text += formatV(fmt, args);
    va_end(args);
    d_.text += "\r\n";
  }
  void empty(int lines) {
    for (int i = 0; i < lines; ++i) d_.text += "\r\n";
  }
  // One XML fragment, as is (values passed through A() by the caller).
  void X(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    std::va_list args;
    va_start(args, fmt);
    d_.xml += formatV(fmt, args);
    va_end(args);
  }

 private:
  ReportDocuments& d_;
};

// ---- System / CPU ----
void systemSection(Writer& w, const ReportSnapshot& s) {
  // From here on a tag opened by one X call stays open while the following calls add attributes to
  // it. Until the call that writes "/>", nothing but attributes may be added to the XML; text
  // lines can be mixed in freely because they go to the other string.
  w.T("===================================[ System / CPU ]");
  w.X("\n\n\t<system>");
  w.X("\n\t\t<cpu ");
  w.T("- CPU Name: %s", s.cpuName.c_str());
  w.X("\n\t\t\tname=\"%s\"", A(s.cpuName).c_str());
  w.T("- CPU Core Speed: %s", format("%d MHz", s.cpuSpeedMhz).c_str());
  w.X("\n\t\t\tcore_speed_mhz=\"%d\"", s.cpuSpeedMhz);
  w.T("- CPU Num Cores: %d", s.cpuCores);
  w.X("\n\t\t\tnum_cores=\"%d\"", s.cpuCores);
  w.T("- Family: %d - Model: %d - Stepping: %d", s.cpuFamily, s.cpuModel, s.cpuStepping);
  w.X("\n\t\t\tfamily=\"%d\"", s.cpuFamily);
  w.X("\n\t\t\tmodel=\"%d\"", s.cpuModel);
  w.X("\n\t\t\tstepping=\"%d\"", s.cpuStepping);
  w.X("\n\t\t/>");
  w.X("\n\t\t<memory ");
  // Both documents use the kilobyte figure: the byte count saturates at 4 GB.
  const std::int32_t memoryMB = static_cast<std::int32_t>(s.physicalMemoryKB / 1024);
  // The division rounds down: 16,700,000 KB is shown as 16308 MB.
  w.T("- Physical Memory Size: %s", format("%d MB", memoryMB).c_str());
  w.X("\n\t\t\tmegabytes_physical_amount=\"%d\"", memoryMB);
  w.X("\n\t\t/>");
  w.X("\n\t\t<operating_system ");
  w.T("- Operating System: %s", s.osDescription.c_str());
  w.X("\n\t\t\tdescription=\"%s\"", A(s.osDescription).c_str());
  w.T("- DirectX Version: %s", s.directXVersion.c_str());
  w.X("\n\t\t\tdirectx_version=\"%s\"", A(s.directXVersion).c_str());
  // Any version below 1 counts as not installed. The text says so in words, while the XML keeps
  // the attribute with the value 0.
  if (s.physxVersion >= 1) {
    w.T("- PhysX Version: %d", s.physxVersion);
    w.X("\n\t\t\tphysx_version=\"%d\"", s.physxVersion);
  } else {
    w.T("- PhysX Version: drivers not installed");
    w.X("\n\t\t\tphysx_version=\"0\"");
  }
  // The blank lines go to the text only and set off the next section's heading.
  w.empty(2);
  w.X("\n\t\t/>");
  w.X("\n\t</system>");
}

// Stands in for all the graphics sections when the snapshot has no driver. BuildReport returns
// right after it, so neither the capability sections nor the links follow.
void noDriverSection(Writer& w, const ReportSnapshot& s) {
  w.T("===================================[ Graphics Adapter / GPU ]");
  w.T("***");
  w.T("*** NO GRAPHICS DRIVERS DETECTED ***");
  w.T("***");
  w.X("\n\t\t<renderer ");
  w.T("- Renderer: %s", s.glRenderer.c_str());
  w.X("\n\t\t\tmodel=\"%s\"", A(s.glRenderer).c_str());
  w.X("\n\t\t />");
}

// Converts kHz to whole MHz, rounding down: 1,476,500 gives "1476MHz". Anything below 1000 kHz,
// zero included, comes out as "N/A".
std::string nvClock(std::uint32_t kHz) {
  const std::int32_t mhz = static_cast<std::int32_t>(kHz / 1000);
  return mhz > 0 ? format("%dMHz", mhz) : std::string("N/A");
}

// ---- Graphics Adapter / GPU ----
void adapterSection(Writer& w, const ReportSnapshot& s) {
  // The vendor kind decides which lines appear. With a kind other than 1 or 2 both flags are
  // false, and the SLI, CrossFire and GPU count lines are left out of both documents.
  const bool nvidia = s.vendorKind == 1;
  const bool ati = s.vendorKind == 2;
  w.T("===================================[ Graphics Adapter / GPU ]");
  // This element stays open past the end of the function: BuildReport closes it after the
  // capability sections, which therefore lie inside it.
  w.X("\n\t<graphics_controller>");
  w.X("\n\t\t<renderer ");
  if (nvidia) {
    // SLI is derived from the counts: two GPUs seen as one logical GPU mean enabled, two seen as
    // two mean disabled.
    const bool sli = s.gpuCount != s.logicalGpuCount;
    w.T(sli ? "- SLI: enabled" : "- SLI: disabled");
    w.X(sli ? "\n\t\t\tsli=\"ON\"" : "\n\t\t\tsli=\"OFF\"");
  }
  if (ati) {
    // There is no logical count to compare with here, so two or more GPUs are enough.
    const bool crossFire = s.gpuCount >= 2;
    w.T(crossFire ? "- CrossFire: enabled" : "- CrossFire: disabled");
    w.X(crossFire ? "\n\t\t\tcrossfire=\"ON\"" : "\n\t\t\tcrossfire=\"OFF\"");
  }
  if (nvidia || ati) {
    w.T("- GPUs: %d", s.gpuCount);
    w.X("\n\t\t\tgpus=\"%d\"", s.gpuCount);
  }
  if (nvidia) {
    w.T("- Logical GPUs: %d", s.logicalGpuCount);
    w.X("\n\t\t\tlogical_gpus=\"%d\"", s.logicalGpuCount);
  }
  if (ati) {
    w.T("- Physical adapters: %d", s.atiPhysicalAdapterCount);
    w.X("\n\t\t\tphysical_adapters=\"%d\"", s.atiPhysicalAdapterCount);
  }
  w.T("- OpenGL Renderer: %s", s.glRenderer.c_str());
  w.X("\n\t\t\tmodel_from_opengl=\"%s\"", A(s.glRenderer).c_str());
  w.T("- Drivers Renderer: %s", s.driverRenderer.c_str());
  w.X("\n\t\t\tmodel_from_drivers=\"%s\"", A(s.driverRenderer).c_str());
  w.T("- DB Renderer: %s", s.dbRenderer.c_str());
  w.X("\n\t\t\tmodel_from_db=\"%s\"", A(s.dbRenderer).c_str());
  w.T("- Device Description: %s", s.deviceDescription.c_str());
  w.X("\n\t\t\tdevice_description=\"%s\"", A(s.deviceDescription).c_str());
  w.T("- Adapter String: %s", s.adapterString.c_str());
  w.X("\n\t\t\tadapter_string=\"%s\"", A(s.adapterString).c_str());
  w.T("- Vendor: %s", s.glVendor.c_str());
  w.X("\n\t\t\tvendor=\"%s\"", A(s.glVendor).c_str());
  // The four IDs are hexadecimal in the text, padded to four digits, but decimal in the XML: the
  // ID 4660 appears as 0x1234 and as "4660".
  w.T("- Vendor ID: 0x%.4X", static_cast<unsigned>(s.vendorId));
  w.X("\n\t\t\tvendor_id=\"%d\"", s.vendorId);
  w.T("- Device ID: 0x%.4X", static_cast<unsigned>(s.deviceId));
  w.X("\n\t\t\tdevice_id=\"%d\"", s.deviceId);
  w.T("- Sub device ID: 0x%.4X", static_cast<unsigned>(s.subDeviceId));
  w.X("\n\t\t\tsubdevice_id=\"%d\"", s.subDeviceId);
  w.T("- Sub vendor ID: 0x%.4X", static_cast<unsigned>(s.subVendorId));
  w.X("\n\t\t\tsubvendor_id=\"%d\"", s.subVendorId);
  // This first listing covers every level but goes to the text only; the levels for the XML are
  // written further down. Dividing by 100 gives MHz, so a stored 85000 is shown as 850.
  if (ati && s.atiPerfLevelsRead) {
    for (std::size_t i = 0; i < s.atiPerfLevels.size(); ++i) {
      const int level = static_cast<int>(i);
      w.T("- Perf Level %d - GPU: %d MHz", level, s.atiPerfLevels[i].engineClock / 100);
      w.T("- Perf Level %d - Memory: %d MHz", level, s.atiPerfLevels[i].memoryClock / 100);
    }
  }
  w.T("- Drivers Version: %s", s.driverVersion.c_str());
  w.X("\n\t\t\tdrivers=\"%s\"", A(s.driverVersion).c_str());
  // The Catalyst strings depend on their own flags, so a version that was not found leaves out its
  // line and its attribute altogether.
  if (ati && s.hasCatalystVersion) {
    w.T("- ATI Catalyst Version String: %s", s.catalystVersion.c_str());
    w.X("\n\t\t\tati_catalyst_string=\"%s\"", A(s.catalystVersion).c_str());
  }
  if (ati && s.hasCatalystReleaseVersion) {
    w.T("- ATI Catalyst Release Version String: %s", s.catalystReleaseVersion.c_str());
    w.X("\n\t\t\tati_catalyst_release_string=\"%s\"", A(s.catalystReleaseVersion).c_str());
  }
  w.T("- GPU Codename: %s", s.codename.c_str());
  w.X("\n\t\t\tgpu_codename=\"%s\"", A(s.codename).c_str());
  w.T("- GPU Unified Shader Processors: %d", s.unifiedShaders);
  w.X("\n\t\t\tgpu_unified_sp=\"%d\"", s.unifiedShaders);
  w.T("- GPU Vertex Shader Processors: %d", s.vertexShaders);
  w.X("\n\t\t\tgpu_vertex_sp=\"%d\"", s.vertexShaders);
  w.T("- GPU Pixel Shader Processors: %d", s.pixelShaders);
  w.X("\n\t\t\tgpu_pixel_sp=\"%d\"", s.pixelShaders);
  // One line serves both vendors, with the count taken from the field that belongs to the vendor.
  // Other vendors get 0, and a 0 leaves the line out.
  const std::int32_t smOrSimd = nvidia ? s.nvSmCount : ati ? s.amdSimdCount : 0;
  if (smOrSimd != 0) {
    w.T("- SM / SIMD: %d", smOrSimd);
    w.X("\n\t\t\tsimd=\"%d\"", smOrSimd);
  }
  if (nvidia && s.nvTpcCount != 0) {
    w.T("- TPC: %d", s.nvTpcCount);
    w.X("\n\t\t\ttpc=\"%d\"", s.nvTpcCount);
  }
  if (s.tdpWatts != 0) {
    w.T("- TPD (Watts): %d", s.tdpWatts);
    w.X("\n\t\t\ttdp=\"%d\"", s.tdpWatts);
  }
  w.T("- Video Memory Size: %s", format("%d MB", s.videoMemoryMB).c_str());
  w.X("\n\t\t\tvideo_memory_size_megabytes=\"%d\"", s.videoMemoryMB);
  const char* memoryType = MemoryTypeName(s.memoryTypeCode);
  w.T("- Video Memory Type: %s", memoryType);
  w.X("\n\t\t\tvideo_memory_type=\"%s\"", A(memoryType).c_str());
  if (nvidia) {
    // The level number is part of each attribute name, as in clock_gpu_level0, because XML forbids
    // repeating a name within one tag. The clock strings skip A() since nvClock returns only
    // digits with "MHz" or "N/A", which need no escaping.
    for (std::size_t i = 0; i < s.nvClockLevels.size(); ++i) {
      const int level = static_cast<int>(i);
      const std::string core = nvClock(s.nvClockLevels[i].gpuKHz);
      const std::string memory = nvClock(s.nvClockLevels[i].memoryKHz);
      const std::string shader = nvClock(s.nvClockLevels[i].shaderKHz);
      w.T("- Clocks level #%d: %s", level,
          format("Core: %s - Memory: %s - Shader: %s", core.c_str(), memory.c_str(), shader.c_str())
              .c_str());
      w.X("\n\t\t\tclock_gpu_level%d=\"%s\"", level, core.c_str());
      w.X("\n\t\t\tclock_memory_level%d=\"%s\"", level, memory.c_str());
      w.X("\n\t\t\tclock_shader_level%d=\"%s\"", level, shader.c_str());
    }
  }
  if (ati && s.atiPerfLevelsRead) {
    // Only the first three levels are written here, to both documents. Here the XML holds bare
    // numbers, whereas the NVIDIA clocks above carry their unit.
    for (std::size_t i = 0; i < s.atiPerfLevels.size() && i < 3; ++i) {
      const int level = static_cast<int>(i);
      const int gpu = s.atiPerfLevels[i].engineClock / 100;
      const int memory = s.atiPerfLevels[i].memoryClock / 100;
      w.T("- Clocks: %s",
          format("Level %d - GPU: %dMHz - Memory: %dMHz", level, gpu, memory).c_str());
      w.X("\n\t\t\tclock_gpu_level%d=\"%d\"", level, gpu);
      w.X("\n\t\t\tclock_memory_level%d=\"%d\"", level, memory);
    }
  }
  // The placeholder goes into both documents, so the attribute is present even when no BIOS string
  // was read.
  const std::string bios = s.bios.empty() ? std::string("***N.A.***") : s.bios;
  w.T("- BIOS String: %s", bios.c_str());
  w.X("\n\t\t\tbios_string=\"%s\"", A(bios).c_str());
  // Built once, so that both documents show the same text, for example "1920x1080 @ 60 Hz - 32
  // bpp".
  const std::string mode = format("%dx%d @ %d Hz - %d bpp", s.displayWidth, s.displayHeight,
                                  s.displayRefresh, s.displayBpp);
  w.T("- Current Display Mode: %s", mode.c_str());
  w.X("\n\t\t\tcur_display_mode=\"%s\"", A(mode).c_str());
  w.empty(2);
  // Ends the renderer tag; attributes for the adapter have to be written before this point.
  w.X("\n\t\t/>");
}

// ---- OpenGL GPU Capabilities ----
void openGlSection(Writer& w, const ReportSnapshot& s) {
  w.T("===================================[ OpenGL GPU Capabilities ]");
  w.X("\n\t\t<opengl_caps ");
  // With an empty version string the two documents differ: the text explains the problem, and the
  // XML falls back to "1.1" so that the attribute still holds a version number.
  if (!s.glVersionText.empty()) {
    w.T("- OpenGL Version: %s", s.glVersionText.c_str());
    w.X("\n\t\t\topengl_version=\"%s\"", A(s.glVersionText).c_str());
  } else {
    w.T("- OpenGL Version: ***N.A.*** - The graphics driver has returned a malformed string "
        "version!");
    w.X("\n\t\t\topengl_version=\"1.1\"");
  }
  const std::string glsl =
      s.glslVersionText.empty() ? std::string("Not Supported") : s.glslVersionText;
  w.T("- GLSL (OpenGL Shading Language) Version: %s", glsl.c_str());
  w.X("\n\t\t\tglsl_version=\"%s\"", A(glsl).c_str());
  // The limits come from a table shared with other consumers, which supplies the rows meant for
  // the report. Each row produces its own text line and its own XML attribute, so a row added
  // there for the report shows up in both without a change here.
  const Karvexnm::GlRowList rows = Karvexnm::GlRowsFor(Karvexnm::GlConsumer::Report);
  for (std::size_t i = 0; i < rows.count; ++i) {
    w.T("%s", Karvexnm::GlReportTextLine(*rows.rows[i], s.gl).c_str());
    w.X("%s", Karvexnm::GlReportXmlAttribute(*rows.rows[i], s.gl).c_str());
  }
  // Closes the tag after the last limit. The multisample and extension elements that follow are
  // its siblings, not its children.
  w.X("\n\t\t/>");
  // One line and one element per sample count, in the snapshot's order; an empty list writes
  // nothing.
  for (std::int32_t samples : s.msaaSamples) {
    w.T("- MSAA: %dX", samples);
    w.X("\n\t\t<msaa samples=\"%d\" />", samples);
  }
  // The three totals are read from the snapshot and not counted from the list below, so whoever
  // fills the snapshot has to keep them in step with the names.
  w.T("- OpenGL Extensions: %d extensions (GL=%d and WGL=%d)", s.extensionCount, s.glExtensionCount,
      s.wglExtensionCount);
  w.X("\n\t\t<opengl_extensions num_extensions=\"%d\" num_gl_extensions=\"%d\" "
      "num_wgl_extensions=\"%d\" >",
      s.extensionCount, s.glExtensionCount, s.wglExtensionCount);
  // The text report also shows the list marks, as plain characters. Only the XML copy of the name
  // is escaped, here as element content and not as an attribute value.
  for (const std::string& name : s.extensions) {
    w.T("    <li>%s</li>", name.c_str());
    w.X("\n\t\t\t<li>%s</li>", XmlValue(name.c_str(), XmlValueKind::Text).c_str());
  }
  w.X("\n\t\t</opengl_extensions>");
}

// ---- NVIDIA CUDA: the report's names for the CUDA page's properties ----
struct CudaReportRow {
  const char* label;    // text line "\t- <label>: <value><suffix>"
  const char* xmlName;  // attribute; a triple gives <name>_x, _y, _z
  // Used in the text line only, and brings its own leading space, as in " MB". In the XML the unit
  // is part of the attribute name instead.
  const char* suffix;
  CudaFieldRef field;  // the trait of the CUDA page with this field
};

// This and the three helpers below each set one member pointer, the one matching the field's type.
// cudaTraitFor relies on that to know which kind of field it is looking for.
CudaFieldRef cudaText(char (CudaDeviceRecord::*m)[128]) {
  CudaFieldRef f;
  f.text = m;
  return f;
}
CudaFieldRef cudaInt(std::int32_t CudaDeviceRecord::*m) {
  CudaFieldRef f;
  f.i32 = m;
  return f;
}
CudaFieldRef cudaBig(std::uint64_t CudaDeviceRecord::*m) {
  CudaFieldRef f;
  f.u64 = m;
  return f;
}
CudaFieldRef cudaTriple(std::int32_t (CudaDeviceRecord::*m)[3]) {
  CudaFieldRef f;
  f.i32x3 = m;
  return f;
}

// Finds the trait that describes the same record field, by comparing member pointers and not
// labels. The first match wins; null means that the CUDA traits do not cover the field, and the
// caller then skips the row.
const CudaDeviceTrait* cudaTraitFor(const CudaFieldRef& field) {
  std::size_t count = 0;
  const CudaDeviceTrait* traits = CudaDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const CudaFieldRef& f = traits[i].field;
    // The null tests are needed because two null member pointers compare equal: without them an
    // integer row would match the first trait that has no text field.
    if ((field.text != nullptr && f.text == field.text) ||
        (field.i32 != nullptr && f.i32 == field.i32) ||
        (field.u64 != nullptr && f.u64 == field.u64) ||
        (field.i32x3 != nullptr && f.i32x3 == field.i32x3)) {
      return &traits[i];
    }
  }
  return nullptr;
}

void cudaSection(Writer& w, const ReportSources& app) {
  using C = CudaDeviceRecord;
  // The order here is the order in the report. A row gives only the wording; how the value is
  // shown and what it is divided by come from the trait, so a suffix like " MB" is right only
  // while the trait's divisor yields that unit. The two rows that share max_threads_per_block do
  // not clash, as the triple adds _x, _y and _z.
  static const CudaReportRow kRows[] = {
      {"Device name", "name", "", cudaText(&C::name)},
      {"Compute Capability", "compute_capability", "", cudaInt(&C::computeMajor)},
      {"Total Memory", "total_memory_mb", " MB", cudaBig(&C::totalMemBytes)},
      {"Shader Clock Rate", "shader_clock_mhz", " MHz", cudaInt(&C::clockRateKhz)},
      {"Multiprocessors", "multiprocessors", "", cudaInt(&C::multiprocessorCount)},
      {"Warp Size", "warp_size", "", cudaInt(&C::warpSize)},
      {"Max Threads Per Block", "max_threads_per_block", "", cudaInt(&C::maxThreadsPerBlock)},
      {"Threads Per Block", "max_threads_per_block", "", cudaTriple(&C::maxThreadsDim)},
      {"Grid Size", "grid_size", "", cudaTriple(&C::maxGridSize)},
      {"Registers Per Block", "registers_per_block", "", cudaInt(&C::regsPerBlock)},
      {"Texture Alignment", "texture_alignment_bytes", " byte", cudaInt(&C::textureAlign)},
      {"Total Constant Memory", "total_constant_memory_kb", " Kb",
       cudaInt(&C::totalConstantMemory)},
  };
  const std::int32_t count = CudaDeviceCount(*app.compute);
  // Without a device the whole section is left out, heading and blank lines included.
  if (count == 0) return;
  w.empty(2);
  w.T("===================================[ NVIDIA CUDA Capabilities ]");
  w.X("\n\t\t<nvidia_cuda>");
  for (std::int32_t d = 0; d < count; ++d) {
    const CudaDeviceRecord* r = CudaDevice(*app.compute, d);
    // A skipped record leaves a gap in the device numbers, as d is printed as it is.
    if (r == nullptr) continue;
    w.T("- CUDA Device %d", d);
    w.X("\n\t\t<cuda_device ");
    for (const CudaReportRow& row : kRows) {
      const CudaDeviceTrait* t = cudaTraitFor(row.field);
      if (t == nullptr) continue;
      // A divisor of 0 or 1 means no scaling; turning 0 into 1 also prevents a division by zero.
      const std::uint64_t divisor = t->unit.divisor > 1 ? t->unit.divisor : 1;
      switch (t->show) {
        case CudaShow::Text: {
          const char* text = r->*t->field.text;
          w.T("\t- %s: %s%s", row.label, text, row.suffix);
          w.X("\n\t\t\t%s=\"%s\"", row.xmlName, A(text).c_str());
          break;
        }
        // Major and minor are separate fields: 3 and 5 print as "3.5". A trait without a minor
        // field prints ".0".
        case CudaShow::Version: {
          const int major = r->*t->field.i32;
          const int minor = t->field.minor != nullptr ? r->*t->field.minor : 0;
          w.T("\t- %s: %d.%d%s", row.label, major, minor, row.suffix);
          w.X("\n\t\t\t%s=\"%d.%d\"", row.xmlName, major, minor);
          break;
        }
        case CudaShow::Decimal: {
          // The division is done in 64 bits and the result is narrowed afterwards: 8,589,934,592
          // bytes with a divisor of 1,048,576 give 8192. Narrowing first would lose the high bits
          // and leave 0. For the signed field the divisor is cast to a signed type, as an unsigned
          // one would turn a negative value into a huge number.
          const std::int32_t value =
              t->field.u64 != nullptr
                  ? static_cast<std::int32_t>((r->*t->field.u64) / divisor)
                  : static_cast<std::int32_t>((r->*t->field.i32) /
                                              static_cast<std::int64_t>(divisor));
          w.T("\t- %s: %d%s", row.label, value, row.suffix);
          w.X("\n\t\t\t%s=\"%d\"", row.xmlName, value);
          break;
        }
        // A triple is one text line, such as "1024 x 1024 x 64", but three attributes in the XML.
        case CudaShow::Triple: {
          const std::int32_t(&v)[3] = r->*t->field.i32x3;
          w.T("\t- %s: %d x %d x %d%s", row.label, v[0], v[1], v[2], row.suffix);
          w.X("\n\t\t\t%s_x=\"%d\"", row.xmlName, v[0]);
          w.X("\n\t\t\t%s_y=\"%d\"", row.xmlName, v[1]);
          w.X("\n\t\t\t%s_z=\"%d\"", row.xmlName, v[2]);
          break;
        }
      }
    }
    w.X("\n\t\t />");
  }
  w.X("\n\t\t</nvidia_cuda>");
}

// ---- OpenCL: the report's names and units for the details dialog's properties ----
struct ClReportRow {
  cl_device_info param;
  const char* label;    // null: the trait's label
  const char* xmlName;  // null: the label
  const char* suffix;   // after the number in the text line
  bool decimal;         // shown as a number whatever the trait shows
};

// Rows are found by their param, so their order has no effect; the output follows the order of the
// trait table. A property without a row here is not printed. Rows with their own xmlName put the
// unit into the attribute name, and their suffix has to agree with the divisor in the trait. Only
// the execution capabilities row forces a plain number.
const ClReportRow kClRows[] = {
    {CL_DEVICE_NAME, nullptr, nullptr, "", false},
    {CL_DEVICE_VENDOR, nullptr, nullptr, "", false},
    {CL_DRIVER_VERSION, nullptr, nullptr, "", false},
    {CL_DEVICE_PROFILE, nullptr, nullptr, "", false},
    {CL_DEVICE_VERSION, nullptr, nullptr, "", false},
    {CL_DEVICE_TYPE, nullptr, nullptr, "", false},
    {CL_DEVICE_VENDOR_ID, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_COMPUTE_UNITS, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_CLOCK_FREQUENCY, nullptr, "CL_DEVICE_MAX_CLOCK_FREQUENCY_MHZ", "MHz", false},
    {CL_DEVICE_COMPUTE_CAPABILITY_MAJOR_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_COMPUTE_CAPABILITY_MINOR_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_REGISTERS_PER_BLOCK_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_WARP_SIZE_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_GPU_OVERLAP_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_KERNEL_EXEC_TIMEOUT_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_INTEGRATED_MEMORY_NV, nullptr, nullptr, "", false},
    {CL_DEVICE_ADDRESS_BITS, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_MEM_ALLOC_SIZE, nullptr, "CL_DEVICE_MAX_MEM_ALLOC_SIZE_KB", "KB", false},
    {CL_DEVICE_GLOBAL_MEM_SIZE, nullptr, "CL_DEVICE_GLOBAL_MEM_SIZE_MB", "MB", false},
    {CL_DEVICE_MAX_PARAMETER_SIZE, nullptr, nullptr, "", false},
    {CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE, nullptr, nullptr, " Bytes", false},
    {CL_DEVICE_GLOBAL_MEM_CACHE_SIZE, nullptr, nullptr, "KB", false},
    {CL_DEVICE_ERROR_CORRECTION_SUPPORT, nullptr, nullptr, "", false},
    {CL_DEVICE_LOCAL_MEM_TYPE, nullptr, nullptr, "", false},
    {CL_DEVICE_LOCAL_MEM_SIZE, nullptr, "CL_DEVICE_LOCAL_MEM_SIZE_KB", "KB", false},
    {CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, nullptr, "CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE_KB", "KB",
     false},
    {CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_WORK_ITEM_SIZES, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_WORK_GROUP_SIZE, nullptr, nullptr, "", false},
    {CL_DEVICE_EXECUTION_CAPABILITIES, "CL_EXEC_NATIVE_KERNEL", nullptr, "", true},
    {CL_DEVICE_IMAGE_SUPPORT, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_READ_IMAGE_ARGS, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_WRITE_IMAGE_ARGS, nullptr, nullptr, "", false},
    {CL_DEVICE_IMAGE2D_MAX_WIDTH, nullptr, nullptr, "", false},
    {CL_DEVICE_IMAGE2D_MAX_HEIGHT, nullptr, nullptr, "", false},
    {CL_DEVICE_IMAGE3D_MAX_WIDTH, nullptr, nullptr, "", false},
    {CL_DEVICE_IMAGE3D_MAX_HEIGHT, nullptr, nullptr, "", false},
    {CL_DEVICE_IMAGE3D_MAX_DEPTH, nullptr, nullptr, "", false},
    {CL_DEVICE_MAX_SAMPLERS, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT, nullptr, nullptr, "", false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE, nullptr, nullptr, "", false},
};

// Null is a normal result: clDevice takes it to mean that the property does not belong in this
// list.
const ClReportRow* clRowFor(cl_device_info param) {
  for (const ClReportRow& row : kClRows) {
    if (row.param == param) return &row;
  }
  return nullptr;
}

// The value of one property as the report shows it (without the text's unit).
std::string clValue(const ClDeviceTrait& t, const ClReportRow& row, const OpenClDeviceRecord& r) {
  const std::uint64_t divisor = t.unit.divisor > 1 ? t.unit.divisor : 1;
  // Comes before the switch so that the row's choice overrides the trait's way of showing the
  // value.
  if (row.decimal) return format("%d", static_cast<std::int32_t>(ClTraitNumber(t, r) / divisor));
  switch (t.show) {
    case ClShow::Text:
      // A property without text becomes an empty string, because building a std::string from a
      // null pointer is undefined.
      return ClTraitText(t, r) != nullptr ? std::string(ClTraitText(t, r)) : std::string();
    case ClShow::Hex4:
      return format("0x%.4X", static_cast<unsigned>(ClTraitNumber(t, r)));
    case ClShow::YesNo:
      return ClTraitNumber(t, r) != 0 ? "YES" : "NO";
    // The words are written to a local buffer, which is copied into the returned string before it
    // goes out of scope.
    case ClShow::TypeWords: {
      char words[64];
      FormatClDeviceTypeWords(ClTraitNumber(t, r), words, sizeof words);
      return words;
    }
    // Three sizes print as "[1024 ; 1024 ; 64]". A trait that has no such field gives an empty
    // value.
    case ClShow::Bracketed: {
      if (t.field.u32x3 == nullptr) return std::string();
      const std::uint32_t(&v)[3] = r.*t.field.u32x3;
      return format("[%d ; %d ; %d]", static_cast<std::int32_t>(v[0]),
                    static_cast<std::int32_t>(v[1]), static_cast<std::int32_t>(v[2]));
    }
    // These kinds leave the switch for the shared decimal return below. Listing them, with no
    // default, lets the compiler warn when a new kind is added and not handled here.
    case ClShow::Decimal:
    case ClShow::QueueFlags:
    case ClShow::ExtensionList:
      break;
  }
  return format("%d", static_cast<std::int32_t>(ClTraitNumber(t, r) / divisor));
}

void clDevice(Writer& w, const OpenClDeviceRecord& r) {
  w.X("\n\t\t\t<device ");
  w.empty(1);
  // Properties marked nvidiaOnly are printed only if the device lists this extension. For other
  // devices the lines are left out, so no value is shown for something the device does not offer.
  const bool nvidiaAttributes = ClExtensionListed(r.extensions, "cl_nv_device_attribute_query");
  std::size_t count = 0;
  const ClDeviceTrait* traits = ClDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const ClDeviceTrait& t = traits[i];
    const ClReportRow* row = clRowFor(t.param);
    if (row == nullptr) continue;  // queue properties; the extensions come last
    if (t.nvidiaOnly && !nvidiaAttributes) continue;
    // The label falls back to the trait's, and the XML name falls back to the label. For
    // CL_DEVICE_GLOBAL_MEM_SIZE the attribute becomes CL_DEVICE_GLOBAL_MEM_SIZE_MB while the text
    // keeps the trait's label and ends in "MB". A label used for lack of an xmlName becomes an
    // attribute name, so it must not contain spaces.
    const char* label = row->label != nullptr ? row->label : t.label;
    const char* xmlName = row->xmlName != nullptr ? row->xmlName : label;
    const std::string value = clValue(t, *row, r);
    w.T("\t- %s: %s%s", label, value.c_str(), row->suffix);
    w.X("\n\t\t\t\t%s=\"%s\"", xmlName, A(value).c_str());
  }
  const int extensions = static_cast<int>(r.extensions.size());
  w.T("\t- CL_DEVICE_EXTENSIONS: %d", extensions);
  w.X("\n\t\t\t\tCL_DEVICE_EXTENSIONS=\"%d\"", extensions);
  // The device tag ends here, so the extensions element follows it as a sibling. A device without
  // extensions keeps its count of 0 but gets no list.
  w.X("\n\t\t\t />");
  if (extensions == 0) return;
  w.T("\t- Extensions:");
  w.X("\n\t\t\t\t<extensions>");
  for (const Karvexnm::ExtensionName& e : r.extensions) {
    w.T("\t\t- %s", e.text);
    w.X("\n\t\t\t\t\t<li>\"%s\"</li>", XmlValue(e.text, XmlValueKind::Text).c_str());
  }
  w.X("\n\t\t\t\t</extensions>");
}

void openClSection(Writer& w, const ReportSources& app) {
  const std::int32_t platforms = ClPlatformCount(*app.compute);
  // Without a platform the section is left out of both documents.
  if (platforms == 0) return;
  w.empty(2);
  w.T("===================================[ OpenCL Capabilities ]");
  // The count includes platforms whose record turns out to be null and is skipped below, so it can
  // exceed the number of platform elements.
  w.X("\n\t\t<opencl num_platforms=\"%d\">", platforms);
  w.T("- Num OpenCL platforms: %d", platforms);
  for (std::int32_t p = 0; p < platforms; ++p) {
    const OpenClPlatformRecord* platform = ClPlatform(*app.compute, p);
    if (platform == nullptr) continue;
    const int devices = static_cast<int>(platform->deviceCount);
    w.X("\n\t\t<platform ");
    w.T("- Name: %s", platform->name);
    w.X("\n\t\t\tname=\"%s\"", A(platform->name).c_str());
    w.T("- Version: %s", platform->version);
    w.X("\n\t\t\tversion=\"%s\"", A(platform->version).c_str());
    w.T("- Profile: %s", platform->profile);
    w.X("\n\t\t\tprofile=\"%s\"", A(platform->profile).c_str());
    w.T("- Vendor: %s", platform->vendor);
    w.X("\n\t\t\tvendor=\"%s\"", A(platform->vendor).c_str());
    w.T("- Num devices: %d", devices);
    w.X("\n\t\t\tdevices=\"%d\"", devices);
    // The platform tag is closed before its devices are written. The device elements are therefore
    // not nested in it; a reader has to assign them to the platform that comes before them.
    w.X("\n\t\t />");
    for (std::int32_t d = 0; d < devices; ++d) {
      const OpenClDeviceRecord* device = ClDevice(*app.compute, p, d);
      // A null device is passed over, though the devices attribute above still counts it.
      if (device != nullptr) clDevice(w, *device);
    }
  }
  w.X("\n\t\t</opencl>");
}

// ---- Misc. ----
void miscSection(Writer& w, const ReportSnapshot& s) {
  w.empty(2);
  // The heading is written for every vendor and has no XML counterpart. For vendors other than
  // kind 1 it is all that this section prints.
  w.T("===================================[ Misc. ]");
  if (s.vendorKind != 1) return;
  if (s.threadControl.keyFound) {
    w.X("\n\t\t<OGL_ThreadControl ");
    // A key that exists but whose value could not be read counts as 0 and is reported as
    // Auto-Select, as is any value other than 1 and 2. Without the key nothing is written.
    const std::uint32_t v = s.threadControl.valueRead ? s.threadControl.value : 0;
    if (v == 1) {
      w.T("- NVIDIA OGL_ThreadControl: Enabled");
      w.X("state=\"Enabled\" />");
    } else if (v == 2) {
      w.T("- NVIDIA OGL_ThreadControl: Disabled");
      w.X("state=\"Disabled\" />");
    } else {
      w.T("- NVIDIA OGL_ThreadControl: Auto-Select");
      w.X("state=\"Auto-Select\" />");
    }
  }
  const ReportNvControlPanel& c = s.controlPanel;
  // The temperature decides for the whole block: at 0 the control panel section is left out, even
  // if other fields are filled.
  if (c.coreTemperature == 0) return;
  w.empty(2);
  w.T("===================================[ NVIDIA Control Panel ]");
  w.X("\n\t\t<NVIDIA_CPL ");
  w.T("- NVIDIA CPL: Core Temperature: %d degrees", c.coreTemperature);
  w.X("\n\t\t\tcore_temperature=\"%d\"", c.coreTemperature);
  // Each of the next four texts is optional, and an empty one drops its line and its attribute
  // together. The numbers and the SLI mode after them are written whatever they hold.
  if (!c.adapterName.empty()) {
    w.T("- NVIDIA CPL: Display Adapter: %s", c.adapterName.c_str());
    w.X("\n\t\t\tdisplay_adapter=\"%s\"", A(c.adapterName).c_str());
  }
  if (!c.boardFamily.empty()) {
    w.T("- NVIDIA CPL: Display Board: [%s]", c.boardFamily.c_str());
    w.X("\n\t\t\tdisplay_board=\"[%s]\"", A(c.boardFamily).c_str());
  }
  if (!c.driverText.empty()) {
    w.T("- NVIDIA CPL: Display Driver: %s", c.driverText.c_str());
    w.X("\n\t\t\tdisplay_driver=\"%s\"", A(c.driverText).c_str());
  }
  if (!c.busMode.empty()) {
    w.T("- NVIDIA CPL: Bus Mode: %s", c.busMode.c_str());
    w.X("\n\t\t\tbus_mode=\"%s\"", A(c.busMode).c_str());
  }
  w.T("- NVIDIA CPL: Bus transfer rate: %dX", c.busRate);
  w.X("\n\t\t\tbus_transfert_rate=\"%d\"", c.busRate);
  w.T("- NVIDIA CPL: Video Memory Size: %d MBytes", c.videoMemoryMB);
  w.X("\n\t\t\tvideo_memory_size=\"%d\"", c.videoMemoryMB);
  w.T("- NVIDIA CPL: Number of GPUs: %d", c.gpuCount);
  w.X("\n\t\t\tnum_gpus=\"%d\"", c.gpuCount);
  w.T("- NVIDIA CPL: Number of SLI GPUs: %d", c.sliGpuCount);
  w.X("\n\t\t\tnum_sli_gpus=\"%d\"", c.sliGpuCount);
  w.T("- NVIDIA CPL: SLI rendering mode: %s", c.sliMode.c_str());
  w.X("\n\t\t\tsli_rendering_mode=\"%s\"", A(c.sliMode).c_str());
  w.X("\n\t\t/>");
}

// ---- Related links ----
void linkSections(Writer& w, const ReportSnapshot& s, const ReportSources& app) {
  // A null table leaves its section out, whereas a table without rows still gives the heading and
  // an empty element.
  if (app.driverLinks != nullptr) {
    w.empty(2);
    w.T("===================================[ Related Graphics Drivers ]");
    w.X("\n\t<graphics_drivers>");
    const std::int32_t rows = WebLinkRowCount(app.driverLinks);
    for (std::int32_t i = 0; i < rows; ++i) {
      const char* address = app.driverLinks->rows[i].second;
      // A row without an address still gets its line, but as an empty string, because passing null
      // to "%s" is undefined.
      if (address == nullptr) address = "";
      w.T("- %s", address);
      w.X("\n\t\t<driver url=\"%s\" />", A(address).c_str());
    }
    w.X("\n\t</graphics_drivers>");
  }
  if (app.reviewLinks != nullptr) {
    w.empty(2);
    w.T("===================================[ Related Graphics Cards Reviews ]");
    w.X("\n\t<graphics_cards_reviews>");
    // Unlike the driver links, which are all listed, the reviews are filtered by a subject made
    // from the model name and the OpenGL renderer.
    const std::string subject = ReviewSubject(s.modelName.c_str(), s.glRenderer.c_str());
    for (const WebLinkRow* row : MatchingReviewRows(app.reviewLinks, subject)) {
      const char* address = row->second != nullptr ? row->second : "";
      w.T("- %s", address);
      w.X("\n\t\t\t<review url=\"%s\" />", A(address).c_str());
    }
    w.X("\n\t</graphics_cards_reviews>");
  }
}

}  // namespace

// Returns both documents for one snapshot. app.compute is dereferenced without a test whenever a
// driver is present, so the caller must set it; the Vulkan source and both link tables may be
// null. The program name, version and home page at the top go to the text only, and the XML begins
// with the system element, without a declaration or a root of its own.
ReportDocuments BuildReport(const ReportSnapshot& s, const ReportSources& app) {
  ReportDocuments d;
  Writer w(d);
  w.T("%s", kReportFrameLine);
  w.T("%s v%d.%d.%d", kProgramName, kVersionMajor, kVersionMinor, kVersionPatch);
  w.T("%s", s.homePageAddress.c_str());
  w.T("%s", kReportFrameLine);
  w.empty(2);
  systemSection(w, s);
  // This return comes before adapterSection opens the graphics_controller element, so there is
  // nothing to close on this path.
  if (!s.hasDriver) {
    noDriverSection(w, s);
    return d;
  }
  adapterSection(w, s);
  openGlSection(w, s);
  cudaSection(w, app);
  openClSection(w, app);
  // The Vulkan part appends to the two strings directly and not through the Writer. That works in
  // any position because the Writer keeps no buffer of its own.
  if (app.vulkan != nullptr) AppendVulkanReport(*app.vulkan, d.text, d.xml);
  if (app.isVistaOrLater == 0) miscSection(w, s);
  // Has to stay after the last section that belongs to the adapter and before the links, which are
  // written next to this element and not inside it.
  w.X("\n\t</graphics_controller>");
  linkSections(w, s, app);
  return d;
}
