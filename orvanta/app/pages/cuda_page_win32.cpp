// The "CUDA" page: a modeless child dialog of the tab control, filled once.
#include <cstdlib>

#include "compute/compute_records.h"
#include "compute/compute_traits.h"
#include "karvex/safe_text.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/pages/compute_pages_win32.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/resources/compute_page_ids.h"
#include "orvanta/shared/messages.h"

namespace {

void ShowCudaDevice(HWND dlg, std::int32_t index) {
  const CudaDeviceRecord* device = CudaDevice(gApp.compute, index);
  if (device != nullptr) SetFieldTexts(dlg, CudaDeviceFields(*device));
}

void FillCudaPage(HWND dlg) {
  // Drawn classic: a themed group box ignores the caption colours.
  UnthemeControl(GetDlgItem(dlg, IDC_CUDA_CORE_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_CUDA_MEMORY_GROUP));
  char text[128];
  FormatMakerLinkCaption(text, sizeof text, "CUDA");
  SetDlgItemTextA(dlg, IDC_COMPUTE_MAKER_LINK, text);
  SetDlgItemTextA(dlg, IDC_COMPUTE_VENDOR_LINK, "CUDA @ NVIDIA");
  const std::vector<FieldText> labels = CudaPageLabels();
  SetFieldTexts(dlg, labels);

  const std::int32_t count = CudaDeviceCount(gApp.compute);
  FormatCudaDeviceCount(text, sizeof text, count);
  SetDlgItemTextA(dlg, IDC_CUDA_DEVICE_COUNT, text);
  HWND combo = GetDlgItem(dlg, IDC_CUDA_DEVICES);
  if (count > 0) {
    ResetCombo(combo, 4, 508);
    for (std::int32_t i = 0; i < count; ++i) {
      char item[508];
      FormatCudaDeviceItem(item, sizeof item, i, *CudaDevice(gApp.compute, i));
      AddComboItem(combo, item, i);
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ShowCudaDevice(dlg, 0);
    return;
  }
  DisableControl(dlg, IDC_CUDA_DEVICES, false);
  for (const FieldText& label : labels) DisableControl(dlg, label.control, false);
  std::size_t traitCount = 0;
  const CudaDeviceTrait* traits = CudaDeviceTraits(&traitCount);
  for (std::size_t i = 0; i < traitCount; ++i) {
    if (traits[i].valueControl != 0) SetDlgItemTextA(dlg, traits[i].valueControl, "");
  }
}

}  // namespace

INT_PTR CALLBACK CudaPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      if (!gApp.cudaPageFilled) FillCudaPage(dlg);
      gApp.cudaPageFilled = 1;
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CUDA_DEVICES:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            ShowCudaDevice(dlg, SelectedItemData(dlg, IDC_CUDA_DEVICES));
          }
          return TRUE;
        case IDC_COMPUTE_MAKER_LINK:
          if (HIWORD(wParam) == BN_CLICKED) {
            const std::string host = MakerHostFromSetting(std::getenv(kMakerHostVariable));
            OpenDocument(MakerRedirectAddress(host, kCudaRedirectId).c_str());
          }
          return TRUE;
        case IDC_COMPUTE_VENDOR_LINK:
          if (HIWORD(wParam) == BN_CLICKED) OpenDocument(CudaHomeAddress());
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const int id = GetDlgCtrlID(control);
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               id == IDC_CUDA_CORE_GROUP || id == IDC_CUDA_MEMORY_GROUP);
    }
    default:
      return FALSE;
  }
}
