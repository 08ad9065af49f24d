// The "Vulkan" page: a modeless child dialog of the tab control, filled once
// from the library's Vulkan snapshot (probed at start-up).
#include "karvex/vulkan_caps.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/compute_pages_win32.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/app/pages/vulkan_page_texts.h"
#include "orvanta/resources/vulkan_page_ids.h"

namespace {

// An index outside the snapshot's device list, a negative one included, returns before anything on
// the page changes.
void ShowVkDevice(HWND dlg, std::int32_t index) {
  const Karvexnm::VulkanSnapshot& s = Karvexnm::vulkanSnapshot();
  if (index < 0 || static_cast<std::size_t>(index) >= s.devices.size()) return;
  const Karvexnm::VulkanDeviceRecord& d = s.devices[static_cast<std::size_t>(index)];
  SetFieldTexts(dlg, VulkanDeviceFields(d));
  HWND list = GetDlgItem(dlg, IDC_VK_DETAIL_LIST);
  // Painting is off while the list is emptied and refilled, so the rows don't flicker in one by
  // one.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  int widest = 0;
  HDC dc = GetDC(list);
  // A fresh device context holds the system font, so the list's own font is selected to make the
  // measured widths fit the drawn text.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
  for (const std::string& row : VulkanDetailRows(d)) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    SIZE size{};
    // The width comes back in the low word and the height in the high word. No tab stops are
    // passed, so a tab is measured at its default of eight average characters, not at the stop
    // FillVkPage sets.
    const DWORD extent =
        GetTabbedTextExtentA(dc, row.c_str(), static_cast<int>(row.size()), 0, nullptr);
    size.cx = LOWORD(extent);
    if (size.cx > widest) widest = size.cx;
  }
  // The context must get its former font back before it is released.
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // A list box doesn't work out its own horizontal scroll range; it has to be told in pixels. The
  // 200 are room added to the widest measured row.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, widest + 200, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  // Rows added while painting was off are not on the screen yet, so the whole list is marked for
  // repainting.
  InvalidateRect(list, nullptr, TRUE);
}

void FillVkPage(HWND dlg) {
  const Karvexnm::VulkanSnapshot& s = Karvexnm::vulkanSnapshot();
  SetDlgItemTextA(dlg, IDC_VK_DEVICE_COUNT, VulkanDeviceCountText(s).c_str());
  // The values start one tab stop (150 dialog units) after a list row's name.
  int stops[] = {150};
  SendDlgItemMessageA(dlg, IDC_VK_DETAIL_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  if (!s.devices.empty()) {
    SetDlgItemTextA(dlg, IDC_VK_INSTANCE_VERSION,
                    Karvexnm::formatVulkanApiVersion(s.instanceVersion).c_str());
    HWND combo = GetDlgItem(dlg, IDC_VK_DEVICES);
    ResetCombo(combo, static_cast<int>(s.devices.size()), 260);
    for (std::size_t i = 0; i < s.devices.size(); ++i) {
      // The device index travels as item data, which is what the selection handler hands to
      // ShowVkDevice.
      AddComboItem(combo, VulkanDeviceItem(i, s.devices[i]).c_str(), static_cast<LPARAM>(i));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the first device has to be shown by a
    // direct call.
    ShowVkDevice(dlg, 0);
    return;
  }
  for (int control :
       {IDC_VK_DEVICES, IDC_VK_DEVICES_LABEL, IDC_VK_DETAIL_LIST, IDC_VK_INSTANCE_VERSION_LABEL,
        IDC_VK_TYPE_LABEL, IDC_VK_API_VERSION_LABEL, IDC_VK_DRIVER_VERSION_LABEL, IDC_VK_IDS_LABEL,
        IDC_VK_DRIVER_LABEL, IDC_VK_CONFORMANCE_LABEL, IDC_VK_QUEUES_LABEL, IDC_VK_MEMORY_LABEL,
        IDC_VK_EXTENSIONS_LABEL, IDC_VK_BELOW_LABEL}) {
    DisableControl(dlg, control, false);
  }
  for (std::int32_t control : VulkanPageValueControls()) DisableControl(dlg, control, true);
}

}  // namespace

INT_PTR CALLBACK VulkanPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      FillVkPage(dlg);
      return TRUE;
    case WM_COMMAND:
      // The combo box sends other notifications with the same control id, such as opening its
      // list, so the code in the high word is checked too.
      if (LOWORD(wParam) == IDC_VK_DEVICES && HIWORD(wParam) == CBN_SELCHANGE) {
        ShowVkDevice(dlg, SelectedItemData(dlg, IDC_VK_DEVICES));
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC: {
      HWND control = reinterpret_cast<HWND>(lParam);
      // For this message a dialog procedure returns the brush itself as its result, not TRUE or
      // FALSE.
      return PageStaticColours(control, reinterpret_cast<HDC>(wParam),
                               GetDlgCtrlID(control) == IDC_VK_DEVICE_GROUP);
    }
    default:
      return FALSE;
  }
}
