// The "OpenGL" page: a modeless child dialog of the tab control, filled once
// from the library's OpenGL probe; "Show All" opens the extension list.
#include <windows.h>

#include <string>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/opengl_page_fill_win32.h"
#include "orvanta/app/pages/opengl_page_texts.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/resources/opengl_page_ids.h"

using Karvexnm::Karvex;

namespace {

std::string text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

OpenGlPageSnapshot ReadSnapshot(Karvex& k) {
  OpenGlPageSnapshot s;
  s.renderer = text(k.getGlRenderer());
  s.versionText = text(k.getGlVersionText());
  s.glslVersionText = text(k.getGlslVersionText());
  s.extensionCount = k.getExtensionCount();
  s.glExtensionCount = k.getGlExtensionCount();
  s.wglExtensionCount = k.getWglExtensionCount();
  const std::int32_t modes = k.getMsaaModeCount();
  for (std::int32_t i = 0; i < modes; ++i) s.msaaSamples.push_back(k.getMsaaModeSamples(i));
  s.gl = k.getOpenGlCaps();
  return s;
}

}  // namespace

INT_PTR CALLBACK OpenGlPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      UnthemeControl(GetDlgItem(dlg, IDC_OGL_MAIN_GROUP));
      UnthemeControl(GetDlgItem(dlg, IDC_OGL_EXT_GROUP));
      if (!gApp.openglPageFilled) {
        ApplyOpenGlPageFill(dlg, OpenGlPageFillFor(ReadSnapshot(*Karvex::getInstance())));
        gApp.openglPageFilled = 1;
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_OGL_SHOW_ALL && HIWORD(wParam) == BN_CLICKED) {
        ShowExtensionList(dlg);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const int id = GetDlgCtrlID(control);
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               id == IDC_OGL_MAIN_GROUP || id == IDC_OGL_EXT_GROUP);
    }
    default:
      return FALSE;
  }
}
