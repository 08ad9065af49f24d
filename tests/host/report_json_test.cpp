// The JSON report: escaping and code-page conversion, nulls for what the
// system does not know, the capability table's GL names, the Vulkan
// structures, the reader, the schema and the comparison of two reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "karvex/opengl_capability_table.h"
#include "karvex/vulkan_traits.h"
#include "orvanta/app/command_line.h"
#include "orvanta/app/report/json_value.h"
#include "orvanta/app/report/report_compare.h"
#include "orvanta/app/report/report_json.h"

namespace {

// Base machine for the tests. It is returned by value, so a test can alter its own copy. Several
// tests spell out these values, down to whole lines of comparison text, so changing one here means
// changing those expectations too.
ReportSnapshot nvidiaSnapshot() {
  ReportSnapshot s;
  s.cpuName = "Intel(R) Core(TM) i7 CPU 920 @ 2.67GHz";
  s.cpuSpeedMhz = 2672;
  s.cpuCores = 4;
  s.cpuFamily = 6;
  s.cpuModel = 26;
  s.cpuStepping = 5;
  s.physicalMemoryKB = 6u * 1024u * 1024u;
  s.directXVersion = "DirectX 9.0c";
  s.hasDriver = true;
  s.vendorKind = 1;
  s.glRenderer = "GeForce GTX 280/PCI/SSE2";
  s.modelName = "NVIDIA GeForce GTX 280";
  s.deviceDescription = "NVIDIA GeForce GTX 280";
  s.glVendor = "NVIDIA Corporation";
  s.vendorId = 0x10DE;
  s.deviceId = 0x05E1;
  s.subDeviceId = 0x0264;
  s.subVendorId = 0x10DE;
  s.driverVersion = "6.14.11.8208";
  s.codename = "GT200";
  s.unifiedShaders = 240;
  s.videoMemoryMB = 1024;
  // The second number of a level comes out as memory_khz, so level 0 gives 100000. The all-zero
  // level is there for the null test, which reads it at index 1.
  s.nvClockLevels = {{300000, 100000, 600000}, {0, 0, 0}};
  s.bios = "62.00.1A.00.02";
  s.glVersionText = "3.0.0";
  s.glslVersionText = "1.30 NVIDIA via Cg compiler";
  s.gl.maxTextureSize = 8192;
  // 63.375 is 63 + 3/8, exact in binary, so the round trip test can compare it without rounding.
  s.gl.maxPointSize = 63.375f;
  s.gl.maxAnisotropy = 15.9f;  // no short binary fraction
  s.gl.featureFlags[Karvexnm::kFlagFramebufferObject] = 1;
  s.msaaSamples = {2, 4, 8};
  // GL and WGL names share one list here; the report has to split them into extensions and
  // wgl_extensions.
  s.extensions = {"GL_ARB_multitexture", "GL_EXT_framebuffer_object", "WGL_ARB_pixel_format"};
  return s;
}

// The capture time is a constant rather than the clock, so two reports built from the same inputs
// are identical and the formatted time can be checked literally.
ReportJsonEnvironment testEnvironment() {
  ReportJsonEnvironment e;
  e.toolName = "orvanta";
  e.toolVersion = "1.9.3";
  e.toolBuild = "win32";
  e.bitness = 32;
  e.capturedAt = IsoUtcTime(1800000000);
  e.osName = "Windows";
  e.osVersion = "10.0";
  e.osBuild = "19045";
  e.architecture = "x86_64";
  // This integer has three outcomes in the report: 1 becomes true here, while the field left at
  // its default becomes null. softwareRenderer works the same way, and a later test sets it to 0
  // to get false.
  e.wow64 = 1;
  e.wineVersion = "8.0";
  e.softwareRenderer = 1;
  return e;
}

// One device with a known mix of present and absent data. Tests also rely on what is not set:
// tessellationShader must read false, and the Vulkan 1.1 features must be null because only
// hasFeatures12 is raised.
Karvexnm::VulkanSnapshot lavapipe() {
  Karvexnm::VulkanSnapshot v;
  v.loaderFound = true;
  v.instanceCreated = true;
  v.instanceVersion = VK_MAKE_API_VERSION(0, 1, 3, 239);
  v.instanceExtensions = {{"VK_KHR_surface", 25}};
  Karvexnm::VulkanDeviceRecord d;
  d.properties.apiVersion = VK_MAKE_API_VERSION(0, 1, 3, 230);
  d.properties.vendorID = 0x10005;
  d.properties.deviceType = VK_PHYSICAL_DEVICE_TYPE_CPU;
  std::strcpy(d.properties.deviceName, "llvmpipe (LLVM 15.0.6, 256 bits)");
  d.properties.limits.maxImageDimension2D = 16384;
  d.properties.limits.maxViewportDimensions[0] = 16384;
  // Height differs from width, so a report that repeated or swapped the two array elements would
  // be caught.
  d.properties.limits.maxViewportDimensions[1] = 8192;
  d.properties.limits.maxSamplerAnisotropy = 16.0f;
  d.properties.limits.timestampComputeAndGraphics = VK_TRUE;
  d.features.geometryShader = VK_TRUE;
  d.hasFeatures12 = true;
  d.features12.timelineSemaphore = VK_TRUE;
  // The order matters to the comparison tests: one drops the last entry, VK_KHR_maintenance1, and
  // another raises specVersion of entry 0, VK_KHR_swapchain.
  d.extensions = {{"VK_KHR_swapchain", 70}, {"VK_KHR_maintenance1", 2}};
  v.devices.push_back(d);
  return v;
}

// Uses EXPECT because the ASSERT macros need a void function. After a parse failure the test
// therefore goes on with whatever value the reader left.
JsonValue parsed(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(ParseJson(text, &v, &error)) << error;
  return v;
}

// Follows the keys one object at a time and returns a reference into v, so v must outlive the
// result; a temporary is fine only within the same full expression. An absent member is recorded
// as a failure, which keeps "missing" distinct from "present and null" in the isNull checks.
const JsonValue& at(const JsonValue& v, std::initializer_list<const char*> path) {
  // Static, so the reference returned after a failed lookup stays valid and the test can continue.
  static const JsonValue missing;
  const JsonValue* p = &v;
  for (const char* key : path) {
    p = p->find(key);
    if (p == nullptr) {
      ADD_FAILURE() << "no member " << key;
      return missing;
    }
  }
  return *p;
}

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes
// unchanged.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Runs the schema check on `document`: the validator's exit status.
int validate(const std::string& document, std::string* messages) {
  // Both file names are fixed, so each call overwrites the files of the previous one and two calls
  // must not overlap.
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "/report_json_test_doc.json";
  const std::string log = dir + "/report_json_test_doc.log";
  {
    // The inner scope closes the stream, which flushes the document to disk before the validator
    // opens it.
    std::ofstream f(file, std::ios::binary);
    f << document;
  }
  // The validator's error output goes to the log, which the shell truncates on each run, so the
  // messages belong to this document alone.
  const std::string command = std::string("python3 ") + ORVANTA_SOURCE_DIR +
                              "/tests/support/validate_report_json.py " + ORVANTA_SOURCE_DIR +
                              "/docs/report.schema.json " + file + " 2>" + log;
  // On POSIX, system() returns a wait status, not the exit code, so it is unpacked below. A
  // process ended by a signal gives -1. The tests expect 0 for an accepted document and 1 for a
  // refused one, so a shell that cannot find python3 (127) satisfies neither.
  const int status = std::system(command.c_str());
  if (messages != nullptr) *messages = slurp(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- Escaping and the code page ----

TEST(ReportJsonTest, EscapesQuotesBackslashesAndControlCharacters) {
  // The members are std::string because one case holds a NUL: built with an explicit length of 3,
  // "x\0y" keeps all its bytes, where a plain literal would end after the x. The cases also fix
  // two choices JSON leaves open: 0x7F is escaped and "/" is not.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir", "\"C:\\\\dir\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {std::string("x\0y", 3), "\"x\\u0000y\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      {"\b\f", "\"\\b\\f\""},
      {"/", "\"/\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonQuote(c.in), c.out);
    // The reader gives the text back.
    JsonValue v;
    ASSERT_TRUE(ParseJson(JsonQuote(c.in), &v, nullptr)) << c.out;
    EXPECT_EQ(v.asString(), c.in);
  }
}

TEST(ReportJsonTest, CodePageBytesAboveAsciiBecomeUtf8) {
  // Bytes from 0xA0 up keep their number as the code point: 0xE9 splits into 0xC0 | 3 and 0x80 |
  // 0x29, giving C3 A9. The range 0x80 to 0x9F needs a mapping instead, as 0x80 is U+20AC and
  // takes three bytes.
  struct Case {
    const char* in;
    const char* utf8;
  } cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},               // é
      {"\x80", "\xE2\x82\xAC"},                 // euro sign
      {"\x99", "\xE2\x84\xA2"},                 // trade mark sign
      {"\x81", "\xC2\x81"},                     // undefined: the C1 control
      {"\xFF", "\xC3\xBF"},                     // ÿ
      {"Radeon\xAE HD", "Radeon\xC2\xAE HD"},   // registered sign
  };
  for (const Case& c : cases) EXPECT_EQ(Cp1252ToUtf8(c.in), c.utf8) << c.in;

  ReportSnapshot s = nvidiaSnapshot();
  // Combines both steps in one text: two bytes that need conversion, plus quotes and a tab that
  // need escaping. No converter is passed below, so this also checks that the code page conversion
  // is the default.
  s.cpuName = "Intel\xAE Core\x99 \"i7\"\tCPU";
  const std::string text = ReportJsonText(s, nullptr, testEnvironment());
  EXPECT_NE(text.find("\"Intel\xC2\xAE Core\xE2\x84\xA2 \\\"i7\\\"\\tCPU\""), std::string::npos);
  const JsonValue doc = parsed(text);  // and the whole document is valid UTF-8 JSON
  EXPECT_EQ(at(doc, {"system", "cpu", "name"}).asString(), "Intel\xC2\xAE Core\xE2\x84\xA2 \"i7\"\tCPU");
}

TEST(ReportJsonTest, TheConverterGivenIsUsedForEveryText) {
  ReportSnapshot s = nvidiaSnapshot();
  // The brackets mark each text that went through the converter, so a field that bypassed it would
  // show up without them.
  const JsonValue doc = BuildReportJson(s, nullptr, testEnvironment(),
                                        [](const std::string& t) { return "<" + t + ">"; });
  EXPECT_EQ(at(doc, {"system", "cpu", "name"}).asString(), "<" + s.cpuName + ">");
  EXPECT_EQ(at(doc, {"opengl", "renderer"}).asString(), "<GeForce GTX 280/PCI/SSE2>");
}

// ---- Typed values and nulls ----

TEST(ReportJsonTest, UnknownValuesAreNullNeverZeroOrText) {
  // Nothing is filled in apart from the tool name below. Sections with no source, such as opengl
  // and vulkan, become null as a whole, while cpu, physx and directx stay as objects with null
  // members, and gpus stays a list with no entries.
  ReportSnapshot empty;
  ReportJsonEnvironment env;
  env.toolName = "karvexinfo";
  const JsonValue doc = BuildReportJson(empty, nullptr, env);
  EXPECT_TRUE(at(doc, {"system", "cpu", "name"}).isNull());
  EXPECT_TRUE(at(doc, {"system", "cpu", "clock_mhz"}).isNull());
  EXPECT_TRUE(at(doc, {"system", "cpu", "cores"}).isNull());
  EXPECT_TRUE(at(doc, {"system", "memory", "physical_kb"}).isNull());
  EXPECT_TRUE(at(doc, {"environment", "wine"}).isNull());
  EXPECT_TRUE(at(doc, {"environment", "os", "wow64"}).isNull());
  EXPECT_TRUE(at(doc, {"environment", "software_renderer"}).isNull());
  EXPECT_TRUE(at(doc, {"tool", "bitness"}).isNull());
  EXPECT_TRUE(at(doc, {"captured_at"}).isNull());
  EXPECT_TRUE(at(doc, {"opengl"}).isNull());
  EXPECT_TRUE(at(doc, {"vulkan"}).isNull());
  EXPECT_TRUE(at(doc, {"physx", "version"}).isNull());
  EXPECT_TRUE(at(doc, {"directx", "version"}).isNull());
  EXPECT_TRUE(at(doc, {"gpus"}).items().empty());

  // A GPU whose counts the library does not know: null, not 0.
  ReportSnapshot s = nvidiaSnapshot();
  // In the snapshot, zero and empty text stand for "unknown". Clearing fields of an otherwise
  // complete GPU shows that each one turns null on its own.
  s.unifiedShaders = 0;
  s.videoMemoryMB = 0;
  s.bios.clear();
  s.vendorId = 0;
  const JsonValue g = BuildReportJson(s, nullptr, testEnvironment());
  // A reference into g, so g has to stay a named variable for the rest of the test.
  const JsonValue& gpu = at(g, {"gpus"}).items().at(0);
  EXPECT_TRUE(at(gpu, {"units", "unified_shaders"}).isNull());
  EXPECT_TRUE(at(gpu, {"memory", "size_mb"}).isNull());
  EXPECT_TRUE(at(gpu, {"bios"}).isNull());
  EXPECT_TRUE(at(gpu, {"vendor_id"}).isNull());
  // The third level reads no clocks at all.
  EXPECT_TRUE(at(at(gpu, {"performance_levels"}).items().at(1), {"gpu_khz"}).isNull());
}

TEST(ReportJsonTest, ValuesAreTypedAndIdentifiersFormatted) {
  const JsonValue doc = BuildReportJson(nvidiaSnapshot(), nullptr, testEnvironment());
  EXPECT_EQ(at(doc, {"schema_version"}).asInteger(), kReportJsonSchemaVersion);
  // 1800000000 is 20833 whole days of 86400 seconds plus 28800 seconds, hence 08:00:00 on 15
  // January 2027.
  EXPECT_EQ(at(doc, {"captured_at"}).asString(), "2027-01-15T08:00:00Z");
  // The kind is checked beside the value so that a clock written as a real or as text fails.
  EXPECT_EQ(at(doc, {"system", "cpu", "clock_mhz"}).kind(), JsonKind::Integer);
  EXPECT_EQ(at(doc, {"system", "cpu", "clock_mhz"}).asInteger(), 2672);
  EXPECT_EQ(at(doc, {"environment", "os", "wow64"}).kind(), JsonKind::Bool);
  EXPECT_TRUE(at(doc, {"environment", "os", "wow64"}).asBool());
  EXPECT_EQ(at(doc, {"environment", "wine"}).asString(), "8.0");
  const JsonValue& gpu = at(doc, {"gpus"}).items().at(0);
  EXPECT_EQ(at(gpu, {"vendor_id"}).asString(), "10DE");
  // PCI identifiers are text of four upper-case hex digits, so 0x05E1 keeps its leading zero. The
  // Vulkan vendorID, in contrast, stays a plain integer.
  EXPECT_EQ(at(gpu, {"device_id"}).asString(), "05E1");
  EXPECT_EQ(at(gpu, {"units", "unified_shaders"}).asInteger(), 240);
  EXPECT_EQ(at(at(gpu, {"performance_levels"}).items().at(0), {"memory_khz"}).asInteger(), 100000);
}

TEST(ReportJsonTest, IsoTimesAcrossYearsAndLeapDays) {
  EXPECT_EQ(IsoUtcTime(0), "1970-01-01T00:00:00Z");
  // Day 11016 since 1970. The year 2000 is divisible by 400, so it has a 29 February although it
  // is a century year.
  EXPECT_EQ(IsoUtcTime(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(IsoUtcTime(1798761599), "2026-12-31T23:59:59Z");
  // Times before 1970 need division that rounds down: -1 is day -1 at second 86399, whereas
  // truncation would give day 0 with a negative second.
  EXPECT_EQ(IsoUtcTime(-1), "1969-12-31T23:59:59Z");
}

// ---- OpenGL from the capability table ----

TEST(ReportJsonTest, OpenGlLimitsAreKeyedByTheirGlNamesFromTheTable) {
  // Walks the capability table and looks up each row in the report, so a row added to the table is
  // covered without touching this test. The literal checks at the end do not depend on the table.
  const ReportSnapshot s = nvidiaSnapshot();
  const JsonValue doc = BuildReportJson(s, nullptr, testEnvironment());
  const JsonValue& limits = at(doc, {"opengl", "limits"});
  const JsonValue& flags = at(doc, {"opengl", "flags"});
  std::size_t count = 0, limitRows = 0, flagRows = 0;
  const Karvexnm::GlCapabilityRow* rows = Karvexnm::GlCapabilityRows(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const Karvexnm::GlCapabilityRow& row = rows[i];
    // Text rows are neither limits nor flags and take no part in the counts.
    if (row.kind == Karvexnm::GlCapKind::Text) continue;
    const bool flag = row.kind == Karvexnm::GlCapKind::Flag;
    const JsonValue* v = (flag ? flags : limits).find(row.glName);
    ASSERT_NE(v, nullptr) << row.glName;
    if (flag) {
      ++flagRows;
      EXPECT_EQ(v->asBool(), Karvexnm::GlCapabilityValue(row, s.gl) != 0.0) << row.glName;
    } else {
      ++limitRows;
      // Floats are written with fewer digits than a double needs, so the doubles may differ: 15.9f
      // appears as 15.8999996. Narrowing both sides to float compares what must be preserved.
      if (Karvexnm::GlCapabilityIsFloat(row)) {  // the same float
        EXPECT_EQ(static_cast<float>(v->asNumber()),
                  static_cast<float>(Karvexnm::GlCapabilityValue(row, s.gl)))
            << row.glName;
      } else {
        EXPECT_EQ(v->asNumber(), Karvexnm::GlCapabilityValue(row, s.gl)) << row.glName;
      }
      EXPECT_EQ(v->kind(), Karvexnm::GlCapabilityIsFloat(row) ? JsonKind::Real : JsonKind::Integer)
          << row.glName;
    }
  }
  // The loop proves that each row is in the report; equal counts prove the reverse, that the
  // report has no limit or flag without a row.
  EXPECT_EQ(limits.members().size(), limitRows);
  EXPECT_EQ(flags.members().size(), flagRows);
  EXPECT_EQ(at(limits, {"GL_MAX_TEXTURE_SIZE"}).asInteger(), 8192);
  EXPECT_EQ(at(limits, {"GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT"}).kind(), JsonKind::Real);
  // The comma ends the searched text so that a longer run of digits, as a double would print, does
  // not match.
  EXPECT_NE(JsonText(doc).find("\"GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT\": 15.8999996,"), std::string::npos);
  // GL and WGL extensions apart, in the probe's order.
  const JsonValue& ext = at(doc, {"opengl", "extensions"});
  // Fatal on a wrong size, because the next line indexes the list.
  ASSERT_EQ(ext.items().size(), 2u);
  EXPECT_EQ(ext.items()[1].asString(), "GL_EXT_framebuffer_object");
  const JsonValue& wgl = at(doc, {"opengl", "wgl_extensions"});
  ASSERT_EQ(wgl.items().size(), 1u);
  EXPECT_EQ(wgl.items()[0].asString(), "WGL_ARB_pixel_format");
}

// ---- Vulkan with its own names ----

TEST(ReportJsonTest, VulkanDevicesUseTheStructuresMemberNames) {
  const JsonValue doc = BuildReportJson(nvidiaSnapshot(), nullptr, testEnvironment());
  const Karvexnm::VulkanSnapshot v = lavapipe();
  const JsonValue with = BuildReportJson(nvidiaSnapshot(), &v, testEnvironment());
  EXPECT_TRUE(at(doc, {"vulkan"}).isNull());
  // The packed version number is unpacked into major.minor.patch; the variant, 0 here, is not
  // shown.
  EXPECT_EQ(at(with, {"vulkan", "instanceVersion"}).asString(), "1.3.239");
  const JsonValue& dev = at(with, {"vulkan", "devices"}).items().at(0);
  EXPECT_EQ(at(dev, {"properties", "deviceName"}).asString(), "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(at(dev, {"properties", "deviceType"}).asString(), "VK_PHYSICAL_DEVICE_TYPE_CPU");
  EXPECT_EQ(at(dev, {"properties", "vendorID"}).asInteger(), 0x10005);
  EXPECT_EQ(at(dev, {"limits", "maxImageDimension2D"}).asInteger(), 16384);
  const JsonValue& viewport = at(dev, {"limits", "maxViewportDimensions"});
  ASSERT_EQ(viewport.items().size(), 2u);
  EXPECT_EQ(viewport.items()[1].asInteger(), 8192);
  EXPECT_EQ(at(dev, {"limits", "maxSamplerAnisotropy"}).asNumber(), 16.0);
  EXPECT_TRUE(at(dev, {"limits", "timestampComputeAndGraphics"}).asBool());
  std::size_t limitCount = 0;
  // Called only for the count: the report must have as many limits as the trait table has entries.
  Karvexnm::VulkanLimitTraits(&limitCount);
  EXPECT_EQ(at(dev, {"limits"}).members().size(), limitCount);
  EXPECT_TRUE(at(dev, {"features", "VkPhysicalDeviceFeatures", "geometryShader"}).asBool());
  EXPECT_FALSE(at(dev, {"features", "VkPhysicalDeviceFeatures", "tessellationShader"}).asBool());
  // The structure's name stays in the report with a null value when the device did not supply it,
  // so a reader can tell "not queried" from "all features false".
  EXPECT_TRUE(at(dev, {"features", "VkPhysicalDeviceVulkan11Features"}).isNull());
  EXPECT_TRUE(at(dev, {"features", "VkPhysicalDeviceVulkan12Features", "timelineSemaphore"}).asBool());
  const JsonValue& ext = at(dev, {"extensions"});
  ASSERT_EQ(ext.items().size(), 2u);
  EXPECT_EQ(at(ext.items()[0], {"extensionName"}).asString(), "VK_KHR_swapchain");
  EXPECT_EQ(at(ext.items()[0], {"specVersion"}).asInteger(), 70);
}

// ---- The reader ----

TEST(ReportJsonTest, RoundTripThroughTheReaderGivesTheSameDocument) {
  const Karvexnm::VulkanSnapshot v = lavapipe();
  ReportSnapshot s = nvidiaSnapshot();
  // Puts a converted byte, quotes and a control character through the full cycle of writing and
  // reading.
  s.cpuName = "Intel\xAE \"quoted\"\x01";
  const JsonValue built = BuildReportJson(s, &v, testEnvironment());
  const std::string text = JsonText(built);
  JsonValue read;
  std::string error;
  ASSERT_TRUE(ReadReportJson(text, &read, &error)) << error;
  // Two separate guarantees: the trees are equal, and writing the tree that was read gives the
  // same bytes, so number formatting and member order are stable.
  EXPECT_TRUE(read == built);
  EXPECT_EQ(JsonText(read), text);
  // Floats come back as the same float.
  EXPECT_EQ(static_cast<float>(at(read, {"opengl", "limits", "GL_POINT_SIZE_MAX"}).asNumber()),
            63.375f);
  EXPECT_TRUE(CompareReports(built, read).empty());
}

TEST(ReportJsonTest, ReaderRefusesWhatIsNotJsonOrNotAReport) {
  // Each entry breaks one rule of JSON or UTF-8, or a limit of this reader. For instance, 1e400 is
  // well formed but exceeds the range of a double, and duplicate keys are refused rather than
  // letting one win.
  const char* const bad[] = {
      "",
      "{",
      "{\"a\":1,}",
      "[1 2]",
      "{\"a\":1,\"a\":2}",          // duplicate key
      "\"\xC3\"",                    // cut UTF-8
      "\"\xC0\x80\"",                // overlong
      "\"\xED\xA0\x80\"",            // surrogate in UTF-8
      "\"\\ud800\"",                 // lone surrogate escape
      "\"a\nb\"",                    // raw control character
      "01",
      "1.",
      "-",
      "1e400",
      "nul",
      "{} {}",
  };
  for (const char* text : bad) {
    std::string error;
    // The result pointer may be null when only the verdict matters. An error must still give a
    // byte position.
    EXPECT_FALSE(ParseJson(text, nullptr, &error)) << text;
    EXPECT_NE(error.find(" at byte "), std::string::npos) << text;
  }
  // Nesting is limited, which bounds the reader's work on hostile depth: 60 levels are accepted
  // and 100 are refused, though the brackets balance in both.
  EXPECT_FALSE(ParseJson(std::string(100, '[') + std::string(100, ']'), nullptr, nullptr));
  EXPECT_TRUE(ParseJson(std::string(60, '[') + std::string(60, ']'), nullptr, nullptr));
  JsonValue v;
  // A surrogate pair must be joined before encoding: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
  // U+1F600, which is the four bytes F0 9F 98 80. Encoding the halves separately would produce
  // invalid UTF-8.
  ASSERT_TRUE(ParseJson("\"\\u00e9\\ud83d\\ude00\"", &v, nullptr));
  EXPECT_EQ(v.asString(), "\xC3\xA9\xF0\x9F\x98\x80");
  // JSON, but not a report.
  for (const char* text : {"{}", "[]", "{\"schema_version\":\"1\",\"tool\":{}}",
                           "{\"schema_version\":1,\"tool\":null}"}) {
    std::string error;
    EXPECT_FALSE(ReadReportJson(text, nullptr, &error)) << text;
    EXPECT_EQ(error, "not a report (no schema_version and tool)") << text;
  }
}

// ---- The schema ----

TEST(ReportJsonTest, DocumentsAreValidAgainstThePublishedSchema) {
  const Karvexnm::VulkanSnapshot v = lavapipe();
  std::string messages;
  EXPECT_EQ(validate(ReportJsonText(nvidiaSnapshot(), &v, testEnvironment()), &messages), 0)
      << messages;
  // The other extreme from the full report: nearly everything is null, so this checks that the
  // schema allows null where a value can be unknown.
  ReportJsonEnvironment bare;
  bare.toolName = "karvexinfo";
  EXPECT_EQ(validate(ReportJsonText(ReportSnapshot{}, nullptr, bare), &messages), 0) << messages;
  // The schema does hold the document to its types.
  JsonValue doc = BuildReportJson(nvidiaSnapshot(), &v, testEnvironment());
  // These are copies, so an edit to the innermost object reaches the document only when each level
  // is set back into its parent, from limits to opengl to doc.
  JsonValue gl = *doc.find("opengl");
  JsonValue limits = *gl.find("limits");
  limits.set("GL_MAX_TEXTURE_SIZE", JsonValue::string("8192"));
  gl.set("limits", limits);
  doc.set("opengl", gl);
  // Expecting exactly 1, and then the member's name in the messages, shows that the schema refused
  // this value and that the run did not fail for another reason.
  EXPECT_EQ(validate(JsonText(doc), &messages), 1);
  EXPECT_NE(messages.find("GL_MAX_TEXTURE_SIZE"), std::string::npos) << messages;
  JsonValue zero = BuildReportJson(nvidiaSnapshot(), &v, testEnvironment());
  JsonValue sys = *zero.find("system");
  JsonValue cpu = *sys.find("cpu");
  cpu.set("clock_mhz", JsonValue::integer(0));  // 0 for unknown is refused
  sys.set("cpu", cpu);
  zero.set("system", sys);
  EXPECT_EQ(validate(JsonText(zero), &messages), 1);
}

// ---- Comparing two reports ----

TEST(ReportJsonTest, ComparisonListsExactlyWhatChangedGrouped) {
  const Karvexnm::VulkanSnapshot v = lavapipe();
  ReportSnapshot a = nvidiaSnapshot();
  ReportSnapshot b = a;
  // Removing the first entry shifts the rest down by one, yet only this name may be reported:
  // extension lists are compared by name, not by position.
  b.extensions.erase(b.extensions.begin());           // GL_ARB_multitexture hidden
  b.extensions.push_back("GL_ARB_timer_query");
  b.gl.maxTextureSize = 16384;
  b.driverVersion = "6.14.11.9000";
  Karvexnm::VulkanSnapshot w = v;
  w.devices[0].extensions.pop_back();
  ReportJsonEnvironment later = testEnvironment();
  later.capturedAt = IsoUtcTime(1800003600);  // the time alone is no difference
  const auto d = CompareReports(BuildReportJson(a, &v, testEnvironment()), BuildReportJson(b, &w, later));
  const std::string text = ReportDifferencesText(d);
  // The whole text is compared, which fixes the order of the groups, the indexed paths, the arrow
  // and removals coming before additions.
  EXPECT_EQ(text,
            "Driver\n"
            "  gpus[0].driver.version: \"6.14.11.8208\" → \"6.14.11.9000\"\n"
            "OpenGL limits\n"
            "  opengl.limits.GL_MAX_TEXTURE_SIZE: 8192 → 16384\n"
            "OpenGL extensions\n"
            "  opengl.extensions: removed GL_ARB_multitexture\n"
            "  opengl.extensions: added GL_ARB_timer_query\n"
            "Vulkan extensions\n"
            "  vulkan.devices[0].extensions: removed VK_KHR_maintenance1\n");
  // Same data with a capture time one hour later: the result must be empty, or any two runs on one
  // machine would differ.
  EXPECT_TRUE(CompareReports(BuildReportJson(a, &v, testEnvironment()),
                             BuildReportJson(a, &v, later)).empty());
  EXPECT_EQ(ReportDifferencesText({}), "");
}

TEST(ReportJsonTest, ComparisonShowsAnExtensionsNewVersionAndMissingMembers) {
  Karvexnm::VulkanSnapshot v = lavapipe();
  Karvexnm::VulkanSnapshot w = v;
  w.devices[0].extensions[0].specVersion = 71;
  const JsonValue a = BuildReportJson(nvidiaSnapshot(), &v, testEnvironment());
  JsonValue b = BuildReportJson(nvidiaSnapshot(), &w, testEnvironment());
  // A member found in only one report must be shown as absent on the other side, and a top-level
  // name with no group of its own goes under Other.
  b.set("future_field", JsonValue::boolean(true));
  const std::string text = ReportDifferencesText(CompareReports(a, b));
  EXPECT_NE(text.find("vulkan.devices[0].extensions.VK_KHR_swapchain: "), std::string::npos) << text;
  // A changed extension is printed as its whole object on both sides. The match relies on
  // specVersion being the last member, directly before the brace.
  EXPECT_NE(text.find("70} → {"), std::string::npos) << text;
  EXPECT_NE(text.find("Other\n  future_field: (absent) → true\n"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(ReportJsonTest, CommandLineTakesTheJsonPathBesideTheOthers) {
  // Quotes may enclose the whole option or just its value, and spaces inside them belong to the
  // path. "given" is separate from the path, since "/export_json=" counts as given with an empty
  // one, and "any" is also true for the other export options.
  struct Case {
    const char* line;
    bool given;
    const char* path;
    bool any;
  } cases[] = {
      {"/export_json=out.json", true, "out.json", true},
      {"/export_xml=a.xml \"/export_json=C:\\My Reports\\r.json\"", true, "C:\\My Reports\\r.json", true},
      {"/export_json=\"C:\\My Reports\\r.json\" /no_online_check", true, "C:\\My Reports\\r.json", true},
      {"/export_json=", true, "", true},
      {"/export_report=a.txt", false, "", true},
      {"/gl30", false, "", false},
  };
  for (const Case& c : cases) {
    const ReportExportRequest r = ParseReportExportOptions(c.line);
    EXPECT_EQ(r.json.given, c.given) << c.line;
    EXPECT_EQ(r.json.path, c.path) << c.line;
    EXPECT_EQ(r.any(), c.any) << c.line;
  }
  // One character over the limit. The path is dropped rather than cut short, so no export can go
  // to a truncated name.
  const ReportExportRequest tooLong =
      ParseReportExportOptions(("/export_json=" + std::string(kExportPathMaxChars + 1, 'p')).c_str());
  EXPECT_TRUE(tooLong.json.tooLong);
  EXPECT_TRUE(tooLong.json.path.empty());
}

TEST(ReportJsonTest, NumbersReadBackAsTheSameNumber) {
  // 9223372036854775808.0 is 2^63, one more than the largest signed 64-bit integer, so it must not
  // pass through an integer on the way back.
  for (double d : {0.1, 1.0 / 3.0, 9223372036854775808.0, 1e-300, -2.5e-3,
                   static_cast<double>(0.1f), static_cast<double>(63.375f)}) {
    JsonValue v;
    ASSERT_TRUE(ParseJson(JsonText(JsonValue::real(d)), &v, nullptr));
    EXPECT_EQ(v.asNumber(), d);
  }
  // A float stays short and reads back as the same float.
  EXPECT_EQ(JsonText(JsonValue::real(static_cast<double>(0.1f))), "0.10000000149011612\n");
  // Nine significant digits are enough to recover any float, where the double form above needs
  // seventeen.
  EXPECT_EQ(JsonText(JsonValue::realFromFloat(0.1f)), "0.100000001\n");
  JsonValue f;
  ASSERT_TRUE(ParseJson(JsonText(JsonValue::realFromFloat(0.1f)), &f, nullptr));
  EXPECT_EQ(static_cast<float>(f.asNumber()), 0.1f);
  // The parsed value must equal the one built from the float, not just round to it; the round trip
  // test's comparison of whole trees depends on this.
  EXPECT_TRUE(f == JsonValue::realFromFloat(0.1f));
  // The ".0" keeps a whole number real when it is read back; "16" would return as an integer.
  EXPECT_EQ(JsonText(JsonValue::real(16.0)), "16.0\n");
  // JSON has no notation for NaN, so it becomes null.
  EXPECT_TRUE(JsonValue::real(std::nan("")).isNull());
}

TEST(ReportJsonTest, SoftwareRenderersAreNamed) {
  EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRenderer("GDI Generic"));
  EXPECT_FALSE(IsSoftwareRenderer("GeForce GTX 280/PCI/SSE2"));
  ReportJsonEnvironment env = testEnvironment();
  // Zero means "known not to be software" and must give false; null is kept for unknown.
  env.softwareRenderer = 0;
  EXPECT_FALSE(at(BuildReportJson(nvidiaSnapshot(), nullptr, env), {"environment", "software_renderer"}).asBool());
}

}  // namespace

namespace {

TEST(ReportJsonTest, OpenClAndCudaAreKeyedByTheRuntimesNames) {
  // Value-initialised, so fields left unset start as zero or empty, which the report can treat as
  // not given.
  OpenClDeviceRecord device{};
  std::strcpy(device.name, "pthread-Intel\xAE Core");
  device.type = 2;
  device.maxComputeUnits = 8;
  // 6442450944 bytes does not fit in 32 bits; the ull suffix keeps the shift from overflowing, and
  // the value checks that the report carries 64-bit sizes.
  device.globalMemSize = 6ull << 30;
  device.maxWorkItemSizes[0] = 4096;
  device.imageSupport = 1;
  Karvexnm::ExtensionName ext{};
  std::strcpy(ext.text, "cl_khr_fp64");
  device.extensions.push_back(ext);
  OpenClPlatformRecord platform{};
  std::strcpy(platform.name, "Portable Computing Language");
  std::strcpy(platform.version, "OpenCL 3.0 PoCL");
  // The platform holds a pointer to device, and compute in turn holds one to the platform, so both
  // must outlive each build that uses compute.
  platform.devices = &device;
  platform.deviceCount = 1;
  CudaDeviceRecord gpu{};
  std::strcpy(gpu.name, "GeForce GTX 280");
  gpu.totalMemBytes = 1ull << 30;
  gpu.computeMajor = 1;
  gpu.computeMinor = 3;
  gpu.multiprocessorCount = 30;
  ReportJsonCompute compute;
  compute.openclPlatforms = &platform;
  compute.openclPlatformCount = 1;
  compute.cudaDevices = &gpu;
  compute.cudaDeviceCount = 1;
  const Karvexnm::VulkanSnapshot v = lavapipe();
  // A null converter selects the default conversion, as the registered sign in the device name
  // shows below.
  const JsonValue doc = BuildReportJson(nvidiaSnapshot(), &v, testEnvironment(), nullptr, &compute);
  const JsonValue& p = at(doc, {"opencl", "platforms"}).items().at(0);
  EXPECT_EQ(at(p, {"CL_PLATFORM_NAME"}).asString(), "Portable Computing Language");
  EXPECT_TRUE(at(p, {"CL_PLATFORM_VENDOR"}).isNull());  // not given
  const JsonValue& d = at(p, {"devices"}).items().at(0);
  EXPECT_EQ(at(d, {"CL_DEVICE_NAME"}).asString(), "pthread-Intel\xC2\xAE Core");
  EXPECT_EQ(at(d, {"CL_DEVICE_TYPE"}).asInteger(), 2);
  EXPECT_EQ(at(d, {"CL_DEVICE_GLOBAL_MEM_SIZE"}).asInteger(), static_cast<std::int64_t>(6ull << 30));
  EXPECT_EQ(at(d, {"CL_DEVICE_MAX_WORK_ITEM_SIZES"}).items().at(0).asInteger(), 4096);
  EXPECT_TRUE(at(d, {"CL_DEVICE_IMAGE_SUPPORT"}).asBool());
  EXPECT_EQ(at(d, {"CL_DEVICE_EXTENSIONS"}).items().at(0).asString(), "cl_khr_fp64");
  const JsonValue& c = at(doc, {"cuda", "devices"}).items().at(0);
  EXPECT_EQ(at(c, {"name"}).asString(), "GeForce GTX 280");
  EXPECT_EQ(at(c, {"multiProcessorCount"}).asInteger(), 30);
  std::string messages;
  EXPECT_EQ(validate(JsonText(doc), &messages), 0) << messages;
  // A runtime that is there with no platform: an empty list, not null.
  ReportJsonCompute empty;
  // A count of zero says the runtime exists but offers nothing. The CUDA fields keep their
  // defaults, which mean no runtime, and so give null.
  empty.openclPlatformCount = 0;
  const JsonValue none = BuildReportJson(nvidiaSnapshot(), nullptr, testEnvironment(), nullptr, &empty);
  EXPECT_TRUE(at(none, {"opencl", "platforms"}).items().empty());
  EXPECT_TRUE(at(none, {"cuda"}).isNull());
  // An OpenCL device difference is grouped as OpenCL.
  OpenClDeviceRecord faster = device;
  faster.maxComputeUnits = 16;
  // compute still points at this platform, so redirecting its device is enough for the next build
  // to see 16 units. doc was built earlier and keeps its 8.
  platform.devices = &faster;
  const auto diff = CompareReports(doc, BuildReportJson(nvidiaSnapshot(), &v, testEnvironment(), nullptr, &compute));
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].group, "OpenCL");
  EXPECT_EQ(diff[0].change, "8 → 16");
}

}  // namespace
