// The machine-readable report: one JSON document with typed values and
// stable keys, from the same snapshot the text and XML reports use.
// docs/report.schema.json describes it.
#pragma once

#include <cstdint>
#include <string>

#include "karvex/vulkan_caps.h"
#include "compute/compute_records.h"
#include "orvanta/app/report/json_value.h"
#include "orvanta/app/report/report_snapshot.h"

// Raised when a field is removed or renamed (adding one keeps it).
constexpr std::int32_t kReportJsonSchemaVersion = 1;

// What the document says about the program and the machine beyond the
// snapshot. Empty texts are written as null.
struct ReportJsonEnvironment {
  std::string toolName, toolVersion, toolBuild;
  std::int32_t bitness = 0;       // 32 or 64; 0 unknown
  std::string capturedAt;         // ISO 8601 UTC, "2027-01-05T06:00:00Z"
  std::string osName, osVersion, osBuild, architecture;
  std::int32_t wow64 = -1;        // 1 a 32-bit process on 64-bit Windows, 0 not, -1 unknown
  std::string wineVersion;        // ntdll's wine_get_version; empty outside Wine
  std::int32_t softwareRenderer = -1;  // 1 / 0, -1 unknown
};

// Converts a text of the system's code page to UTF-8. The Windows side
// passes the ANSI code page's converter; the default is Windows-1252.
using ReportTextConverter = std::string (*)(const std::string&);

// Windows-1252 to UTF-8 (the five bytes it leaves undefined become the C1
// controls of the same number, as Windows converts them).
std::string Cp1252ToUtf8(const std::string& text);

// The compute runtimes' records; a count below 0: the runtime is not known
// to be there ("opencl" / "cuda" are null).
struct ReportJsonCompute {
  const OpenClPlatformRecord* openclPlatforms = nullptr;
  std::int32_t openclPlatformCount = -1;
  const CudaDeviceRecord* cudaDevices = nullptr;
  std::int32_t cudaDeviceCount = -1;
};
JsonValue ReportJsonOpenCl(const ReportJsonCompute& c, ReportTextConverter toUtf8);
JsonValue ReportJsonCuda(const ReportJsonCompute& c, ReportTextConverter toUtf8);

// The document as a value and as text. `vulkan` may be null (no Vulkan:
// "vulkan" is null), `compute` too (no OpenCL, no CUDA).
JsonValue BuildReportJson(const ReportSnapshot& s, const Karvexnm::VulkanSnapshot* vulkan,
                          const ReportJsonEnvironment& env, ReportTextConverter toUtf8 = nullptr,
                          const ReportJsonCompute* compute = nullptr);
std::string ReportJsonText(const ReportSnapshot& s, const Karvexnm::VulkanSnapshot* vulkan,
                           const ReportJsonEnvironment& env, ReportTextConverter toUtf8 = nullptr,
                           const ReportJsonCompute* compute = nullptr);

// Whether an OpenGL renderer string names a software rasteriser (Mesa's
// llvmpipe, softpipe and swrast, Microsoft's GDI Generic).
bool IsSoftwareRenderer(const std::string& glRenderer);

// "2027-01-05T06:00:00Z" of a time in seconds since 1970 (UTC).
std::string IsoUtcTime(std::int64_t secondsSince1970);
