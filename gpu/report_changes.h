// What part of the window a new report layout changes. The monitor lays its
// report out once a second; most seconds only a few lines differ (the elapsed
// time, a temperature, a clock), and only their boxes are drawn and copied to
// the window again.
#pragma once

#include <cstdint>
#include <vector>

#include "gpu/report_layout.h"

namespace Brontide {

struct ReportArea {
  std::int32_t left, top, right, bottom;  // right and bottom exclusive
};

// Two operations draw the same pixels: same kind, box, colour and text.
bool sameDrawOp(const DrawOp& a, const DrawOp& b);

// The areas of the client (clientWidth x clientHeight) to draw again when
// `next` replaces `previous` on the screen:
// - nothing when both lists draw the same;
// - the whole client when the lists differ in length (a line came or went,
//   the mode or scroll position changed the list's shape);
// - otherwise the old and the new box of every operation that differs,
//   those of one line (same top and bottom) joined into one area, every area
//   cut to the client; boxes wholly outside the client are left out.
std::vector<ReportArea> changedReportAreas(const std::vector<DrawOp>& previous,
                                           const std::vector<DrawOp>& next,
                                           std::int32_t clientWidth, std::int32_t clientHeight);

// An operation's box meets the area (texts count their whole box, which is
// all they can draw in).
bool drawOpMeetsArea(const DrawOp& op, const ReportArea& area);

}  // namespace Brontide
