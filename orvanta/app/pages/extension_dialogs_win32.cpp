// The extension list window (dialog 134, modeless, hidden and shown again)
// and the extension detail dialog (dialog 136, modal).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/extension_database.h"
#include "orvanta/app/pages/opengl_page_fill_win32.h"
#include "orvanta/app/pages/opengl_page_texts.h"
#include "orvanta/resources/opengl_page_ids.h"
#include "orvanta/shared/messages.h"

using Karvex = Karvexnm::Karvex;

namespace {

std::vector<std::string> DriverExtensionNames() {
  Karvex* k = Karvex::getInstance();
  std::vector<std::string> names;
  const std::int32_t count = k->getExtensionCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = k->getExtensionName(i);
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

void FillExtensionList(HWND dlg, ExtensionListMode mode) {
  CheckRadioButton(dlg, IDC_EXTLIST_SUPPORTED, IDC_EXTLIST_ALL,
                   mode == ExtensionListMode::Supported ? IDC_EXTLIST_SUPPORTED : IDC_EXTLIST_ALL);
  HWND list = GetDlgItem(dlg, IDC_EXTLIST_LIST);
  const int added = FillListBox(list, ExtensionListLines(mode, DriverExtensionNames()));
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  char line[64];
  FormatExtensionCount(line, sizeof line, added);
  SetDlgItemTextA(dlg, IDC_EXTLIST_COUNT, line);
}

void InitExtensionList(HWND dlg) {
  char line[512];
  FormatExtensionListTitle(line, sizeof line);
  SetWindowTextA(dlg, line);
  const char* renderer = Karvex::getInstance()->getGlRenderer();
  SetDlgItemTextA(dlg, IDC_EXTLIST_RENDERER, renderer != nullptr ? renderer : "");
  FormatDriversVersion(line, sizeof line, gApp.driverText);
  SetDlgItemTextA(dlg, IDC_EXTLIST_DRIVERS, line);
  HWND list = GetDlgItem(dlg, IDC_EXTLIST_LIST);
  SendMessageA(list, LB_INITSTORAGE, 200, 25600);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 100, 0);
  FillExtensionList(dlg, ExtensionListMode::Supported);
}

void OpenSelectedExtension(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_EXTLIST_LIST);
  const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return;
  const std::string line = ListBoxLine(list, static_cast<int>(index));
  CopySelectedExtension(gApp.selectedExtensionName, sizeof gApp.selectedExtensionName,
                        line.c_str());
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXTENSION_DETAIL), dlg,
                  ExtensionDetailProc, 0);
}

// The list window is modeless, but its messages come through the main
// dialog's modal loop, whose dialog handling knows only the main dialog:
// this filter (the loop's MSGF_DIALOGBOX hook) gives the list window its
// own, so Tab, the arrow keys, Enter and Escape work there.
HHOOK gListKeysHook = nullptr;

LRESULT CALLBACK ListWindowKeys(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  HWND list = gApp.extensionListWindow;
  if (code >= 0 && msg != nullptr && list != nullptr && IsWindowVisible(list) &&
      (msg->hwnd == list || IsChild(list, msg->hwnd)) && IsDialogMessageA(list, msg))
    return TRUE;
  return CallNextHookEx(gListKeysHook, code, wParam, lParam);
}

void OpenMakerExtensionsPage() {
  const std::string host = MakerHostFromSetting(std::getenv(kMakerHostVariable));
  OpenDocument(MakerExtensionsPageAddress(host).c_str());
}

}  // namespace

void ShowExtensionList(HWND page) {
  if (gApp.extensionListWindow == nullptr) {
    gApp.extensionListWindow =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_EXTENSION_LIST), page,
                           ExtensionListProc, 0);
    if (gApp.extensionListWindow == nullptr) return;
    if (gListKeysHook == nullptr)
      gListKeysHook =
          SetWindowsHookExA(WH_MSGFILTER, ListWindowKeys, nullptr, GetCurrentThreadId());
  }
  ShowWindow(gApp.extensionListWindow, SW_SHOW);
  SetForegroundWindow(gApp.extensionListWindow);
}

INT_PTR CALLBACK ExtensionListProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      InitExtensionList(dlg);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_EXTLIST_SUPPORTED:
          if (HIWORD(wParam) == BN_CLICKED) FillExtensionList(dlg, ExtensionListMode::Supported);
          return TRUE;
        case IDC_EXTLIST_ALL:
          if (HIWORD(wParam) == BN_CLICKED) FillExtensionList(dlg, ExtensionListMode::Database);
          return TRUE;
        case IDC_EXTLIST_LIST:
          if (HIWORD(wParam) == LBN_DBLCLK) OpenSelectedExtension(dlg);
          return TRUE;
        case IDC_EXTLIST_MAKER:
          if (HIWORD(wParam) == BN_CLICKED) OpenMakerExtensionsPage();
          return TRUE;
        case IDOK:
          // Enter on a selected extension opens its details; "OK" hides.
          if (GetFocus() == GetDlgItem(dlg, IDC_EXTLIST_LIST) &&
              SendDlgItemMessageA(dlg, IDC_EXTLIST_LIST, LB_GETCURSEL, 0, 0) != LB_ERR) {
            OpenSelectedExtension(dlg);
            return TRUE;
          }
          ShowWindow(dlg, SW_HIDE);
          return TRUE;
        case IDCANCEL:
          ShowWindow(dlg, SW_HIDE);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      ShowWindow(dlg, SW_HIDE);
      return TRUE;
    case WM_DESTROY:
      if (gListKeysHook != nullptr) {
        UnhookWindowsHookEx(gListKeysHook);
        gListKeysHook = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK ExtensionDetailProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      char title[128];
      FormatExtensionDetailTitle(title, sizeof title);
      SetWindowTextA(dlg, title);
      const ExtensionDetail detail = ExtensionDetailFor(gApp.selectedExtensionName);
      gApp.selectedExtensionIndex = detail.index;
      SetDlgItemTextA(dlg, IDC_EXTDETAIL_NAME, gApp.selectedExtensionName);
      SetDlgItemTextA(dlg, IDC_EXTDETAIL_REQUIREMENT, detail.requirement);
      EnableWindow(GetDlgItem(dlg, IDC_EXTDETAIL_JUMP), detail.canJump ? TRUE : FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_EXTDETAIL_JUMP: {
          const std::int32_t row = gApp.selectedExtensionIndex;
          if (row >= 0 && row < ExtensionDatabaseSize() &&
              kExtensionDatabase[row].specification[0] != '\0')
            OpenDocument(kExtensionDatabase[row].specification);
          return TRUE;
        }
        case IDOK:
        case IDCANCEL:
          EndDialog(dlg, LOWORD(wParam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
