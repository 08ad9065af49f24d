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
// A themed group box (common controls 6) ignores the text colour of
// WM_CTLCOLORSTATIC: the coloured ones are drawn classic.
void UnthemeControl(HWND control);

// Main dialog timer: GPU 0's temperature into the title and field 1015 of the
// GPU / CPU page.
void RefreshTemperature();
