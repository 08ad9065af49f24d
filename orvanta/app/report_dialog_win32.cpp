// The "Report" dialog (141): the full report generated on first use, shown
// as text, and "XML Export" through the save dialog.
#include <windows.h>

#include <commdlg.h>

#include <string>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "karvex/web_host.h"
#include "orvanta/app/about_page_texts.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/cpu_clock.h"
#include "orvanta/app/report_generator.h"
#include "orvanta/app/messages.h"
#include "orvanta/app/report_win32.h"
#include "orvanta/app/report_xml.h"
#include "orvanta/app/version.h"
#include "orvanta/resources/report_dialog_ids.h"
#include "tevrin/maravel.h"

namespace {

// Set once the report is in the application's buffers: it is generated once
// per run and reused unchanged afterwards.
bool gReportGenerated = false;

// Multiplies in floating point before dividing, which keeps fractions: 25,000 ticks at 10,000,000
// per second give 2.5 ms. A frequency of zero gives 0.0 instead of a division by zero.
double millisecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart > 0
             ? 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart)
             : 0.0;
}

}  // namespace

// Fills gApp's text and XML buffers, which the dialog and the exports read afterwards. The flag is
// set even when storing failed, so a later call returns at once and readers go by the stored
// lengths.
void GenerateReport() {
  if (gReportGenerated) return;
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  // The measured CPU clock, waited for here so that the log tells the wait
  // apart from the reading (the snapshot reads it again at once).
  CpuSpeedMhz();
  // Both readings count from the same start, so the log subtracts them: 900 ms here and 950 ms
  // after the snapshot mean 50 ms of reading.
  const double clockWaitMs = millisecondsSince(start);
  const ReportSnapshot snapshot = ReadReportSnapshot();
  const double readMs = millisecondsSince(start);
  const ReportDocuments documents = BuildReport(snapshot, gApp);
  if (!StoreReport(gApp, documents)) {
    Maravel_nsp::mvTraceMgr::getInstance()->logTrace(
        Maravel_nsp::MV_TRACE_ERROR, "Full report: no memory for %u + %u bytes",
        static_cast<unsigned>(documents.text.size()), static_cast<unsigned>(documents.xml.size()));
  }
  gReportGenerated = true;
  Maravel_nsp::mvTraceMgr::getInstance()->logTrace(
      Maravel_nsp::MV_TRACE_INFO,
      "Full report: CPU clock waited for %.1f ms, snapshot read in %.1f ms, report generated "
      "in %.2f ms: text %u bytes, XML %u bytes",
      clockWaitMs, readMs - clockWaitMs, millisecondsSince(start) - readMs, static_cast<unsigned>(documents.text.size()),
      static_cast<unsigned>(documents.xml.size()));
}

int ExportXml(HWND owner) {
  char path[260] = {};
  Karvexnm::copyTruncated(path, kXmlExportDefaultName);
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
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameA(&ofn)) return 1;
  const std::string body(gApp.reportXml != nullptr ? gApp.reportXml : "", gApp.reportXmlLength);
  std::string error;
  if (!WriteReportFile(path, XmlExportFileBytes(body, OrvantaHomePageAddress(Karvexnm::webHostSetting())),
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
      // getGlRenderer may give null, and appending a null pointer to a std::string is undefined.
      std::string title = std::string(kProgramName) + " Full Report - " + (renderer ? renderer : "");
      SetWindowTextA(dlg, title.c_str());
      GenerateReport();
      // A limit of 0 asks the edit control for its largest limit instead of the default one.
      SendDlgItemMessageA(dlg, IDC_REPORT_TEXT, EM_SETLIMITTEXT, 0, 0);
      // The text goes in as it is: its lines already end in CR LF, which a multiline edit control
      // needs for line breaks.
      SetDlgItemTextA(dlg, IDC_REPORT_TEXT,
                      gApp.reportText != nullptr && gApp.reportTextLength > 0 ? gApp.reportText : "");
      // The report is read from its top, nothing selected: the focus goes to OK.
      SetFocus(GetDlgItem(dlg, IDOK));
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
      // focus to its own default control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_REPORT_XML_EXPORT:
          if (HIWORD(wParam) == BN_CLICKED) ExportXml(dlg);
          return TRUE;
        case IDOK:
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

// Modal: the call returns only after ReportDialogProc has ended the dialog, and the owner is
// disabled meanwhile.
void OpenReportDialog(HWND owner) {
  DialogBoxParamA(gApp.instance, MAKEINTRESOURCEA(IDD_REPORT), owner, ReportDialogProc, 0);
}
