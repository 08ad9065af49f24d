// Window procedures of the six pages of the main dialog's tab control.
#pragma once

#include <windows.h>

INT_PTR CALLBACK GpuPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OpenGlPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ToolsPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CudaPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OpenClPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VulkanPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Colours shared by the pages: group-box captions in the vendor colours,
// read-only value fields in blue on the dialog background. Returns the brush
// for WM_CTLCOLORSTATIC, or 0 for default handling.
INT_PTR PageStaticColours(HWND control, HDC dc, bool groupBox);
// Sets a value field's text. A field drawn with an end ellipsis (a static
// with SS_ENDELLIPSIS) whose text is wider than the field also gets a
// tooltip with the whole text; one whose text fits has none.
void SetValueText(HWND dlg, int id, const char* text);
// A themed group box (common controls 6) ignores the text colour of
// WM_CTLCOLORSTATIC: the coloured ones are drawn classic.
void UnthemeControl(HWND control);

// Enter pressed in a page where no button has the focus: the main dialog
// sends this to the page that holds the focused control (wParam: that
// control). A page that gives Enter a meaning there (the Tools page's
// e-mail and name fields submit, its link lists open the chosen link)
// handles it; elsewhere Enter does nothing: "Quit" is never its default.
constexpr UINT kPageEnterMessage = WM_APP + 41;
// The command number the main dialog names as its default for Enter (no
// control has it, so Enter never reaches "Quit" by default).
constexpr int kEnterCommandId = 0x7E41;

// Main dialog timer: GPU 0's temperature into the title and field 1015 of the
// GPU / CPU page.
void RefreshTemperature();
