// Which areas of the monitor's window a new report layout changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gpu/report_changes.h"
#include "gpu/report_layout.h"
#include "gpu/slot_refresh.h"

using namespace Brontide;

namespace {

DrawOp text(std::int32_t x, std::int32_t y, const char* t, std::uint32_t colour = kColourNormal) {
  return DrawOp{DrawOp::kText, x, y, x + 200, y + 30, colour, t};
}

std::vector<DrawOp> lines() {
  return {DrawOp{DrawOp::kFillRect, 0, 0, 400, 15, kColourHeaderBar, ""},
          text(10, 20, "Elapsed time: 00:00:01"), text(10, 35, "GPU core: 60 C"),
          text(220, 35, "GPU core: 61 C"), text(10, 50, "Fan: 40 %")};
}

TEST(ReportChanges, SameLayoutChangesNothing) {
  EXPECT_TRUE(changedReportAreas(lines(), lines(), 640, 480).empty());
  EXPECT_TRUE(changedReportAreas({}, {}, 640, 480).empty());
}

TEST(ReportChanges, OneChangedLineGivesItsBoxOnly) {
  std::vector<DrawOp> next = lines();
  next[1].text = "Elapsed time: 00:00:02";
  const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 640, 480);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].left, 10);
  EXPECT_EQ(areas[0].top, 20);
  EXPECT_EQ(areas[0].right, 210);
  EXPECT_EQ(areas[0].bottom, 50);
}

// Every field that changes the pixels counts, the colour (an alert's red
// line) as much as the text.
TEST(ReportChanges, EveryDrawnFieldCounts) {
  struct Case {
    const char* what;
    void (*change)(DrawOp&);
  };
  const Case cases[] = {
      {"text", [](DrawOp& o) { o.text += "!"; }},
      {"colour", [](DrawOp& o) { o.colour = kColourHot; }},
      {"x", [](DrawOp& o) { o.x += 1; }},
      {"y", [](DrawOp& o) { o.y += 1; }},
      {"right", [](DrawOp& o) { o.right -= 5; }},
      {"bottom", [](DrawOp& o) { o.bottom += 1; }},
      {"kind", [](DrawOp& o) { o.kind = DrawOp::kFillRect; }},
  };
  for (const Case& k : cases) {
    std::vector<DrawOp> next = lines();
    k.change(next[4]);
    EXPECT_FALSE(sameDrawOp(lines()[4], next[4])) << k.what;
    const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 640, 480);
    ASSERT_FALSE(areas.empty()) << k.what;
    // The old box (50..80) is covered; no other line's box is listed.
    std::int32_t top = areas[0].top, bottom = areas[0].bottom;
    for (const ReportArea& a : areas) {
      top = std::min(top, a.top);
      bottom = std::max(bottom, a.bottom);
    }
    EXPECT_LE(top, 50) << k.what;
    EXPECT_GE(bottom, 80) << k.what;
    EXPECT_GE(top, 50) << k.what;
  }
}

// The old box is drawn again as well as the new one: a line that moved or
// shrank leaves nothing of itself behind.
TEST(ReportChanges, MovedLineCoversOldAndNewBox) {
  std::vector<DrawOp> next = lines();
  next[4].y = 100;
  next[4].bottom = 130;
  const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 640, 480);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].top, 50);
  EXPECT_EQ(areas[1].top, 100);
}

// Two columns' values on one line become one area across both.
TEST(ReportChanges, ChangesOnOneLineAreJoined) {
  std::vector<DrawOp> next = lines();
  next[2].text = "GPU core: 62 C";
  next[3].text = "GPU core: 63 C";
  const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 640, 480);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].left, 10);
  EXPECT_EQ(areas[0].right, 420);
}

// A line more or less (a GPU's block, one more line of a kind) changes the
// list's shape: the whole client is drawn.
TEST(ReportChanges, DifferentLengthRedrawsTheClient) {
  std::vector<DrawOp> next = lines();
  next.push_back(text(10, 65, "Perf. limit: none"));
  const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 640, 480);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].left, 0);
  EXPECT_EQ(areas[0].top, 0);
  EXPECT_EQ(areas[0].right, 640);
  EXPECT_EQ(areas[0].bottom, 480);
  EXPECT_EQ(changedReportAreas({}, lines(), 300, 200).size(), 1u);
}

TEST(ReportChanges, AreasAreCutToTheClient) {
  std::vector<DrawOp> next = lines();
  next[3].text = "changed";    // 220..420 wide, the client ends at 300
  next[4].y = 500;             // moved below the client: its new box is left out
  next[4].bottom = 530;
  const std::vector<ReportArea> areas = changedReportAreas(lines(), next, 300, 60);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].left, 220);
  EXPECT_EQ(areas[0].right, 300);
  EXPECT_EQ(areas[0].bottom, 60);
  // Only the old box of the moved line, cut at the client's bottom.
  EXPECT_EQ(areas[1].top, 50);
  EXPECT_EQ(areas[1].bottom, 60);
  EXPECT_TRUE(changedReportAreas(lines(), next, 0, 0).empty());
}

TEST(ReportChanges, OpsMeetingAnArea) {
  const ReportArea a = {10, 20, 210, 50};
  EXPECT_TRUE(drawOpMeetsArea(text(10, 20, "x"), a));
  EXPECT_TRUE(drawOpMeetsArea(text(10, 35, "x"), a));   // the next line's box reaches in
  EXPECT_FALSE(drawOpMeetsArea(text(10, 50, "x"), a));  // starts at the area's bottom edge
  EXPECT_FALSE(drawOpMeetsArea(text(210, 20, "x"), a));
  EXPECT_FALSE(drawOpMeetsArea(text(-200, 20, "x"), a));  // ends at the area's left edge
}

// The real layout: one second later only the elapsed-time line differs.
TEST(ReportChanges, NextSecondOfTheReportChangesOneLine) {
  MonitorGpuSlot* slots = allocateSlotArray(2);
  ASSERT_NE(slots, nullptr);
  slots[0].vendorId = 0x10DE;
  slots[1].vendorId = 0x1002;
  for (bool detailed : {false, true}) {
    ReportInput in;
    in.gpuCount = 2;
    in.slots = slots;
    in.slotCount = 2;
    in.detailed = detailed;
    in.elapsedSeconds = 59;
    in.clientWidth = 800;
    const std::vector<DrawOp> before = layoutReport(in);
    in.elapsedSeconds = 60;
    const std::vector<DrawOp> after = layoutReport(in);
    const std::vector<ReportArea> areas = changedReportAreas(before, after, 800, 1200);
    ASSERT_EQ(areas.size(), 1u) << detailed;
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (!sameDrawOp(before[i], after[i])) {
        ++changed;
        EXPECT_NE(after[i].text.find("00:01:00"), std::string::npos) << after[i].text;
        EXPECT_EQ(areas[0].top, after[i].y);
      }
    }
    EXPECT_EQ(changed, 1) << detailed;
    EXPECT_TRUE(changedReportAreas(after, layoutReport(in), 800, 1200).empty());
  }
  freeSlotArray(slots, 2);
}

}  // namespace
