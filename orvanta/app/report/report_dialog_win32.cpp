// The "Report" dialog (141): the full report generated on first use, shown
// as text, and "XML Export" through the save dialog.
#include <windows.h>

#include <commdlg.h>

#include <string>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/app/report/report_dialog_win32.h"
#include "orvanta/app/report/report_export_win32.h"
#include "orvanta/app/report/report_store.h"
#include "orvanta/app/report/report_store_win32.h"
#include "orvanta/app/report/report_xml.h"
#include "orvanta/app/version.h"
#include "orvanta/resources/report_dialog_ids.h"
#include "orvanta/shared/messages.h"
#include "tevrin/maravel.h"

// Saves the XML that ProgramReport() already holds and generates nothing itself, so GenerateReport
// must have run before; in the dialog, WM_INITDIALOG sees to that before the button can be
// clicked.
int ExportXml(HWND owner) {
  char path[260] = {};
  Karvexnm::copyTruncated(path, kXmlExportDefaultName);
  // The save dialog reads name and pattern as NUL-ended strings with one more NUL after the last
  // pair: name, NUL, pattern, NUL, NUL. Each NUL is appended as a character, since appending "\0"
  // as a C string would add nothing.
  std::string filter = kXmlExportFilterName;
  filter += '\0';
  filter += kXmlExportFilterPattern;
  filter += '\0';
  filter += '\0';
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = kXmlExportDialogTitle;
  // The overwrite question has to be asked here, because WriteReportFile replaces an existing file
  // without asking. OFN_NOCHANGEDIR keeps the process's current directory, on which relative paths
  // depend.
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
  // Zero means a cancel as well as a failure of the save dialog itself; both end quietly with 1.
  if (!GetSaveFileNameA(&ofn)) return 1;
  const std::string& body = ProgramReport().xml();
  std::string error;
  if (!WriteReportFile(path,
                       XmlExportFileBytes(body, OrvantaHomePageAddress(Karvexnm::webHostSetting())),
                       &error)) {
    Maravel_nsp::mvTraceMgr::getInstance()->logTrace(Maravel_nsp::MV_TRACE_ERROR,
                                                     "XML export to %s: %s", path, error.c_str());
    // Nothing was saved: the user is told so, and why.
    ShowError("The XML report could not be saved to \"%s\": %s.", path, error.c_str());
    return 1;
  }
  return 0;
}

INT_PTR CALLBACK ReportDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      const char* renderer = Karvexnm::Karvex::getInstance()->getGlRenderer();
      std::string title =
          std::string(kProgramName) + " Full Report - " + (renderer ? renderer : "");
      SetWindowTextA(dlg, title.c_str());
      GenerateReport();
      // A limit of 0 asks the edit control for the largest one it supports.
      SendDlgItemMessageA(dlg, IDC_REPORT_TEXT, EM_SETLIMITTEXT, 0, 0);
      SetDlgItemTextA(dlg, IDC_REPORT_TEXT, ProgramReport().text().c_str());
      // The report is read from its top, nothing selected: the focus goes to OK.
      SetFocus(GetDlgItem(dlg, IDOK));
      // FALSE leaves the focus where SetFocus put it; TRUE would let the dialog manager move it to
      // the default control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_REPORT_XML_EXPORT:
          if (HIWORD(wParam) == BN_CLICKED) ExportXml(dlg);
          return TRUE;
        case IDOK:
        // The Esc key arrives as IDCANCEL too.
        case IDCANCEL:
          EndDialog(dlg, LOWORD(wParam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

void OpenReportDialog(HWND owner) {
  DialogBoxParamA(gApp.instance, MAKEINTRESOURCEA(IDD_REPORT), owner, ReportDialogProc, 0);
}
