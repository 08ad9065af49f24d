/*
 * Describes the OpenCL and CUDA record fields in constant tables and turns a table row plus a
 * record into display text. A row joins a label and a pointer to the record member with query
 * numbers, control ids, a display kind or a unit, as its table needs. The accessors and formatters
 * go through that member pointer, so they need no code for single fields. The OpenCL number setter
 * and getter use the same pointer, which keeps storing and showing in step. The formatters empty
 * the caller's buffer first and then switch on the row's display kind.
 */
#include "compute/compute_traits.h"

#include <cinttypes>
#include <cstring>

#include "karvex/safe_text.h"
#include "orvanta/resources/compute_page_ids.h"

using Karvexnm::appendTruncated;
using Karvexnm::copyTruncated;
using Karvexnm::formatTruncated;

namespace {

using R = OpenClDeviceRecord;
using C = CudaDeviceRecord;

// The F overloads let the compiler pick the slot of ClFieldRef from the member's type, so a table
// row cannot name a slot that disagrees with its field. Each sets just one member pointer; the
// readers below find the kind of storage by testing which pointer is non-null.
constexpr ClFieldRef F(char (R::*m)[128]) {
  ClFieldRef f;
  f.text = m;
  return f;
}
constexpr ClFieldRef F(std::uint32_t R::*m) {
  ClFieldRef f;
  f.u32 = m;
  return f;
}
// Also takes the type and queue property fields, which are 64-bit bit fields in OpenCL.
constexpr ClFieldRef F(std::uint64_t R::*m) {
  ClFieldRef f;
  f.u64 = m;
  return f;
}
// The array bound is part of the type, so an array of another length does not compile here.
constexpr ClFieldRef F(std::uint32_t (R::*m)[3]) {
  ClFieldRef f;
  f.u32x3 = m;
  return f;
}
// Here the pointer names the whole array and the index picks one element, which lets six rows
// share one field. The accessors ignore an index of 6 or more.
constexpr ClFieldRef F(std::uint32_t (R::*m)[6], std::uint8_t index) {
  ClFieldRef f;
  f.u32x6 = m;
  f.index = index;
  return f;
}
// For a row whose data no member pointer covers: the extension names sit in a vector, which
// FormatClDeviceValue reads directly. ClTraitText gives null for such a row and ClTraitNumber
// gives 0.
constexpr ClFieldRef kNoField{};

// A unit is a suffix and the divisor applied before printing. The suffix carries its own space or
// none: 65536 prints as "64KB" with kKB but as "64 KB" with kSpacedKB. The divisor is 1 where the
// record already holds the unit shown, as for the clock.
constexpr ValueUnit kMHz{"MHz", 1};
constexpr ValueUnit kKB{"KB", 1024};
constexpr ValueUnit kSpacedKB{" KB", 1024};
constexpr ValueUnit kMB{"MB", 1048576};
constexpr ValueUnit kSpacedBytes{" Bytes", 1};

// How an answer is read and how it is shown are separate columns: the local memory type is read as
// its own kind but kept and shown as text. Rows read as Size point at 32-bit fields, so their
// values have to be narrowed before storing. The last column is true for the rows with an _NV
// query number and false for the rest. The six vector width rows differ in their index, which must
// follow the element order given at preferredVectorWidth. Query numbers must stay unique, as
// ClDeviceTraitFor stops at the first match.
const ClDeviceTrait kClDeviceTraits[] = {
    {CL_DEVICE_NAME, "CL_DEVICE_NAME", ClRead::Text, ClShow::Text, kNoUnit, F(&R::name), false},
    {CL_DEVICE_VENDOR, "CL_DEVICE_VENDOR", ClRead::Text, ClShow::Text, kNoUnit, F(&R::vendor),
     false},
    {CL_DRIVER_VERSION, "CL_DRIVER_VERSION", ClRead::Text, ClShow::Text, kNoUnit,
     F(&R::driverVersion), false},
    {CL_DEVICE_PROFILE, "CL_DEVICE_PROFILE", ClRead::Text, ClShow::Text, kNoUnit, F(&R::profile),
     false},
    {CL_DEVICE_VERSION, "CL_DEVICE_VERSION", ClRead::Text, ClShow::Text, kNoUnit, F(&R::version),
     false},
    {CL_DEVICE_TYPE, "CL_DEVICE_TYPE", ClRead::Ulong, ClShow::TypeWords, kNoUnit, F(&R::type),
     false},
    {CL_DEVICE_VENDOR_ID, "CL_DEVICE_VENDOR_ID", ClRead::Uint, ClShow::Hex4, kNoUnit,
     F(&R::vendorId), false},
    {CL_DEVICE_MAX_COMPUTE_UNITS, "CL_DEVICE_MAX_COMPUTE_UNITS", ClRead::Uint, ClShow::Decimal,
     kNoUnit, F(&R::maxComputeUnits), false},
    {CL_DEVICE_MAX_CLOCK_FREQUENCY, "CL_DEVICE_MAX_CLOCK_FREQUENCY", ClRead::Uint, ClShow::Decimal,
     kMHz, F(&R::maxClockMhz), false},
    {CL_DEVICE_EXTENSIONS, "CL_DEVICE_EXTENSIONS", ClRead::Extensions, ClShow::ExtensionList,
     kNoUnit, kNoField, false},
    {CL_DEVICE_COMPUTE_CAPABILITY_MAJOR_NV, "CL_NV_DEVICE_COMPUTE_CAPABILITY_MAJOR", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::nvComputeMajor), true},
    {CL_DEVICE_COMPUTE_CAPABILITY_MINOR_NV, "CL_NV_DEVICE_COMPUTE_CAPABILITY_MINOR", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::nvComputeMinor), true},
    {CL_DEVICE_REGISTERS_PER_BLOCK_NV, "CL_NV_DEVICE_REGISTERS_PER_BLOCK", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::nvRegistersPerBlock), true},
    {CL_DEVICE_WARP_SIZE_NV, "CL_NV_DEVICE_WARP_SIZE", ClRead::Uint, ClShow::Decimal, kNoUnit,
     F(&R::nvWarpSize), true},
    {CL_DEVICE_GPU_OVERLAP_NV, "CL_NV_DEVICE_GPU_OVERLAP", ClRead::Uint, ClShow::Decimal, kNoUnit,
     F(&R::nvGpuOverlap), true},
    {CL_DEVICE_KERNEL_EXEC_TIMEOUT_NV, "CL_NV_DEVICE_KERNEL_EXEC_TIMEOUT", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::nvKernelExecTimeout), true},
    {CL_DEVICE_INTEGRATED_MEMORY_NV, "CL_NV_DEVICE_INTEGRATED_MEMORY", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::nvIntegratedMemory), true},
    {CL_DEVICE_ADDRESS_BITS, "CL_DEVICE_ADDRESS_BITS", ClRead::Uint, ClShow::Decimal, kNoUnit,
     F(&R::addressBits), false},
    {CL_DEVICE_MAX_MEM_ALLOC_SIZE, "CL_DEVICE_MAX_MEM_ALLOC_SIZE", ClRead::Ulong, ClShow::Decimal,
     kKB, F(&R::maxMemAllocSize), false},
    {CL_DEVICE_GLOBAL_MEM_SIZE, "CL_DEVICE_GLOBAL_MEM_SIZE", ClRead::Ulong, ClShow::Decimal, kMB,
     F(&R::globalMemSize), false},
    {CL_DEVICE_MAX_PARAMETER_SIZE, "CL_DEVICE_MAX_PARAMETER_SIZE", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::maxParameterSize), false},
    {CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE, "CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE", ClRead::Uint,
     ClShow::Decimal, kSpacedBytes, F(&R::globalMemCachelineSize), false},
    {CL_DEVICE_GLOBAL_MEM_CACHE_SIZE, "CL_DEVICE_GLOBAL_MEM_CACHE_SIZE", ClRead::Ulong,
     ClShow::Decimal, kSpacedKB, F(&R::globalMemCacheSize), false},
    {CL_DEVICE_ERROR_CORRECTION_SUPPORT, "CL_DEVICE_ERROR_CORRECTION_SUPPORT", ClRead::Uint,
     ClShow::YesNo, kNoUnit, F(&R::errorCorrection), false},
    {CL_DEVICE_LOCAL_MEM_TYPE, "CL_DEVICE_LOCAL_MEM_TYPE", ClRead::LocalMemType, ClShow::Text,
     kNoUnit, F(&R::localMemTypeText), false},
    {CL_DEVICE_LOCAL_MEM_SIZE, "CL_DEVICE_LOCAL_MEM_SIZE", ClRead::Ulong, ClShow::Decimal, kKB,
     F(&R::localMemSize), false},
    {CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, "CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE", ClRead::Ulong,
     ClShow::Decimal, kKB, F(&R::maxConstantBufferSize), false},
    {CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::maxWorkItemDimensions), false},
    {CL_DEVICE_MAX_WORK_ITEM_SIZES, "CL_DEVICE_MAX_WORK_ITEM_SIZES", ClRead::SizeList,
     ClShow::Bracketed, kNoUnit, F(&R::maxWorkItemSizes), false},
    {CL_DEVICE_MAX_WORK_GROUP_SIZE, "CL_DEVICE_MAX_WORK_GROUP_SIZE", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::maxWorkGroupSize), false},
    {CL_DEVICE_EXECUTION_CAPABILITIES, "Execute native functions", ClRead::NativeKernels,
     ClShow::YesNo, kNoUnit, F(&R::executesNativeKernels), false},
    {CL_DEVICE_QUEUE_PROPERTIES, "CL_DEVICE_QUEUE_PROPERTIES", ClRead::Ulong, ClShow::QueueFlags,
     kNoUnit, F(&R::queueProperties), false},
    {CL_DEVICE_IMAGE_SUPPORT, "CL_DEVICE_IMAGE_SUPPORT", ClRead::Uint, ClShow::YesNo, kNoUnit,
     F(&R::imageSupport), false},
    {CL_DEVICE_MAX_READ_IMAGE_ARGS, "CL_DEVICE_MAX_READ_IMAGE_ARGS", ClRead::Uint, ClShow::Decimal,
     kNoUnit, F(&R::maxReadImageArgs), false},
    {CL_DEVICE_MAX_WRITE_IMAGE_ARGS, "CL_DEVICE_MAX_WRITE_IMAGE_ARGS", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::maxWriteImageArgs), false},
    {CL_DEVICE_IMAGE2D_MAX_WIDTH, "CL_DEVICE_IMAGE2D_MAX_WIDTH", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::image2dMaxWidth), false},
    {CL_DEVICE_IMAGE2D_MAX_HEIGHT, "CL_DEVICE_IMAGE2D_MAX_HEIGHT", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::image2dMaxHeight), false},
    {CL_DEVICE_IMAGE3D_MAX_WIDTH, "CL_DEVICE_IMAGE3D_MAX_WIDTH", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::image3dMaxWidth), false},
    {CL_DEVICE_IMAGE3D_MAX_HEIGHT, "CL_DEVICE_IMAGE3D_MAX_HEIGHT", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::image3dMaxHeight), false},
    {CL_DEVICE_IMAGE3D_MAX_DEPTH, "CL_DEVICE_IMAGE3D_MAX_DEPTH", ClRead::Size, ClShow::Decimal,
     kNoUnit, F(&R::image3dMaxDepth), false},
    {CL_DEVICE_MAX_SAMPLERS, "CL_DEVICE_MAX_SAMPLERS", ClRead::Uint, ClShow::Decimal, kNoUnit,
     F(&R::maxSamplers), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 0), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 1), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 2), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 3), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT", ClRead::Uint,
     ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 4), false},
    {CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE, "CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE",
     ClRead::Uint, ClShow::Decimal, kNoUnit, F(&R::preferredVectorWidth, 5), false},
};

// These rows hold a plain pointer to a 128-character member. It is null for the extensions, which
// the platform record keeps in a vector, so code walking the table must test it before use.
const ClPlatformTrait kClPlatformTraits[] = {
    {CL_PLATFORM_VENDOR, "CL_PLATFORM_VENDOR", &OpenClPlatformRecord::vendor},
    {CL_PLATFORM_NAME, "CL_PLATFORM_NAME", &OpenClPlatformRecord::name},
    {CL_PLATFORM_PROFILE, "CL_PLATFORM_PROFILE", &OpenClPlatformRecord::profile},
    {CL_PLATFORM_VERSION, "CL_PLATFORM_VERSION", &OpenClPlatformRecord::version},
    {CL_PLATFORM_EXTENSIONS, "CL_PLATFORM_EXTENSIONS", nullptr},
};

// The CF overloads do for CUDA records what F does for OpenCL ones. The plain numbers are signed
// here, apart from the 64-bit memory size.
constexpr CudaFieldRef CF(char (C::*m)[128]) {
  CudaFieldRef f;
  f.text = m;
  return f;
}
constexpr CudaFieldRef CF(std::int32_t C::*m) {
  CudaFieldRef f;
  f.i32 = m;
  return f;
}
constexpr CudaFieldRef CF(std::uint64_t C::*m) {
  CudaFieldRef f;
  f.u64 = m;
  return f;
}
constexpr CudaFieldRef CF(std::int32_t (C::*m)[3]) {
  CudaFieldRef f;
  f.i32x3 = m;
  return f;
}
// Two members for one row: the major number uses the ordinary i32 slot and the minor number its
// own. Only the Version display reads the second, so a Decimal row built this way would show the
// major number alone.
constexpr CudaFieldRef CF(std::int32_t C::*major, std::int32_t C::*minor) {
  CudaFieldRef f;
  f.i32 = major;
  f.minor = minor;
  return f;
}

// cuDeviceGetAttribute numbers.
constexpr std::int32_t kCudaAttributeWarpSize = 10;
constexpr std::int32_t kCudaAttributeClockRate = 13;
constexpr std::int32_t kCudaAttributeMultiprocessors = 16;

// The two ids at the front are 0 in the last two rows, which name no control. The final column is
// a cuDeviceGetAttribute number in the clock, multiprocessor and warp rows and 0 elsewhere. The
// clock is recorded in kHz, hence the divisor of 1000: 1506000 shows as "1506 MHz".
const CudaDeviceTrait kCudaDeviceTraits[] = {
    {IDC_CUDA_NAME, IDC_CUDA_NAME_LABEL, "Name", CudaShow::Text, kNoUnit, CF(&C::name), 0},
    {IDC_CUDA_COMPUTE, IDC_CUDA_COMPUTE_LABEL, "Compute capability", CudaShow::Version, kNoUnit,
     CF(&C::computeMajor, &C::computeMinor), 0},
    {IDC_CUDA_MEMORY,
     IDC_CUDA_MEMORY_LABEL,
     "Total memory",
     CudaShow::Decimal,
     {" MB", 1048576},
     CF(&C::totalMemBytes),
     0},
    {IDC_CUDA_CLOCK,
     IDC_CUDA_CLOCK_LABEL,
     "Clock rate",
     CudaShow::Decimal,
     {" MHz", 1000},
     CF(&C::clockRateKhz),
     kCudaAttributeClockRate},
    {IDC_CUDA_MULTIPROCESSORS, IDC_CUDA_MULTIPROCESSORS_LABEL, "Multiprocessors", CudaShow::Decimal,
     kNoUnit, CF(&C::multiprocessorCount), kCudaAttributeMultiprocessors},
    {IDC_CUDA_WARP, IDC_CUDA_WARP_LABEL, "Warp size", CudaShow::Decimal, kNoUnit, CF(&C::warpSize),
     kCudaAttributeWarpSize},
    {IDC_CUDA_THREADS, IDC_CUDA_THREADS_LABEL, "Max threads per block", CudaShow::Decimal, kNoUnit,
     CF(&C::maxThreadsPerBlock), 0},
    {IDC_CUDA_BLOCK, IDC_CUDA_BLOCK_LABEL, "Max block dimensions", CudaShow::Triple, kNoUnit,
     CF(&C::maxThreadsDim), 0},
    {IDC_CUDA_GRID, IDC_CUDA_GRID_LABEL, "Max grid size", CudaShow::Triple, kNoUnit,
     CF(&C::maxGridSize), 0},
    {IDC_CUDA_SHARED,
     IDC_CUDA_SHARED_LABEL,
     "Shared memory per block",
     CudaShow::Decimal,
     {" KB", 1024},
     CF(&C::sharedMemPerBlock),
     0},
    {IDC_CUDA_REGISTERS, IDC_CUDA_REGISTERS_LABEL, "Registers per block", CudaShow::Decimal,
     kNoUnit, CF(&C::regsPerBlock), 0},
    {IDC_CUDA_TEXTURE_ALIGN,
     IDC_CUDA_TEXTURE_ALIGN_LABEL,
     "Texture alignment",
     CudaShow::Decimal,
     {" Bytes", 1},
     CF(&C::textureAlign),
     0},
    {IDC_CUDA_CONSTANT,
     IDC_CUDA_CONSTANT_LABEL,
     "Total constant memory",
     CudaShow::Decimal,
     {" KB", 1024},
     CF(&C::totalConstantMemory),
     0},
    {0, 0, "SIMD width", CudaShow::Decimal, kNoUnit, CF(&C::simdWidth), 0},
    {0, 0, "Memory pitch", CudaShow::Decimal, {" Bytes", 1}, CF(&C::memPitch), 0},
};

// A divisor of 0 or 1 leaves the value alone, so a unit without scaling cannot cause a division by
// zero. Remainders are dropped: 1535 bytes in KB gives 1.
std::uint64_t scaled(std::uint64_t value, const ValueUnit& unit) {
  return unit.divisor > 1 ? value / unit.divisor : value;
}

// A signed record value divided by the unit (the division truncates towards zero).
std::int64_t scaledSigned(std::int64_t value, const ValueUnit& unit) {
  // The cast keeps the division signed: -2048 with a divisor of 1024 gives -2, whereas an unsigned
  // 64-bit divisor would first turn the value into a huge positive number.
  return unit.divisor > 1 ? value / static_cast<std::int64_t>(unit.divisor) : value;
}

}  // namespace

// The pointer alone does not tell the table's length, so a caller that walks it needs the count;
// null is accepted by one that does not.
const ClDeviceTrait* ClDeviceTraits(std::size_t* count) {
  if (count != nullptr) *count = sizeof kClDeviceTraits / sizeof kClDeviceTraits[0];
  return kClDeviceTraits;
}

// Linear search by query number; null when the table has no row for it, so the result must be
// tested before use.
const ClDeviceTrait* ClDeviceTraitFor(cl_device_info param) {
  for (const ClDeviceTrait& t : kClDeviceTraits) {
    if (t.param == param) return &t;
  }
  return nullptr;
}

// Gives write access to the character array inside the record. The pointer does not carry the
// length, so a writer must keep to the field's 128 bytes, terminator included. Null for a row that
// is not stored as text.
char* ClTraitText(const ClDeviceTrait& t, OpenClDeviceRecord& r) {
  return t.field.text != nullptr ? (r.*t.field.text) : nullptr;
}

const char* ClTraitText(const ClDeviceTrait& t, const OpenClDeviceRecord& r) {
  return t.field.text != nullptr ? (r.*t.field.text) : nullptr;
}

// Widens whichever number field the row names to 64 bits. Text rows, the three-element list and
// rows without a field give 0, which cannot be told apart from a stored 0.
std::uint64_t ClTraitNumber(const ClDeviceTrait& t, const OpenClDeviceRecord& r) {
  if (t.field.u32 != nullptr) return r.*t.field.u32;
  if (t.field.u64 != nullptr) return r.*t.field.u64;
  if (t.field.u32x6 != nullptr && t.field.index < 6) return (r.*t.field.u32x6)[t.field.index];
  return 0;
}

// Writes the field that ClTraitNumber reads, and does nothing for a row without a single number
// field.
void SetClTraitNumber(const ClDeviceTrait& t, OpenClDeviceRecord& r, std::uint64_t value) {
  if (t.field.u32 != nullptr) {
    // The cast keeps only the low 32 bits, so 4294967296 would be stored as 0. A value that may
    // exceed 32 bits has to pass through NarrowClSize first if it is to saturate.
    r.*t.field.u32 = static_cast<std::uint32_t>(value);
  } else if (t.field.u64 != nullptr) {
    r.*t.field.u64 = value;
  } else if (t.field.u32x6 != nullptr && t.field.index < 6) {
    (r.*t.field.u32x6)[t.field.index] = static_cast<std::uint32_t>(value);
  }
}

// Saturates instead of wrapping: 5368709120 becomes 4294967295, where a bare cast would give
// 1073741824, a plausible but false size.
std::uint32_t NarrowClSize(std::uint64_t value) {
  return value > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(value);
}

// Every value other than CL_LOCAL gives "Global". Both results are string literals, so the pointer
// stays valid and must not be freed.
const char* ClLocalMemTypeText(cl_uint value) {
  return value == CL_LOCAL ? "Local (scratchpad)" : "Global";
}

// Tests each known bit, since a type may combine several. Bits outside the word table add nothing,
// so a type without a known bit leaves the text empty.
void FormatClDeviceTypeWords(cl_device_type type, char* out, std::size_t size) {
  // With a size of 0 there is no room even for the terminator written next.
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  struct Word {
    cl_device_type bit;
    const char* text;
  };
  // The order here is the order of the words in the text, not that of the bits: type 5 (GPU 4 plus
  // default 1) gives "GPU / DEFAULT".
  static const Word kWords[] = {{CL_DEVICE_TYPE_CPU, "CPU"},
                                {CL_DEVICE_TYPE_GPU, "GPU"},
                                {CL_DEVICE_TYPE_ACCELERATOR, "ACCELERATOR"},
                                {CL_DEVICE_TYPE_DEFAULT, "DEFAULT"}};
  bool first = true;
  for (const Word& w : kWords) {
    if ((type & w.bit) == 0) continue;
    // The separator goes before each word but the first one found, so none is left at the end.
    if (!first) appendTruncated(out, size, " / ");
    appendTruncated(out, size, w.text);
    first = false;
  }
}

// The row chooses both the member and the layout, so the same call serves every row of
// kClDeviceTraits.
void FormatClDeviceValue(const ClDeviceTrait& t, const OpenClDeviceRecord& r, char* out,
                         std::size_t size) {
  if (out == nullptr || size == 0) return;
  // QueueFlags appends to this empty text, and Bracketed writes nothing when the row has no
  // three-element field.
  out[0] = '\0';
  switch (t.show) {
    case ClShow::Text:
      copyTruncated(out, size, ClTraitText(t, r));
      return;
    case ClShow::Decimal:
      // The number is divided by the row's unit before the suffix is added: a local memory size of
      // 32768 with kKB gives "32KB".
      formatTruncated(out, size, "%" PRIu64 "%s", scaled(ClTraitNumber(t, r), t.unit),
                      t.unit.suffix);
      return;
    case ClShow::Hex4:
      // Four is the least number of digits, not a limit: 254 gives "0x00FE" and 65536 gives
      // "0x10000".
      formatTruncated(out, size, "0x%.4" PRIX64, ClTraitNumber(t, r));
      return;
    case ClShow::YesNo:
      // Any non-zero value counts as yes, not just 1.
      copyTruncated(out, size, ClTraitNumber(t, r) != 0 ? "YES" : "NO");
      return;
    case ClShow::TypeWords:
      FormatClDeviceTypeWords(ClTraitNumber(t, r), out, size);
      return;
    case ClShow::Bracketed:
      if (t.field.u32x3 != nullptr) {
        // A reference to the record's array, so nothing is copied and the bound of 3 stays part of
        // the type. Sizes 1024, 1024 and 64 give "[1024 ; 1024 ; 64]".
        const std::uint32_t(&v)[3] = r.*t.field.u32x3;
        formatTruncated(out, size, "[%" PRIu32 " ; %" PRIu32 " ; %" PRIu32 "]", v[0], v[1], v[2]);
      }
      return;
    case ClShow::QueueFlags: {
      const std::uint64_t flags = ClTraitNumber(t, r);
      if (flags & CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE) {
        appendTruncated(out, size, "CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE");
      }
      if (flags & CL_QUEUE_PROFILING_ENABLE) {
        // The separator depends on whether the first flag wrote something: flags 3 gives both
        // names joined by " / ", flags 2 the second name alone, and flags 0 an empty text.
        if (out[0] != '\0') appendTruncated(out, size, " / ");
        appendTruncated(out, size, "CL_QUEUE_PROFILING_ENABLE");
      }
      return;
    }
    case ClShow::ExtensionList:
      // Only the number of names is printed, not the names; the row has no member pointer, so the
      // vector is read straight from the record.
      formatTruncated(out, size, "%u", static_cast<unsigned>(r.extensions.size()));
      return;
  }
}

// Works as ClDeviceTraits does: the count is optional and the table belongs to this code, not to
// the caller.
const ClPlatformTrait* ClPlatformTraits(std::size_t* count) {
  if (count != nullptr) *count = sizeof kClPlatformTraits / sizeof kClPlatformTraits[0];
  return kClPlatformTraits;
}

const CudaDeviceTrait* CudaDeviceTraits(std::size_t* count) {
  if (count != nullptr) *count = sizeof kCudaDeviceTraits / sizeof kCudaDeviceTraits[0];
  return kCudaDeviceTraits;
}

// Each case checks that the row has the kind of member it needs, so a row whose display kind and
// field do not fit together leaves the text empty.
void FormatCudaDeviceValue(const CudaDeviceTrait& t, const CudaDeviceRecord& r, char* out,
                           std::size_t size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  switch (t.show) {
    case CudaShow::Text:
      if (t.field.text != nullptr) copyTruncated(out, size, r.*t.field.text);
      return;
    case CudaShow::Decimal:
      // The 64-bit member is unsigned and takes its own path: a total memory of 8589934592 bytes
      // gives "8192 MB".
      if (t.field.u64 != nullptr) {
        formatTruncated(out, size, "%" PRIu64 "%s", scaled(r.*t.field.u64, t.unit), t.unit.suffix);
      } else if (t.field.i32 != nullptr) {
        // The 32-bit members are signed, so a negative value keeps its sign in the text.
        formatTruncated(out, size, "%" PRId64 "%s", scaledSigned(r.*t.field.i32, t.unit),
                        t.unit.suffix);
      }
      return;
    case CudaShow::Version:
      // Both halves must be present; major 7 and minor 5 give "7.5".
      if (t.field.i32 != nullptr && t.field.minor != nullptr) {
        formatTruncated(out, size, "%d.%d", static_cast<int>(r.*t.field.i32),
                        static_cast<int>(r.*t.field.minor));
      }
      return;
    case CudaShow::Triple:
      if (t.field.i32x3 != nullptr) {
        const std::int32_t(&v)[3] = r.*t.field.i32x3;
        // The casts give the variadic call the exact type that %d reads, whatever type int32_t
        // stands for. Values 1024, 1024 and 64 give "1024 x 1024 x 64".
        formatTruncated(out, size, "%d x %d x %d", static_cast<int>(v[0]), static_cast<int>(v[1]),
                        static_cast<int>(v[2]));
      }
      return;
  }
}
