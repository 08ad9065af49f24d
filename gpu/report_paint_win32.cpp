#include "gpu/report_paint_win32.h"

namespace Brontide {

void executeDrawOps(HDC dc, const std::vector<DrawOp>& ops) {
  // The two header brushes live for one paint.
  HBRUSH shadow = CreateSolidBrush(0x02000000u | kColourHeaderShadow);
  HBRUSH bar = CreateSolidBrush(0x02000000u | kColourHeaderBar);
  SetBkMode(dc, TRANSPARENT);
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::kText) {
      SetTextColor(dc, op.colour);
      TextOutA(dc, op.x, op.y, op.text.c_str(), static_cast<int>(op.text.size()));
    } else {
      RECT r = {op.x, op.y, op.right, op.bottom};
      HBRUSH brush = nullptr;
      if (op.colour == kColourHeaderShadow) {
        FillRect(dc, &r, shadow);
      } else if (op.colour == kColourHeaderBar) {
        FillRect(dc, &r, bar);
      } else {
        brush = CreateSolidBrush(0x02000000u | op.colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
      }
    }
  }
  DeleteObject(shadow);
  DeleteObject(bar);
}

void drawBackgroundPicture(HDC dc, HDC pictureDc, int scrollOffset) {
  if (pictureDc != nullptr) BitBlt(dc, 10, 10 + scrollOffset, 400, 600, pictureDc, 0, 0, SRCCOPY);
}

}  // namespace Brontide
