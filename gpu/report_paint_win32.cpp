/*
 * Plays a report's operations back through GDI, either over a whole surface or inside one changed
 * area. redrawReportArea() rebuilds an area from the bottom up: background brush, picture, then
 * the operations that meet it, with a clip region holding all three inside.
 */
#include "gpu/report_paint_win32.h"

namespace Brontide {

void executeDrawOps(HDC dc, const std::vector<DrawOp>& ops, int clientRight,
                    const ReportArea* only) {
  // Rectangles are filled with the context's own brush, given each one's
  // colour: a paint makes and frees no brush.
  const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  for (const DrawOp& op : ops) {
    // The caller's clipping would hide these anyway; skipping them saves the drawing calls.
    if (only != nullptr && !drawOpMeetsArea(op, *only)) continue;
    if (op.kind == DrawOp::kText) {
      SetTextColor(dc, op.colour);
      // Kept in its column and in the window; a cut line ends in "...".
      RECT box = {op.x, op.y, op.right, op.bottom};
      if (clientRight > 0 && box.right > clientRight) box.right = clientRight;
      // Nothing of the box is left once it is cut at the client edge.
      if (box.right <= box.left) continue;
      DrawTextA(dc, op.text.c_str(), static_cast<int>(op.text.size()), &box,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
      RECT r = {op.x, op.y, op.right, op.bottom};
      // The high byte 2 makes this a PALETTERGB colour value.
      SetDCBrushColor(dc, 0x02000000u | op.colour);
      FillRect(dc, &r, brush);
    }
  }
}

void drawBackgroundPicture(HDC dc, HDC pictureDc, int scrollOffset, double scale) {
  if (pictureDc == nullptr) return;
  const int left = scaleLength(10, scale);
  const int top = scaleLength(10, scale) + scrollOffset;
  if (scale == 1.0) {
    BitBlt(dc, left, top, 400, 600, pictureDc, 0, 0, SRCCOPY);
    return;
  }
  // Scaled with averaging, not by repeating pixels.
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  // HALFTONE stretching needs the brush origin set after the mode; both are put back so later
  // drawing is not affected.
  POINT oldOrigin;
  SetBrushOrgEx(dc, 0, 0, &oldOrigin);
  StretchBlt(dc, left, top, scaleLength(400, scale), scaleLength(600, scale), pictureDc, 0, 0, 400,
             600, SRCCOPY);
  SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  SetStretchBltMode(dc, oldMode);
}

void redrawReportArea(HDC dc, const ReportArea& area, const std::vector<DrawOp>& ops,
                      HBRUSH background, HDC pictureDc, int scrollOffset, double scale,
                      int clientRight) {
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  RECT r = {area.left, area.top, area.right, area.bottom};
  FillRect(dc, &r, background);
  if (pictureDc != nullptr) drawBackgroundPicture(dc, pictureDc, scrollOffset, scale);
  executeDrawOps(dc, ops, clientRight, &area);
  // A null region removes clipping altogether, including any the caller had selected before.
  SelectClipRgn(dc, nullptr);
}

}  // namespace Brontide
