// Texts of the "GPU / CPU" page.
#include "orvanta/app/pages/gpu_page_texts.h"

#include <cstdlib>

#include "compute/compute_records.h"
#include "karvex/memory_type_names.h"
#include "karvex/safe_text.h"
#include "orvanta/app/app_texts.h"
#include "orvanta/resources/gpu_page_ids.h"

using Karvexnm::copyTruncated;
using Karvexnm::formatTruncated;

const char kTemperatureNotAvailableText[] = "__________| not available :(  |__________";
const char kNoGraphicsDriverText[] = "No graphics driver detected!";
const char kGpuMonitorNotFoundText[] = "GPU monitoring tool not found (gpu.exe).";
const char kGpuMonitorProgram[] = "gpu.exe";
const char kGpuMonitorParameters[] = "  /detailed_view";

namespace {

constexpr std::int32_t kNvidia = 1;
constexpr std::int32_t kAti = 2;

void add(std::vector<FieldText>& texts, std::int32_t control, const char* text) {
  FieldText f{};
  f.control = control;
  copyTruncated(f.text, text);
  texts.push_back(f);
}

// Card makers by PCI sub-vendor ID; each is shown as "<maker> (%.4X - %.4X)".
struct CardMaker {
  std::int32_t subVendorId;
  const char* name;
};

const CardMaker kCardMakers[] = {
    {0x10DE, "NVIDIA"},  {0x1002, "AMD"},     {0x5333, "S3"},    {0x8086, "Intel"},
    {0x3842, "EVGA"},    {0x1462, "MSI"},     {0x1043, "ASUS"},  {0x1048, "ELSA"},
    {0x105B, "Foxconn"}, {0x107D, "Leadtek"}, {0x19DA, "Zotac"}, {0x1458, "Gigabyte"},
    {0x1569, "Palit"},
};

}  // namespace

const char* MemoryTypeName(std::int32_t code) { return Karvexnm::nvMemoryTypeText(code, true); }

void FormatCardMaker(char* out, std::size_t size, std::int32_t subVendorId,
                     std::int32_t subDeviceId) {
  const unsigned vendor = static_cast<unsigned>(subVendorId);
  const unsigned device = static_cast<unsigned>(subDeviceId);
  for (const CardMaker& m : kCardMakers) {
    if (m.subVendorId == subVendorId) {
      formatTruncated(out, size, "%s (%.4X - %.4X)", m.name, vendor, device);
      return;
    }
  }
  formatTruncated(out, size, "%.4X - %.4X", vendor, device);
}

void FormatCoresText(char* out, std::size_t size, std::int32_t unified, std::int32_t vertex,
                     std::int32_t pixel) {
  copyTruncated(out, size, "N/A");
  if (unified == -1) {
    copyTruncated(out, size, "n/a");
  } else if (unified > 0) {
    formatTruncated(out, size, "%d", unified);
  } else if (unified == 0) {
    if (vertex == -2) {
      formatTruncated(out, size, "Arr.vp,%dpp", pixel);
    } else {
      formatTruncated(out, size, "%dvp,%dpp", vertex, pixel);
    }
  }
}

void FormatMainCardCaption(char* out, std::size_t size, std::int32_t vendorKind,
                           std::int32_t gpuCount, std::int32_t logicalGpuCount,
                           std::int32_t atiAdapterCount) {
  if (vendorKind == kNvidia) {
    if (gpuCount < 2) {
      copyTruncated(out, size, "Main video card - 1 GPU");
    } else if (gpuCount == logicalGpuCount) {
      formatTruncated(out, size, "Main video card - SLI disabled - %d GPUs", gpuCount);
    } else {
      formatTruncated(out, size, "Main video card - SLI enabled - %d GPUs", gpuCount);
    }
  } else if (vendorKind == kAti) {
    if (gpuCount < 2) {
      formatTruncated(out, size, "Main video card - CrossFire disabled - %d adapter(s)",
                      atiAdapterCount);
    } else {
      formatTruncated(out, size, "Main video card - CrossFire enabled - %d GPU(s) - %d adapter(s)",
                      gpuCount, atiAdapterCount);
    }
  } else {
    copyTruncated(out, size, "Main video card");
  }
}

void FormatOpenGlLine(char* out, std::size_t size, std::int32_t major, std::int32_t minor,
                      const char* glslText) {
  const double glsl = (glslText != nullptr) ? std::strtod(glslText, nullptr) : 0.0;
  formatTruncated(out, size, "Core: %d.%d - GLSL: %.2f", major, minor, glsl);
}

void FormatOpenClLine(char* out, std::size_t size, const ComputeInventory& compute) {
  const OpenClPlatformRecord* platform = ClPlatform(compute, 0);
  if (ClPlatformCount(compute) <= 0 || platform == nullptr) {
    copyTruncated(out, size, "No OpenCL support  :(");
    return;
  }
  if (const OpenClDeviceRecord* gpu = ClFirstDeviceOfType(compute, 0, CL_DEVICE_TYPE_GPU)) {
    formatTruncated(out, size, "%s - CU: %d @ %dMHz (GPU)", platform->version,
                    static_cast<int>(gpu->maxComputeUnits), static_cast<int>(gpu->maxClockMhz));
  } else if (const OpenClDeviceRecord* first = ClDevice(compute, 0, 0)) {
    formatTruncated(out, size, "%s - CU: %d @ %dMHz (CPU)", platform->version,
                    static_cast<int>(first->maxComputeUnits), static_cast<int>(first->maxClockMhz));
  } else {
    copyTruncated(out, size, "No OpenCL Device detected :(");
  }
}

void FormatOpenClDeviceTotal(char* out, std::size_t size, const ComputeInventory& compute) {
  std::int64_t total = 0;
  const std::int32_t count = ClPlatformCount(compute);
  for (std::int32_t i = 0; i < count; ++i) {
    if (const OpenClPlatformRecord* p = ClPlatform(compute, i)) total += p->deviceCount;
  }
  formatTruncated(out, size, "%d", static_cast<int>(total));
}

void FormatCudaLine(char* out, std::size_t size, const ComputeInventory& compute) {
  const CudaDeviceRecord* d = CudaDeviceCount(compute) > 0 ? CudaDevice(compute, 0) : nullptr;
  if (d == nullptr) {
    copyTruncated(out, size, "No CUDA support");
    return;
  }
  formatTruncated(out, size, "Compute Capability:%d.%d - CUDA SM: %d @ %dMHz", d->computeMajor,
                  d->computeMinor, d->multiprocessorCount, d->clockRateKhz / 1000);
}

void FormatSystemMemoryFromKB(char* out, std::size_t size, std::uint32_t kilobytes) {
  formatTruncated(out, size, "%d MB", static_cast<int>(kilobytes / 1024u));
}

std::vector<FieldText> ClockFieldTexts(const GpuPageSnapshot& s) {
  std::vector<FieldText> texts;
  char text[64];
  if (s.vendorKind == kNvidia || s.vendorKind == kAti) {
    formatTruncated(text, sizeof text, "%.1fMHz", static_cast<double>(s.maxGpuClockMhz));
    add(texts, IDC_GPU_CLOCK, text);
    formatTruncated(text, sizeof text, "%.1fMHz", static_cast<double>(s.maxMemoryClockMhz));
    add(texts, IDC_GPU_MEMORY_CLOCK, text);
    if (s.vendorKind == kNvidia) {
      formatTruncated(text, sizeof text, "%.1fMHz", static_cast<double>(s.maxShaderClockMhz));
      add(texts, IDC_GPU_SHADER_CLOCK, text);
    }
    formatTruncated(text, sizeof text, "%.3fV", static_cast<double>(s.maxGpuVoltage));
    add(texts, IDC_GPU_MAX_VDDC, text);
  } else {
    for (std::int32_t control :
         {IDC_GPU_CLOCK, IDC_GPU_MEMORY_CLOCK, IDC_GPU_SHADER_CLOCK, IDC_GPU_MAX_VDDC}) {
      add(texts, control, "N/A");
    }
  }
  return texts;
}

ComputeBoxes ComputeBoxStates(const ComputeInventory& compute, std::int32_t physxVersion,
                              bool physxHardware) {
  ComputeBoxes b{};
  copyTruncated(b.openclCaption, "OpenCL");
  const std::int32_t platforms = ClPlatformCount(compute);
  bool cpu = false;
  bool gpu = false;
  for (std::int32_t i = 0; i < platforms; ++i) {
    cpu = cpu || ClPlatformHasDeviceOfType(compute, i, CL_DEVICE_TYPE_CPU);
    gpu = gpu || ClPlatformHasDeviceOfType(compute, i, CL_DEVICE_TYPE_GPU);
  }
  if (gpu) {
    copyTruncated(b.openclCaption, "OpenCL(GPU)");
  } else if (cpu) {
    copyTruncated(b.openclCaption, "OpenCL(CPU)");
  }
  b.openclChecked = cpu || gpu;
  b.cudaChecked = compute.cudaDeviceCount != 0;
  if (physxVersion > 0) {
    formatTruncated(b.physxCaption, sizeof b.physxCaption, "PhysX(%d)", physxVersion);
  } else {
    copyTruncated(b.physxCaption, "PhysX(n.a.)");
  }
  b.physxChecked = physxHardware;
  return b;
}

GpuPageFill GpuPageFillFor(const GpuPageSnapshot& s, const ComputeInventory& compute,
                           std::int32_t physxVersion, bool physxHardware) {
  GpuPageFill f;
  auto& t = f.texts;
  const bool nvidia = s.vendorKind == kNvidia;
  const bool ati = s.vendorKind == kAti;
  char text[256];

  // 1: the NVIDIA-only TPC and shader clock.
  for (std::int32_t control :
       {IDC_GPU_TPC_LABEL, IDC_GPU_TPC, IDC_GPU_SHADER_LABEL, IDC_GPU_SHADER_CLOCK}) {
    f.enables.push_back({control, nvidia});
  }
  // 2: clocks.
  for (const FieldText& c : ClockFieldTexts(s)) t.push_back(c);
  // 3: the card's group box.
  FormatMainCardCaption(text, sizeof text, s.vendorKind, s.gpuCount, s.logicalGpuCount,
                        s.atiAdapterCount);
  add(t, IDC_GPU_CARD_GROUP, text);
  // 4: renderer, driver, codename.
  add(t, IDC_GPU_RENDERER, s.renderer.c_str());
  copyTruncated(f.rendererName, s.renderer.c_str());
  add(t, IDC_GPU_DRIVERS, s.driverVersion.c_str());
  copyTruncated(f.driverText, s.driverVersion.c_str());
  add(t, IDC_GPU_CODENAME, s.codename.c_str());
  // 5: SM / SIMD.
  add(t, IDC_GPU_SM_SIMD_LABEL, "SM/SIMD");
  const std::int32_t units = nvidia ? s.nvSmCount : ati ? s.amdSimdCount : 0;
  if (units != 0) {
    formatTruncated(text, sizeof text, "%d", units);
    add(t, IDC_GPU_SM_SIMD, text);
  } else {
    add(t, IDC_GPU_SM_SIMD, "");
  }
  f.enables.push_back({IDC_GPU_SM_SIMD_LABEL, units != 0});
  f.enables.push_back({IDC_GPU_SM_SIMD, units != 0});
  // 6: cores.
  add(t, IDC_GPU_CORES_LABEL, "Cores");
  FormatCoresText(text, sizeof text, s.unifiedShaders, s.vertexShaders, s.pixelShaders);
  add(t, IDC_GPU_CORES, text);
  // 7: TPC.
  if (nvidia && s.nvTpcCount != 0) {
    formatTruncated(text, sizeof text, "%d", s.nvTpcCount);
    add(t, IDC_GPU_TPC, text);
  } else {
    add(t, IDC_GPU_TPC, "");
    f.enables.push_back({IDC_GPU_TPC_LABEL, false});
    f.enables.push_back({IDC_GPU_TPC, false});
  }
  // 8: TDP.
  if (s.tdpWatts != 0) {
    formatTruncated(text, sizeof text, "%dW", s.tdpWatts);
  } else {
    copyTruncated(text, sizeof text, "N/A");
  }
  add(t, IDC_GPU_TDP, text);
  // 9: memory size and type.
  formatTruncated(text, sizeof text, "%dMB", s.videoMemoryMB);
  add(t, IDC_GPU_MEMORY, text);
  add(t, IDC_GPU_MEMORY_TYPE, MemoryTypeName(s.memoryTypeCode));
  // 10: BIOS.
  add(t, IDC_GPU_BIOS, s.bios.c_str());
  // 11: PCI identifiers and card maker.
  formatTruncated(text, sizeof text, "%.4X - %.4X", static_cast<unsigned>(s.vendorId),
                  static_cast<unsigned>(s.deviceId));
  add(t, IDC_GPU_DEVICE_ID, text);
  FormatCardMaker(text, sizeof text, s.subVendorId, s.subDeviceId);
  add(t, IDC_GPU_SUB_DEVICE_ID, text);
  // 12: display mode.
  formatTruncated(text, sizeof text, "%dx%d@%d Hz-%dbpp", s.displayWidth, s.displayHeight,
                  s.displayRefresh, s.displayBpp);
  add(t, IDC_GPU_DISPLAY_MODE, text);
  // 13: clocks group box.
  add(t, IDC_GPU_CLOCK_GROUP, "Clocks and temperatures");
  // 14: temperature.
  if (s.temperature != 0.0f) {
    FormatTemperatureField(text, sizeof text, s.temperature);
    add(t, IDC_GPU_TEMPERATURE, text);
    f.temperatureAvailable = 1;
    f.setTitle = true;
  } else {
    add(t, IDC_GPU_TEMPERATURE, kTemperatureNotAvailableText);
    f.temperatureAvailable = 0;
  }
  // 15, 16: OpenGL.
  FormatOpenGlLine(text, sizeof text, s.glMajor, s.glMinor, s.glslVersion.c_str());
  add(t, IDC_GPU_OPENGL, text);
  formatTruncated(text, sizeof text, "%d", s.extensionCount);
  add(t, IDC_GPU_GL_EXTENSIONS, text);
  // 17: OpenCL.
  FormatOpenClLine(text, sizeof text, compute);
  add(t, IDC_GPU_OPENCL, text);
  FormatOpenClDeviceTotal(text, sizeof text, compute);
  add(t, IDC_GPU_OPENCL_DEVICES, text);
  // 18: CUDA.
  FormatCudaLine(text, sizeof text, compute);
  add(t, IDC_GPU_CUDA, text);
  // 19: system.
  add(t, IDC_GPU_CPU, s.cpuName.c_str());
  FormatSystemMemoryFromKB(text, sizeof text, s.physicalMemoryKB);
  add(t, IDC_GPU_SYSTEM_MEMORY, text);
  add(t, IDC_GPU_OS, s.osDescription.c_str());
  // 20: the check boxes.
  f.boxes = ComputeBoxStates(compute, physxVersion, physxHardware);
  return f;
}

GpuPageFill GpuPageNoDriverFillFor(const GpuPageSnapshot& s, const ComputeInventory& compute,
                                   std::int32_t physxVersion, bool physxHardware) {
  GpuPageFill f;
  auto& t = f.texts;
  char text[256];
  for (std::int32_t control : {IDC_GPU_RENDERER, IDC_GPU_DEVICE_ID, IDC_GPU_CODENAME,
                               IDC_GPU_MEMORY, IDC_GPU_CORES, IDC_GPU_BIOS}) {
    add(t, control, "");
  }
  add(t, IDC_GPU_DRIVERS, kNoGraphicsDriverText);
  copyTruncated(f.driverText, kNoGraphicsDriverText);
  formatTruncated(text, sizeof text, "Core: %d.%d", s.glMajor, s.glMinor);
  add(t, IDC_GPU_OPENGL, text);
  for (std::int32_t control :
       {IDC_GPU_GL_EXTENSIONS, IDC_GPU_OPENCL, IDC_GPU_OPENCL_DEVICES, IDC_GPU_CUDA}) {
    add(t, control, "");
  }
  formatTruncated(text, sizeof text, "%dx%d @ %d Hz - %d bpp", s.displayWidth, s.displayHeight,
                  s.displayRefresh, s.displayBpp);
  add(t, IDC_GPU_DISPLAY_MODE, text);
  f.temperatureAvailable = 0;
  add(t, IDC_GPU_TEMPERATURE, "");
  add(t, IDC_GPU_CPU, s.cpuName.c_str());
  // The KB figure: the byte count saturates at 4 GB.
  FormatSystemMemoryFromKB(text, sizeof text, s.physicalMemoryKB);
  add(t, IDC_GPU_SYSTEM_MEMORY, text);
  add(t, IDC_GPU_OS, s.osDescription.c_str());
  f.boxes = ComputeBoxStates(compute, physxVersion, physxHardware);
  return f;
}

std::int32_t DriverRedirectId(std::int32_t vendorId) {
  if (vendorId == 0x10DE) return 20;
  if (vendorId == 0x1002) return 21;
  return 22;
}
