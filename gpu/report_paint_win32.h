// Executes the report's drawing operations on a device context.
#pragma once

#include <windows.h>

#include <vector>

#include "gpu/report_layout.h"

namespace Brontide {

// Draws every operation in order: texts with a transparent background in the
// context's current font, rectangles filled with palette-relative brushes.
void executeDrawOps(HDC dc, const std::vector<DrawOp>& ops);

// The paint routine's picture step: the 400 x 600 background picture, held
// in pictureDc, at (10, 10 + scrollOffset).
void drawBackgroundPicture(HDC dc, HDC pictureDc, int scrollOffset);

}  // namespace Brontide
