// The full report's generator, its XML export document, the escaping of
// values, the NVIDIA driver key look-up and the two command-line options.
// Well-formedness is judged by a real XML parser (libxml2's xmllint).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "compute/compute_records.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"
#include "orvanta/app/command_line.h"
#include "orvanta/app/online/web_link_table.h"
#include "orvanta/app/report/nv_control_panel_registry.h"
#include "orvanta/app/report/report_generator.h"
#include "orvanta/app/report/report_store.h"
#include "orvanta/app/report/report_xml.h"
#include "orvanta/app/report/xml_escape.h"

namespace {

using Karvexnm::copyTruncated;

// The search resumes one character after the last hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

bool has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// xmllint's verdict on a document: empty when well-formed, else its messages.
std::string xmlProblems(const std::string& document) {
  // A fresh number for each call keeps the file names of one run apart, so a document is never
  // judged by the messages of another.
  static int serial = 0;
  const std::string base = testing::TempDir() + "report_test_" + std::to_string(++serial);
  const std::string file = base + ".xml";
  const std::string errors = base + ".err";
  {
    // The inner block closes the stream, which flushes the document to disk before xmllint opens
    // it. Binary mode keeps the CR LF pairs of the export as they are.
    std::ofstream out(file, std::ios::binary);
    out << document;
  }
  // --noout leaves just the verdict, and --huge lifts the parser's built-in size limits, which
  // matters for the tests with very long values. The error stream goes to a file so that the
  // messages can be read back.
  const std::string command = "xmllint --noout --huge '" + file + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::string messages((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  std::remove(errors.c_str());
  if (status == 0) return std::string();
  // A failing run without messages still returns text, so a comparison with "" cannot pass by
  // accident. Long message lists are cut to 2000 characters to keep the test output readable.
  return messages.empty() ? "xmllint exit status " + std::to_string(status) : messages.substr(0, 2000);
}

// BuildReport gives only the inner XML, which has no single root element. The header and the
// gpu_viewer root are added here, so well-formedness has to be checked on this result and not on
// d.xml itself.
std::string exported(const ReportDocuments& d) {
  return XmlExportFileBytes(d.xml, "http://www.pelwick.example/orvanta/?from=Orvanta");
}

// The base data for most report tests, which copy it and change the few fields they are about. The
// expected strings further down are derived from these numbers, so a change here has to be
// followed there.
ReportSnapshot nvidiaSnapshot() {
  ReportSnapshot s;
  s.homePageAddress = "http://www.pelwick.example/orvanta/?from=Orvanta";
  s.cpuName = "Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz";
  s.cpuSpeedMhz = 2672;
  s.cpuCores = 4;
  s.cpuFamily = 6;
  s.cpuModel = 26;
  s.cpuStepping = 5;
  s.physicalMemoryKB = 6u * 1024u * 1024u;  // 6 GB
  s.osDescription = "Windows XP Professional 32-bit Service Pack 3 (build 2600)";
  s.directXVersion = "DirectX 9.0c";
  // Zero means no PhysX: the text report then says "drivers not installed", while the XML carries
  // the plain 0.
  s.physxVersion = 0;
  s.hasDriver = true;
  s.vendorKind = 1;
  // More than one GPU with vendorKind 1 is reported as SLI; the test with vendorKind 2 expects
  // CrossFire for the same count.
  s.gpuCount = 2;
  s.logicalGpuCount = 1;
  s.glRenderer = "GeForce GTX 280/PCI/SSE2";
  s.driverRenderer = "NVIDIA GeForce GTX 280";
  s.dbRenderer = "NVIDIA GeForce GTX 280";
  s.modelName = "NVIDIA GeForce GTX 280";
  s.deviceDescription = "NVIDIA GeForce GTX 280";
  s.adapterString = "GeForce GTX 280";
  s.glVendor = "NVIDIA Corporation";
  s.vendorId = 0x10DE;
  s.deviceId = 0x05E1;
  s.subDeviceId = 0x0264;
  s.subVendorId = 0x10DE;
  s.driverVersion = "6.14.11.8208 (ForceWare 182.08)";
  s.codename = "GT200";
  s.unifiedShaders = 240;
  s.nvSmCount = 30;
  s.nvTpcCount = 10;
  s.tdpWatts = 236;
  s.videoMemoryMB = 1024;
  s.memoryTypeCode = 3;
  // Core, memory and shader clocks in kHz, one triple for each level: 602000 is shown as 602MHz.
  // The zero triple in the last place exercises the "N/A" output.
  s.nvClockLevels = {{300000, 100000, 600000}, {602000, 1107000, 1296000}, {0, 0, 0}};
  s.bios = "62.00.1A.00.02";
  s.displayWidth = 1280;
  s.displayHeight = 1024;
  s.displayRefresh = 60;
  s.displayBpp = 32;
  s.glVersionText = "3.0.0";
  s.glslVersionText = "1.30 NVIDIA via Cg compiler";
  s.gl.maxTextureUnits = 4;
  s.gl.maxTextureSize = 8192;
  s.gl.maxAnisotropy = 16.0f;
  // Has a fraction so that the two formats differ: the text report rounds to one decimal, 63.4,
  // and the XML writes 63.
  s.gl.maxPointSize = 63.375f;
  s.gl.maxLights = 8;
  s.gl.maxViewportWidth = 8192;
  s.gl.featureFlags[Karvexnm::kFlagFramebufferObject] = true;
  s.gl.featureFlags[Karvexnm::kFlagS3tcCompression] = true;
  s.gl.maxDrawBuffers = 8;
  s.msaaSamples = {2, 4, 8};
  s.extensions = {"GL_ARB_multitexture", "GL_EXT_framebuffer_object", "WGL_ARB_pixel_format"};
  // The three counts are separate fields, not taken from the list's size. They have to be set by
  // hand when a test changes the list and cares about the summary line "3 extensions (GL=2 and
  // WGL=1)".
  s.extensionCount = 3;
  s.glExtensionCount = 2;
  s.wglExtensionCount = 1;
  return s;
}

// The application object's compute records and link sections for a test.
struct AppFixture {
  AppContext app{};
  AppFixture() { ApplyDefaultValues(app); }
  ~AppFixture() {
    FreeClPlatformRecords(app.compute);
    FreeCudaDeviceRecords(app.compute);
  }
  // Takes the flag and the link pointers as they are at the time of the call, and points into app
  // for the compute records. Links or a Vista flag set afterwards would not reach a ReportSources
  // obtained earlier.
  ReportSources sources() const {
    return ReportSources{&app.compute, app.isVistaOrLater, app.driverLinks, app.reviewLinks,
                         app.vulkan};
  }
  // Copying is ruled out because two fixtures would hold the same raw arrays and both destructors
  // would free them.
  AppFixture(const AppFixture&) = delete;
  AppFixture& operator=(const AppFixture&) = delete;

  // Sets the array and its count together, since readers walk the array by the count. Call it once
  // for a fixture: the pointer is overwritten without freeing an earlier array.
  void addCuda(std::int32_t count) {
    app.compute.cudaDevices = NewCudaDeviceRecords(count);
    app.compute.cudaDeviceCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
      CudaDeviceRecord& d = app.compute.cudaDevices[i];
      copyTruncated(d.name, "GeForce GTX 280");
      // The ull suffix makes the whole product 64-bit: 6 * 1024^3 is 6442450944, which a 32-bit
      // integer cannot hold. The report has to show it as 6144 MB.
      d.totalMemBytes = 6ull * 1024 * 1024 * 1024;  // above 4 GB
      d.clockRateKhz = 1296000;
      d.computeMajor = 1;
      d.computeMinor = 3;
      d.multiprocessorCount = 30;
      d.warpSize = 32;
      d.maxThreadsPerBlock = 512;
      d.maxThreadsDim[0] = 512;
      d.maxThreadsDim[1] = 512;
      d.maxThreadsDim[2] = 64;
      d.maxGridSize[0] = 65535;
      d.maxGridSize[1] = 65535;
      d.maxGridSize[2] = 1;
      d.regsPerBlock = 16384;
      d.textureAlign = 256;
      d.totalConstantMemory = 65536;
    }
  }

  // `devices` devices on one platform; the first lists the NVIDIA attribute query.
  void addOpenCl(std::uint32_t devices, std::size_t extensionsEach, const char* deviceName) {
    app.compute.openclPlatforms = NewClPlatformRecords(1);
    app.compute.openclPlatformCount = 1;
    OpenClPlatformRecord& p = app.compute.openclPlatforms[0];
    copyTruncated(p.name, "NVIDIA CUDA");
    copyTruncated(p.version, "OpenCL 1.0 CUDA 3.0.1");
    copyTruncated(p.profile, "FULL_PROFILE");
    copyTruncated(p.vendor, "NVIDIA Corporation");
    // The platform record holds its own device array and count, a second level below the platform
    // array. Both levels are released through FreeClPlatformRecords in the destructor.
    p.devices = NewClDeviceRecords(devices);
    p.deviceCount = devices;
    for (std::uint32_t i = 0; i < devices; ++i) {
      OpenClDeviceRecord& d = p.devices[i];
      copyTruncated(d.name, deviceName);
      copyTruncated(d.vendor, "NVIDIA Corporation");
      copyTruncated(d.version, "OpenCL 1.0 CUDA");
      copyTruncated(d.driverVersion, "197.13");
      copyTruncated(d.profile, "FULL_PROFILE");
      copyTruncated(d.localMemTypeText, "Local (scratchpad)");
      // The OpenCL device type is a bit field, so index 3 gets a combination of two bits. Only
      // tests that ask for four or more devices reach this case.
      d.type = i == 3 ? (CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_DEFAULT) : CL_DEVICE_TYPE_GPU;
      d.vendorId = 0x10DE;
      d.maxComputeUnits = 30;
      d.maxClockMhz = 1296;
      d.maxWorkItemDimensions = 3;
      d.maxWorkItemSizes[0] = 512;
      d.maxWorkItemSizes[1] = 512;
      d.maxWorkItemSizes[2] = 64;
      d.maxWorkGroupSize = 512;
      d.addressBits = 32;
      d.maxMemAllocSize = 256ull * 1024 * 1024;
      // 2048 * 1024 * 1024 is 2147483648, one more than the largest signed 32-bit value, hence the
      // 64-bit literal.
      d.globalMemSize = 2048ull * 1024 * 1024;
      d.globalMemCacheSize = 16384;
      d.globalMemCachelineSize = 128;
      d.localMemSize = 16384;
      d.maxConstantBufferSize = 65536;
      d.executesNativeKernels = 1;
      d.imageSupport = 1;
      // Filled in for all devices, also those that do not list the attribute query. This lets a
      // test prove that the extension list, not the presence of values, decides whether the CL_NV
      // lines appear.
      d.nvComputeMajor = 1;
      d.nvComputeMinor = 3;
      d.nvWarpSize = 32;
      // This entry comes on top of extensionsEach, so the first device lists extensionsEach + 1
      // names and the others extensionsEach.
      if (i == 0) {
        Karvexnm::ExtensionName e{};
        copyTruncated(e.text, "cl_nv_device_attribute_query");
        d.extensions.push_back(e);
      }
      for (std::size_t k = 0; k < extensionsEach; ++k) {
        Karvexnm::ExtensionName e{};
        // The names contain an ampersand, angle brackets and quotes, so any test with
        // extensionsEach above zero also exercises the escaping of list items.
        copyTruncated(e.text, ("cl_khr_ext_" + std::to_string(k) + "_a&b<c>\"d\"").c_str());
        d.extensions.push_back(e);
      }
    }
  }
};

// ---- Hostile values: the document stays complete and well-formed ----

TEST(ReportGenerator, HostileValuesGiveACompleteWellFormedDocument) {
  ReportSnapshot s = nvidiaSnapshot();
  // Markup characters come first and 4096 filler letters after them, so both the escaping and the
  // handling of a very long single value are tested by one field.
  s.glRenderer = "Tom & Jerry's \"<GPU>\" " + std::string(4096, 'R');
  // The literal is split before "end" because a hex escape takes all the hex digits that follow:
  // "\x1fend" would swallow the 'e' into the escape.
  s.driverRenderer = std::string("Bell\x07") + "Vertical\x0btab\x1f" + "end\twith tab";
  s.cpuName = "CPU <1> & \"2\"";
  s.osDescription = std::string("Windows \x01\x02XP");
  s.extensions.clear();
  // Entry 7 alone has markup characters, and the last name, number 2999, serves below as proof
  // that the list was not cut.
  for (int i = 0; i < 3000; ++i) {
    s.extensions.push_back("GL_VENDOR_extension_number_" + std::to_string(i) + (i == 7 ? "&<>" : ""));
  }
  s.extensionCount = 3000;
  AppFixture f;
  f.addCuda(2);
  // Four devices, so that the one with the combined type bits is part of the document as well.
  f.addOpenCl(4, 40, "GPU \"four\" & <co>");
  f.app.driverLinks = DriverLinksFor(1);
  f.app.reviewLinks = ReviewLinksFor(1);

  const ReportDocuments d = BuildReport(s, f.sources());
  const std::string file = exported(d);
  // Far beyond the old fixed 100000-byte buffers, and nothing lost at the end.
  EXPECT_GT(d.xml.size(), kReportBufferSize);
  EXPECT_GT(d.text.size(), kReportBufferSize);
  EXPECT_EQ(xmlProblems(file), "");
  // The last 17 characters are two CR LF pairs and the 13 characters of the closing root tag.
  // Finding them at the very end shows that nothing was cut off and nothing follows the root.
  EXPECT_EQ(file.substr(file.size() - 17), "\r\n\r\n</gpu_viewer>");
  EXPECT_TRUE(has(d.text, "    <li>GL_VENDOR_extension_number_2999</li>\r\n"));
  EXPECT_TRUE(has(d.xml, "\n\t</graphics_cards_reviews>"));
  // The values: entities for markup, control characters left out (tab kept).
  EXPECT_TRUE(has(d.xml, "model_from_opengl=\"Tom &amp; Jerry's &quot;&lt;GPU&gt;&quot; RRR"));
  EXPECT_TRUE(has(d.xml, "model_from_drivers=\"BellVerticaltabend\twith tab\""));
  EXPECT_TRUE(has(d.xml, "name=\"CPU &lt;1&gt; &amp; &quot;2&quot;\""));
  EXPECT_TRUE(has(d.xml, "description=\"Windows XP\""));
  EXPECT_TRUE(has(d.xml, "<li>GL_VENDOR_extension_number_7&amp;&lt;&gt;</li>"));
  // List items are element text, where a double quote is legal, so the quotes inside the name stay
  // as they are. The outer pair is written by the report around the name.
  EXPECT_TRUE(has(d.xml, "<li>\"cl_khr_ext_0_a&amp;b&lt;c&gt;\"d\"\"</li>"));
  // The text report keeps values as they are.
  EXPECT_TRUE(has(d.text, "- OpenGL Renderer: Tom & Jerry's \"<GPU>\" RRRR"));
  // The opening bracket belongs to the search text: without it the "cuda_device " elements would
  // be counted here too.
  EXPECT_EQ(countOf(d.xml, "<device "), 4u);
  EXPECT_EQ(countOf(d.xml, "<cuda_device "), 2u);
}

TEST(ReportGenerator, ATypicalReportIsWellFormedWithAndWithoutDriver) {
  // The fixture is filled in the same way for both rounds, so the missing sections of the second
  // round are due to hasDriver alone.
  for (bool driver : {true, false}) {
    SCOPED_TRACE(driver ? "driver" : "no driver");
    ReportSnapshot s = nvidiaSnapshot();
    s.hasDriver = driver;
    AppFixture f;
    f.addCuda(1);
    f.addOpenCl(1, 3, "GeForce GTX 280");
    f.app.driverLinks = DriverLinksFor(1);
    f.app.reviewLinks = ReviewLinksFor(1);
    const ReportDocuments d = BuildReport(s, f.sources());
    EXPECT_EQ(xmlProblems(exported(d)), "");
    EXPECT_EQ(has(d.xml, "<graphics_controller>"), driver);
    EXPECT_EQ(has(d.xml, "<graphics_drivers>"), driver);
    EXPECT_EQ(has(d.text, "*** NO GRAPHICS DRIVERS DETECTED ***\r\n"), !driver);
    if (!driver) {
      // Without a driver the renderer line is the last thing in the text, although compute devices
      // and links are at hand.
      const std::string end = "***\r\n- Renderer: GeForce GTX 280/PCI/SSE2\r\n";
      EXPECT_EQ(d.text.substr(d.text.size() - end.size()), end);
      // In the XML the renderer element directly follows the closed system element and ends the
      // body, so no compute or link element comes after it.
      const std::string xmlEnd =
          "\n\t</system>\n\t\t<renderer \n\t\t\tmodel=\"GeForce GTX 280/PCI/SSE2\"\n\t\t />";
      EXPECT_EQ(d.xml.substr(d.xml.size() - xmlEnd.size()), xmlEnd);
    }
  }
}

TEST(ReportGenerator, HeaderAndSystemSection) {
  ReportSnapshot s = nvidiaSnapshot();
  AppFixture f;
  const ReportDocuments d = BuildReport(s, f.sources());
  const std::string frame(51, '=');
  // Compared as an exact prefix, so order, blank lines and CR LF endings all count. The memory
  // figure comes from kilobytes: 6291456 / 1024 = 6144 MB.
  const std::string head = frame + "\r\nOrvanta v1.9.3\r\nhttp://www.pelwick.example/orvanta/?from=Orvanta\r\n" +
                           frame + "\r\n\r\n\r\n===================================[ System / CPU ]\r\n" +
                           "- CPU Name: Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz\r\n" +
                           "- CPU Core Speed: 2672 MHz\r\n- CPU Num Cores: 4\r\n" +
                           "- Family: 6 - Model: 26 - Stepping: 5\r\n" +
                           "- Physical Memory Size: 6144 MB\r\n";
  EXPECT_EQ(d.text.substr(0, head.size()), head);
  EXPECT_TRUE(has(d.text, "- PhysX Version: drivers not installed\r\n\r\n\r\n=====")) << d.text;
  // The memory above 4 GB: the XML uses the kilobyte figure too.
  EXPECT_TRUE(has(d.xml, "\n\t\t<memory \n\t\t\tmegabytes_physical_amount=\"6144\"\n\t\t/>"));
  EXPECT_TRUE(has(d.xml, "\n\t\t\tphysx_version=\"0\"\n\t\t/>\n\t</system>"));
  // The body starts with two line feeds and the system element, 19 characters up to the cpu tag's
  // space. It uses bare LF; the CR LF pairs come with XmlExportFileBytes.
  EXPECT_EQ(d.xml.substr(0, 19), "\n\n\t<system>\n\t\t<cpu ");
}

TEST(ReportGenerator, NvidiaAdapterLinesAndClockLevels) {
  AppFixture f;
  const ReportDocuments d = BuildReport(nvidiaSnapshot(), f.sources());
  EXPECT_TRUE(has(d.text, "- SLI: enabled\r\n- GPUs: 2\r\n- Logical GPUs: 1\r\n- OpenGL Renderer:"));
  EXPECT_TRUE(has(d.text, "- Vendor ID: 0x10DE\r\n- Device ID: 0x05E1\r\n- Sub device ID: 0x0264\r\n"));
  // The XML writes the vendor ID in decimal, 0x10DE = 4318, where the text report uses four hex
  // digits.
  EXPECT_TRUE(has(d.xml, "vendor_id=\"4318\""));
  EXPECT_TRUE(has(d.text, "- SM / SIMD: 30\r\n- TPC: 10\r\n- TPD (Watts): 236\r\n"));
  // Level 0 is {300000, 100000, 600000} in kHz, divided by 1000. A clock of 0 is shown as "N/A",
  // as level 2 checks next.
  EXPECT_TRUE(has(d.text, "- Clocks level #0: Core: 300MHz - Memory: 100MHz - Shader: 600MHz\r\n"));
  EXPECT_TRUE(has(d.text, "- Clocks level #2: Core: N/A - Memory: N/A - Shader: N/A\r\n"));
  EXPECT_TRUE(has(d.xml, "clock_memory_level1=\"1107MHz\""));
  EXPECT_TRUE(has(d.xml, "clock_shader_level2=\"N/A\""));
  // The CrossFire and "Perf Level" lines belong to vendorKind 2 and must not show up for this
  // snapshot.
  EXPECT_FALSE(has(d.text, "CrossFire"));
  EXPECT_FALSE(has(d.text, "- Perf Level"));
  // The anisotropy is printed with one decimal, 16.0, and the point size 63.375 is rounded to
  // 63.4.
  EXPECT_TRUE(has(d.text, "- Max Anisotropic Filtering Value: X16.0\r\n- Max Point Sprite Size: 63.4\r\n"));
  EXPECT_TRUE(has(d.xml, "point_sprite_size=\"63\""));
  EXPECT_TRUE(has(d.text, "- MSAA: 2X\r\n- MSAA: 4X\r\n- MSAA: 8X\r\n"
                          "- OpenGL Extensions: 3 extensions (GL=2 and WGL=1)\r\n"));
}

TEST(ReportGenerator, AtiFourLevelsGiveFourPerfLevelPairsAndThreeClockLines) {
  ReportSnapshot s = nvidiaSnapshot();
  // Only the vendor kind and the ATI fields change. The NVIDIA values of the base snapshot stay
  // filled in, so their absence from the output is a result of the vendor test.
  s.vendorKind = 2;
  s.gpuCount = 2;
  s.atiPhysicalAdapterCount = 4;
  s.amdSimdCount = 10;
  s.hasCatalystVersion = true;
  s.catalystVersion = "8.561";
  // Each Catalyst string has a flag of its own. With this one false the release line is left out,
  // while the version string above is still printed.
  s.hasCatalystReleaseVersion = false;
  s.atiPerfLevelsRead = true;
  // GPU and memory clock pairs in units of 10 kHz: 85000 becomes 850 MHz and 99300 becomes 993
  // MHz. Four levels are given because the two groups of lines below treat the fourth differently.
  s.atiPerfLevels = {{30000, 50000}, {50000, 90000}, {75000, 99300}, {85000, 100000}};
  AppFixture f;
  const ReportDocuments d = BuildReport(s, f.sources());
  // Four levels with a GPU and a memory line each make 8 lines.
  EXPECT_EQ(countOf(d.text, "- Perf Level "), 8u);
  EXPECT_TRUE(has(d.text, "- Perf Level 3 - GPU: 850 MHz\r\n- Perf Level 3 - Memory: 1000 MHz\r\n"));
  // The second group of lines stops after levels 0 to 2. The colon in the search text keeps the "-
  // Clocks level #" form of the other vendor kind out of the count.
  EXPECT_EQ(countOf(d.text, "- Clocks: "), 3u);
  EXPECT_TRUE(has(d.text, "- Clocks: Level 2 - GPU: 750MHz - Memory: 993MHz\r\n"));
  EXPECT_TRUE(has(d.xml, "clock_gpu_level2=\"750\""));
  // The XML has the same limit of three levels, so no attribute exists for level 3.
  EXPECT_FALSE(has(d.xml, "clock_gpu_level3"));
  EXPECT_TRUE(has(d.text, "- CrossFire: enabled\r\n- GPUs: 2\r\n- Physical adapters: 4\r\n"));
  EXPECT_TRUE(has(d.text, "- ATI Catalyst Version String: 8.561\r\n"));
  EXPECT_FALSE(has(d.text, "Catalyst Release"));
  // This count comes from amdSimdCount, 10, and not from nvSmCount, which is still 30 in the
  // snapshot.
  EXPECT_TRUE(has(d.text, "- SM / SIMD: 10\r\n"));
  EXPECT_FALSE(has(d.text, "SLI"));
  EXPECT_FALSE(has(d.text, "- TPC:"));
  EXPECT_EQ(xmlProblems(exported(d)), "");
}

// ---- Compute sections ----

TEST(ReportGenerator, ComputeSectionsOnlyWithDevicesAndPlatforms) {
  struct Case {
    std::int32_t cuda;
    std::uint32_t clDevices;
  };
  // Covers neither, each one alone and both together, which shows that the two sections appear
  // independently of each other.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{3, 2}}) {
    SCOPED_TRACE(std::to_string(c.cuda) + " CUDA, " + std::to_string(c.clDevices) + " OpenCL");
    AppFixture f;
    if (c.cuda > 0) f.addCuda(c.cuda);
    if (c.clDevices > 0) f.addOpenCl(c.clDevices, 1, "dev");
    const ReportDocuments d = BuildReport(nvidiaSnapshot(), f.sources());
    // An empty section is left out altogether rather than written with no devices in it, in the
    // text and the XML alike.
    EXPECT_EQ(has(d.xml, "<nvidia_cuda>"), c.cuda > 0);
    EXPECT_EQ(has(d.text, "[ NVIDIA CUDA Capabilities ]"), c.cuda > 0);
    EXPECT_EQ(countOf(d.xml, "<cuda_device "), static_cast<std::size_t>(c.cuda));
    EXPECT_EQ(has(d.xml, "<opencl "), c.clDevices > 0);
    EXPECT_EQ(has(d.text, "[ OpenCL Capabilities ]"), c.clDevices > 0);
    EXPECT_EQ(countOf(d.xml, "<device "), c.clDevices);
    EXPECT_EQ(xmlProblems(exported(d)), "");
  }
}

TEST(ReportGenerator, CudaDeviceLines) {
  AppFixture f;
  f.addCuda(1);
  const ReportDocuments d = BuildReport(nvidiaSnapshot(), f.sources());
  // One joined string, so the order of the lines and their direct succession are tested as well.
  // Sizes are scaled on output: 6442450944 bytes become 6144 MB, 1296000 kHz become 1296 MHz and
  // 65536 bytes become 64 Kb.
  const std::string lines =
      "- CUDA Device 0\r\n\t- Device name: GeForce GTX 280\r\n\t- Compute Capability: 1.3\r\n"
      "\t- Total Memory: 6144 MB\r\n\t- Shader Clock Rate: 1296 MHz\r\n\t- Multiprocessors: 30\r\n"
      "\t- Warp Size: 32\r\n\t- Max Threads Per Block: 512\r\n"
      "\t- Threads Per Block: 512 x 512 x 64\r\n\t- Grid Size: 65535 x 65535 x 1\r\n"
      "\t- Registers Per Block: 16384\r\n\t- Texture Alignment: 256 byte\r\n"
      "\t- Total Constant Memory: 64 Kb\r\n";
  EXPECT_TRUE(has(d.text, lines)) << d.text;
  // The XML splits the sizes into x, y and z attributes where the text joins them with " x ".
  // Units move into attribute names such as total_memory_mb, so the values are bare numbers.
  const std::string xml =
      "\n\t\t<nvidia_cuda>\n\t\t<cuda_device \n\t\t\tname=\"GeForce GTX 280\""
      "\n\t\t\tcompute_capability=\"1.3\"\n\t\t\ttotal_memory_mb=\"6144\""
      "\n\t\t\tshader_clock_mhz=\"1296\"\n\t\t\tmultiprocessors=\"30\"\n\t\t\twarp_size=\"32\""
      "\n\t\t\tmax_threads_per_block=\"512\"\n\t\t\tmax_threads_per_block_x=\"512\""
      "\n\t\t\tmax_threads_per_block_y=\"512\"\n\t\t\tmax_threads_per_block_z=\"64\""
      "\n\t\t\tgrid_size_x=\"65535\"\n\t\t\tgrid_size_y=\"65535\"\n\t\t\tgrid_size_z=\"1\""
      "\n\t\t\tregisters_per_block=\"16384\"\n\t\t\ttexture_alignment_bytes=\"256\""
      "\n\t\t\ttotal_constant_memory_kb=\"64\"\n\t\t />\n\t\t</nvidia_cuda>";
  EXPECT_TRUE(has(d.xml, xml)) << d.xml;
}

TEST(ReportGenerator, OpenClDeviceLinesUnitsAndNvidiaAttributes) {
  AppFixture f;
  // No generated extension names: the first device then has exactly the attribute query and the
  // second has an empty list.
  f.addOpenCl(2, 0, "GeForce GTX 280");
  const ReportDocuments d = BuildReport(nvidiaSnapshot(), f.sources());
  EXPECT_TRUE(has(d.text, "- Num OpenCL platforms: 1\r\n- Name: NVIDIA CUDA\r\n"
                          "- Version: OpenCL 1.0 CUDA 3.0.1\r\n- Profile: FULL_PROFILE\r\n"
                          "- Vendor: NVIDIA Corporation\r\n- Num devices: 2\r\n\r\n"
                          "\t- CL_DEVICE_NAME: GeForce GTX 280\r\n"));
  // Entries with several lines also fix which line follows which. The units differ by field:
  // 268435456 bytes are shown as 262144KB, 2147483648 bytes as 2048MB, and the cache line stays in
  // bytes.
  for (const char* line :
       {"\t- CL_DEVICE_TYPE: GPU\r\n", "\t- CL_DEVICE_VENDOR_ID: 0x10DE\r\n",
        "\t- CL_DEVICE_MAX_CLOCK_FREQUENCY: 1296MHz\r\n\t- CL_NV_DEVICE_COMPUTE_CAPABILITY_MAJOR: 1\r\n",
        "\t- CL_NV_DEVICE_INTEGRATED_MEMORY: 0\r\n\t- CL_DEVICE_ADDRESS_BITS: 32\r\n",
        "\t- CL_DEVICE_MAX_MEM_ALLOC_SIZE: 262144KB\r\n\t- CL_DEVICE_GLOBAL_MEM_SIZE: 2048MB\r\n",
        "\t- CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE: 128 Bytes\r\n",
        "\t- CL_DEVICE_GLOBAL_MEM_CACHE_SIZE: 16KB\r\n\t- CL_DEVICE_ERROR_CORRECTION_SUPPORT: NO\r\n",
        "\t- CL_DEVICE_LOCAL_MEM_TYPE: Local (scratchpad)\r\n\t- CL_DEVICE_LOCAL_MEM_SIZE: 16KB\r\n",
        "\t- CL_DEVICE_MAX_WORK_ITEM_SIZES: [512 ; 512 ; 64]\r\n",
        "\t- CL_DEVICE_MAX_WORK_GROUP_SIZE: 512\r\n\t- CL_EXEC_NATIVE_KERNEL: 1\r\n"
        "\t- CL_DEVICE_IMAGE_SUPPORT: YES\r\n",
        "\t- CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE: 0\r\n\t- CL_DEVICE_EXTENSIONS: 1\r\n"
        "\t- Extensions:\r\n\t\t- cl_nv_device_attribute_query\r\n"}) {
    EXPECT_TRUE(has(d.text, line)) << line;
  }
  // The second device does not list the NVIDIA query: no NVIDIA lines.
  EXPECT_EQ(countOf(d.text, "CL_NV_DEVICE_WARP_SIZE"), 1u);
  // A device without extensions still gets its count line, with 0.
  EXPECT_EQ(countOf(d.text, "\t- CL_DEVICE_EXTENSIONS: 0\r\n"), 1u);
  EXPECT_FALSE(has(d.text, "QUEUE"));
  // The scaled values are the same as in the text, though the unit is not part of every name:
  // CL_DEVICE_GLOBAL_MEM_CACHE_SIZE holds 16, which is kilobytes. The extension list follows the
  // self-closed device element as a sibling and is not nested in it.
  for (const char* xml :
       {"\n\t\t\t\tCL_DEVICE_VENDOR_ID=\"0x10DE\"", "\n\t\t\t\tCL_DEVICE_MAX_CLOCK_FREQUENCY_MHZ=\"1296\"",
        "\n\t\t\t\tCL_DEVICE_MAX_MEM_ALLOC_SIZE_KB=\"262144\"",
        "\n\t\t\t\tCL_DEVICE_GLOBAL_MEM_SIZE_MB=\"2048\"", "\n\t\t\t\tCL_DEVICE_GLOBAL_MEM_CACHE_SIZE=\"16\"",
        "\n\t\t\t\tCL_DEVICE_LOCAL_MEM_SIZE_KB=\"16\"", "\n\t\t\t\tCL_DEVICE_MAX_CONSTANT_BUFFER_SIZE_KB=\"64\"",
        "\n\t\t\t\tCL_DEVICE_MAX_WORK_ITEM_SIZES=\"[512 ; 512 ; 64]\"",
        "\n\t\t\t\tCL_EXEC_NATIVE_KERNEL=\"1\"",
        "\n\t\t\t\tCL_DEVICE_EXTENSIONS=\"1\"\n\t\t\t />\n\t\t\t\t<extensions>"
        "\n\t\t\t\t\t<li>\"cl_nv_device_attribute_query\"</li>\n\t\t\t\t</extensions>",
        "\n\t\t<opencl num_platforms=\"1\">\n\t\t<platform \n\t\t\tname=\"NVIDIA CUDA\""}) {
    EXPECT_TRUE(has(d.xml, xml)) << xml;
  }
}

// ---- Misc. section: the Vista flag, the threading setting, the control panel ----

TEST(ReportGenerator, MiscSectionFollowsTheVistaFlagNotTheSystemName) {
  ReportSnapshot s = nvidiaSnapshot();
  // The name says Windows 7 in both rounds, so with the flag at 0 the section must still appear.
  s.osDescription = "Windows 7 Ultimate 64-bit (build 7600)";
  // The key and a temperature above zero are both needed for their elements to be written. Without
  // them, finding nothing in the round with the flag set would prove nothing about the flag.
  s.threadControl.keyFound = true;
  s.controlPanel.coreTemperature = 55;
  for (std::int32_t vista : {0, 1}) {
    SCOPED_TRACE(vista);
    AppFixture f;
    f.app.isVistaOrLater = vista;
    const ReportDocuments d = BuildReport(s, f.sources());
    EXPECT_EQ(has(d.text, "===================================[ Misc. ]"), vista == 0);
    EXPECT_EQ(has(d.xml, "<OGL_ThreadControl "), vista == 0);
    EXPECT_EQ(has(d.xml, "<NVIDIA_CPL "), vista == 0);
    EXPECT_EQ(xmlProblems(exported(d)), "");
  }
}

TEST(ReportGenerator, ThreadControlStates) {
  struct Case {
    // keyFound decides whether there is a line at all, and valueRead whether the value counts. A
    // key without a readable value gives Auto-Select even though the value field holds 1.
    bool keyFound, valueRead;
    std::uint32_t value;
    const char* text;  // null: no line
    const char* xml;
  };
  const Case cases[] = {
      {true, true, 1, "- NVIDIA OGL_ThreadControl: Enabled", "state=\"Enabled\" />"},
      {true, true, 2, "- NVIDIA OGL_ThreadControl: Disabled", "state=\"Disabled\" />"},
      {true, true, 7, "- NVIDIA OGL_ThreadControl: Auto-Select", "state=\"Auto-Select\" />"},
      {true, false, 1, "- NVIDIA OGL_ThreadControl: Auto-Select", "state=\"Auto-Select\" />"},
      {false, true, 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.keyFound) + std::to_string(c.valueRead) + std::to_string(c.value));
    ReportSnapshot s = nvidiaSnapshot();
    s.threadControl = {c.keyFound, c.valueRead, c.value};
    AppFixture f;
    const ReportDocuments d = BuildReport(s, f.sources());
    // Without the key neither document may mention the setting, not even with a readable value.
    if (c.text == nullptr) {
      EXPECT_FALSE(has(d.text, "OGL_ThreadControl"));
      EXPECT_FALSE(has(d.xml, "OGL_ThreadControl"));
    } else {
      // Including the heading in the search shows that the setting is the first line of its
      // section.
      EXPECT_TRUE(has(d.text, std::string("[ Misc. ]\r\n") + c.text + "\r\n"));
      EXPECT_TRUE(has(d.xml, std::string("\n\t\t<OGL_ThreadControl ") + c.xml));
    }
  }
  // Another vendor's card has no NVIDIA lines.
  ReportSnapshot ati = nvidiaSnapshot();
  ati.vendorKind = 2;
  // Key, value and temperature are all valid here, so the vendor kind is the one reason left for
  // the lines to be missing.
  ati.threadControl = {true, true, 1};
  ati.controlPanel.coreTemperature = 60;
  AppFixture f;
  const ReportDocuments d = BuildReport(ati, f.sources());
  // The section heading itself does not depend on the vendor; only the lines below it do.
  EXPECT_TRUE(has(d.text, "[ Misc. ]"));
  EXPECT_FALSE(has(d.text, "NVIDIA OGL_ThreadControl"));
  EXPECT_FALSE(has(d.text, "NVIDIA Control Panel"));
  EXPECT_FALSE(has(d.xml, "<NVIDIA_CPL"));
}

TEST(ReportGenerator, NvidiaControlPanelLines) {
  ReportSnapshot s = nvidiaSnapshot();
  // A reference into s, so the values set here are the ones that BuildReport(s, ...) sees.
  ReportNvControlPanel& c = s.controlPanel;
  c.coreTemperature = 61;
  c.adapterName = "GeForce GTX 280";
  // An empty string leaves out its line: the expected block goes straight from the display adapter
  // to the display driver, and the XML has no display_board attribute.
  c.boardFamily = "";
  c.driverText = "182.08";
  c.busMode = "PCI Express";
  c.busRate = 16;
  c.videoMemoryMB = 1024;
  c.gpuCount = 2;
  c.sliGpuCount = 2;
  c.sliMode = "AFR";
  AppFixture f;
  const ReportDocuments d = BuildReport(s, f.sources());
  EXPECT_TRUE(has(d.text, "\r\n\r\n===================================[ NVIDIA Control Panel ]\r\n"
                          "- NVIDIA CPL: Core Temperature: 61 degrees\r\n"
                          "- NVIDIA CPL: Display Adapter: GeForce GTX 280\r\n"
                          "- NVIDIA CPL: Display Driver: 182.08\r\n"
                          "- NVIDIA CPL: Bus Mode: PCI Express\r\n"
                          "- NVIDIA CPL: Bus transfer rate: 16X\r\n"
                          "- NVIDIA CPL: Video Memory Size: 1024 MBytes\r\n"
                          "- NVIDIA CPL: Number of GPUs: 2\r\n"
                          "- NVIDIA CPL: Number of SLI GPUs: 2\r\n"
                          "- NVIDIA CPL: SLI rendering mode: AFR\r\n"));
  // "transfert" is the spelling the export uses. Readers of the XML look attributes up by name, so
  // it must not change on one side only.
  EXPECT_TRUE(has(d.xml, "\n\t\t\tbus_transfert_rate=\"16\""));
  EXPECT_FALSE(has(d.xml, "display_board"));
  EXPECT_TRUE(has(d.xml, "sli_rendering_mode=\"AFR\"\n\t\t/>\n\t</graphics_controller>"));
  // The core temperature switches the whole section. With 0 nothing of it is printed, although the
  // other fields are still filled.
  s.controlPanel.coreTemperature = 0;
  const ReportDocuments none = BuildReport(s, f.sources());
  EXPECT_FALSE(has(none.text, "NVIDIA Control Panel"));
}

// ---- Links ----

TEST(ReportGenerator, LinkSectionsOnlyWhenChosenAndReviewsMatchTheModel) {
  ReportSnapshot s = nvidiaSnapshot();
  AppFixture f;
  const ReportDocuments without = BuildReport(s, f.sources());
  EXPECT_FALSE(has(without.text, "Related Graphics"));
  // The last 24 characters are the closing tag with its line feed and tab, so without links the
  // body ends with the graphics controller.
  EXPECT_EQ(without.xml.substr(without.xml.size() - 24), "\n\t</graphics_controller>");

  f.app.driverLinks = DriverLinksFor(1);
  f.app.reviewLinks = ReviewLinksFor(1);
  const ReportDocuments with = BuildReport(s, f.sources());
  // Driver links are not filtered: each row of the chosen table gives one element.
  EXPECT_EQ(countOf(with.xml, "<driver url="), static_cast<std::size_t>(WebLinkRowCount(f.app.driverLinks)));
  // The expected rows come from the same matching functions that the program offers, with the
  // model name and renderer of the snapshot. The test therefore checks that the report applies
  // this filter, not which rows the filter picks.
  const std::vector<const WebLinkRow*> reviews =
      MatchingReviewRows(f.app.reviewLinks, ReviewSubject(s.modelName.c_str(), s.glRenderer.c_str()));
  EXPECT_EQ(countOf(with.xml, "<review url="), reviews.size());
  for (const WebLinkRow* row : reviews) EXPECT_TRUE(has(with.text, std::string("- ") + row->second + "\r\n"));
  EXPECT_TRUE(has(with.text, "[ Related Graphics Drivers ]\r\n- " +
                                 std::string(f.app.driverLinks->rows[0].second) + "\r\n"));
  EXPECT_EQ(xmlProblems(exported(with)), "");
}

// ---- Storing: once, whatever the size ----

TEST(ReportGenerator, StoringTwiceKeepsOneCopyAndGrowsTheBuffers) {
  AppFixture f;
  ReportStore store;
  // Reserving raises the capacity but adds no content, and it does not count as a generated
  // report, as the next checks show.
  store.reserve();
  EXPECT_GE(store.text().capacity(), kReportBufferSize);
  EXPECT_GE(store.xml().capacity(), kReportBufferSize);
  EXPECT_TRUE(store.text().empty());
  EXPECT_FALSE(store.generated());
  ReportSnapshot s = nvidiaSnapshot();
  const ReportDocuments first = BuildReport(s, f.sources());
  // Building twice from unchanged input must give identical documents, so nothing may accumulate
  // in the sources between calls.
  const ReportDocuments second = BuildReport(s, f.sources());
  EXPECT_EQ(first.text, second.text);
  EXPECT_EQ(first.xml, second.xml);
  ASSERT_TRUE(store.store(first));
  // Storing replaces the earlier text. Appending would leave two reports one after the other, and
  // the comparisons below would fail.
  ASSERT_TRUE(store.store(second));
  EXPECT_EQ(store.text(), first.text);
  // strlen stops at the first zero byte, so equal lengths show that the text has no zero byte
  // inside and is terminated at its end.
  EXPECT_EQ(std::strlen(store.text().c_str()), first.text.size());
  EXPECT_EQ(store.xml(), first.xml);

  // A report larger than the start-up buffers is kept whole.
  for (int i = 0; i < 5000; ++i) s.extensions.push_back("GL_EXT_long_extension_name_" + std::to_string(i));
  const ReportDocuments big = BuildReport(s, f.sources());
  ASSERT_GT(big.text.size(), kReportBufferSize);
  ASSERT_TRUE(store.store(big));
  EXPECT_EQ(store.text(), big.text);
  EXPECT_EQ(store.xml(), big.xml);
  // The byte after the last character has to be zero for code that takes the buffer as a C string,
  // also after the buffer has grown.
  EXPECT_EQ(store.xml().c_str()[store.xml().size()], '\0');

  // The generated flag is set by this separate call.
  store.markGenerated();
  EXPECT_TRUE(store.generated());
  store.release();
  EXPECT_TRUE(store.text().empty());
  EXPECT_TRUE(store.xml().empty());
}

TEST(ReportGenerator, LargeReportIsBuiltQuickly) {
  ReportSnapshot s = nvidiaSnapshot();
  for (int i = 0; i < 3000; ++i) s.extensions.push_back("GL_EXT_extension_" + std::to_string(i));
  AppFixture f;
  f.addCuda(2);
  f.addOpenCl(4, 40, "dev");
  // Started after the snapshot and the fixture are filled, so the time covers BuildReport alone. A
  // steady clock is not moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  const ReportDocuments d = BuildReport(s, f.sources());
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("BuildReport, 3000 extensions, 4 OpenCL devices: %.2f ms (%zu + %zu bytes)\n", ms,
              d.text.size(), d.xml.size());
  // Generous for a sanitized build; a quadratic append would take seconds.
  EXPECT_LT(ms, 500.0);
}

// ---- The export document ----

TEST(ReportXmlExport, HeaderBodyAndLineEnds) {
  const std::string doc = XmlExportDocument("\n\n\t<system>\n\t</system>", "http://h/orvanta/");
  // Stops after the second bullet, so what stands between it and the address line is left open by
  // this test. The opening line has 58 asterisks after "<!--" and the closing one 59 before "-->".
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<!--" + std::string(58, '*') +
      "\n* Orvanta v1.9.3\n* ";
  EXPECT_EQ(doc.substr(0, head.size()), head);
  EXPECT_TRUE(has(doc, "\n* http://h/orvanta/\n" + std::string(59, '*') +
                           "-->\n\n<gpu_viewer>\n\n\t<system>\n\t</system>\n\n</gpu_viewer>"));
  EXPECT_EQ(doc.substr(doc.size() - 13), "</gpu_viewer>");
  const std::string file = XmlExportFileBytes("\n\t<a/>", "http://h/");
  // Each CR LF contains one LF, so equal counts mean that no bare LF is left in the file.
  EXPECT_EQ(countOf(file, "\n"), countOf(file, "\r\n"));
  EXPECT_EQ(WithCrLf("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(xmlProblems(file), "");
}

TEST(ReportXmlExport, AHomeAddressWithDoubleHyphensKeepsTheCommentValid) {
  // The address is written into the header comment, and XML forbids "--" inside a comment. A space
  // is put between the hyphens, so "xn--bcher" becomes "xn- -bcher".
  const std::string file = XmlExportFileBytes("", "http://xn--bcher-kva.example:8080/--x-/");
  EXPECT_EQ(xmlProblems(file), "");
  EXPECT_TRUE(has(file, "xn- -bcher"));
}

TEST(XmlEscape, Values) {
  struct Case {
    const char* in;
    XmlValueKind kind;
    const char* out;
  };
  // The kind matters for the double quote alone in these cases: it becomes an entity in an
  // attribute and stays in element text. Control characters below 0x20 are dropped except tab, LF
  // and CR, while 0x7F and bytes such as 0xE9 pass through.
  const Case cases[] = {
      {"a&b", XmlValueKind::Attribute, "a&amp;b"},
      {"<x>", XmlValueKind::Text, "&lt;x&gt;"},
      {"say \"hi\"", XmlValueKind::Attribute, "say &quot;hi&quot;"},
      {"say \"hi\"", XmlValueKind::Text, "say \"hi\""},
      {"\x01\x02\x1b[0m\x7f", XmlValueKind::Text, "[0m\x7f"},
      {"tab\tlf\ncr\r", XmlValueKind::Attribute, "tab\tlf\ncr\r"},
      {"caf\xe9", XmlValueKind::Attribute, "caf\xe9"},
      {"", XmlValueKind::Attribute, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlValue(c.in, c.kind), c.out) << c.in;
  // A null pointer is accepted and gives an empty value.
  EXPECT_EQ(XmlValue(nullptr, XmlValueKind::Text), "");
}

TEST(XmlEscape, CodePageCharactersWithoutAnIso88591MeaningBecomeReferences) {
  // 0x80 to 0x9F are C1 control characters in the declared ISO-8859-1: the
  // code page's characters there go as references, the undefined ones not at all.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x80 5", "&#x20AC; 5"},
      {"\x84quoted\x93", "&#x201E;quoted&#x201C;"},
      {"a\x85", "a&#x2026;"},
      {"\x99\x9f", "&#x2122;&#x178;"},
      {"\x81\x8d\x8f\x90\x9d", ""},
      {"\xa0\xe9\xff", "\xa0\xe9\xff"},  // ISO-8859-1 characters stay bytes
      {"\x7f", "\x7f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlValue(c.in, XmlValueKind::Text), c.out) << c.in;
    EXPECT_EQ(XmlValue(c.in, XmlValueKind::Attribute), c.out) << c.in;
  }
  // Every byte from 0x80 to 0x9F: none stays raw.
  std::string all;
  for (int b = 0x80; b <= 0x9F; ++b) all += static_cast<char>(b);
  // Read as unsigned char, because with a signed char these bytes would be negative and the range
  // test could never hit.
  for (unsigned char c : XmlValue(all.c_str(), XmlValueKind::Text)) {
    EXPECT_FALSE(c >= 0x80 && c <= 0x9F) << static_cast<int>(c);
  }
}

// ---- The NVIDIA driver key from the video device map ----

TEST(NvDriverKey, GuidBetweenBraces) {
  struct Case {
    std::string value;
    // The length is passed separately since the bytes need not end with a zero. For "{ABCD}" with
    // length 5 the closing brace is outside the range and no GUID is found.
    std::size_t length;  // npos: the text's size
    bool found;
    const char* guid;
  };
  // 256 characters between the braces are one too many; the case with 255 is accepted.
  const std::string longGuid = "{" + std::string(256, 'A') + "}";
  // The opening brace is at offset 520, past the 512 bytes that are searched.
  const std::string late = std::string(520, ' ') + "{1234}";
  const Case cases[] = {
      {"\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{ABCD-12}\\0000",
       std::string::npos, true, "ABCD-12"},
      {"no braces", std::string::npos, false, ""},
      {"only {open", std::string::npos, false, ""},
      {"close} before {open", std::string::npos, false, ""},
      {"x}y{GUID}z", std::string::npos, true, "GUID"},
      {"{}", std::string::npos, false, ""},
      {longGuid, std::string::npos, false, ""},
      {"{" + std::string(255, 'B') + "}", std::string::npos, true, nullptr},
      // Not terminated: only the bytes read count; "}" lies beyond them.
      {"{ABCD}", 5, false, ""},
      // A zero byte ends the text.
      {std::string("{AB\0CD}", 7), std::string::npos, false, ""},
      // Only the first 512 bytes are looked at.
      {late, std::string::npos, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 60));
    std::string guid = "unchanged";
    // The std::string size also counts an embedded zero byte, so the call really gets all 7 bytes
    // of the "{AB\0CD}" case and has to stop at the zero by itself.
    const std::size_t length = c.length == std::string::npos ? c.value.size() : c.length;
    EXPECT_EQ(VideoKeyGuid(c.value.data(), length, &guid), c.found);
    // The 255-character case leaves guid null and has just its length checked.
    if (c.found && c.guid != nullptr) {
      EXPECT_EQ(guid, c.guid);
    } else if (c.found) {
      EXPECT_EQ(guid.size(), 255u);
    }
  }
  // The GUID is passed without braces and the path puts them back. Entry 0 of the control sets is
  // ControlSet001 and entry 1 is CurrentControlSet.
  EXPECT_EQ(NvDriverKeyPath("AB-CD", kNvDriverControlSets[0]),
            "SYSTEM\\ControlSet001\\Control\\Video\\{AB-CD}\\0000");
  EXPECT_EQ(NvDriverKeyPath("AB-CD", kNvDriverControlSets[1]),
            "SYSTEM\\CurrentControlSet\\Control\\Video\\{AB-CD}\\0000");
}

// ---- Command line ----

TEST(ReportCommandLine, ExportOptions) {
  struct Case {
    const char* line;
    // Whether an option was given is kept apart from its path: "/export_xml=" counts as given with
    // an empty path.
    bool text, xml;
    const char* textPath;
    const char* xmlPath;
  };
  // Quotes may enclose the path alone or the whole option; both keep the spaces and are removed
  // from the result. Unquoted, a space ends the path, as the cases with two options show.
  const Case cases[] = {
      {"", false, false, "", ""},
      {"/no_online_check", false, false, "", ""},
      {"/export_report=C:\\r.txt", true, false, "C:\\r.txt", ""},
      {"/export_xml=out.xml /no_online_check", false, true, "", "out.xml"},
      {"/export_report=a.txt /export_xml=b.xml", true, true, "a.txt", "b.xml"},
      {"/export_xml=\"C:\\My Reports\\a b.xml\" /gl30", false, true, "", "C:\\My Reports\\a b.xml"},
      {"\"/export_report=C:\\My Reports\\r.txt\" /gl30", true, false, "C:\\My Reports\\r.txt", ""},
      {"/export_xml=", false, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReportExportRequest r = ParseReportExportOptions(c.line);
    EXPECT_EQ(r.text.given, c.text);
    EXPECT_EQ(r.xml.given, c.xml);
    EXPECT_EQ(r.text.path, c.textPath);
    EXPECT_EQ(r.xml.path, c.xmlPath);
    EXPECT_EQ(r.any(), c.text || c.xml);
    EXPECT_FALSE(r.text.tooLong || r.xml.tooLong);
  }
  // Exactly the maximum length is still accepted. One character more is refused as a whole, not
  // shortened, so no file with a cut name could be written.
  const std::string longest = "/export_xml=" + std::string(kExportPathMaxChars, 'p');
  EXPECT_EQ(ParseReportExportOptions(longest.c_str()).xml.path.size(), kExportPathMaxChars);
  const ReportExportRequest tooLong = ParseReportExportOptions((longest + "p").c_str());
  // A refused option still counts as given, which lets a caller tell it from an option that was
  // absent.
  EXPECT_TRUE(tooLong.xml.given);
  EXPECT_TRUE(tooLong.xml.tooLong);
  EXPECT_TRUE(tooLong.xml.path.empty());
  // The refused path is kept for the message that names it.
  EXPECT_EQ(tooLong.xml.refused, std::string(kExportPathMaxChars + 1, 'p'));
  EXPECT_EQ(ParseReportExportOptions(longest.c_str()).xml.refused, "");
  // The existing options still read beside the new ones.
  AppContext app{};
  // Defaults go in before parsing, because the options overwrite them; the other way round the
  // defaults could undo what the command line set.
  ApplyDefaultValues(app);
  ParseCommandLine(app, "/export_xml=a.xml /no_online_check");
  EXPECT_EQ(app.onlineCheckEnabled, 0);
  // A null command line is read as one without options.
  EXPECT_FALSE(ParseReportExportOptions(nullptr).any());
}

TEST(ReportCommandLine, SameFileWhateverTheSpelling) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\out\\r.xml", "C:\\out\\r.xml", true},
      {"C:\\out\\r.xml", "c:\\OUT\\R.XML", true},
      {"C:\\out\\r.xml", "C:/out//r.xml", true},
      {"C:\\out\\", "C:\\out", true},
      {"\\\\server\\share\\r.xml", "\\server\\share\\r.xml", false},
      {"C:\\out\\r.xml", "C:\\out\\r.txt", false},
      {"C:\\out\\r.xml", "D:\\out\\r.xml", false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFilePath(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
