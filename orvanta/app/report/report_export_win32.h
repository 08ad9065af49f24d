// Report files: writing one, the error line of a headless run, and the
// report files the command line asks for.
#pragma once

#include <string>

#include "orvanta/app/command_line.h"

// Writes `bytes` to a new file at `path` (an existing file is replaced).
// False, with the reason in *error, when it cannot be created, written in
// full or closed; a file left incomplete is removed.
bool WriteReportFile(const char* path, const std::string& bytes, std::string* error);

// One line on the error output of the process that started this one (a
// GUI program has none unless it inherited one), also in the trace log.
void WriteErrorLine(const std::string& line);

// The headless run of "/export_report=" and "/export_xml=": generates the
// report, writes the requested files and says on the error output why one
// could not be written. Returns the process's exit code (0: all written).
int RunReportExport(const ReportExportRequest& request);
