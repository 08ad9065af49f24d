// Helpers shared by the CUDA page, the OpenCL page and the OpenCL details
// dialog: they only put computed texts into controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvanta/app/pages/compute_texts.h"
#include "orvanta/app/pages/pages.h"

INT_PTR CALLBACK OpenClDetailsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

inline void SetFieldTexts(HWND dlg, const std::vector<FieldText>& fields) {
  for (const FieldText& f : fields) SetValueText(dlg, f.control, f.text);
}

inline void DisableControl(HWND dlg, std::int32_t control, bool empty) {
  if (empty) SetDlgItemTextA(dlg, control, "");
  EnableWindow(GetDlgItem(dlg, control), FALSE);
}

// Empties a combo box and reserves storage for `items` items of `bytes` each.
inline void ResetCombo(HWND combo, int items, int bytes) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SendMessageA(combo, CB_INITSTORAGE, items, items * bytes);
}

inline void AddComboItem(HWND combo, const char* text, LPARAM data) {
  const LRESULT pos = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (pos >= 0) SendMessageA(combo, CB_SETITEMDATA, pos, data);
}

// The item data of the combo box's selection; -1 when nothing is selected.
inline std::int32_t SelectedItemData(HWND dlg, int combo) {
  const LRESULT sel = SendDlgItemMessageA(dlg, combo, CB_GETCURSEL, 0, 0);
  if (sel == CB_ERR) return -1;
  const LRESULT data = SendDlgItemMessageA(dlg, combo, CB_GETITEMDATA, sel, 0);
  return data == CB_ERR ? -1 : static_cast<std::int32_t>(data);
}
