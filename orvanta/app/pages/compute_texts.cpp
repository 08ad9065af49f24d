#include "orvanta/app/pages/compute_texts.h"

#include <cinttypes>

#include "compute/compute_traits.h"
#include "karvex/safe_text.h"
#include "orvanta/app/version.h"
#include "orvanta/resources/compute_page_ids.h"

using Karvexnm::copyTruncated;
using Karvexnm::formatTruncated;

namespace {

FieldText field(std::int32_t control, const char* text) {
  FieldText f{control, {}};
  copyTruncated(f.text, text);
  return f;
}

DetailLine line(const char* text) {
  DetailLine l{};
  copyTruncated(l.text, text);
  return l;
}

// One value field of the OpenCL page with its label.
struct ClPageField {
  std::int32_t control;
  std::int32_t labelControl;
  const char* label;
  void (*format)(const OpenClDeviceRecord&, char*, std::size_t);
};

void formatType(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  FormatClTypeField(out, size, d.type);
}
void formatDeviceVersion(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  copyTruncated(out, size, d.version);
}
void formatDriverVersion(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  copyTruncated(out, size, d.driverVersion);
}
void formatComputeUnits(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32, d.maxComputeUnits);
}
void formatClock(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32 "MHz", d.maxClockMhz);
}
void formatGlobalMemory(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu64 "MB (Cache: %" PRIu64 "KB)", d.globalMemSize / 1048576,
                  d.globalMemCacheSize / 1024);
}
void formatLocalMemory(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu64 "KB", d.localMemSize / 1024);
}
void formatConstantBuffer(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu64 "KB", d.maxConstantBufferSize / 1024);
}
void formatSamplers(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32, d.maxSamplers);
}
void formatImage2d(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32 " x %" PRIu32, d.image2dMaxWidth, d.image2dMaxHeight);
}
void formatImage3d(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32 " x %" PRIu32 " x %" PRIu32, d.image3dMaxWidth,
                  d.image3dMaxHeight, d.image3dMaxDepth);
}
void formatExtensionCount(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%u", static_cast<unsigned>(d.extensions.size()));
}
void formatWorkItems(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32 " x %" PRIu32 " x %" PRIu32, d.maxWorkItemSizes[0],
                  d.maxWorkItemSizes[1], d.maxWorkItemSizes[2]);
}
void formatWorkGroup(const OpenClDeviceRecord& d, char* out, std::size_t size) {
  formatTruncated(out, size, "%" PRIu32, d.maxWorkGroupSize);
}

const ClPageField kClPageFields[] = {
    {IDC_CL_TYPE, IDC_CL_TYPE_LABEL, "Type:", formatType},
    {IDC_CL_DEVICE_VERSION, IDC_CL_DEVICE_VERSION_LABEL, "Version:", formatDeviceVersion},
    {IDC_CL_DRIVER_VERSION, IDC_CL_DRIVER_VERSION_LABEL, "Driver:", formatDriverVersion},
    {IDC_CL_COMPUTE_UNITS, IDC_CL_COMPUTE_UNITS_LABEL, "Compute units:", formatComputeUnits},
    {IDC_CL_CLOCK, IDC_CL_CLOCK_LABEL, "Max clock:", formatClock},
    {IDC_CL_GLOBAL_MEMORY, IDC_CL_GLOBAL_MEMORY_LABEL, "Global memory:", formatGlobalMemory},
    {IDC_CL_LOCAL_MEMORY, IDC_CL_LOCAL_MEMORY_LABEL, "Local memory:", formatLocalMemory},
    {IDC_CL_CONSTANT_BUFFER, IDC_CL_CONSTANT_BUFFER_LABEL,
     "Constant buffer:", formatConstantBuffer},
    {IDC_CL_SAMPLERS, IDC_CL_SAMPLERS_LABEL, "Max samplers:", formatSamplers},
    {IDC_CL_IMAGE2D, IDC_CL_IMAGE2D_LABEL, "Max 2D image:", formatImage2d},
    {IDC_CL_IMAGE3D, IDC_CL_IMAGE3D_LABEL, "Max 3D image:", formatImage3d},
    {IDC_CL_EXTENSIONS, IDC_CL_EXTENSIONS_LABEL, "Extensions:", formatExtensionCount},
    {IDC_CL_WORK_ITEMS, IDC_CL_WORK_ITEMS_LABEL, "Max work-item sizes:", formatWorkItems},
    {IDC_CL_WORK_GROUP, IDC_CL_WORK_GROUP_LABEL, "Max work-group size:", formatWorkGroup},
};

}  // namespace

// ---- CUDA page ----

void FormatCudaDeviceCount(char* out, std::size_t size, std::int32_t count) {
  formatTruncated(out, size, "Number of CUDA devices: %d", static_cast<int>(count));
}

void FormatCudaDeviceItem(char* out, std::size_t size, std::int32_t index,
                          const CudaDeviceRecord& device) {
  formatTruncated(out, size, "%d: %s", static_cast<int>(index + 1), device.name);
}

std::vector<FieldText> CudaDeviceFields(const CudaDeviceRecord& device) {
  std::vector<FieldText> fields;
  std::size_t count = 0;
  const CudaDeviceTrait* traits = CudaDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (traits[i].valueControl == 0) continue;
    FieldText f{traits[i].valueControl, {}};
    FormatCudaDeviceValue(traits[i], device, f.text, sizeof f.text);
    fields.push_back(f);
  }
  return fields;
}

std::vector<FieldText> CudaPageLabels() {
  std::vector<FieldText> labels;
  std::size_t count = 0;
  const CudaDeviceTrait* traits = CudaDeviceTraits(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (traits[i].labelControl == 0) continue;
    FieldText f{traits[i].labelControl, {}};
    formatTruncated(f.text, sizeof f.text, "%s:", traits[i].label);
    labels.push_back(f);
  }
  return labels;
}

// ---- OpenCL page ----

void FormatClPlatformCount(char* out, std::size_t size, std::int32_t count) {
  formatTruncated(out, size, "Number of CL platforms: %d", static_cast<int>(count));
}

void FormatClNamedItem(char* out, std::size_t size, std::int32_t index, const char* name) {
  formatTruncated(out, size, "%d: %s", static_cast<int>(index + 1), name != nullptr ? name : "");
}

std::vector<FieldText> ClPlatformFields(const OpenClPlatformRecord& platform) {
  std::vector<FieldText> fields;
  FieldText version{IDC_CL_PLATFORM_VERSION, {}};
  formatTruncated(version.text, sizeof version.text, "%s %s", platform.version, platform.profile);
  fields.push_back(version);
  FieldText devices{IDC_CL_DEVICE_COUNT, {}};
  formatTruncated(devices.text, sizeof devices.text, "Number of CL devices: %u",
                  static_cast<unsigned>(platform.devices != nullptr ? platform.deviceCount : 0));
  fields.push_back(devices);
  return fields;
}

void FormatClTypeField(char* out, std::size_t size, cl_device_type type) {
  if (type & CL_DEVICE_TYPE_CPU) {
    copyTruncated(out, size, "CPU");
  } else if (type & CL_DEVICE_TYPE_GPU) {
    copyTruncated(out, size, "GPU");
  } else {
    FormatClDeviceTypeWords(type, out, size);
  }
}

std::vector<FieldText> ClDeviceFields(const OpenClDeviceRecord& device) {
  std::vector<FieldText> fields;
  for (const ClPageField& f : kClPageFields) {
    FieldText t{f.control, {}};
    f.format(device, t.text, sizeof t.text);
    fields.push_back(t);
  }
  return fields;
}

std::vector<FieldText> ClPageLabels() {
  std::vector<FieldText> labels;
  labels.push_back(field(IDC_CL_PLATFORMS_LABEL, "Platform:"));
  labels.push_back(field(IDC_CL_PLATFORM_VERSION_LABEL, "Version:"));
  for (const ClPageField& f : kClPageFields) labels.push_back(field(f.labelControl, f.label));
  labels.push_back(field(IDC_CL_GPU_DEVICES_LABEL, "GPU devices:"));
  labels.push_back(field(IDC_CL_CPU_DEVICES_LABEL, "CPU devices:"));
  return labels;
}

std::vector<std::int32_t> ClPageValueControls() {
  std::vector<std::int32_t> controls = {IDC_CL_PLATFORM_VERSION, IDC_CL_DEVICE_COUNT};
  for (const ClPageField& f : kClPageFields) controls.push_back(f.control);
  return controls;
}

std::vector<ClDeviceListItem> ClDeviceListItems(const ComputeInventory& inventory,
                                                cl_device_type type) {
  std::vector<ClDeviceListItem> items;
  // Platform 0's devices, as the launcher checks only that platform: with
  // none of the type there, the list is empty (and shown disabled) even when
  // a later platform has such a device.
  const std::int32_t count =
      ClPlatformCount(inventory) > 0 ? ClDeviceCountOfType(inventory, 0, type) : 0;
  for (std::int32_t i = 0; i < count; ++i) {
    ClDeviceListItem item{{}, i};
    formatTruncated(item.text, sizeof item.text, "dev %d", static_cast<int>(i));
    items.push_back(item);
  }
  return items;
}

// ---- Details dialog ----

void FormatClDetailsTitle(char* out, std::size_t size) {
  formatTruncated(out, size, "%s - OpenCL Information", kProgramName);
}

std::vector<DetailLine> ClDetailLines(const OpenClDeviceRecord& device) {
  std::vector<DetailLine> lines;
  const bool nvidia = ClExtensionListed(device.extensions, "cl_nv_device_attribute_query");
  std::size_t count = 0;
  const ClDeviceTrait* traits = ClDeviceTraits(&count);
  char text[256];
  char value[256];
  for (std::size_t i = 0; i < count; ++i) {
    const ClDeviceTrait& t = traits[i];
    if (t.nvidiaOnly && !nvidia) continue;
    switch (t.show) {
      case ClShow::ExtensionList:
        formatTruncated(text, sizeof text, "- %s:", t.label);
        lines.push_back(line(text));
        formatTruncated(text, sizeof text, "\t- Number: %u",
                        static_cast<unsigned>(device.extensions.size()));
        lines.push_back(line(text));
        for (const Karvexnm::ExtensionName& e : device.extensions) {
          formatTruncated(text, sizeof text, "\t- %s", e.text);
          lines.push_back(line(text));
        }
        break;
      case ClShow::QueueFlags: {
        formatTruncated(text, sizeof text, "- %s:", t.label);
        lines.push_back(line(text));
        const std::uint64_t flags = ClTraitNumber(t, device);
        if (flags & CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE) {
          lines.push_back(line("\t- CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE"));
        }
        if (flags & CL_QUEUE_PROFILING_ENABLE)
          lines.push_back(line("\t- CL_QUEUE_PROFILING_ENABLE"));
        break;
      }
      default:
        FormatClDeviceValue(t, device, value, sizeof value);
        formatTruncated(text, sizeof text, "- %s: %s", t.label, value);
        lines.push_back(line(text));
        break;
    }
  }
  return lines;
}
