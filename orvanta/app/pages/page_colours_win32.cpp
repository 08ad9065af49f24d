// Colours of the pages' static texts.
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/pages.h"

INT_PTR PageStaticColours(HWND control, HDC dc, bool groupBox) {
  if (groupBox) {
    SetTextColor(dc, gApp.captionTextColour);
    SetBkColor(dc, gApp.captionBackColour);
    return reinterpret_cast<INT_PTR>(gApp.groupBoxBrush);
  }
  // Read-only value fields (edit controls, and statics that end a text too
  // long for them with an ellipsis) in blue on the button face.
  char cls[16] = {};
  GetClassNameA(control, cls, sizeof cls);
  const bool ellipsisField =
      lstrcmpiA(cls, "Static") == 0 && (GetWindowLongA(control, GWL_STYLE) & SS_ENDELLIPSIS) != 0;
  if (lstrcmpiA(cls, "Edit") != 0 && !ellipsisField) return 0;
  SetTextColor(dc, RGB(60, 60, 180));
  SetBkMode(dc, TRANSPARENT);
  return static_cast<INT_PTR>(gApp.staticBackBrush);
}

void UnthemeControl(HWND control) {
  using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static SetWindowThemeFn setTheme = [] {
    HMODULE uxtheme = LoadLibraryA("uxtheme.dll");
    return uxtheme ? reinterpret_cast<SetWindowThemeFn>(
                         reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme")))
                   : nullptr;
  }();
  // A class list naming no class: an empty one is not enough for Wine's
  // theming, which then keeps the button's own class.
  if (setTheme != nullptr && control != nullptr) setTheme(control, L" ", L" ");
}
