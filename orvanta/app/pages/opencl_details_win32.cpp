// The "OpenCL detailed information" dialog (181): every queried property of
// the device last shown on the OpenCL page.
#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/compute_pages_win32.h"
#include "orvanta/resources/compute_page_ids.h"

namespace {

// Fills the dialog's list box with the details of one OpenCL device, found in gApp.compute by the
// two indexes the OpenCL page stored. Each line is added and measured in the same pass, and the
// widest sets the scroll range. Without a matching record only the title is set.
void FillDetails(HWND dlg) {
  char title[128];
  FormatClDetailsTitle(title, sizeof title);
  SetWindowTextA(dlg, title);
  HWND list = GetDlgItem(dlg, IDC_CL_DETAIL_LIST);
  // Reserves room for 200 lines and 25600 bytes, 128 per line, before the adds.
  SendMessageA(list, LB_INITSTORAGE, 200, 25600);
  const OpenClDeviceRecord* device =
      ClDevice(gApp.compute, gApp.openclDetailPlatform, gApp.openclDetailDevice);
  if (device == nullptr) return;
  // The list scrolls sideways as far as its widest line reaches (at least 200).
  int extent = 200;
  HDC dc = GetDC(list);
  HGDIOBJ oldFont =
      dc ? SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)))
         : nullptr;
  for (const DetailLine& line : ClDetailLines(*device)) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text));
    if (dc != nullptr) {
      const DWORD size = GetTabbedTextExtentA(dc, line.text, lstrlenA(line.text), 0, nullptr);
      // The low word is the width in pixels: 300 gives an extent of 308, while 150 leaves it at
      // 200.
      if (static_cast<int>(LOWORD(size)) + 8 > extent) extent = LOWORD(size) + 8;
    }
  }
  if (dc != nullptr) {
    // The old font must be selected back before the context is released.
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
  }
  SendMessageA(list, LB_SETHORIZONTALEXTENT, extent, 0);
}

}  // namespace

INT_PTR CALLBACK OpenClDetailsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      FillDetails(dlg);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
