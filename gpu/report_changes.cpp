/*
 * Compares two drawing lists entry by entry and collects the client areas where they differ; the
 * overlap test then tells which operations reach into such an area.
 */
#include "gpu/report_changes.h"

#include <algorithm>

namespace Brontide {

bool sameDrawOp(const DrawOp& a, const DrawOp& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.right == b.right &&
         a.bottom == b.bottom && a.colour == b.colour && a.text == b.text;
}

namespace {

// Adds an operation's box, cut to the client, joined with an area of the same
// line already listed.
void addBox(std::vector<ReportArea>& areas, const DrawOp& op, std::int32_t width,
            std::int32_t height) {
  // With a client 300 wide, a box from 10 to 360 is cut to 10 to 300.
  ReportArea a = {std::max(op.x, 0), std::max(op.y, 0), std::min(op.right, width),
                  std::min(op.bottom, height)};
  if (a.right <= a.left || a.bottom <= a.top) return;
  for (ReportArea& e : areas) {
    // The joined area also covers any gap between the two boxes.
    if (e.top == a.top && e.bottom == a.bottom) {
      e.left = std::min(e.left, a.left);
      e.right = std::max(e.right, a.right);
      return;
    }
  }
  areas.push_back(a);
}

}  // namespace

std::vector<ReportArea> changedReportAreas(const std::vector<DrawOp>& previous,
                                           const std::vector<DrawOp>& next,
                                           std::int32_t clientWidth, std::int32_t clientHeight) {
  std::vector<ReportArea> areas;
  if (clientWidth <= 0 || clientHeight <= 0) return areas;
  // Entries can only be paired by position when the lengths match.
  if (previous.size() != next.size()) {
    areas.push_back(ReportArea{0, 0, clientWidth, clientHeight});
    return areas;
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (sameDrawOp(previous[i], next[i])) continue;
    // The old box is needed too, or what the old operation drew outside the new box would remain.
    addBox(areas, previous[i], clientWidth, clientHeight);
    addBox(areas, next[i], clientWidth, clientHeight);
  }
  return areas;
}

// Edges that merely touch do not meet, since right and bottom are exclusive.
bool drawOpMeetsArea(const DrawOp& op, const ReportArea& area) {
  return op.x < area.right && op.right > area.left && op.y < area.bottom && op.bottom > area.top;
}

}  // namespace Brontide
