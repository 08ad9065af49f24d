// The "OpenCL" page: a modeless child dialog of the tab control, filled once.
#include <cstdlib>

#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/compute_pages_win32.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/resources/compute_page_ids.h"
#include "orvanta/shared/messages.h"

namespace {

// Shows the OpenCL records in a platform box and a device box that depends on it. FillClPage
// writes the labels and the platform list, ShowClPlatform then fills the platform's fields and
// device list, and ShowClDevice the device's fields; a later selection by the user enters this
// chain at its own level. Combo items carry the record index as item data, which the handlers use
// for the lookup. The platform and device shown last are kept in gApp for the details dialog.
void ShowClDevice(HWND dlg, std::int32_t platform, std::int32_t device) {
  const OpenClDeviceRecord* record = ClDevice(gApp.compute, platform, device);
  // An index without a record leaves both the fields and the remembered device as they were.
  if (record == nullptr) return;
  gApp.openclDetailPlatform = platform;
  gApp.openclDetailDevice = device;
  SetFieldTexts(dlg, ClDeviceFields(*record));
}

void ShowClPlatform(HWND dlg, std::int32_t platform) {
  const OpenClPlatformRecord* record = ClPlatform(gApp.compute, platform);
  if (record == nullptr) return;
  SetFieldTexts(dlg, ClPlatformFields(*record));
  HWND combo = GetDlgItem(dlg, IDC_CL_DEVICES);
  ResetCombo(combo, 4, 508);
  // The null test in the condition means a record with a device count but no array adds no items.
  for (std::uint32_t d = 0; record->devices != nullptr && d < record->deviceCount; ++d) {
    char item[508];
    FormatClNamedItem(item, sizeof item, static_cast<std::int32_t>(d), record->devices[d].name);
    AddComboItem(combo, item, static_cast<LPARAM>(d));
  }
  if (record->devices == nullptr || record->deviceCount == 0) {
    // The details dialog then shows no device either.
    gApp.openclDetailPlatform = platform;
    // Set here because this path returns before ShowClDevice, which otherwise stores the pair.
    gApp.openclDetailDevice = -1;
    for (std::int32_t control : ClPageValueControls()) {
      // Version and device count describe the platform, which does exist. The other fields would
      // still show the device selected before, so they are emptied.
      if (control != IDC_CL_PLATFORM_VERSION && control != IDC_CL_DEVICE_COUNT) {
        SetDlgItemTextA(dlg, control, "");
      }
    }
    return;
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the first device has to be shown by a direct call.
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  ShowClDevice(dlg, platform, 0);
}

// The GPU (1237) or CPU (1238) list: the devices the OpenCL demos pick from.
void FillDeviceList(HWND dlg, int listId, int labelId, cl_device_type type) {
  // Each item keeps item.index as its data, so a reader of the selection gets that index and not
  // the position in this filtered list.
  HWND list = GetDlgItem(dlg, listId);
  const std::vector<ClDeviceListItem> items = ClDeviceListItems(gApp.compute, type);
  ResetCombo(list, 4, 80);
  for (const ClDeviceListItem& item : items) AddComboItem(list, item.text, item.index);
  // With no device of this type the list and its label are both disabled, and nothing is selected.
  if (items.empty()) {
    EnableWindow(list, FALSE);
    EnableWindow(GetDlgItem(dlg, labelId), FALSE);
    return;
  }
  SendMessageA(list, CB_SETCURSEL, 0, 0);
}

void FillClPage(HWND dlg) {
  // Drawn classic: a themed group box ignores the caption colours.
  UnthemeControl(GetDlgItem(dlg, IDC_CL_DEVICE_GROUP));
  char text[128];
  FormatMakerLinkCaption(text, sizeof text, "OpenCL");
  SetDlgItemTextA(dlg, IDC_COMPUTE_MAKER_LINK, text);
  SetDlgItemTextA(dlg, IDC_COMPUTE_VENDOR_LINK, "OpenCL @ Khronos");
  SetDlgItemTextA(dlg, IDC_CL_DETAILS_BUTTON, "More OpenCL information...");
  // Kept in a variable because the branch without platforms walks the same labels again to disable
  // them.
  const std::vector<FieldText> labels = ClPageLabels();
  SetFieldTexts(dlg, labels);

  const std::int32_t count = ClPlatformCount(gApp.compute);
  FormatClPlatformCount(text, sizeof text, count);
  SetDlgItemTextA(dlg, IDC_CL_PLATFORM_COUNT, text);
  if (count > 0) {
    HWND combo = GetDlgItem(dlg, IDC_CL_PLATFORMS);
    ResetCombo(combo, 4, 508);
    for (std::int32_t p = 0; p < count; ++p) {
      char item[508];
      // The result is dereferenced without a test, so ClPlatform must return a record for every
      // index below ClPlatformCount.
      FormatClNamedItem(item, sizeof item, p, ClPlatform(gApp.compute, p)->name);
      AddComboItem(combo, item, p);
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ShowClPlatform(dlg, 0);
    FillDeviceList(dlg, IDC_OPENCL_GPU_DEVICES, IDC_CL_GPU_DEVICES_LABEL, CL_DEVICE_TYPE_GPU);
    FillDeviceList(dlg, IDC_OPENCL_CPU_DEVICES, IDC_CL_CPU_DEVICES_LABEL, CL_DEVICE_TYPE_CPU);
    return;
  }
  // Reached only when there is no platform: both device lists, the two combo boxes, the details
  // button, the labels and the value fields are all disabled. The two link buttons stay usable.
  for (int control : {IDC_CL_PLATFORMS, IDC_CL_DEVICES, IDC_CL_DETAILS_BUTTON,
                      IDC_OPENCL_GPU_DEVICES, IDC_OPENCL_CPU_DEVICES}) {
    DisableControl(dlg, control, false);
  }
  for (const FieldText& label : labels) DisableControl(dlg, label.control, false);
  for (std::int32_t control : ClPageValueControls()) DisableControl(dlg, control, true);
}

}  // namespace

INT_PTR CALLBACK OpenClPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (!gApp.openclPageFilled) FillClPage(dlg);
      gApp.openclPageFilled = 1;
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CL_PLATFORMS:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            ShowClPlatform(dlg, SelectedItemData(dlg, IDC_CL_PLATFORMS));
          }
          return TRUE;
        case IDC_CL_DEVICES:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            // A device index has a meaning only within its platform, so both selections are read.
            ShowClDevice(dlg, SelectedItemData(dlg, IDC_CL_PLATFORMS),
                         SelectedItemData(dlg, IDC_CL_DEVICES));
          }
          return TRUE;
        case IDC_CL_DETAILS_BUTTON:
          if (HIWORD(wParam) == BN_CLICKED) {
            // The page is a child window, so its top-level window is the owner. The call returns
            // only when the dialog ends, and the owner is disabled until then, so the user cannot
            // change the selection behind the open details.
            DialogBoxParamA(gApp.instance, MAKEINTRESOURCEA(IDD_OPENCL_DETAILS),
                            GetAncestor(dlg, GA_ROOT), OpenClDetailsProc, 0);
          }
          return TRUE;
        case IDC_COMPUTE_MAKER_LINK:
          if (HIWORD(wParam) == BN_CLICKED) {
            const std::string host = MakerHostFromSetting(std::getenv(kMakerHostVariable));
            OpenDocument(MakerRedirectAddress(host, kOpenClRedirectId).c_str());
          }
          return TRUE;
        case IDC_COMPUTE_VENDOR_LINK:
          if (HIWORD(wParam) == BN_CLICKED) OpenDocument(KhronosOpenClAddress());
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               GetDlgCtrlID(control) == IDC_CL_DEVICE_GROUP);
    }
    default:
      return FALSE;
  }
}
