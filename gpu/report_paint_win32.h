// Executes the report's drawing operations on a device context.
#pragma once

#include <windows.h>

#include <vector>

#include "gpu/report_changes.h"
#include "gpu/report_layout.h"

namespace Brontide {

// Draws every operation in order: texts with a transparent background in the
// context's current font, each kept in its box (and left of clientRight when
// that is above 0) with an ellipsis where it is cut; rectangles filled with
// palette-relative colours. With `only`, the operations whose boxes miss
// that area are left out (the caller clips to it).
void executeDrawOps(HDC dc, const std::vector<DrawOp>& ops, int clientRight = 0,
                    const ReportArea* only = nullptr);

// The paint routine's picture step: the 400 x 600 background picture, held
// in pictureDc, at (10, 10 + scrollOffset), both scaled by scale (the
// display's DPI / 96).
void drawBackgroundPicture(HDC dc, HDC pictureDc, int scrollOffset, double scale = 1.0);

// Draws one area of a report buffer again from a layout: the background
// brush, the picture (when pictureDc is given) and the operations reaching
// into the area, all clipped to it. The context's clip region is reset after.
void redrawReportArea(HDC dc, const ReportArea& area, const std::vector<DrawOp>& ops,
                      HBRUSH background, HDC pictureDc, int scrollOffset, double scale,
                      int clientRight);

}  // namespace Brontide
