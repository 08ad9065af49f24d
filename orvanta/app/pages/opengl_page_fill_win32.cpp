// Putting the OpenGL page's computed texts into dialog 131 and list boxes.
#include <windows.h>

#include "orvanta/app/pages/opengl_page_fill_win32.h"
#include "orvanta/resources/opengl_page_ids.h"

// Moves computed texts into the page's controls and reads list lines back. ApplyOpenGlPageFill
// sets the fields first, then the list's scroll width, then its lines; the width can come first
// because WidestLineExtent measures the strings and not the list's content.
int FillListBox(HWND list, const std::vector<std::string>& lines) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  int added = 0;
  for (const std::string& line : lines) {
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // A line the list box refuses is left out of the count, and the following lines are still
    // tried.
    if (at != LB_ERR && at != LB_ERRSPACE) ++added;
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  // Drawing was off during the changes, so the whole list has to be marked for repainting.
  InvalidateRect(list, nullptr, TRUE);
  return added;
}

int WidestLineExtent(HWND list, const std::vector<std::string>& lines, int minimum) {
  int extent = minimum;
  HDC dc = GetDC(list);
  if (dc == nullptr) return extent;
  // A context from GetDC starts with the system font; without the list's own font the measured
  // widths would not match the drawn ones.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
  for (const std::string& line : lines) {
    const DWORD size =
        GetTabbedTextExtentA(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr);
    // A few pixels for the item's left and right margins.
    if (static_cast<int>(LOWORD(size)) + 8 > extent) extent = LOWORD(size) + 8;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  return extent;
}

std::string ListBoxLine(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length < 0) return std::string();
  // LB_GETTEXTLEN does not count the terminator, hence one more byte: length 5 needs a buffer of
  // 6, and at most 5 characters are returned below.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == LB_ERR || copied < 0) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(copied) <= buffer.size() - 1
                                        ? static_cast<std::size_t>(copied)
                                        : buffer.size() - 1);
}

void ApplyOpenGlPageFill(HWND page, const OpenGlPageFill& fill) {
  for (const FieldText& t : fill.texts) SetDlgItemTextA(page, t.control, t.text);
  EnableWindow(GetDlgItem(page, IDC_OGL_TESS_LEVEL), fill.tessLevelEnabled ? TRUE : FALSE);
  HWND list = GetDlgItem(page, IDC_OGL_CAPABILITIES);
  SendMessageA(list, LB_INITSTORAGE, 50, 50 * 128);
  // The list scrolls sideways as far as its widest line reaches.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, WidestLineExtent(list, fill.capabilities, 300), 0);
  FillListBox(list, fill.capabilities);
}
