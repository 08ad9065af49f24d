// Texts of the "GPU / CPU" page, computed from a snapshot and the compute records.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "compute/compute_records.h"
#include "karvex/safe_text.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/gpu_page_texts.h"
#include "orvanta/resources/gpu_page_ids.h"

namespace {

using Karvexnm::copyTruncated;

// The application object with OpenCL platforms of the given device types
// (one string per platform, 'C' CPU, 'G' GPU, 'A' accelerator) and CUDA devices.
struct Compute {
  AppContext app{};
  Compute(const std::vector<std::string>& platforms, int cudaDevices) {
    ApplyDefaultValues(app);
    if (!platforms.empty()) {
      app.compute.openclPlatforms =
          NewClPlatformRecords(static_cast<std::uint32_t>(platforms.size()));
      app.compute.openclPlatformCount = static_cast<std::int32_t>(platforms.size());
      for (std::size_t p = 0; p < platforms.size(); ++p) {
        OpenClPlatformRecord& r = app.compute.openclPlatforms[p];
        // The version differs between the first platform and the rest, so a line built from the
        // wrong platform would be noticed.
        copyTruncated(r.version, p == 0 ? "OpenCL 3.0 PoCL" : "OpenCL 1.2 Other");
        const std::string& types = platforms[p];
        // An empty string stands for a platform that has no devices, the case behind "No OpenCL
        // Device detected".
        if (types.empty()) continue;
        r.devices = NewClDeviceRecords(static_cast<std::uint32_t>(types.size()));
        r.deviceCount = static_cast<std::uint32_t>(types.size());
        for (std::size_t d = 0; d < types.size(); ++d) {
          OpenClDeviceRecord& dev = r.devices[d];
          dev.type = types[d] == 'C' ? CL_DEVICE_TYPE_CPU
                     : types[d] == 'G' ? CL_DEVICE_TYPE_GPU
                                       : CL_DEVICE_TYPE_ACCELERATOR;
          // Units and clock carry the device index: "CU: 11 @ 1001MHz" in an expected text can
          // only come from the second device of a platform.
          dev.maxComputeUnits = static_cast<std::uint32_t>(10 + d);
          dev.maxClockMhz = static_cast<std::uint32_t>(1000 + d);
        }
      }
    }
    if (cudaDevices > 0) {
      app.compute.cudaDevices = NewCudaDeviceRecords(cudaDevices);
      app.compute.cudaDeviceCount = cudaDevices;
      // Only the first CUDA device gets figures, which is enough because the CUDA line is built
      // from that one even when there are two.
      app.compute.cudaDevices[0].computeMajor = 1;
      app.compute.cudaDevices[0].computeMinor = 3;
      app.compute.cudaDevices[0].multiprocessorCount = 30;
      app.compute.cudaDevices[0].clockRateKhz = 1296000;
    }
  }
  ~Compute() {
    // These calls also run for instances built without platforms or CUDA devices, so both meet an
    // app.compute to which no records were attached.
    FreeClPlatformRecords(app.compute);
    FreeCudaDeviceRecords(app.compute);
  }
};

// The last text the fill gives each control.
std::map<int, std::string> textsOf(const GpuPageFill& f) {
  // Later entries overwrite earlier ones for the same control, so the map holds the final text. A
  // control the fill does not mention is absent, which lets count() tell "left alone" apart from
  // "set to empty".
  std::map<int, std::string> m;
  for (const FieldText& t : f.texts) m[t.control] = t.text;
  return m;
}
// The last enabled state the fill gives each control.
std::map<int, bool> enablesOf(const GpuPageFill& f) {
  std::map<int, bool> m;
  for (const ControlEnable& e : f.enables) m[e.control] = e.enabled;
  return m;
}

// A complete NVIDIA card that the tests change field by field to get the other pages. It is
// returned by value, so each test works on its own snapshot. The vendor kinds used with it are 1
// for NVIDIA, 2 for ATI/AMD and 5 for a vendor whose clocks all read N/A.
GpuPageSnapshot nvidiaSnapshot() {
  GpuPageSnapshot s;
  s.hasDriver = true;
  s.vendorKind = 1;
  s.renderer = "NVIDIA GeForce GTX 280";
  s.driverVersion = "ForceWare 258.96";
  s.codename = "GT200";
  s.bios = "62.00.1A.00.02";
  s.vendorId = 0x10DE;
  s.deviceId = 0x05E1;
  s.subVendorId = 0x1043;
  s.subDeviceId = 0x8310;
  s.gpuCount = 1;
  s.logicalGpuCount = 1;
  s.unifiedShaders = 240;
  s.nvTpcCount = 10;
  s.nvSmCount = 30;
  s.tdpWatts = 236;
  s.videoMemoryMB = 1024;
  s.memoryTypeCode = 5;
  s.displayWidth = 1920;
  s.displayHeight = 1080;
  s.displayRefresh = 60;
  s.displayBpp = 32;
  // Gives 52.5 x 9 / 5 + 32 = 126.5 in Fahrenheit.
  s.temperature = 52.5f;
  s.glMajor = 3;
  s.glMinor = 3;
  s.glslVersion = "3.30 NVIDIA via Cg compiler";
  s.extensionCount = 243;
  s.cpuName = "Intel(R) Core(TM)2 Quad CPU Q9450 @ 2.66GHz";
  s.physicalMemoryKB = 8388608;  // 8 GB: the byte count would saturate
  s.osDescription = "Windows 7 64-bit build 7600";
  s.maxGpuClockMhz = 602.0f;
  s.maxMemoryClockMhz = 1107.0f;
  s.maxShaderClockMhz = 1296.0f;
  s.maxGpuVoltage = 1.18f;
  return s;
}

TEST(GpuPageTexts, MemoryTypeNames) {
  const std::pair<int, const char*> cases[] = {
      {1, "SDRAM"}, {2, "DDR1"},  {3, "DDR2"},  {4, "GDDR2"},   {5, "GDDR3"},
      {6, "GDDR4"}, {7, "DDR3"},  {8, "GDDR5"}, {0, "unknown"}, {9, "unknown"}, {-1, "unknown"}};
  for (const auto& c : cases) EXPECT_STREQ(MemoryTypeName(c.first), c.second) << c.first;
}

// Both ids print as four upper-case hex digits padded with zeros, so 0x1 becomes 0001. A maker
// without a known name, such as 174B, leaves the bare pair without brackets.
TEST(GpuPageTexts, CardMakers) {
  const struct {
    int subVendor, subDevice;
    const char* text;
  } cases[] = {
      {0x1043, 0x8310, "ASUS (1043 - 8310)"},   {0x10DE, 0x0585, "NVIDIA (10DE - 0585)"},
      {0x1002, 0x0B12, "AMD (1002 - 0B12)"},    {0x5333, 0x1, "S3 (5333 - 0001)"},
      {0x8086, 0x2, "Intel (8086 - 0002)"},     {0x3842, 0xC280, "EVGA (3842 - C280)"},
      {0x1462, 0x1, "MSI (1462 - 0001)"},       {0x1048, 0x1, "ELSA (1048 - 0001)"},
      {0x105B, 0x1, "Foxconn (105B - 0001)"},   {0x107D, 0x1, "Leadtek (107D - 0001)"},
      {0x19DA, 0x1, "Zotac (19DA - 0001)"},     {0x1458, 0x1, "Gigabyte (1458 - 0001)"},
      {0x1569, 0x1, "Palit (1569 - 0001)"},     {0x174B, 0xE180, "174B - E180"},
      {0, 0, "0000 - 0000"},
  };
  for (const auto& c : cases) {
    char text[64];
    FormatCardMaker(text, sizeof text, c.subVendor, c.subDevice);
    EXPECT_STREQ(text, c.text);
  }
}

// The unified count picks the form. A positive count is printed alone, 0 falls back to the vertex
// and pixel counts, and -1 gives n/a even when those two are known. Another negative count, -7,
// gives N/A in capitals. In the fallback form a vertex count of -2 prints as "Arr." instead of a
// number.
TEST(GpuPageTexts, Cores) {
  const struct {
    int unified, vertex, pixel;
    const char* text;
  } cases[] = {
      {240, 0, 0, "240"},  {-1, 8, 24, "n/a"}, {0, 8, 24, "8vp,24pp"},
      {0, -2, 48, "Arr.vp,48pp"}, {-7, 8, 24, "N/A"},
  };
  for (const auto& c : cases) {
    char text[64];
    FormatCoresText(text, sizeof text, c.unified, c.vertex, c.pixel);
    EXPECT_STREQ(text, c.text) << c.unified << " " << c.vertex << " " << c.pixel;
  }
}

// For vendor 1 a GPU count of 0 reads as 1. With two GPUs, two logical GPUs mean SLI is off, and a
// single logical one means the pair is joined and SLI is on. For vendor 2, two GPUs on two
// adapters read as CrossFire enabled and one of each as disabled. Vendors 3 and 5 get the plain
// caption, even with two GPUs.
TEST(GpuPageTexts, MainCardCaptions) {
  const struct {
    int vendor, gpus, logical, adapters;
    const char* text;
  } cases[] = {
      {1, 1, 1, 0, "Main video card - 1 GPU"},
      {1, 0, 0, 0, "Main video card - 1 GPU"},
      {1, 2, 2, 0, "Main video card - SLI disabled - 2 GPUs"},
      {1, 2, 1, 0, "Main video card - SLI enabled - 2 GPUs"},
      {2, 1, 0, 1, "Main video card - CrossFire disabled - 1 adapter(s)"},
      {2, 2, 0, 2, "Main video card - CrossFire enabled - 2 GPU(s) - 2 adapter(s)"},
      {3, 2, 2, 0, "Main video card"},
      {5, 1, 0, 0, "Main video card"},
  };
  for (const auto& c : cases) {
    char text[128];
    FormatMainCardCaption(text, sizeof text, c.vendor, c.gpus, c.logical, c.adapters);
    EXPECT_STREQ(text, c.text);
  }
}

// The leading number of the GLSL text is kept and printed with two decimals, so whatever follows
// 1.50 is dropped and an empty text yields 0.00.
TEST(GpuPageTexts, OpenGlLineReadsTheGlslNumber) {
  const struct {
    const char* glsl;
    const char* text;
  } cases[] = {
      {"1.50 NVIDIA via Cg compiler", "Core: 4.1 - GLSL: 1.50"},
      {"4.10", "Core: 4.1 - GLSL: 4.10"},
      {"", "Core: 4.1 - GLSL: 0.00"},
  };
  for (const auto& c : cases) {
    char text[128];
    FormatOpenGlLine(text, sizeof text, 4, 1, c.glsl);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(GpuPageTexts, ClockFieldsByVendor) {
  GpuPageSnapshot s = nvidiaSnapshot();
  // Captures the snapshot by reference, so each change of vendorKind below shows in the next call.
  auto fields = [&] {
    std::map<int, std::string> m;
    for (const FieldText& t : ClockFieldTexts(s)) m[t.control] = t.text;
    return m;
  };
  std::map<int, std::string> nv = fields();
  EXPECT_EQ(nv[IDC_GPU_CLOCK], "602.0MHz");
  EXPECT_EQ(nv[IDC_GPU_MEMORY_CLOCK], "1107.0MHz");
  EXPECT_EQ(nv[IDC_GPU_SHADER_CLOCK], "1296.0MHz");
  EXPECT_EQ(nv[IDC_GPU_MAX_VDDC], "1.180V");
  s.vendorKind = 2;
  std::map<int, std::string> ati = fields();
  EXPECT_EQ(ati[IDC_GPU_CLOCK], "602.0MHz");
  // Has to be count(): reading ati[...] would insert an empty text and hide whether the field was
  // there.
  EXPECT_EQ(ati.count(IDC_GPU_SHADER_CLOCK), 0u) << "the ATI/AMD shader clock stays as created";
  s.vendorKind = 5;
  std::map<int, std::string> other = fields();
  // Without the size check the loop below would pass on an empty result.
  ASSERT_EQ(other.size(), 4u);
  for (const auto& kv : other) EXPECT_EQ(kv.second, "N/A") << kv.first;
}

// The line and the total cover different ground. The line describes the first platform alone,
// preferring a GPU to a CPU there, so {"C", "GG"} shows the CPU and {"", "G"} shows no device. The
// total adds up the devices of all platforms, 1 + 2 = 3 for {"C", "GG"}, and the caption names a
// GPU even when it sits on the second platform.
TEST(GpuPageTexts, OpenClAndCudaLines) {
  const struct {
    std::vector<std::string> platforms;
    const char* line;
    const char* total;
    const char* caption;
    bool ticked;
  } cases[] = {
      {{}, "No OpenCL support  :(", "0", "OpenCL", false},
      {{"C"}, "OpenCL 3.0 PoCL - CU: 10 @ 1000MHz (CPU)", "1", "OpenCL(CPU)", true},
      {{"CG"}, "OpenCL 3.0 PoCL - CU: 11 @ 1001MHz (GPU)", "2", "OpenCL(GPU)", true},
      {{"", "G"}, "No OpenCL Device detected :(", "1", "OpenCL(GPU)", true},
      {{"A"}, "OpenCL 3.0 PoCL - CU: 10 @ 1000MHz (CPU)", "1", "OpenCL", false},
      {{"C", "GG"}, "OpenCL 3.0 PoCL - CU: 10 @ 1000MHz (CPU)", "3", "OpenCL(GPU)", true},
  };
  for (const auto& c : cases) {
    Compute compute(c.platforms, 0);
    char text[256];
    FormatOpenClLine(text, sizeof text, compute.app.compute);
    EXPECT_STREQ(text, c.line);
    FormatOpenClDeviceTotal(text, sizeof text, compute.app.compute);
    EXPECT_STREQ(text, c.total);
    const ComputeBoxes boxes = ComputeBoxStates(compute.app.compute, 0, false);
    EXPECT_STREQ(boxes.openclCaption, c.caption);
    EXPECT_EQ(boxes.openclChecked, c.ticked);
  }
  Compute none({}, 0);
  char text[256];
  FormatCudaLine(text, sizeof text, none.app.compute);
  EXPECT_STREQ(text, "No CUDA support");
  EXPECT_FALSE(ComputeBoxStates(none.app.compute, 0, false).cudaChecked);
  // With two devices the line still shows the first, and its 1296000 kHz are printed as 1296MHz.
  Compute cuda({}, 2);
  FormatCudaLine(text, sizeof text, cuda.app.compute);
  EXPECT_STREQ(text, "Compute Capability:1.3 - CUDA SM: 30 @ 1296MHz");
  EXPECT_TRUE(ComputeBoxStates(cuda.app.compute, 0, false).cudaChecked);
}

// The caption follows the version, where 0 or less reads n.a., and the tick follows the hardware
// flag alone: version -3 with the flag set gives a ticked box captioned PhysX(n.a.).
TEST(GpuPageTexts, PhysxBox) {
  Compute none({}, 0);
  const struct {
    int version;
    bool hardware;
    const char* caption;
  } cases[] = {{0, false, "PhysX(n.a.)"}, {-3, true, "PhysX(n.a.)"}, {2080300, false, "PhysX(2080300)"},
               {9100129, true, "PhysX(9100129)"}};
  for (const auto& c : cases) {
    const ComputeBoxes b = ComputeBoxStates(none.app.compute, c.version, c.hardware);
    EXPECT_STREQ(b.physxCaption, c.caption);
    EXPECT_EQ(b.physxChecked, c.hardware);
  }
}

TEST(GpuPageFill, NvidiaPage) {
  Compute compute({"C"}, 1);
  compute.app.physxVersion = 2080300;
  const GpuPageFill f =
      GpuPageFillFor(nvidiaSnapshot(), compute.app.compute, compute.app.physxVersion, true);
  std::map<int, std::string> t = textsOf(f);
  EXPECT_EQ(t[IDC_GPU_CARD_GROUP], "Main video card - 1 GPU");
  EXPECT_EQ(t[IDC_GPU_RENDERER], "NVIDIA GeForce GTX 280");
  EXPECT_EQ(t[IDC_GPU_DRIVERS], "ForceWare 258.96");
  EXPECT_EQ(t[IDC_GPU_CODENAME], "GT200");
  EXPECT_EQ(t[IDC_GPU_SM_SIMD_LABEL], "SM/SIMD");
  EXPECT_EQ(t[IDC_GPU_SM_SIMD], "30");
  EXPECT_EQ(t[IDC_GPU_CORES_LABEL], "Cores");
  EXPECT_EQ(t[IDC_GPU_CORES], "240");
  EXPECT_EQ(t[IDC_GPU_TPC], "10");
  EXPECT_EQ(t[IDC_GPU_TDP], "236W");
  EXPECT_EQ(t[IDC_GPU_MEMORY], "1024MB");
  EXPECT_EQ(t[IDC_GPU_MEMORY_TYPE], "GDDR3");
  EXPECT_EQ(t[IDC_GPU_BIOS], "62.00.1A.00.02");
  EXPECT_EQ(t[IDC_GPU_DEVICE_ID], "10DE - 05E1");
  EXPECT_EQ(t[IDC_GPU_SUB_DEVICE_ID], "ASUS (1043 - 8310)");
  EXPECT_EQ(t[IDC_GPU_DISPLAY_MODE], "1920x1080@60 Hz-32bpp");
  EXPECT_EQ(t[IDC_GPU_CLOCK_GROUP], "Clocks and temperatures");
  // The literals are split because a hex escape takes in every hex digit after it: C and F are hex
  // digits, so without the split they would become part of the escape.
  EXPECT_EQ(t[IDC_GPU_TEMPERATURE], "52.5\xB0" "C / 126.5\xB0" "F");
  EXPECT_EQ(t[IDC_GPU_OPENGL], "Core: 3.3 - GLSL: 3.30");
  EXPECT_EQ(t[IDC_GPU_GL_EXTENSIONS], "243");
  EXPECT_EQ(t[IDC_GPU_OPENCL], "OpenCL 3.0 PoCL - CU: 10 @ 1000MHz (CPU)");
  EXPECT_EQ(t[IDC_GPU_OPENCL_DEVICES], "1");
  EXPECT_EQ(t[IDC_GPU_CUDA], "Compute Capability:1.3 - CUDA SM: 30 @ 1296MHz");
  EXPECT_EQ(t[IDC_GPU_CPU], "Intel(R) Core(TM)2 Quad CPU Q9450 @ 2.66GHz");
  EXPECT_EQ(t[IDC_GPU_SYSTEM_MEMORY], "8192 MB");
  EXPECT_EQ(t[IDC_GPU_OS], "Windows 7 64-bit build 7600");
  EXPECT_EQ(t[IDC_GPU_SHADER_CLOCK], "1296.0MHz");
  std::map<int, bool> e = enablesOf(f);
  for (int id : {IDC_GPU_TPC_LABEL, IDC_GPU_TPC, IDC_GPU_SHADER_LABEL, IDC_GPU_SHADER_CLOCK,
                 IDC_GPU_SM_SIMD_LABEL, IDC_GPU_SM_SIMD}) {
    // A control the fill left out would read false here and fail the check.
    EXPECT_TRUE(e[id]) << id;
  }
  EXPECT_STREQ(f.rendererName, "NVIDIA GeForce GTX 280");
  EXPECT_STREQ(f.driverText, "ForceWare 258.96");
  EXPECT_EQ(f.temperatureAvailable, 1);
  EXPECT_TRUE(f.setTitle);
  EXPECT_STREQ(f.boxes.physxCaption, "PhysX(2080300)");
  EXPECT_TRUE(f.boxes.physxChecked);
  EXPECT_TRUE(f.boxes.cudaChecked);
}

// Switching the NVIDIA snapshot to vendor 2 shows which field feeds which control: SM/SIMD now
// reads amdSimdCount, and the TPC controls are disabled. The shader clock controls are disabled as
// well, but no text is set for the clock, although the snapshot still holds 1296 MHz.
TEST(GpuPageFill, AtiPageHasNoTpcAndKeepsTheShaderClock) {
  Compute compute({}, 0);
  GpuPageSnapshot s = nvidiaSnapshot();
  s.vendorKind = 2;
  s.gpuCount = 2;
  s.atiAdapterCount = 2;
  s.amdSimdCount = 20;
  s.nvTpcCount = 0;
  s.nvSmCount = 0;
  s.memoryTypeCode = 0;
  // A reading of 0 counts as no temperature: the page shows its placeholder text and
  // temperatureAvailable becomes 0.
  s.temperature = 0.0f;
  const GpuPageFill f = GpuPageFillFor(s, compute.app.compute, compute.app.physxVersion, false);
  std::map<int, std::string> t = textsOf(f);
  EXPECT_EQ(t[IDC_GPU_CARD_GROUP],
            "Main video card - CrossFire enabled - 2 GPU(s) - 2 adapter(s)");
  EXPECT_EQ(t[IDC_GPU_SM_SIMD], "20");
  EXPECT_EQ(t[IDC_GPU_TPC], "");
  EXPECT_EQ(t.count(IDC_GPU_SHADER_CLOCK), 0u);
  EXPECT_EQ(t[IDC_GPU_MEMORY_TYPE], "unknown");
  EXPECT_EQ(t[IDC_GPU_TEMPERATURE], "__________| not available :(  |__________");
  EXPECT_EQ(t[IDC_GPU_OPENCL], "No OpenCL support  :(");
  EXPECT_EQ(t[IDC_GPU_OPENCL_DEVICES], "0");
  EXPECT_EQ(t[IDC_GPU_CUDA], "No CUDA support");
  std::map<int, bool> e = enablesOf(f);
  // at() throws for a control without an entry, whereas e[id] would supply the very false that is
  // expected.
  EXPECT_FALSE(e.at(IDC_GPU_TPC_LABEL));
  EXPECT_FALSE(e.at(IDC_GPU_TPC));
  EXPECT_FALSE(e.at(IDC_GPU_SHADER_LABEL));
  EXPECT_FALSE(e.at(IDC_GPU_SHADER_CLOCK));
  EXPECT_TRUE(e.at(IDC_GPU_SM_SIMD));
  EXPECT_EQ(f.temperatureAvailable, 0);
  EXPECT_FALSE(f.setTitle);
  EXPECT_STREQ(f.boxes.physxCaption, "PhysX(n.a.)");
  EXPECT_FALSE(f.boxes.physxChecked);
}

TEST(GpuPageFill, OtherVendorPage) {
  Compute compute({}, 0);
  GpuPageSnapshot s = nvidiaSnapshot();
  s.vendorKind = 5;
  // -1 gives n/a for the cores, while the TDP of 0 gives N/A; the two spellings differ and are
  // compared exactly.
  s.unifiedShaders = -1;
  s.tdpWatts = 0;
  s.nvSmCount = 30;  // ignored for other vendors
  const GpuPageFill f = GpuPageFillFor(s, compute.app.compute, compute.app.physxVersion, false);
  std::map<int, std::string> t = textsOf(f);
  EXPECT_EQ(t[IDC_GPU_CARD_GROUP], "Main video card");
  EXPECT_EQ(t[IDC_GPU_SM_SIMD], "");
  EXPECT_EQ(t[IDC_GPU_CORES], "n/a");
  EXPECT_EQ(t[IDC_GPU_TDP], "N/A");
  EXPECT_EQ(t[IDC_GPU_SHADER_CLOCK], "N/A");
  EXPECT_EQ(t[IDC_GPU_CLOCK], "N/A");
  std::map<int, bool> e = enablesOf(f);
  EXPECT_FALSE(e.at(IDC_GPU_SM_SIMD_LABEL));
  EXPECT_FALSE(e.at(IDC_GPU_SM_SIMD));
  EXPECT_FALSE(e.at(IDC_GPU_TPC));
}

// The snapshot keeps its NVIDIA renderer, codename and ids, so the blank controls show that this
// page clears them, not that there was nothing to print. CPU, system memory, OS and display mode
// are still filled in. The check boxes go on following the compute records, although the OpenCL
// and CUDA lines are blank.
TEST(GpuPageFill, NoDriverPage) {
  Compute compute({"C"}, 1);
  GpuPageSnapshot s = nvidiaSnapshot();
  s.hasDriver = false;
  s.glMajor = 2;
  s.glMinor = 1;
  s.displayWidth = 1024;
  s.displayHeight = 768;
  s.displayRefresh = 75;
  s.displayBpp = 16;
  s.physicalMemoryKB = 6291456;  // 6 GB
  const GpuPageFill f =
      GpuPageNoDriverFillFor(s, compute.app.compute, compute.app.physxVersion, false);
  std::map<int, std::string> t = textsOf(f);
  for (int id : {IDC_GPU_RENDERER, IDC_GPU_DEVICE_ID, IDC_GPU_CODENAME, IDC_GPU_MEMORY,
                 IDC_GPU_CORES, IDC_GPU_BIOS, IDC_GPU_GL_EXTENSIONS, IDC_GPU_OPENCL,
                 IDC_GPU_OPENCL_DEVICES, IDC_GPU_CUDA, IDC_GPU_TEMPERATURE}) {
    // Must come before t[id], which adds an empty text for an absent control and would then match
    // the expectation.
    ASSERT_EQ(t.count(id), 1u) << id;
    EXPECT_EQ(t[id], "") << id;
  }
  EXPECT_EQ(t[IDC_GPU_DRIVERS], "No graphics driver detected!");
  // No GLSL part here, though the snapshot still carries a GLSL version.
  EXPECT_EQ(t[IDC_GPU_OPENGL], "Core: 2.1");
  EXPECT_EQ(t[IDC_GPU_DISPLAY_MODE], "1024x768 @ 75 Hz - 16 bpp");
  EXPECT_EQ(t[IDC_GPU_SYSTEM_MEMORY], "6144 MB");
  EXPECT_EQ(t[IDC_GPU_CPU], s.cpuName);
  EXPECT_EQ(t[IDC_GPU_OS], s.osDescription);
  EXPECT_STREQ(f.rendererName, "");
  EXPECT_STREQ(f.driverText, "No graphics driver detected!");
  EXPECT_EQ(f.temperatureAvailable, 0);
  EXPECT_FALSE(f.setTitle) << "the no-driver page never changes the title";
  EXPECT_STREQ(f.boxes.openclCaption, "OpenCL(CPU)");
  EXPECT_TRUE(f.boxes.cudaChecked);
}

// Vendor id 0 gets the same redirect as 0x8086, so 22 is also the answer when no vendor is set.
TEST(GpuPageTexts, DriverRedirectIds) {
  EXPECT_EQ(DriverRedirectId(0x10DE), 20);
  EXPECT_EQ(DriverRedirectId(0x1002), 21);
  EXPECT_EQ(DriverRedirectId(0x8086), 22);
  EXPECT_EQ(DriverRedirectId(0), 22);
}

}  // namespace
