// Texts of the CUDA page, the OpenCL page and the OpenCL details dialog,
// computed from records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compute/compute_records.h"
#include "compute/compute_traits.h"
#include "karvex/safe_text.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/compute_texts.h"

namespace {

using Karvexnm::copyTruncated;

// The CPU device PoCL reports on the team's machines.
OpenClDeviceRecord poclDevice() {
  // Empty braces zero every field first, so whatever is not set below, such as the nv* attributes,
  // reads as 0 in each test that starts from this record.
  OpenClDeviceRecord d{};
  copyTruncated(d.name, "pthread-skylake-avx512-Intel(R) Xeon(R) Processor");
  d.type = CL_DEVICE_TYPE_CPU;
  copyTruncated(d.vendor, "GenuineIntel");
  copyTruncated(d.version, "OpenCL 3.0 PoCL HSTR: pthread-x86_64-pc-linux-gnu-skylake-avx512");
  copyTruncated(d.driverVersion, "3.1+debian");
  copyTruncated(d.profile, "FULL_PROFILE");
  d.vendorId = 0x8086;
  d.maxComputeUnits = 2;
  d.maxClockMhz = 2599;
  d.maxWorkItemDimensions = 3;
  d.maxWorkItemSizes[0] = d.maxWorkItemSizes[1] = d.maxWorkItemSizes[2] = 4096;
  d.maxWorkGroupSize = 4096;
  d.addressBits = 64;
  // 2^32 bytes, one more than 32 bits can hold; divided by 1024 it gives the 4194304KB expected in
  // the dialog lines.
  d.maxMemAllocSize = 4294967296ull;
  // Not a whole number of megabytes: 22057 x 1048576 leaves 16384 bytes over, so the expected
  // 22057MB also shows that the division truncates.
  d.globalMemSize = 23128457216ull;
  d.maxParameterSize = 1024;
  d.globalMemCachelineSize = 64;
  d.globalMemCacheSize = 503316480;
  d.errorCorrection = 0;
  copyTruncated(d.localMemTypeText, "Global");
  d.localMemSize = 4194304;
  d.maxConstantBufferSize = 4194304;
  d.queueProperties = CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE | CL_QUEUE_PROFILING_ENABLE;
  d.executesNativeKernels = 1;
  d.imageSupport = 1;
  d.maxReadImageArgs = 128;
  d.maxWriteImageArgs = 128;
  d.image2dMaxWidth = d.image2dMaxHeight = 32768;
  d.image3dMaxWidth = d.image3dMaxHeight = d.image3dMaxDepth = 2048;
  d.maxSamplers = 16;
  // In the order the dialog prints them: char, short, int, long, float, double. The copy takes its
  // size from this array, so the record's field must hold six 32-bit values as well.
  const std::uint32_t widths[6] = {16, 16, 16, 8, 16, 8};
  std::memcpy(d.preferredVectorWidth, widths, sizeof widths);
  // Splits at the space into two names and appends them to the list. Tests that call it again on
  // this record add to these two unless they clear the list first.
  SplitClExtensions("cl_khr_byte_addressable_store cl_khr_fp64", d.extensions);
  return d;
}

// Keeps the order of the lines, so an index into the result is the position of the line in the
// dialog.
std::vector<std::string> texts(const std::vector<DetailLine>& lines) {
  std::vector<std::string> v;
  for (const DetailLine& l : lines) v.push_back(l.text);
  return v;
}

// Turns a field list into a map, so comparisons ignore the order of the fields. A control listed
// twice would vanish in the map, so it is reported as a failure here, and the later text wins.
std::map<int, std::string> byControl(const std::vector<FieldText>& fields) {
  std::map<int, std::string> m;
  for (const FieldText& f : fields) {
    // Has to come before the assignment, which creates the entry and would make the count 1 for
    // every field.
    EXPECT_EQ(m.count(f.control), 0u) << "control " << f.control << " twice";
    m[f.control] = f.text;
  }
  return m;
}

TEST(ClDetailLines, EveryPropertyInDialogOrder) {
  const std::vector<std::string> expected = {
      "- CL_DEVICE_NAME: pthread-skylake-avx512-Intel(R) Xeon(R) Processor",
      "- CL_DEVICE_VENDOR: GenuineIntel",
      "- CL_DRIVER_VERSION: 3.1+debian",
      "- CL_DEVICE_PROFILE: FULL_PROFILE",
      "- CL_DEVICE_VERSION: OpenCL 3.0 PoCL HSTR: pthread-x86_64-pc-linux-gnu-skylake-avx512",
      "- CL_DEVICE_TYPE: CPU",
      "- CL_DEVICE_VENDOR_ID: 0x8086",
      "- CL_DEVICE_MAX_COMPUTE_UNITS: 2",
      "- CL_DEVICE_MAX_CLOCK_FREQUENCY: 2599MHz",
      "- CL_DEVICE_EXTENSIONS:",
      "\t- Number: 2",
      "\t- cl_khr_byte_addressable_store",
      "\t- cl_khr_fp64",
      "- CL_DEVICE_ADDRESS_BITS: 64",
      "- CL_DEVICE_MAX_MEM_ALLOC_SIZE: 4194304KB",
      "- CL_DEVICE_GLOBAL_MEM_SIZE: 22057MB",
      "- CL_DEVICE_MAX_PARAMETER_SIZE: 1024",
      "- CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE: 64 Bytes",
      "- CL_DEVICE_GLOBAL_MEM_CACHE_SIZE: 491520 KB",
      "- CL_DEVICE_ERROR_CORRECTION_SUPPORT: NO",
      "- CL_DEVICE_LOCAL_MEM_TYPE: Global",
      "- CL_DEVICE_LOCAL_MEM_SIZE: 4096KB",
      "- CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE: 4096KB",
      "- CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS: 3",
      "- CL_DEVICE_MAX_WORK_ITEM_SIZES: [4096 ; 4096 ; 4096]",
      "- CL_DEVICE_MAX_WORK_GROUP_SIZE: 4096",
      "- Execute native functions: YES",
      "- CL_DEVICE_QUEUE_PROPERTIES:",
      "\t- CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE",
      "\t- CL_QUEUE_PROFILING_ENABLE",
      "- CL_DEVICE_IMAGE_SUPPORT: YES",
      "- CL_DEVICE_MAX_READ_IMAGE_ARGS: 128",
      "- CL_DEVICE_MAX_WRITE_IMAGE_ARGS: 128",
      "- CL_DEVICE_IMAGE2D_MAX_WIDTH: 32768",
      "- CL_DEVICE_IMAGE2D_MAX_HEIGHT: 32768",
      "- CL_DEVICE_IMAGE3D_MAX_WIDTH: 2048",
      "- CL_DEVICE_IMAGE3D_MAX_HEIGHT: 2048",
      "- CL_DEVICE_IMAGE3D_MAX_DEPTH: 2048",
      "- CL_DEVICE_MAX_SAMPLERS: 16",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR: 16",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT: 16",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT: 16",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG: 8",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT: 16",
      "- CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE: 8",
  };
  EXPECT_EQ(texts(ClDetailLines(poclDevice())), expected);
}

TEST(ClDetailLines, NvidiaAttributesFollowTheExtensionsOnlyWhenListed) {
  OpenClDeviceRecord d = poclDevice();
  d.type = CL_DEVICE_TYPE_GPU;
  d.nvComputeMajor = 1;
  d.nvComputeMinor = 3;
  d.nvRegistersPerBlock = 16384;
  d.nvWarpSize = 32;
  d.nvGpuOverlap = 1;
  d.nvKernelExecTimeout = 1;
  d.nvIntegratedMemory = 0;
  // Counted with the attribute values already set but the NVIDIA extension not yet listed, so
  // values alone must add no lines.
  const std::size_t without = ClDetailLines(d).size();
  SplitClExtensions("cl_nv_device_attribute_query", d.extensions);
  const std::vector<std::string> lines = texts(ClDetailLines(d));
  // Stops the test on a wrong count, because the fixed positions used below could lie past the end
  // of the list.
  ASSERT_EQ(lines.size(), without + 8);  // one more extension, seven attributes
  const std::vector<std::string> nv(lines.begin() + 14, lines.begin() + 21);
  EXPECT_EQ(lines[13], "\t- cl_nv_device_attribute_query");
  EXPECT_EQ(nv, (std::vector<std::string>{"- CL_NV_DEVICE_COMPUTE_CAPABILITY_MAJOR: 1",
                                          "- CL_NV_DEVICE_COMPUTE_CAPABILITY_MINOR: 3",
                                          "- CL_NV_DEVICE_REGISTERS_PER_BLOCK: 16384",
                                          "- CL_NV_DEVICE_WARP_SIZE: 32",
                                          "- CL_NV_DEVICE_GPU_OVERLAP: 1",
                                          "- CL_NV_DEVICE_KERNEL_EXEC_TIMEOUT: 1",
                                          "- CL_NV_DEVICE_INTEGRATED_MEMORY: 0"}));
  EXPECT_EQ(lines[21], "- CL_DEVICE_ADDRESS_BITS: 64");
}

TEST(ClDetailLines, TypeWordsQueueFlagsAndYesNo) {
  struct TypeCase {
    cl_device_type type;
    const char* line;
  };
  // The words come out in a fixed order with DEFAULT last, although it is the lowest bit of the
  // mask. A type of 0 still gives the line, with nothing after the label.
  for (const TypeCase& c : {TypeCase{CL_DEVICE_TYPE_ACCELERATOR, "- CL_DEVICE_TYPE: ACCELERATOR"},
                            TypeCase{CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_DEFAULT,
                                     "- CL_DEVICE_TYPE: GPU / DEFAULT"},
                            TypeCase{CL_DEVICE_TYPE_DEFAULT | CL_DEVICE_TYPE_ACCELERATOR |
                                         CL_DEVICE_TYPE_CPU,
                                     "- CL_DEVICE_TYPE: CPU / ACCELERATOR / DEFAULT"},
                            TypeCase{0, "- CL_DEVICE_TYPE: "}}) {
    OpenClDeviceRecord d = poclDevice();
    d.type = c.type;
    EXPECT_EQ(texts(ClDetailLines(d))[5], c.line);
  }
  OpenClDeviceRecord d = poclDevice();
  d.queueProperties = CL_QUEUE_PROFILING_ENABLE;
  d.executesNativeKernels = 0;
  // Any nonzero value must read as YES, not just 1.
  d.errorCorrection = 7;
  d.imageSupport = 0;
  const std::vector<std::string> lines = texts(ClDetailLines(d));
  // Gives the position of the first line equal to the text, or -1 if there is none.
  const auto at = [&](const std::string& s) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == s) return static_cast<int>(i);
    return -1;
  };
  const int queue = at("- CL_DEVICE_QUEUE_PROPERTIES:");
  ASSERT_GE(queue, 0);
  EXPECT_EQ(lines[queue + 1], "\t- CL_QUEUE_PROFILING_ENABLE");
  // The image line directly after the profiling flag proves that the out-of-order flag, which is
  // not set here, leaves no line behind.
  EXPECT_EQ(lines[queue + 2], "- CL_DEVICE_IMAGE_SUPPORT: NO");
  EXPECT_GE(at("- Execute native functions: NO"), 0);
  EXPECT_GE(at("- CL_DEVICE_ERROR_CORRECTION_SUPPORT: YES"), 0);
}

TEST(ClDetailLines, LargeSizesAreNeverWrapped) {
  OpenClDeviceRecord d = poclDevice();
  d.maxMemAllocSize = 6ull << 40;      // 6 TB: 6442450944 KB, above 32 bits
  d.globalMemSize = 5ull << 30;        // 5 GB: the byte count is above 32 bits
  // 3 x 2^40 bytes are 3221225472 KB: this fits 32 unsigned bits but would turn negative in a
  // signed 32-bit number.
  d.globalMemCacheSize = 3ull << 40;
  // Must print as 4294967295; a signed format would show -1.
  d.maxWorkGroupSize = 0xFFFFFFFFu;    // a size_t narrowed with saturation
  const std::vector<std::string> lines = texts(ClDetailLines(d));
  const auto has = [&](const char* s) {
    for (const std::string& l : lines)
      if (l == s) return true;
    return false;
  };
  EXPECT_TRUE(has("- CL_DEVICE_MAX_MEM_ALLOC_SIZE: 6442450944KB"));
  EXPECT_TRUE(has("- CL_DEVICE_GLOBAL_MEM_SIZE: 5120MB"));
  EXPECT_TRUE(has("- CL_DEVICE_GLOBAL_MEM_CACHE_SIZE: 3221225472 KB"));
  EXPECT_TRUE(has("- CL_DEVICE_MAX_WORK_GROUP_SIZE: 4294967295"));
  const auto fields = byControl(ClDeviceFields(d));
  // The page puts global memory and cache into one field, and writes the cache without the space
  // before KB that the dialog line has.
  EXPECT_EQ(fields.at(1215), "5120MB (Cache: 3221225472KB)");
}

TEST(ClDetailLines, ALongExtensionNameFitsItsLine) {
  OpenClDeviceRecord d = poclDevice();
  // Without this the two PoCL extensions would stay in front, and the count would be 3 instead of
  // 1.
  d.extensions.clear();
  SplitClExtensions(std::string(300, 'e').c_str(), d.extensions);
  const std::vector<std::string> lines = texts(ClDetailLines(d));
  // The cut-off part of the 300 characters must not come back as a second extension.
  EXPECT_EQ(lines[10], "\t- Number: 1");
  EXPECT_EQ(lines[11], "\t- " + std::string(127, 'e'));
}

TEST(ClPageTexts, DeviceFields) {
  // Compared as a complete map: a control too many fails just as a missing one does.
  const std::map<int, std::string> expected = {
      {1199, "CPU"},
      {1205, "OpenCL 3.0 PoCL HSTR: pthread-x86_64-pc-linux-gnu-skylake-avx512"},
      {1207, "3.1+debian"},
      {1209, "2"},
      {1211, "2599MHz"},
      {1215, "22057MB (Cache: 491520KB)"},
      {1219, "4096KB"},
      {1221, "4096KB"},
      {1217, "16"},
      {1201, "32768 x 32768"},
      {1223, "2048 x 2048 x 2048"},
      {1192, "2"},
      {1197, "4096 x 4096 x 4096"},
      {1190, "4096"},
  };
  EXPECT_EQ(byControl(ClDeviceFields(poclDevice())), expected);
}

TEST(ClPageTexts, TheTypeFieldAlwaysShowsTheDevicesOwnType) {
  struct Case {
    cl_device_type type;
    const char* text;
  };
  // The page shows a single word where the dialog joins them all: CPU wins over GPU, and GPU over
  // DEFAULT. A type of 0 gives an empty text, but the field has to be in the list, since at()
  // throws when it is missing.
  for (const Case& c : {Case{CL_DEVICE_TYPE_CPU, "CPU"}, Case{CL_DEVICE_TYPE_GPU, "GPU"},
                        Case{CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_DEFAULT, "GPU"},
                        Case{CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU, "CPU"},
                        Case{CL_DEVICE_TYPE_ACCELERATOR, "ACCELERATOR"},
                        Case{CL_DEVICE_TYPE_DEFAULT, "DEFAULT"}, Case{0, ""}}) {
    OpenClDeviceRecord d = poclDevice();
    d.type = c.type;
    // The field is in every device's list, so showing an accelerator after a
    // GPU replaces "GPU".
    EXPECT_EQ(byControl(ClDeviceFields(d)).at(1199), c.text) << c.type;
  }
}

TEST(ClPageTexts, PlatformTextsItemsAndLists) {
  // Zeroed, so the platform starts with a null device array and a count of 0; its texts must still
  // be complete.
  OpenClPlatformRecord p{};
  copyTruncated(p.version, "OpenCL 1.1 CUDA 4.2.1");
  copyTruncated(p.profile, "FULL_PROFILE");
  EXPECT_EQ(byControl(ClPlatformFields(p)),
            (std::map<int, std::string>{{1188, "OpenCL 1.1 CUDA 4.2.1 FULL_PROFILE"},
                                        {1195, "Number of CL devices: 0"}}));
  // The test owns this array and frees it with delete[] after its last use. The count is a
  // separate field and has to be set by hand.
  p.devices = NewClDeviceRecords(3);
  p.deviceCount = 3;
  EXPECT_EQ(byControl(ClPlatformFields(p)).at(1195), "Number of CL devices: 3");
  delete[] p.devices;

  char text[128];
  FormatClPlatformCount(text, sizeof text, 2);
  EXPECT_STREQ(text, "Number of CL platforms: 2");
  // The index counts from 0 and the shown number from 1, so item 0 reads "1:".
  FormatClNamedItem(text, sizeof text, 0, "Portable Computing Language");
  EXPECT_STREQ(text, "1: Portable Computing Language");
  FormatClDetailsTitle(text, sizeof text);
  EXPECT_STREQ(text, "Orvanta - OpenCL Information");
}

TEST(ClPageTexts, EveryValueFieldHasALabelAndIsClearedWithoutPlatforms) {
  const std::vector<std::int32_t> values = ClPageValueControls();
  // Not const, because the lookup with [] below inserts an empty text for a missing label. That
  // fails the check for emptiness instead of throwing.
  std::map<int, std::string> labels = byControl(ClPageLabels());
  for (std::int32_t v : values) {
    if (v == 1195) continue;  // the device count is its own label
    // A label's control number is one below that of its value, for example 1198 for the type in
    // 1199. The count is checked before the [] lookup can add the entry.
    EXPECT_EQ(labels.count(v - 1), 1u) << "no label for " << v;
    EXPECT_FALSE(labels[v - 1].empty());
  }
  // The reverse direction: a control that a device fills but this list lacks would keep its old
  // text when the listed controls are cleared.
  for (const FieldText& f : ClDeviceFields(poclDevice())) {
    EXPECT_NE(std::find(values.begin(), values.end(), f.control), values.end()) << f.control;
  }
}

CudaDeviceRecord sixGigabyteCard() {
  CudaDeviceRecord c{};
  copyTruncated(c.name, "Tesla C2070");
  // 6 x 2^30 bytes are 6144 MB; cut to 32 bits they would be only 2048 MB.
  c.totalMemBytes = 6ull << 30;
  c.maxThreadsPerBlock = 1024;
  c.maxThreadsDim[0] = 1024;
  c.maxThreadsDim[1] = 1024;
  c.maxThreadsDim[2] = 64;
  c.maxGridSize[0] = 65535;
  c.maxGridSize[1] = 65535;
  c.maxGridSize[2] = 1;
  c.sharedMemPerBlock = 49152;
  c.totalConstantMemory = 65536;
  c.regsPerBlock = 32768;
  // In kHz, so 1147000 divided by 1000 gives the expected 1147 MHz.
  c.clockRateKhz = 1147000;
  c.textureAlign = 512;
  c.computeMajor = 2;
  c.computeMinor = 0;
  c.warpSize = 32;
  c.multiprocessorCount = 14;
  return c;
}

TEST(CudaPageTexts, DeviceFieldsAndLabels) {
  const std::map<int, std::string> expected = {
      {1157, "Tesla C2070"}, {1155, "2.0"},
      {1159, "6144 MB"},  // above 4 GB, not wrapped
      {1161, "1147 MHz"},    {1163, "14"},
      {1165, "32"},          {1167, "1024"},
      {1169, "1024 x 1024 x 64"},
      {1171, "65535 x 65535 x 1"},
      {1173, "48 KB"},       {1175, "32768"},
      {1177, "512 Bytes"},   {1180, "64 KB"},
  };
  EXPECT_EQ(byControl(CudaDeviceFields(sixGigabyteCard())), expected);
  const std::map<int, std::string> labels = byControl(CudaPageLabels());
  for (const auto& [control, text] : expected) {
    const int label = control == 1180 ? 1179 : control - 1;
    ASSERT_EQ(labels.count(label), 1u) << control;
    EXPECT_EQ(labels.at(label).back(), ':') << labels.at(label);
  }
  // Each value has found its own label above, so equal sizes mean that there are no labels without
  // a value.
  EXPECT_EQ(labels.size(), expected.size());

  char text[128];
  FormatCudaDeviceCount(text, sizeof text, 0);
  EXPECT_STREQ(text, "Number of CUDA devices: 0");
  FormatCudaDeviceItem(text, sizeof text, 1, sixGigabyteCard());
  EXPECT_STREQ(text, "2: Tesla C2070");
}

TEST(ComputeTraits, EveryTraitHasItsFieldAndALabel) {
  std::size_t count = 0;
  const ClDeviceTrait* traits = ClDeviceTraits(&count);
  ASSERT_GT(count, 40u);
  std::map<cl_device_info, int> seen;
  for (std::size_t i = 0; i < count; ++i) {
    // A reference into the table, not a copy, because the lookup by parameter is compared by
    // address below.
    const ClDeviceTrait& t = traits[i];
    // A new map entry starts at 0, so the first sight of a parameter compares 0 and a second one
    // compares 1 and fails.
    EXPECT_EQ(seen[t.param]++, 0) << "parameter 0x" << std::hex << t.param << " twice";
    EXPECT_NE(t.label[0], '\0');
    EXPECT_EQ(ClDeviceTraitFor(t.param), &t);
    const int fields = (t.field.text != nullptr) + (t.field.u32 != nullptr) +
                       (t.field.u64 != nullptr) + (t.field.u32x3 != nullptr) +
                       (t.field.u32x6 != nullptr);
    // A trait names exactly one destination in the record. The extension list names none of these
    // five, as it is split into a list of its own.
    EXPECT_EQ(fields, t.read == ClRead::Extensions ? 0 : 1) << t.label;
    // One destination is not enough; it must also have the type that this way of reading fills.
    // Kinds that fall to the default are held only to the count above.
    switch (t.read) {
      case ClRead::Text:
      case ClRead::LocalMemType: EXPECT_NE(t.field.text, nullptr) << t.label; break;
      case ClRead::SizeList: EXPECT_NE(t.field.u32x3, nullptr) << t.label; break;
      case ClRead::Ulong: EXPECT_NE(t.field.u64, nullptr) << t.label; break;
      case ClRead::Size:
      case ClRead::NativeKernels: EXPECT_NE(t.field.u32, nullptr) << t.label; break;
      default: break;
    }
  }
  // The NVIDIA attributes come after the extension list they depend on.
  std::size_t extensions = count, firstNv = count;
  // Both positions start at count, meaning not found. Without an extension trait the comparison
  // below fails, as nothing lies beyond count.
  for (std::size_t i = 0; i < count; ++i) {
    if (traits[i].read == ClRead::Extensions) extensions = i;
    // Keeps the first NVIDIA trait, so one placed before the extension list cannot be hidden by
    // later ones.
    if (traits[i].nvidiaOnly && firstNv == count) firstNv = i;
  }
  EXPECT_LT(extensions, firstNv);
  // Saturates at the largest 32-bit value; plain truncation would give 705032704, a believable but
  // wrong size.
  EXPECT_EQ(NarrowClSize(5000000000ull), 0xFFFFFFFFu);
  EXPECT_EQ(NarrowClSize(4096), 4096u);
}

TEST(ComputeLinks, CaptionsAndAddresses) {
  char text[64];
  FormatMakerLinkCaption(text, sizeof text, "CUDA");
  EXPECT_STREQ(text, "CUDA @ Pelwick");
  // No setting at all (null) selects the built-in host; the next check shows a host with a port
  // taken over as it is.
  EXPECT_EQ(MakerRedirectAddress(MakerHostFromSetting(nullptr), kCudaRedirectId),
            "http://www.pelwick.example/redirect.php?id=23");
  EXPECT_EQ(MakerRedirectAddress(MakerHostFromSetting("127.0.0.1:8080"), kOpenClRedirectId),
            "http://127.0.0.1:8080/redirect.php?id=24");
  // Refused in turn: an empty text, a path, a space, an empty port, a six-digit port, a leading
  // dash, a user part and a quoted file path. Each falls back to the default host as a whole; no
  // usable part is cut out.
  for (const char* bad : {"", "evil.example/x?y", "a b", "host:", "host:123456", "-flag",
                          "user@host", "\"C:\\calc.exe\""}) {
    EXPECT_EQ(MakerHostFromSetting(bad), kDefaultMakerHost) << bad;
  }
  // Checks only that the name occurs somewhere in the address, so the rest of it can change
  // without breaking this test.
  EXPECT_NE(std::string(CudaHomeAddress()).find("Orvanta"), std::string::npos);
  EXPECT_NE(std::string(KhronosOpenClAddress()).find("Orvanta"), std::string::npos);
}

}  // namespace
