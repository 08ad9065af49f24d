// Win32 side of the full report: reading the library's answers, the report
// dialog (141), the XML export through the save dialog, and the report files
// the command line asks for.
#pragma once

#include <windows.h>

#include <string>

#include "orvanta/app/command_line.h"
#include "orvanta/app/report_snapshot.h"

// The library's answers the report shows (waits for the measured CPU clock).
ReportSnapshot ReadReportSnapshot();

// Fills the application's report buffers once per run; later calls return
// at once.
void GenerateReport();

// Dialog 141, modal, owned by `owner`.
void OpenReportDialog(HWND owner);
INT_PTR CALLBACK ReportDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Save dialog, then the file: 0 when written, 1 when the user cancelled or
// the file could not be created or written (no message).
int ExportXml(HWND owner);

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
