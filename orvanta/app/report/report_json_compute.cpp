// The JSON report's OpenCL and CUDA parts from the compute records, keyed
// by the runtimes' own names (CL_PLATFORM_*, CL_DEVICE_*; cudaDeviceProp's
// members).
#include <cstring>

#include "orvanta/app/report/report_json.h"

namespace {

using J = JsonValue;

// Reading stops at the first NUL or after size characters, whichever comes first, so a buffer
// filled to its last byte without a terminator is still read within its bounds.
std::string fixed(const char* s, std::size_t size) { return std::string(s, strnlen(s, size)); }

// An empty text becomes JSON null and is not converted, so the key stays in the document without a
// value. The converter is called unchecked: both public functions replace a null one before it
// gets here.
J text(const char* s, std::size_t size, ReportTextConverter toUtf8) {
  const std::string t = fixed(s, size);
  return t.empty() ? J::null() : J::string(toUtf8(t));
}

// Blank entries are dropped, so the array can be shorter than the list. An empty list gives an
// empty array, not the null that text() gives for an empty string.
J names(const std::vector<Karvexnm::ExtensionName>& list, ReportTextConverter toUtf8) {
  J a = J::array();
  for (const Karvexnm::ExtensionName& e : list) {
    const std::string t = fixed(e.text, sizeof e.text);
    if (!t.empty()) a.push(J::string(toUtf8(t)));
  }
  return a;
}

// JSON integers are held as signed 64-bit here, and a larger value would turn negative in the
// cast. 0x7FFFFFFFFFFFFFFF still goes out as an integer; 0xFFFFFFFFFFFFFFFF goes out as a real of
// about 1.8446744e19, with its low digits rounded.
J u64(std::uint64_t v) {
  return v > 0x7FFFFFFFFFFFFFFFull ? J::real(static_cast<double>(v)) : J::integer(static_cast<std::int64_t>(v));
}

// Sets each key whatever the record holds: a number left at zero is written as 0 and an empty text
// as null, so readers find the same keys for each device.
J clDevice(const OpenClDeviceRecord& d, ReportTextConverter toUtf8) {
  J o = J::object();
// The field has to be a char array inside the record, because sizeof gives the bound for the read;
// for a pointer it would give the pointer's own size.
#define CL_TEXT(key, field) o.set(key, text(d.field, sizeof d.field, toUtf8))
#define CL_NUM(key, field) o.set(key, u64(d.field))
  CL_TEXT("CL_DEVICE_NAME", name);
  CL_NUM("CL_DEVICE_TYPE", type);
  CL_TEXT("CL_DEVICE_VENDOR", vendor);
  CL_TEXT("CL_DEVICE_VERSION", version);
  CL_TEXT("CL_DRIVER_VERSION", driverVersion);
  CL_TEXT("CL_DEVICE_PROFILE", profile);
  CL_NUM("CL_DEVICE_VENDOR_ID", vendorId);
  CL_NUM("CL_DEVICE_MAX_COMPUTE_UNITS", maxComputeUnits);
  CL_NUM("CL_DEVICE_MAX_CLOCK_FREQUENCY", maxClockMhz);
  CL_NUM("CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS", maxWorkItemDimensions);
  J sizes = J::array();
  for (std::uint32_t s : d.maxWorkItemSizes) sizes.push(J::integer(s));
  o.set("CL_DEVICE_MAX_WORK_ITEM_SIZES", std::move(sizes));
  CL_NUM("CL_DEVICE_MAX_WORK_GROUP_SIZE", maxWorkGroupSize);
  CL_NUM("CL_DEVICE_ADDRESS_BITS", addressBits);
  CL_NUM("CL_DEVICE_MAX_MEM_ALLOC_SIZE", maxMemAllocSize);
  CL_NUM("CL_DEVICE_GLOBAL_MEM_SIZE", globalMemSize);
  CL_NUM("CL_DEVICE_MAX_PARAMETER_SIZE", maxParameterSize);
  CL_NUM("CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE", globalMemCachelineSize);
  CL_NUM("CL_DEVICE_GLOBAL_MEM_CACHE_SIZE", globalMemCacheSize);
  // Turned into a JSON boolean, where a nonzero value counts as true; the numeric macro would
  // write the raw number.
  o.set("CL_DEVICE_ERROR_CORRECTION_SUPPORT", J::boolean(d.errorCorrection != 0));
  CL_TEXT("CL_DEVICE_LOCAL_MEM_TYPE", localMemTypeText);
  CL_NUM("CL_DEVICE_LOCAL_MEM_SIZE", localMemSize);
  CL_NUM("CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE", maxConstantBufferSize);
  CL_NUM("CL_DEVICE_QUEUE_PROPERTIES", queueProperties);
  o.set("CL_DEVICE_IMAGE_SUPPORT", J::boolean(d.imageSupport != 0));
  CL_NUM("CL_DEVICE_MAX_READ_IMAGE_ARGS", maxReadImageArgs);
  CL_NUM("CL_DEVICE_MAX_WRITE_IMAGE_ARGS", maxWriteImageArgs);
  CL_NUM("CL_DEVICE_IMAGE2D_MAX_WIDTH", image2dMaxWidth);
  CL_NUM("CL_DEVICE_IMAGE2D_MAX_HEIGHT", image2dMaxHeight);
  CL_NUM("CL_DEVICE_IMAGE3D_MAX_WIDTH", image3dMaxWidth);
  CL_NUM("CL_DEVICE_IMAGE3D_MAX_HEIGHT", image3dMaxHeight);
  CL_NUM("CL_DEVICE_IMAGE3D_MAX_DEPTH", image3dMaxDepth);
  CL_NUM("CL_DEVICE_MAX_SAMPLERS", maxSamplers);
  // The order must match preferredVectorWidth, since the index alone pairs key and value: entry 4
  // is the FLOAT key and takes preferredVectorWidth[4].
  static const char* const kVector[6] = {
      "CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR", "CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT",
      "CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT",  "CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG",
      "CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT", "CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE"};
  for (int i = 0; i < 6; ++i) o.set(kVector[i], J::integer(d.preferredVectorWidth[i]));
#undef CL_TEXT
#undef CL_NUM
  o.set("CL_DEVICE_EXTENSIONS", names(d.extensions, toUtf8));
  return o;
}

// Only the memory size goes through u64(); the other numbers are passed to J::integer directly.
J cudaDevice(const CudaDeviceRecord& d, ReportTextConverter toUtf8) {
  J o = J::object();
  o.set("name", text(d.name, sizeof d.name, toUtf8));
  o.set("totalGlobalMem", u64(d.totalMemBytes));
  o.set("major", J::integer(d.computeMajor));
  o.set("minor", J::integer(d.computeMinor));
  o.set("multiProcessorCount", J::integer(d.multiprocessorCount));
  o.set("clockRate", J::integer(d.clockRateKhz));
  o.set("maxThreadsPerBlock", J::integer(d.maxThreadsPerBlock));
  J dim = J::array(), grid = J::array();
  // One pass fills both arrays, so each has three entries, in the x, y, z order of cudaDeviceProp.
  for (int i = 0; i < 3; ++i) {
    dim.push(J::integer(d.maxThreadsDim[i]));
    grid.push(J::integer(d.maxGridSize[i]));
  }
  o.set("maxThreadsDim", std::move(dim));
  o.set("maxGridSize", std::move(grid));
  o.set("sharedMemPerBlock", J::integer(d.sharedMemPerBlock));
  o.set("totalConstMem", J::integer(d.totalConstantMemory));
  o.set("warpSize", J::integer(d.warpSize));
  o.set("memPitch", J::integer(d.memPitch));
  o.set("regsPerBlock", J::integer(d.regsPerBlock));
  o.set("textureAlignment", J::integer(d.textureAlign));
  return o;
}

}  // namespace

JsonValue ReportJsonOpenCl(const ReportJsonCompute& c, ReportTextConverter toUtf8) {
  // A negative count is kept apart from zero: -1 gives null for the whole part, while 0 gives an
  // object whose "platforms" array is empty.
  if (c.openclPlatformCount < 0) return J::null();
  // Replaced once here so that the helpers below can call the converter without a check.
  if (toUtf8 == nullptr) toUtf8 = &Cp1252ToUtf8;
  J platforms = J::array();
  // The pointer is tested along with the count, so a null array with a count of 2 gives an empty
  // "platforms" array.
  for (std::int32_t i = 0; c.openclPlatforms != nullptr && i < c.openclPlatformCount; ++i) {
    const OpenClPlatformRecord& p = c.openclPlatforms[i];
    J o = J::object();
    o.set("CL_PLATFORM_NAME", text(p.name, sizeof p.name, toUtf8));
    o.set("CL_PLATFORM_VENDOR", text(p.vendor, sizeof p.vendor, toUtf8));
    o.set("CL_PLATFORM_VERSION", text(p.version, sizeof p.version, toUtf8));
    o.set("CL_PLATFORM_PROFILE", text(p.profile, sizeof p.profile, toUtf8));
    o.set("CL_PLATFORM_EXTENSIONS", names(p.extensions, toUtf8));
    J devices = J::array();
    // The same guard for each platform's devices: a platform without any still appears, with an
    // empty "devices" array.
    for (std::uint32_t d = 0; p.devices != nullptr && d < p.deviceCount; ++d) {
      devices.push(clDevice(p.devices[d], toUtf8));
    }
    o.set("devices", std::move(devices));
    platforms.push(std::move(o));
  }
  J out = J::object();
  out.set("platforms", std::move(platforms));
  return out;
}

// Follows the rules of ReportJsonOpenCl: null for a negative count, an empty "devices" array for
// zero or a null pointer, and Cp1252ToUtf8 in place of a null converter.
JsonValue ReportJsonCuda(const ReportJsonCompute& c, ReportTextConverter toUtf8) {
  if (c.cudaDeviceCount < 0) return J::null();
  if (toUtf8 == nullptr) toUtf8 = &Cp1252ToUtf8;
  J devices = J::array();
  for (std::int32_t i = 0; c.cudaDevices != nullptr && i < c.cudaDeviceCount; ++i) {
    devices.push(cudaDevice(c.cudaDevices[i], toUtf8));
  }
  J out = J::object();
  out.set("devices", std::move(devices));
  return out;
}
