// The program's command-line options: plain substring search of the raw
// command line, case-sensitive, in a fixed order; any other text is ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "orvanta/app/app_context.h"

// Bounds of the demo sizes and workloads taken from the command line: a
// value outside is clamped where it is parsed. They keep every buffer the
// demos derive from them below 2^31 bytes (sizes are computed in 64 bits):
// 16 Mi particles of two float4 (512 MiB), a 4096 x 4096 float4 Julia target
// (256 MiB), a 4097 x 4097 grid of two float4 per vertex (about 513 MiB).
struct CommandLineBounds {
  std::int32_t min, max;
};
constexpr CommandLineBounds kParticleCountBounds{1, 16 * 1024 * 1024};  // /cl_particles_gpu=, _cpu=
constexpr CommandLineBounds kJuliaRttSizeBounds{16, 4096};               // /cl_julia_rtt_size=
constexpr CommandLineBounds kSurfaceSegsBounds{1, 4096};                 // /cl_surface_segs_x=, _z=
constexpr CommandLineBounds kKernelWorkloadBounds{0, 100000};           // the three workload options

void ParseCommandLine(AppContext& app, const char* commandLine);

// ---- Report files written without a window ----
// "/export_report=PATH" writes the text report, "/export_xml=PATH" the XML
// file, "/export_json=PATH" the JSON document; any of them may be given. PATH ends at the first blank, or is quoted:
// /export_xml="C:\My Reports\a.xml" or "/export_xml=C:\My Reports\a.xml".
constexpr std::size_t kExportPathMaxChars = 259;  // a Windows path (MAX_PATH) and its terminator

struct ExportPathOption {
  bool given = false;
  bool tooLong = false;  // longer than kExportPathMaxChars: path left empty
  std::string path;
  std::string refused;  // the too long path as given (for the message), else empty
};

struct ReportExportRequest {
  ExportPathOption text;
  ExportPathOption xml;
  ExportPathOption json;
  bool any() const { return text.given || xml.given || json.given; }
};

ReportExportRequest ParseReportExportOptions(const char* commandLine);

// The text of a path-like option (as the report options read it: to the
// first blank, or quoted), for other option families.
ExportPathOption ReadCommandLinePath(const char* commandLine, const char* option);

// Whether two full paths name the same file as Windows' file system sees
// them: letters compared without case, "/" and "\\" alike, repeated
// separators counted once. (The caller makes both paths full first.)
bool SameFilePath(const std::string& a, const std::string& b);
