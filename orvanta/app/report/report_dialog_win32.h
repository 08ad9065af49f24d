// The report dialog (141) and its XML export through the save dialog.
#pragma once

#include <windows.h>

// Dialog 141, modal, owned by `owner`.
void OpenReportDialog(HWND owner);
INT_PTR CALLBACK ReportDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Save dialog, then the file: 0 when written, 1 when the user cancelled or
// the file could not be created or written (no message).
int ExportXml(HWND owner);
