// Colours of the pages' static texts.
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages.h"

INT_PTR PageStaticColours(HWND control, HDC dc, bool groupBox) {
  if (groupBox) {
    SetTextColor(dc, gApp.captionTextColour);
    SetBkColor(dc, gApp.captionBackColour);
    return reinterpret_cast<INT_PTR>(gApp.groupBoxBrush);
  }
  // Read-only value fields (edit controls) in blue on the button face.
  char cls[16] = {};
  GetClassNameA(control, cls, sizeof cls);
  if (lstrcmpiA(cls, "Edit") != 0) return 0;
  SetTextColor(dc, RGB(60, 60, 180));
  SetBkMode(dc, TRANSPARENT);
  return static_cast<INT_PTR>(gApp.staticBackBrush);
}
