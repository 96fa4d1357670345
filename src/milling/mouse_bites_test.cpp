// Mouse bites: rows of holes across each tab's width where it meets a board's edge.
#include "milling/mouse_bites.h"

#include "geometry/board_region.h"

#include <gtest/gtest.h>

#include "tab_boards.h"

namespace {

namespace bg = boost::geometry;

TEST(MouseBites, RowAcrossTheTabsWidth) {
  struct row {
    double width;
    bite_rules rules;
    std::vector<double> offsets;
  } rows[] = {
      {120, {20, 30, 0}, {-45, -15, 15, 45}},
      {120, {20, 50, 0}, {-50, 0, 50}},
      {20, {20, 30, 0}, {0}},
      {10, {20, 30, 0}, {}},
  };
  for (const row& r : rows) EXPECT_EQ(bite_offsets(r.width, r.rules), r.offsets) << r.width;
}

// How far `p` lies from the edge of `b`'s outer contour.
double to_edge(const tab_board& b, bite_hole p) {
  bg::model::linestring<region_point> edge;
  for (const contour_point& q : b.outline.closed[b.outline.outer]) edge.push_back({q.x, q.y});
  edge.push_back(edge.front());
  return bg::distance(region_point(double(p.x), double(p.y)), edge);
}

TEST(MouseBites, OnEachBoardsEdgeInsideItsTab) {
  gapped_panel p;
  tab_plan plan = plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)});
  for (std::int64_t inset : {0, 10}) {
    std::vector<bite_hole> holes = mouse_bites(plan.tabs, p.boards, {nm(20), nm(30), nm(inset)});
    // Four a row; eight tabs, two of them between boards with a row at each end; a rail's
    // end has none.
    ASSERT_EQ(plan.tabs.size(), 8u);
    EXPECT_EQ(holes.size(), 4u * 10) << inset;
    std::size_t k = 0;
    for (const panel_tab& t : plan.tabs) {
      for (long b : {t.low_board, t.high_board}) {
        if (b < 0) continue;
        const tab_board& board = p.boards[static_cast<std::size_t>(b)];
        panel_region area = board_area(board.outline);
        for (int n = 0; n < 4; ++n, ++k) {
          ASSERT_LT(k, holes.size());
          bite_hole h = holes[k];
          // Inside the tab's width (a whole hole of 20), on the board's edge or `inset` in.
          double across = t.axis == tab_axis::x ? double(h.y) : double(h.x);
          EXPECT_LE(std::fabs(across - t.centre) + nm(10), t.width / 2) << t.centre;
          EXPECT_NEAR(to_edge(board, h), double(nm(inset)), 25400.0) << board.name << " " << t.centre;
          if (inset > 0) {
            EXPECT_TRUE(bg::within(region_point(double(h.x) / region_unit, double(h.y) / region_unit), area));
          }
        }
      }
    }
  }
}

TEST(MouseBites, AtTheBoardToBoardTabsEnds) {
  gapped_panel p;
  tab_plan plan = plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)});
  const panel_tab& between = plan.tabs[0];  // from the left board's right side at x 1000
  std::vector<bite_hole> holes = mouse_bites({between}, p.boards, {nm(20), nm(30), nm(5)});
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  for (const bite_hole& h : holes) seen.push_back({h.x / 25400, h.y / 25400});  // thousandths
  std::vector<std::pair<std::int64_t, std::int64_t>> expected{
      {995, 255}, {995, 285}, {995, 315}, {995, 345}, {1105, 255}, {1105, 285}, {1105, 315}, {1105, 345}};
  EXPECT_EQ(seen, expected);
}

// The left board is 1000 by 600: an inset of 550 keeps the holes on it, one of 1010 takes the
// rows at its sides past the opposite edges; the cut-out board's holes at its left side meet
// its cut-out 100 in.
TEST(MouseBites, InsetsThatLeaveTheBoardRefused) {
  struct row {
    std::vector<tab_board> boards;
    std::int64_t inset;
    const char* refusal;
  } rows[] = {
      {gapped_panel{}.boards, 550, ""},
      {gapped_panel{}.boards, 1010, "frame: mouse_bites inset 1010 puts holes outside board left"},
      {{board_at("holed", cutout_film, 0, 0), board_at("right", round_corner_film, 1100, 0),
        board_at("round", round_film, 0, 700)},
       60, "frame: mouse_bites inset 60 puts holes outside board holed"},
  };
  for (const row& r : rows) {
    gapped_panel p;
    p.boards = r.boards;
    tab_plan plan = plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)});
    std::string refusal;
    std::vector<bite_hole> holes =
        mouse_bites(plan.tabs, p.boards, {nm(20), nm(30), nm(r.inset)}, &refusal);
    EXPECT_EQ(refusal, r.refusal) << r.inset;
    EXPECT_EQ(holes.empty(), *r.refusal != 0) << r.inset;
  }
}

}  // namespace
