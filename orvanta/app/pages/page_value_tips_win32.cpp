// Value fields too narrow for their text: the field (a static with an end
// ellipsis) shows the start of the text and "...", and a tooltip of the page
// shows the whole text while the mouse rests on the field.
#include <windows.h>

#include <commctrl.h>

#include "orvanta/app/pages/pages.h"

namespace {

constexpr const char* kTipProperty = "OrvantaValueTips";

// Whether the text, in the control's font, is wider than its client area.
bool TextWiderThanControl(HWND control, const char* text) {
  RECT client{};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  if (dc == nullptr) return false;
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  const BOOL measured = GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return measured && size.cx > client.right - client.left;
}

// The page's tooltip window, made when first needed (destroyed with the page).
HWND PageTips(HWND dlg) {
  HWND tips = static_cast<HWND>(GetPropA(dlg, kTipProperty));
  if (tips != nullptr) return tips;
  tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                         WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, dlg, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
  if (tips != nullptr) {
    SetPropA(dlg, kTipProperty, tips);
    // Long texts wrap in the tip instead of running off the screen.
    SendMessageA(tips, TTM_SETMAXTIPWIDTH, 0, 600);
  }
  return tips;
}

}  // namespace

void SetValueText(HWND dlg, int id, const char* text) {
  HWND control = GetDlgItem(dlg, id);
  if (control == nullptr) return;
  if (text == nullptr) text = "";
  SetWindowTextA(control, text);
  const bool ellipsisField = (GetWindowLongA(control, GWL_STYLE) & SS_ENDELLIPSIS) != 0;
  const bool tooWide = ellipsisField && TextWiderThanControl(control, text);
  HWND tips = tooWide ? PageTips(dlg) : static_cast<HWND>(GetPropA(dlg, kTipProperty));
  if (tips == nullptr) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dlg;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageA(tips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  if (!tooWide) return;
  tool.lpszText = const_cast<char*>(text);  // the tooltip keeps its own copy
  SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
