// The "About" page: a modeless child dialog of the tab control, filled once.
// Version text, buttons to the maker's pages and the update check.
#include <windows.h>

#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/validation_submit_win32.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/resources/about_page_ids.h"
#include "orvanta/shared/messages.h"

namespace {

void FillAboutPage(HWND dlg) {
  SetDlgItemTextA(dlg, IDC_ABOUT_VERSION_TEXT, AboutVersionText().c_str());
  std::size_t count = 0;
  const AboutLinkButton* buttons = AboutLinkButtons(&count);
  for (std::size_t i = 0; i < count; ++i) {
    SetDlgItemTextA(dlg, buttons[i].control, buttons[i].caption);
  }
  UnthemeControl(GetDlgItem(dlg, IDC_ABOUT_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_ABOUT_NEW_VERSIONS_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_ABOUT_OTHER_TOOLS_GROUP));
}

}  // namespace

INT_PTR CALLBACK AboutPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (!gApp.aboutPageFilled) FillAboutPage(dlg);
      gApp.aboutPageFilled = 1;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (id == IDC_ABOUT_CHECK_UPDATES) {
        UserActionGuard guard;
        if (guard.entered()) RunUpdateCheck(dlg);
        return TRUE;
      }
      if (const AboutLinkButton* button = AboutLinkButtonFor(id)) {
        OpenDocument(MakerRedirectAddress(Karvexnm::webHostSetting(), button->redirectId).c_str());
        return TRUE;
      }
      return FALSE;
    }
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const int id = GetDlgCtrlID(control);
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               id == IDC_ABOUT_GROUP || id == IDC_ABOUT_NEW_VERSIONS_GROUP ||
                                   id == IDC_ABOUT_OTHER_TOOLS_GROUP);
    }
    default:
      return FALSE;
  }
}
