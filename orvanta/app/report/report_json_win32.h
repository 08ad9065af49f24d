// Windows side of the JSON report: what the document says about the
// program and the machine, texts of the ANSI code page as UTF-8.
#pragma once

#include <string>

#include "orvanta/app/report/report_json.h"

// The ANSI code page's text as UTF-8 (through UTF-16).
std::string AnsiToUtf8(const std::string& text);

// The program (its name given), the time now, Windows' version and
// architecture, WOW64, Wine's version from ntdll's wine_get_version, and
// whether `glRenderer` is a software renderer.
ReportJsonEnvironment ReadReportJsonEnvironment(const char* toolName, const std::string& glRenderer);

// The whole document from a snapshot, the Vulkan probe's snapshot, the
// compute records (may be null) and the environment now.
std::string ReportJsonDocument(const ReportSnapshot& s, const char* toolName,
                               const ReportJsonCompute* compute = nullptr);
