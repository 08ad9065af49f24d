/*
 * Builds the report as a tree of JSON values, one function per top-level section, and turns it
 * into text only at the end. BuildReportJson runs the section functions in turn and moves their
 * results into the document. A value that is not known becomes null rather than a misleading 0 or
 * empty string, while the adapter and GPU lists become empty arrays when there is no driver.
 * OpenGL capabilities and Vulkan limits and features are driven by the library's trait tables, so
 * their keys come from the table rows. Snapshot and environment texts pass through the converter
 * held in Builder; Vulkan names are converted as Windows-1252 whatever converter the caller gave.
 */
#include "orvanta/app/report/report_json.h"

#include <cstdio>
#include <cstring>

#include "karvex/code_page_text.h"
#include "karvex/opengl_capability_table.h"
#include "karvex/vulkan_traits.h"

namespace {

using J = JsonValue;

// Carries the caller's text converter through the section functions. BuildReportJson fills it with
// a non-null pointer, which text() needs because it calls the converter unchecked.
struct Builder {
  ReportTextConverter toUtf8;

  // A text of the code page; empty is null.
  J text(const std::string& s) const { return s.empty() ? J::null() : J::string(toUtf8(s)); }
  // A C string of the code page from a fixed buffer.
  J text(const char* s, std::size_t size) const {
    // strnlen stops at the buffer's size, so a buffer filled to its last byte with no terminator
    // is not read past its end.
    return text(std::string(s, strnlen(s, size)));
  }
  // A count or size the library gives as 0 when it does not know it.
  static J known(std::int64_t v) { return v > 0 ? J::integer(v) : J::null(); }
};

// Keeps the low 16 bits and pads to four upper-case digits: 0x10DE gives "10DE", 0x1F gives
// "001F". The mask also limits the output to four characters, which fit the buffer.
std::string hex4(std::int32_t v) {
  char t[8];
  std::snprintf(t, sizeof t, "%04X", static_cast<unsigned>(v) & 0xFFFFu);
  return t;
}

// An id of 0 or below counts as not known and becomes null. The test is on the whole value, before
// hex4 masks it.
J pciId(std::int32_t v) { return v > 0 ? J::string(hex4(v)) : J::null(); }

J toolObject(const ReportJsonEnvironment& env, const Builder& b) {
  J t = J::object();
  t.set("name", b.text(env.toolName));
  t.set("version", b.text(env.toolVersion));
  t.set("build", b.text(env.toolBuild));
  t.set("bitness", env.bitness > 0 ? J::integer(env.bitness) : J::null());
  return t;
}

// Three states from one integer: negative is null, 0 is false, anything else is true.
J triState(std::int32_t v) { return v < 0 ? J::null() : J::boolean(v != 0); }

J environmentObject(const ReportJsonEnvironment& env, const Builder& b) {
  J os = J::object();
  os.set("name", b.text(env.osName));
  os.set("version", b.text(env.osVersion));
  os.set("build", b.text(env.osBuild));
  os.set("architecture", b.text(env.architecture));
  os.set("wow64", triState(env.wow64));
  J e = J::object();
  e.set("os", std::move(os));
  e.set("wine", b.text(env.wineVersion));
  e.set("software_renderer", triState(env.softwareRenderer));
  return e;
}

J systemObject(const ReportSnapshot& s, const Builder& b) {
  J cpu = J::object();
  cpu.set("name", b.text(s.cpuName));
  cpu.set("clock_mhz", Builder::known(s.cpuSpeedMhz));
  cpu.set("cores", Builder::known(s.cpuCores));
  // Zero is a legal family, model or stepping, so known() would lose it. The CPU name decides:
  // with a name, stepping 0 is written as 0; without one, 0 is null, but a nonzero number is still
  // written.
  cpu.set("family", s.cpuName.empty() && s.cpuFamily == 0 ? J::null() : J::integer(s.cpuFamily));
  cpu.set("model", s.cpuName.empty() && s.cpuModel == 0 ? J::null() : J::integer(s.cpuModel));
  cpu.set("stepping",
          s.cpuName.empty() && s.cpuStepping == 0 ? J::null() : J::integer(s.cpuStepping));
  J memory = J::object();
  memory.set("physical_kb", Builder::known(s.physicalMemoryKB));
  J sys = J::object();
  sys.set("cpu", std::move(cpu));
  sys.set("memory", std::move(memory));
  sys.set("display", [&] {
    J d = J::object();
    d.set("width", Builder::known(s.displayWidth));
    d.set("height", Builder::known(s.displayHeight));
    d.set("refresh_hz", Builder::known(s.displayRefresh));
    d.set("bits_per_pixel", Builder::known(s.displayBpp));
    return d;
  }());
  return sys;
}

// Kinds other than 1 to 3, 0 included, share the name "other", so the key holds a string for any
// input.
const char* vendorKindName(std::int32_t kind) {
  switch (kind) {
    case 1: return "nvidia";
    case 2: return "amd";
    case 3: return "s3";
    default: return "other";
  }
}

// The list has one element or none, since the snapshot describes a single adapter. Without a
// driver it is an empty array, not null, so a reader can loop over it unchecked.
J adaptersArray(const ReportSnapshot& s, const Builder& b) {
  J list = J::array();
  if (!s.hasDriver) return list;
  J a = J::object();
  a.set("description", b.text(s.deviceDescription));
  a.set("adapter_string", b.text(s.adapterString));
  a.set("vendor_id", pciId(s.vendorId));
  a.set("device_id", pciId(s.deviceId));
  a.set("subsystem_vendor_id", pciId(s.subVendorId));
  a.set("subsystem_device_id", pciId(s.subDeviceId));
  a.set("vendor_kind", J::string(vendorKindName(s.vendorKind)));
  list.push(std::move(a));
  return list;
}

J gpusArray(const ReportSnapshot& s, const Builder& b) {
  J list = J::array();
  if (!s.hasDriver) return list;
  J g = J::object();
  // The model name comes first and the driver's renderer string stands in when it is empty; if
  // both are empty the name is null.
  g.set("name", b.text(s.modelName.empty() ? s.driverRenderer : s.modelName));
  g.set("renderer", b.text(s.glRenderer));
  g.set("vendor_id", pciId(s.vendorId));
  g.set("device_id", pciId(s.deviceId));
  g.set("subsystem_vendor_id", pciId(s.subVendorId));
  g.set("subsystem_device_id", pciId(s.subDeviceId));
  g.set("codename", b.text(s.codename));
  J units = J::object();
  // The unit counts of different vendors stand side by side; those the snapshot leaves at 0 come
  // out as null, and the keys stay the same for any card.
  units.set("unified_shaders", Builder::known(s.unifiedShaders));
  units.set("vertex_shaders", Builder::known(s.vertexShaders));
  units.set("pixel_shaders", Builder::known(s.pixelShaders));
  units.set("nvidia_sm", Builder::known(s.nvSmCount));
  units.set("nvidia_tpc", Builder::known(s.nvTpcCount));
  units.set("amd_simd", Builder::known(s.amdSimdCount));
  g.set("units", std::move(units));
  J memory = J::object();
  memory.set("size_mb", Builder::known(s.videoMemoryMB));
  memory.set("type_code", Builder::known(s.memoryTypeCode));
  g.set("memory", std::move(memory));
  g.set("tdp_watts", Builder::known(s.tdpWatts));
  g.set("bios", b.text(s.bios));
  J driver = J::object();
  driver.set("version", b.text(s.driverVersion));
  driver.set("date", J::null());  // the snapshot holds no driver date
  driver.set("catalyst_version", s.hasCatalystVersion ? b.text(s.catalystVersion) : J::null());
  driver.set("catalyst_release",
             s.hasCatalystReleaseVersion ? b.text(s.catalystReleaseVersion) : J::null());
  g.set("driver", std::move(driver));
  J levels = J::array();
  // Both vendors' levels go into one array in snapshot order, NVIDIA ones first, with the same
  // three keys.
  for (const ReportNvClockLevel& l : s.nvClockLevels) {
    J level = J::object();
    level.set("gpu_khz", Builder::known(l.gpuKHz));
    level.set("memory_khz", Builder::known(l.memoryKHz));
    level.set("shader_khz", Builder::known(l.shaderKHz));
    levels.push(std::move(level));
  }
  if (s.atiPerfLevelsRead) {
    for (const ReportAtiPerfLevel& l : s.atiPerfLevels) {
      J level = J::object();
      // The stored clock is multiplied by 10 to give kHz: 85000 becomes 850000, that is 850 MHz.
      // The cast comes before the multiplication so that the product is formed in 64 bits.
      level.set("gpu_khz", Builder::known(static_cast<std::int64_t>(l.engineClock) * 10));
      level.set("memory_khz", Builder::known(static_cast<std::int64_t>(l.memoryClock) * 10));
      level.set("shader_khz", J::null());
      levels.push(std::move(level));
    }
  }
  g.set("performance_levels", std::move(levels));
  J sensors = J::object();
  // known() applies here too, so a reading of 0 or below is written as null.
  sensors.set("core_temperature_c",
              Builder::known(s.controlPanel.coreTemperature));
  g.set("sensors", std::move(sensors));
  list.push(std::move(g));
  return list;
}

J openglObject(const ReportSnapshot& s, const Builder& b) {
  J gl = J::object();
  // The section is null only when both the driver and the version text are missing. With either
  // one present the object is written, with null for the texts that are empty.
  if (!s.hasDriver && s.glVersionText.empty()) return J::null();
  gl.set("version", b.text(s.glVersionText));
  gl.set("vendor", b.text(s.glVendor));
  gl.set("renderer", b.text(s.glRenderer));
  gl.set("glsl", b.text(s.glslVersionText));
  J limits = J::object();
  J flags = J::object();
  std::size_t count = 0;
  // The row's kind picks the object and the JSON type, and its glName becomes the key. These
  // values do not pass through known(), so a limit of 0 is written as 0.
  const Karvexnm::GlCapabilityRow* rows = Karvexnm::GlCapabilityRows(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const Karvexnm::GlCapabilityRow& row = rows[i];
    switch (row.kind) {
      case Karvexnm::GlCapKind::Flag:
        flags.set(row.glName, J::boolean(Karvexnm::GlCapabilityValue(row, s.gl) != 0.0));
        break;
      case Karvexnm::GlCapKind::Text:
        break;  // vendor, renderer and GLSL are above
      case Karvexnm::GlCapKind::Float:
        limits.set(row.glName,
                   J::realFromFloat(static_cast<float>(Karvexnm::GlCapabilityValue(row, s.gl))));
        break;
      // Kinds without a case of their own are written as integers; the cast drops any fraction.
      default:
        limits.set(row.glName,
                   J::integer(static_cast<std::int64_t>(Karvexnm::GlCapabilityValue(row, s.gl))));
        break;
    }
  }
  gl.set("limits", std::move(limits));
  gl.set("flags", std::move(flags));
  J samples = J::array();
  for (std::int32_t n : s.msaaSamples) samples.push(J::integer(n));
  gl.set("multisample_modes", std::move(samples));
  J extensions = J::array();
  J wgl = J::array();
  // The prefix decides the list: "WGL_ARB_multisample" goes to wgl_extensions,
  // "GL_ARB_multisample" to extensions. Order within each list is kept. A name shorter than four
  // characters simply does not match.
  for (const std::string& name : s.extensions) {
    (name.compare(0, 4, "WGL_") == 0 ? wgl : extensions).push(J::string(b.toUtf8(name)));
  }
  gl.set("extensions", std::move(extensions));
  gl.set("wgl_extensions", std::move(wgl));
  return gl;
}

// ---- Vulkan: the structures' own member names ----

J extensionList(const std::vector<Karvexnm::VulkanExtension>& list, const char* versionKey) {
  J a = J::array();
  for (const Karvexnm::VulkanExtension& e : list) {
    J x = J::object();
    // The version key also chooses the name key: "implementationVersion" marks a list of layers,
    // any other key a list of extensions. Both kinds arrive in the same record type.
    x.set(std::strcmp(versionKey, "implementationVersion") == 0 ? "layerName" : "extensionName",
          J::string(Cp1252ToUtf8(e.name)));
    x.set(versionKey, J::integer(e.specVersion));
    a.push(std::move(x));
  }
  return a;
}

// Reads element i of a limit from the raw bytes of the structure. Elements lie one after another,
// so for a 32-bit type i = 2 reads 8 bytes past t.offset. memcpy into a local of the exact type
// avoids alignment and aliasing trouble. The caller must keep i below the trait's count.
J limitElement(const Karvexnm::VulkanLimitTrait& t, const unsigned char* base, std::size_t i) {
  using Karvexnm::VkLimitType;
  switch (t.type) {
    case VkLimitType::U32: {
      std::uint32_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::integer(v);
    }
    // The sample counts are a bit mask and stay one integer: 1, 2, 4 and 8 samples together give
    // 15.
    case VkLimitType::SampleCounts: {
      std::uint32_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::integer(v);
    }
    case VkLimitType::Bool32: {
      std::uint32_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::boolean(v != 0);
    }
    case VkLimitType::I32: {
      std::int32_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::integer(v);
    }
    case VkLimitType::U64: {
      std::uint64_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      // Beyond int64 only as a real (JSON readers take numbers as doubles).
      return v > 0x7FFFFFFFFFFFFFFFull ? J::real(static_cast<double>(v))
                                       : J::integer(static_cast<std::int64_t>(v));
    }
    // size_t is 4 or 8 bytes depending on the build, as is the member in the structure, so a
    // fixed-width type would misread one of them.
    case VkLimitType::Size: {
      std::size_t v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::integer(static_cast<std::int64_t>(v));
    }
    case VkLimitType::F32: {
      float v;
      std::memcpy(&v, base + t.offset + i * sizeof v, sizeof v);
      return J::realFromFloat(v);
    }
  }
  // Reached only for a type value with no case above.
  return J::null();
}

J vulkanLimits(const VkPhysicalDeviceLimits& limits) {
  J o = J::object();
  std::size_t count = 0;
  const Karvexnm::VulkanLimitTrait* traits = Karvexnm::VulkanLimitTraits(&count);
  // The trait offsets count from the start of the limits structure, so the base must be that
  // structure and not the device properties around it.
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&limits);
  for (std::size_t i = 0; i < count; ++i) {
    const Karvexnm::VulkanLimitTrait& t = traits[i];
    // A single value is written bare, an array limit as a JSON array. The choice follows the
    // table's count, so a key keeps its shape from device to device.
    if (t.count <= 1) {
      o.set(t.name, limitElement(t, base, 0));
    } else {
      J a = J::array();
      for (std::size_t e = 0; e < t.count; ++e) a.push(limitElement(t, base, e));
      o.set(t.name, std::move(a));
    }
  }
  return o;
}

// Written as an array of numbers from 0 to 255, one per byte, not as a hex string.
J uuid(const std::uint8_t* bytes, std::size_t n) {
  J a = J::array();
  for (std::size_t i = 0; i < n; ++i) a.push(J::integer(bytes[i]));
  return a;
}

J vulkanDevice(const Karvexnm::VulkanDeviceRecord& d) {
  const VkPhysicalDeviceProperties& p = d.properties;
  J props = J::object();
  props.set("apiVersion", J::string(Karvexnm::formatVulkanApiVersion(p.apiVersion)));
  // The vendor id goes along because vendors pack the driver version's bits differently.
  props.set("driverVersion",
            J::string(Karvexnm::formatVulkanDriverVersion(p.vendorID, p.driverVersion)));
  props.set("vendorID", J::integer(p.vendorID));
  props.set("deviceID", J::integer(p.deviceID));
  props.set("deviceType",
            J::string(std::string("VK_PHYSICAL_DEVICE_TYPE_") +
                      Karvexnm::vulkanDeviceTypeName(p.deviceType)));
  props.set("deviceName",
            J::string(Cp1252ToUtf8(std::string(p.deviceName, strnlen(p.deviceName, sizeof p.deviceName)))));
  props.set("pipelineCacheUUID", uuid(p.pipelineCacheUUID, VK_UUID_SIZE));
  J sparse = J::object();
  sparse.set("residencyStandard2DBlockShape", J::boolean(p.sparseProperties.residencyStandard2DBlockShape != 0));
  sparse.set("residencyStandard2DMultisampleBlockShape",
             J::boolean(p.sparseProperties.residencyStandard2DMultisampleBlockShape != 0));
  sparse.set("residencyStandard3DBlockShape", J::boolean(p.sparseProperties.residencyStandard3DBlockShape != 0));
  sparse.set("residencyAlignedMipSize", J::boolean(p.sparseProperties.residencyAlignedMipSize != 0));
  sparse.set("residencyNonResidentStrict", J::boolean(p.sparseProperties.residencyNonResidentStrict != 0));
  props.set("sparseProperties", std::move(sparse));

  J dev = J::object();
  dev.set("properties", std::move(props));
  dev.set("limits", vulkanLimits(p.limits));
  if (d.hasDriverProperties) {
    J drv = J::object();
    drv.set("driverID", J::integer(d.driver.driverID));
    drv.set("driverName", J::string(Cp1252ToUtf8(std::string(d.driver.driverName, strnlen(d.driver.driverName, sizeof d.driver.driverName)))));
    drv.set("driverInfo", J::string(Cp1252ToUtf8(std::string(d.driver.driverInfo, strnlen(d.driver.driverInfo, sizeof d.driver.driverInfo)))));
    char conformance[32];
    std::snprintf(conformance, sizeof conformance, "%u.%u.%u.%u", d.driver.conformanceVersion.major,
                  d.driver.conformanceVersion.minor, d.driver.conformanceVersion.subminor,
                  d.driver.conformanceVersion.patch);
    drv.set("conformanceVersion", J::string(conformance));
    dev.set("driverProperties", std::move(drv));
  } else {
    dev.set("driverProperties", J::null());
  }
  // Features by structure; a structure the device did not give is null.
  J features = J::object();
  std::size_t count = 0;
  const Karvexnm::VulkanFeatureTrait* traits = Karvexnm::VulkanFeatureTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    // Rows are grouped under the name of their feature structure. Values of -1, 1 and 0 for three
    // rows of one structure would give null, then an object with the first flag true, then the
    // same object with a second flag false.
    const char* set = Karvexnm::vulkanFeatureSetName(traits[i].set);
    const int value = Karvexnm::vulkanFeatureValue(traits[i], d);
    const JsonValue* existing = features.find(set);
    // A negative value means the device did not give the structure. The null is set only where the
    // key is absent, so it cannot overwrite flags already collected.
    if (value < 0) {
      if (existing == nullptr) features.set(set, J::null());
      continue;
    }
    if (existing == nullptr || existing->isNull()) features.set(set, J::object());
    // The stored object is reached through a pointer to const, so it is copied, extended and set
    // again. The lookup is repeated because the set above may have just replaced what existing
    // pointed to.
    JsonValue copy = *features.find(set);
    copy.set(traits[i].name, J::boolean(value != 0));
    features.set(set, std::move(copy));
  }
  dev.set("features", std::move(features));
  dev.set("extensions", extensionList(d.extensions, "specVersion"));
  J queues = J::array();
  for (const VkQueueFamilyProperties& q : d.queueFamilies) {
    J f = J::object();
    // The flags stay a raw Vulkan bit mask: graphics, compute and transfer together are 1 + 2 + 4
    // = 7.
    f.set("queueFlags", J::integer(q.queueFlags));
    f.set("queueCount", J::integer(q.queueCount));
    f.set("timestampValidBits", J::integer(q.timestampValidBits));
    queues.push(std::move(f));
  }
  dev.set("queueFamilies", std::move(queues));
  J heaps = J::array();
  // The second bound keeps the index inside the fixed heap array should the reported count exceed
  // it.
  for (std::uint32_t h = 0; h < d.memory.memoryHeapCount && h < VK_MAX_MEMORY_HEAPS; ++h) {
    J heap = J::object();
    heap.set("size", J::integer(static_cast<std::int64_t>(d.memory.memoryHeaps[h].size)));
    heap.set("flags", J::integer(d.memory.memoryHeaps[h].flags));
    heaps.push(std::move(heap));
  }
  dev.set("memoryHeaps", std::move(heaps));
  return dev;
}

J vulkanObject(const Karvexnm::VulkanSnapshot* v) {
  // Null means there is no snapshot or no loader. A loader whose instance could not be created
  // still gives an object, with a null instanceVersion and any failure text.
  if (v == nullptr || !v->loaderFound) return J::null();
  J o = J::object();
  o.set("instanceVersion",
        v->instanceCreated ? J::string(Karvexnm::formatVulkanApiVersion(v->instanceVersion))
                           : J::null());
  o.set("instanceExtensions", extensionList(v->instanceExtensions, "specVersion"));
  o.set("layers", extensionList(v->layers, "implementationVersion"));
  J devices = J::array();
  for (const Karvexnm::VulkanDeviceRecord& d : v->devices) devices.push(vulkanDevice(d));
  o.set("devices", std::move(devices));
  o.set("failure", v->failure.empty() ? J::null() : J::string(Cp1252ToUtf8(v->failure)));
  return o;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) { return Karvexnm::cp1252ToUtf8(text); }

// A case-sensitive search anywhere in the string, since drivers append details: "llvmpipe (LLVM
// 15.0.7, 256 bits)" matches. An empty string gives false.
bool IsSoftwareRenderer(const std::string& r) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "GDI Generic", "SwiftShader"}) {
    if (r.find(name) != std::string::npos) return true;
  }
  return false;
}

std::string IsoUtcTime(std::int64_t t) {
  // Days to civil date (proleptic Gregorian), valid for any day count.
  std::int64_t days = t / 86400, secs = t % 86400;
  // Division truncates toward zero, so times before 1970 leave a negative remainder. For t = -1,
  // days 0 and secs -1 become days -1 and secs 86399, which is 1969-12-31T23:59:59Z.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
  // last, and the month arithmetic below needs no leap-year case.
  days += 719468;
  // An era is 400 years, 146097 days. Subtracting 146096 first makes the division round down for
  // negative days: day -1 falls in era -1, not 0.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // Takes the leap days out of the day of the era before dividing by 365, giving a year from 0 to
  // 399. For t = 0, days is 719468, era 4, doe 135080 and yoe 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five months from March on have 153 days. Continuing with t =
  // 0: doy is 306, mp 10, d 1 and m 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they add one: 369 + 1600 + 1 =
  // 1970.
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  // Room for six numbers of up to 20 characters, six separators and the terminator, 127 in all.
  char out[128];
  std::snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  return out;
}

JsonValue BuildReportJson(const ReportSnapshot& s, const Karvexnm::VulkanSnapshot* vulkan,
                          const ReportJsonEnvironment& env, ReportTextConverter toUtf8,
                          const ReportJsonCompute* compute) {
  // The converter is settled once here, so the section functions never see a null one.
  Builder b{toUtf8 != nullptr ? toUtf8 : &Cp1252ToUtf8};
  J doc = J::object();
  doc.set("schema_version", J::integer(kReportJsonSchemaVersion));
  doc.set("tool", toolObject(env, b));
  doc.set("captured_at", b.text(env.capturedAt));
  doc.set("environment", environmentObject(env, b));
  doc.set("system", systemObject(s, b));
  doc.set("adapters", adaptersArray(s, b));
  doc.set("gpus", gpusArray(s, b));
  doc.set("opengl", openglObject(s, b));
  doc.set("vulkan", vulkanObject(vulkan));
  // Stands in for a null compute. Its default counts of -1 say that neither runtime is known to be
  // there, which differs from a count of 0.
  const ReportJsonCompute none;
  doc.set("opencl", ReportJsonOpenCl(compute != nullptr ? *compute : none, b.toUtf8));
  doc.set("cuda", ReportJsonCuda(compute != nullptr ? *compute : none, b.toUtf8));
  J dx = J::object();
  dx.set("version", b.text(s.directXVersion));
  doc.set("directx", std::move(dx));
  J physx = J::object();
  physx.set("version", Builder::known(s.physxVersion));
  doc.set("physx", std::move(physx));
  return doc;
}

std::string ReportJsonText(const ReportSnapshot& s, const Karvexnm::VulkanSnapshot* vulkan,
                           const ReportJsonEnvironment& env, ReportTextConverter toUtf8,
                           const ReportJsonCompute* compute) {
  // Takes the same arguments as BuildReportJson, so the text and the value cannot differ in
  // content.
  return JsonText(BuildReportJson(s, vulkan, env, toUtf8, compute));
}
