// Tabs: what each side of a board faces across its gap, the tabs spaced along it, and the
// boards that too few tabs hold.
#include "milling/panel_tabs.h"

#include "geometry/board_region.h"

#include <gtest/gtest.h>

#include "tab_boards.h"

namespace {

std::string describe(const side_facing& f) {
  return std::to_string(f.board) + (f.axis == tab_axis::x ? " x" : " y") + (f.high ? "+ " : "- ") +
         std::to_string(f.facer) + " " + std::to_string(f.from) + ".." + std::to_string(f.to) +
         " gap " + std::to_string(f.gap);
}

TEST(PanelTabs, EachSideSplitByWhatLiesNearestBeyondIt) {
  gapped_panel p;
  std::vector<std::string> seen;
  for (const side_facing& f : side_facings(p.boards, p.rails)) seen.push_back(describe(f));
  // Rails are -1 lower, -2 upper, -3 left, -4 right; a pair of boards is listed from the side
  // that faces up or right.
  std::vector<std::string> expected{
      "0 x+ 1 0..600 gap 100",      "0 x- -3 0..600 gap 100",      "0 y+ 2 0..600 gap 100",
      "0 y+ -2 600..1000 gap 800",  "0 y- -1 0..1000 gap 100",     "1 x+ -4 0..600 gap 100",
      "1 y+ -2 1100..2100 gap 800", "1 y- -1 1100..2100 gap 100",  "2 x+ -4 700..1300 gap 1600",
      "2 x- -3 700..1300 gap 100",  "2 y+ -2 0..600 gap 100"};
  EXPECT_EQ(seen, expected);
}

TEST(PanelTabs, TabsBridgeTheGapsWithinReach) {
  gapped_panel p;
  tab_plan plan = plan_tabs(p.boards, p.rails, {120, 0, 400});
  EXPECT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.held, (std::vector<int>{4, 3, 3}));
  ASSERT_EQ(plan.tabs.size(), 8u);
  // Between the two boards: straight edges, the tab reaching just into both.
  const panel_tab& between = plan.tabs[0];
  EXPECT_EQ(between.axis, tab_axis::x);
  EXPECT_EQ(between.centre, 300);
  EXPECT_EQ(between.low, 1000 - tab_overlap);
  EXPECT_EQ(between.high, 1100 + tab_overlap);
  EXPECT_EQ(between.low_board, 0);
  EXPECT_EQ(between.high_board, 1);
  // From the round board up to the rail: it reaches down to where the circle meets its sides.
  const panel_tab& up = plan.tabs.back();
  EXPECT_EQ(up.axis, tab_axis::y);
  EXPECT_EQ(up.centre, 300);
  EXPECT_NEAR(up.low, 1000 + std::sqrt(300.0 * 300 - 60 * 60) - tab_overlap, arc_chord_tolerance);
  EXPECT_EQ(up.high, 1400 + tab_overlap);
  EXPECT_EQ(up.low_board, 2);
  EXPECT_EQ(up.high_board, -1);
  // Every tab joins what lies at its two ends into one piece.
  for (const panel_tab& t : plan.tabs) {
    panel_region joined = rect_region(t.rect());
    for (long end : {t.low_board, t.high_board}) {
      if (end >= 0) joined = region_union(joined, board_area(p.boards[static_cast<std::size_t>(end)].outline));
    }
    for (const tab_rail& r : p.rails) {
      panel_rect rail{double(r.box.xmin), double(r.box.ymin), double(r.box.xmax), double(r.box.ymax)};
      if (t.low_board < 0 || t.high_board < 0) joined = region_union(joined, rect_region(rail));
    }
    EXPECT_EQ(joined.size(), 1u) << t.centre;
  }
}

TEST(PanelTabs, CountSpacingAndWidth) {
  struct row {
    const char* why;
    std::int64_t length;  // of the two boards' facing sides, one above the other
    tab_rules rules;
    std::vector<double> centres;
  } rows[] = {
      {"one per 2 in, at least one", 3000, {120, 0, 400}, {1500}},
      {"one per 2 in of a longer side", 4500, {120, 0, 400}, {1125, 3375}},
      {"a count spaced evenly", 3000, {120, 3, 400}, {500, 1500, 2500}},
      {"no more than fit side by side", 600, {120, 9, 400}, {60, 180, 300, 420, 540}},
      {"a gap beyond the widest bridged", 3000, {120, 3, 90}, {}},
      {"a tab wider than the side", 100, {120, 0, 400}, {}},
  };
  for (const row& r : rows) {
    std::vector<tab_board> boards{board_at("low", rectangle_film(r.length, 500), 0, 0),
                                  board_at("high", rectangle_film(r.length, 500), 0, 600)};
    tab_plan plan = plan_tabs(boards, {}, r.rules);
    std::vector<double> centres;
    for (const panel_tab& t : plan.tabs) centres.push_back(t.centre);
    EXPECT_EQ(centres, r.centres) << r.why;
    EXPECT_EQ(plan.held[0], static_cast<int>(r.centres.size())) << r.why;
  }
}

TEST(PanelTabs, BoardsHeldByFewerThanTwoTabsAreRefused) {
  struct row {
    const char* why;
    std::vector<tab_board> boards;
    tab_rules rules;
    const char* refusal;
  } rows[] = {
      {"one tab each between two boards",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_film, 1100, 0)},
       {120, 0, 400},
       "frame: board a is held by 1 tabs"},
      {"two tabs each",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_film, 1100, 0)},
       {120, 2, 400},
       ""},
      {"too far apart for a tab",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 1000, 0)},
       {120, 2, 400},
       "frame: board a is held by 0 tabs"},
      {"edge to edge: held by the score line",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 500, 0)},
       {120, 0, 400},
       ""},
      {"more tabs than a panel may have",
       {board_at("a", rectangle_film(1000000, 500), 0, 0), board_at("b", rectangle_film(1000000, 500), 0, 600)},
       {1, 200000, 400},
       "frame: more than 100000 tabs"},
      {"edge to edge beside one held by one tab",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 500, 0),
        board_at("c", round_film, 1100, 0)},
       {120, 0, 400},
       "frame: board c is held by 1 tabs"},
  };
  for (const row& r : rows) EXPECT_EQ(plan_tabs(r.boards, {}, r.rules).refusal, r.refusal) << r.why;
}

}  // namespace
