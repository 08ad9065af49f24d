// One table of traits per compute API: for each property its API number,
// label, how it is read, how it is shown and its unit, and the record field
// that holds it. The start-up queries read through the tables, the pages and
// the details dialog format through them, and the report can list them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compute/compute_records.h"

// A unit: the value is divided by `divisor` and followed by `suffix`.
struct ValueUnit {
  const char* suffix;
  std::uint64_t divisor;
};
constexpr ValueUnit kNoUnit{"", 1};

// ---- OpenCL device properties ----

// How a device property is read from clGetDeviceInfo.
enum class ClRead : std::uint8_t {
  Text,           // text, 1024-byte buffer, at most 127 characters kept
  Uint,           // cl_uint
  Ulong,          // cl_ulong or a bit set
  Size,           // size_t, narrowed (saturating) to 32 bits
  SizeList,       // size_t per work-item dimension, the first three kept
  LocalMemType,   // cl_uint 1 (local) or 2 (global), kept as its text
  NativeKernels,  // execution capabilities, kept as the native-kernel flag
  Extensions,     // the space-separated list, size first, then the text
};

// How its value is shown.
enum class ClShow : std::uint8_t {
  Text,
  Decimal,
  Hex4,          // "0x%.4X"
  YesNo,         // "YES" when non-zero
  TypeWords,     // "CPU", "GPU", "ACCELERATOR", "DEFAULT" joined by " / "
  Bracketed,     // "[%d ; %d ; %d]"
  QueueFlags,    // one line per queue property
  ExtensionList  // the count, then one line per name
};

// The record field of a property (exactly one member is set).
struct ClFieldRef {
  char (OpenClDeviceRecord::*text)[128] = nullptr;
  std::uint32_t OpenClDeviceRecord::*u32 = nullptr;
  std::uint64_t OpenClDeviceRecord::*u64 = nullptr;
  std::uint32_t (OpenClDeviceRecord::*u32x3)[3] = nullptr;
  std::uint32_t (OpenClDeviceRecord::*u32x6)[6] = nullptr;
  std::uint8_t index = 0;  // element of u32x6
};

struct ClDeviceTrait {
  cl_device_info param;
  const char* label;  // "CL_DEVICE_NAME", ... as the details dialog shows it
  ClRead read;
  ClShow show;
  ValueUnit unit;
  ClFieldRef field;
  // Read and shown only when the device lists "cl_nv_device_attribute_query".
  bool nvidiaOnly;
};

// In the order of the details dialog, which is also the order of the
// start-up query (the extension list comes before the NVIDIA attributes,
// which depend on it).
const ClDeviceTrait* ClDeviceTraits(std::size_t* count);
const ClDeviceTrait* ClDeviceTraitFor(cl_device_info param);

// Field access through a trait.
char* ClTraitText(const ClDeviceTrait& t, OpenClDeviceRecord& r);
const char* ClTraitText(const ClDeviceTrait& t, const OpenClDeviceRecord& r);
// The number of a Uint, Ulong, Size, NativeKernels field; 0 for the others.
std::uint64_t ClTraitNumber(const ClDeviceTrait& t, const OpenClDeviceRecord& r);
void SetClTraitNumber(const ClDeviceTrait& t, OpenClDeviceRecord& r, std::uint64_t value);

// The value as one line of text, with its unit (an extension list gives its
// count, queue flags their names joined by " / ").
void FormatClDeviceValue(const ClDeviceTrait& t, const OpenClDeviceRecord& r, char* out,
                         std::size_t size);

// "CPU / GPU / ACCELERATOR / DEFAULT" words of a device type, in that order.
void FormatClDeviceTypeWords(cl_device_type type, char* out, std::size_t size);
// The text kept for CL_DEVICE_LOCAL_MEM_TYPE.
const char* ClLocalMemTypeText(cl_uint value);
// A size_t value narrowed to 32 bits, saturating.
std::uint32_t NarrowClSize(std::uint64_t value);

// ---- OpenCL platform properties ----

struct ClPlatformTrait {
  cl_platform_info param;
  const char* label;
  char (OpenClPlatformRecord::*text)[128];  // null for the extension list
};
// In query order: vendor, name, profile, version, extensions.
const ClPlatformTrait* ClPlatformTraits(std::size_t* count);

// ---- CUDA device properties ----

enum class CudaShow : std::uint8_t {
  Text,
  Decimal,
  Version,  // "%d.%d" from the field and `minor`
  Triple,   // "%d x %d x %d"
};

struct CudaFieldRef {
  char (CudaDeviceRecord::*text)[128] = nullptr;
  std::int32_t CudaDeviceRecord::*i32 = nullptr;
  std::uint64_t CudaDeviceRecord::*u64 = nullptr;
  std::int32_t (CudaDeviceRecord::*i32x3)[3] = nullptr;
  std::int32_t CudaDeviceRecord::*minor = nullptr;  // second number of a Version
};

struct CudaDeviceTrait {
  std::int32_t valueControl;  // field of the CUDA page, 0 when not shown there
  std::int32_t labelControl;
  const char* label;
  CudaShow show;
  ValueUnit unit;
  CudaFieldRef field;
  // cuDeviceGetAttribute number that fills the field (after the device
  // properties), 0 when none.
  std::int32_t attribute;
};

// In the order of the CUDA page.
const CudaDeviceTrait* CudaDeviceTraits(std::size_t* count);
void FormatCudaDeviceValue(const CudaDeviceTrait& t, const CudaDeviceRecord& r, char* out,
                           std::size_t size);
