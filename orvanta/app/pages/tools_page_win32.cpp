// The "Tools" page: a modeless child dialog of the tab control, filled once.
// Web links chosen by the main GPU's vendor, the GLSL shader check through
// the engine, the system information tool and the "Validation" box.
#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/safe_text.h"
#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/engine_lock_wait_win32.h"
#include "orvanta/app/online/validation_submit_win32.h"
#include "orvanta/app/online/web_link_table.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/app/pages/tools_page_texts.h"
#include "orvanta/app/report/report_dialog_win32.h"
#include "orvanta/resources/tools_page_ids.h"
#include "orvanta/shared/messages.h"
#include "tevrin/maravel.h"

using Karvexnm::Karvex;

namespace {

std::string ReviewSubjectNow() {
  return ReviewSubject(gApp.rendererName, Karvex::getInstance()->getGlRenderer());
}

void FillCombo(HWND dlg, int id, const std::vector<std::string>& items) {
  HWND combo = GetDlgItem(dlg, id);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void FillToolsPage(HWND dlg) {
  Karvex& k = *Karvex::getInstance();
  SetDlgItemTextA(dlg, IDC_TOOLS_NAME, "Anonymous");
  SendDlgItemMessageA(dlg, IDC_TOOLS_EMAIL, EM_LIMITTEXT, 127, 0);
  SendDlgItemMessageA(dlg, IDC_TOOLS_NAME, EM_LIMITTEXT, 127, 0);
  EnableWindow(GetDlgItem(dlg, IDC_TOOLS_GEOMETRY_SHADER), FALSE);
  if (!k.hasFeature(Karvexnm::kFlagGl20)) {
    EnableWindow(GetDlgItem(dlg, IDC_TOOLS_VERTEX_SHADER), FALSE);
    EnableWindow(GetDlgItem(dlg, IDC_TOOLS_PIXEL_SHADER), FALSE);
  }
  SetDlgItemTextA(dlg, IDC_TOOLS_USER_DATABASE, kUserGpuDatabaseCaption);
  SetDlgItemTextA(dlg, IDC_TOOLS_SUBMISSION_NOTE, kSubmissionDataNote);
  UnthemeControl(GetDlgItem(dlg, IDC_TOOLS_LINKS_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_TOOLS_SHADER_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_TOOLS_VALIDATION_GROUP));

  const std::int32_t vendor = k.getMainVendorKind();
  gApp.driverLinks = DriverLinksFor(vendor);
  gApp.reviewLinks = ReviewLinksFor(vendor);
  SetDlgItemTextA(dlg, IDC_TOOLS_DRIVER_LABEL, DriverLinksLabel(vendor));
  SetDlgItemTextA(dlg, IDC_TOOLS_REVIEW_LABEL, ReviewLinksLabel(vendor));
  FillCombo(dlg, IDC_TOOLS_DRIVER_LINKS, WebLinkLabels(gApp.driverLinks));
  const std::vector<std::string> reviews =
      ReviewLabels(MatchingReviewRows(gApp.reviewLinks, ReviewSubjectNow()));
  FillCombo(dlg, IDC_TOOLS_REVIEW_LINKS, reviews);
  if (reviews.empty()) {
    EnableWindow(GetDlgItem(dlg, IDC_TOOLS_REVIEW_LABEL), FALSE);
    EnableWindow(GetDlgItem(dlg, IDC_TOOLS_REVIEW_LINKS), FALSE);
  }
  FillCombo(dlg, IDC_TOOLS_USEFUL_LINKS, WebLinkLabels(&kUsefulLinkSection));
}

std::int32_t Selection(HWND dlg, int id) {
  return static_cast<std::int32_t>(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0));
}

void OpenPickedLink(HWND dlg, int id) {
  const std::int32_t index = Selection(dlg, id);
  std::string address;
  switch (id) {
    case IDC_TOOLS_DRIVER_LINKS:
      address = WebLinkAddress(gApp.driverLinks, index);
      break;
    case IDC_TOOLS_REVIEW_LINKS:
      address = ReviewAddress(MatchingReviewRows(gApp.reviewLinks, ReviewSubjectNow()), index);
      break;
    default:
      address = WebLinkAddress(&kUsefulLinkSection, index);
      break;
  }
  OpenDocument(address.c_str());  // an empty address (heading, spacer) opens nothing
}

// Whether a link list's drop-down is open (from CBN_DROPDOWN until just
// after CBN_CLOSEUP): a selection ending then is the user's choice of an
// item (a click or Enter in the open list), one with the list closed is an
// arrow-key step, which opens nothing.
constexpr UINT kLinkListClosedMessage = WM_APP + 42;
bool gLinkListOpen[3];

int LinkListSlot(int id) {
  switch (id) {
    case IDC_TOOLS_DRIVER_LINKS:
      return 0;
    case IDC_TOOLS_REVIEW_LINKS:
      return 1;
    case IDC_TOOLS_USEFUL_LINKS:
      return 2;
    default:
      return -1;
  }
}

void ValidateShaderFile(ShaderKind kind) {
  char path[260] = {};
  const std::string filter = std::string(ShaderFileFilterName(kind)) + '\0' + "*.*" + '\0' + '\0';
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = nullptr;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof path;
  ofn.lpstrTitle = ShaderFileDialogTitle(kind);
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&ofn)) return;

  ShaderCheckOutcome outcome = ShaderCheckOutcome::kOk;
  std::string detail;
  bool ran = false;
  // Waiting for the lock keeps handling messages: a demo thread holding it
  // may be sending a message to one of this thread's windows.
  EnterLockHandlingMessages(&gApp.engineLock);
  {
    using namespace Maravel_nsp;
    HGLRC previousContext = wglGetCurrentContext();
    HDC previousDc = wglGetCurrentDC();
    Maravel* engine = Maravel::getInstance();
    mvRenderWindow* dummy = engine->getDummyRenderWindow();
    mvGpuShader* shader = dummy != nullptr && engine->setCurrentRenderWindow(dummy)
                              ? mvGPUShaderMgr::getInstance()->createGPUShader("gpu_shader_de_test")
                              : nullptr;
    if (shader != nullptr) {
      ran = true;
      const MV_RETURN_CODE loaded = kind == ShaderKind::kVertex
                                        ? shader->loadVertexShaderFromFile(path)
                                        : shader->loadPixelShaderFromFile(path);
      if (loaded != MV_OK) {
        outcome = ShaderCheckOutcome::kLoadingError;
        detail = shader->getLoadingErrorText();
      } else if (shader->buildProgram() != MV_OK) {
        outcome = ShaderCheckOutcome::kBuildError;
        detail = shader->getLog();
      }
      shader->releaseProgram();
      mvGPUShaderMgr::getInstance()->killGpuShader(shader);
    }
    // The interface thread's own context, if it had one, is current again.
    wglMakeCurrent(previousContext != nullptr ? previousDc : nullptr, previousContext);
  }
  LeaveCriticalSection(&gApp.engineLock);
  if (!ran) return;
  // The boxes come after the lock is left: demos keep drawing meanwhile.
  const ShaderCheckMessage message = ShaderCheckResultMessage(kind, outcome, detail);
  if (message.error) {
    ShowError("%s", message.text.c_str());
  } else {
    ShowInfo("%s", message.text.c_str());
  }
}

}  // namespace

INT_PTR CALLBACK ToolsPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (!gApp.toolsPageFilled) FillToolsPage(dlg);
      gApp.toolsPageFilled = 1;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      switch (id) {
        case IDC_TOOLS_DRIVER_LINKS:
        case IDC_TOOLS_REVIEW_LINKS:
        case IDC_TOOLS_USEFUL_LINKS: {
          bool& open = gLinkListOpen[LinkListSlot(id)];
          if (code == CBN_DROPDOWN) open = true;
          // The flag goes after the notifications of this closing (the
          // selection's end may come before or after CBN_CLOSEUP).
          if (code == CBN_CLOSEUP) PostMessageA(dlg, kLinkListClosedMessage, id, 0);
          if (code == CBN_SELENDOK && open) OpenPickedLink(dlg, id);
          return TRUE;
        }
        case IDC_TOOLS_VERTEX_SHADER:
        case IDC_TOOLS_PIXEL_SHADER:
          if (code == BN_CLICKED) {
            UserActionGuard guard;
            if (guard.entered()) {
              ValidateShaderFile(id == IDC_TOOLS_VERTEX_SHADER ? ShaderKind::kVertex
                                                               : ShaderKind::kPixel);
            }
          }
          return TRUE;
        case IDC_TOOLS_SUBMIT:
          if (code == BN_CLICKED) {
            UserActionGuard guard;
            if (guard.entered()) SubmitValidation(dlg);
          }
          return TRUE;
        case IDC_TOOLS_SYSTEM_INFO:
          if (code == BN_CLICKED) OpenDocument("msinfo32.exe");
          return TRUE;
        case IDC_TOOLS_USER_DATABASE:
          if (code == BN_CLICKED) {
            OpenDocument(UserGpuDatabaseAddress(Karvexnm::webHostSetting()).c_str());
          }
          return TRUE;
        case IDC_TOOLS_XML_EXPORT:
          if (code == BN_CLICKED) OpenReportDialog(dlg);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case kLinkListClosedMessage:
      if (LinkListSlot(static_cast<int>(wParam)) >= 0) {
        gLinkListOpen[LinkListSlot(static_cast<int>(wParam))] = false;
      }
      return TRUE;
    case kPageEnterMessage: {
      // Enter in the e-mail or name field submits; on a closed link list it
      // opens the shown link.
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
      if (id == IDC_TOOLS_EMAIL || id == IDC_TOOLS_NAME) {
        UserActionGuard guard;
        if (guard.entered()) SubmitValidation(dlg);
      } else if (LinkListSlot(id) >= 0) {
        OpenPickedLink(dlg, id);
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const int id = GetDlgCtrlID(control);
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               id == IDC_TOOLS_LINKS_GROUP || id == IDC_TOOLS_SHADER_GROUP ||
                                   id == IDC_TOOLS_VALIDATION_GROUP);
    }
    default:
      return FALSE;
  }
}
