// Texts of the CUDA page (175), the OpenCL page (179) and the "OpenCL
// detailed information" dialog (181), computed from the records; the pages
// only put them into their controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compute/compute_records.h"

// The text of one control.
struct FieldText {
  std::int32_t control;
  char text[256];
};

// One line of the details dialog's list.
struct DetailLine {
  char text[256];
};

// ---- CUDA page ----
// "Number of CUDA devices: %d".
void FormatCudaDeviceCount(char* out, std::size_t size, std::int32_t count);
// "%d: %s": 1-based index and name.
void FormatCudaDeviceItem(char* out, std::size_t size, std::int32_t index,
                          const CudaDeviceRecord& device);
// The value fields of a device, in page order.
std::vector<FieldText> CudaDeviceFields(const CudaDeviceRecord& device);
// The labels of the value fields ("Name:", ...).
std::vector<FieldText> CudaPageLabels();

// ---- OpenCL page ----
// "Number of CL platforms: %d".
void FormatClPlatformCount(char* out, std::size_t size, std::int32_t count);
// "%d: %s": 1-based index and name (platform or device).
void FormatClNamedItem(char* out, std::size_t size, std::int32_t index, const char* name);
// The platform's fields: version and profile (1188), device count (1195).
std::vector<FieldText> ClPlatformFields(const OpenClPlatformRecord& platform);
// The device's fields (type, versions, units, clock, memories, images,
// extension count, work-item sizes, work-group size).
std::vector<FieldText> ClDeviceFields(const OpenClDeviceRecord& device);
// The type field: "CPU" with the CPU bit, else "GPU" with the GPU bit, else
// the device's own type words ("ACCELERATOR", "DEFAULT").
void FormatClTypeField(char* out, std::size_t size, cl_device_type type);
// The labels of the device value fields and of the platform's version.
std::vector<FieldText> ClPageLabels();
// Value fields of the page that are emptied and disabled without platforms.
std::vector<std::int32_t> ClPageValueControls();

// Items "dev %d" (0-based) of the GPU (1237) or CPU (1238) list: the devices
// of exactly that type on the platform the OpenCL demos pick for it.
struct ClDeviceListItem {
  char text[80];
  std::int32_t index;  // among the platform's devices of that type
};
std::vector<ClDeviceListItem> ClDeviceListItems(const ComputeInventory& inventory,
                                                cl_device_type type);

// ---- Details dialog ----
// "Orvanta - OpenCL Information".
void FormatClDetailsTitle(char* out, std::size_t size);
// Every queried property of the device, one line each, in dialog order.
std::vector<DetailLine> ClDetailLines(const OpenClDeviceRecord& device);
