// The "OpenGL" page: a modeless child dialog of the tab control, filled once.
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages.h"

INT_PTR CALLBACK OpenGlPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      gApp.openglPageFilled = 1;
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return PageStaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                               false);
    default:
      return FALSE;
  }
}
