// The milled path: the boundary of the rails, the boards and the tabs taken together.
#include "milling/milled_path.h"

#include "geometry/board_region.h"

#include <gtest/gtest.h>

#include "milling/panel_tabs.h"
#include "tab_boards.h"

namespace {

namespace bg = boost::geometry;

panel_rect rect_of(const film_box& b) {
  return {double(b.xmin), double(b.ymin), double(b.xmax), double(b.ymax)};
}

// The area inside the milled path's rings (even-odd, as the board house reads them).
// `p` in thousandths, the path in nanometres.
bool milled_keeps(const milled_path& m, contour_point p) {
  p = {p.x * 25400, p.y * 25400};
  bool inside = false;
  for (const contour& ring : m.rings) inside ^= contour_holds(ring, p);
  return inside;
}

struct milled_panel {
  gapped_panel p;
  std::vector<panel_rect> rails, tabs;
  tab_plan plan;
  milled_path path;

  explicit milled_panel(std::vector<tab_board> boards = gapped_panel{}.boards) {
    p.boards = std::move(boards);
    for (const tab_rail& r : p.rails) rails.push_back(rect_of(r.box));
    plan = plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)});
    for (const panel_tab& t : plan.tabs) tabs.push_back(t.rect());
    std::vector<board_outline> outlines;
    for (const tab_board& b : p.boards) outlines.push_back(b.outline);
    path = mill_panel(rails, outlines, tabs);
  }
};

TEST(MilledPath, OneConnectedPanelInsideTheFrame) {
  milled_panel m;
  ASSERT_FALSE(m.path.rings.empty());
  // The first ring is the frame's outer rectangle: 2100 + 2 * 300 by 1300 + 2 * 300.
  EXPECT_DOUBLE_EQ(std::fabs(contour_area(m.path.rings[0])), 2700.0 * 1900 * 25400 * 25400);
  // Everything else is a hole the mill clears: the gaps between tabs and around the boards.
  for (std::size_t i = 1; i < m.path.rings.size(); ++i)
    EXPECT_LT(std::fabs(contour_area(m.path.rings[i])), 2700.0 * 1900 * 25400 * 25400);
  // The rings bound a panel that holds together: one piece, valid as a polygon.
  panel_region whole;
  for (const contour& ring : m.path.rings) {
    panel_region r = contour_region(ring);
    whole = bg::within(r, whole) ? region_difference(whole, r) : region_union(whole, r);
  }
  EXPECT_EQ(whole.size(), 1u);
  EXPECT_TRUE(bg::is_valid(whole));
}

TEST(MilledPath, NoBoardEdgeLeftWhereATabMeetsIt) {
  milled_panel m;
  for (const panel_tab& t : m.plan.tabs) {
    for (long b : {t.low_board, t.high_board}) {
      if (b < 0) continue;
      std::optional<double> edge =
          edge_crossing(m.p.boards[static_cast<std::size_t>(b)].outline, t.axis, t.centre, b == t.low_board);
      ASSERT_TRUE(edge);
      contour_point on = t.axis == tab_axis::x ? contour_point{*edge, t.centre} : contour_point{t.centre, *edge};
      // The board's edge under the tab's centre line is inside the panel, not on the path.
      double to_path = INFINITY;
      for (const contour& ring : m.path.rings) {
        boost::geometry::model::linestring<region_point> line;
        for (const contour_point& q : ring) line.push_back({q.x, q.y});
        line.push_back({ring.front().x, ring.front().y});
        to_path = std::min(to_path, bg::distance(region_point(on.x, on.y), line));
      }
      EXPECT_GE(to_path, t.width / 2 - 25400) << t.centre;
      EXPECT_TRUE(milled_keeps(m.path, {on.x / 25400, on.y / 25400})) << t.centre;
    }
  }
}

TEST(MilledPath, GapsClearedCutOutsKept) {
  // The left board has a cut-out near its left edge, beside the tab to the left rail.
  milled_panel m({board_at("left", cutout_film, 0, 0), board_at("right", round_corner_film, 1100, 0),
                  board_at("round", round_film, 0, 700)});
  struct row {
    const char* why;
    contour_point at;
    bool kept;
  } rows[] = {
      {"the middle of a board", {500, 300}, true},
      {"a rail", {-200, 700}, true},
      {"a tab across the gap", {1050, 300}, true},
      {"the gap beside a tab", {1050, 100}, false},
      {"the gap around the round board", {650, 1000}, false},
      {"the corner of the round board's box, outside its circle", {20, 1280}, false},
      {"the round corner's outside", {2095, 595}, false},
      {"the cut-out", {60, 300}, false},
      {"the cut-out's rim, inside the board", {60, 356}, true},
  };
  for (const row& r : rows) EXPECT_EQ(milled_keeps(m.path, r.at), r.kept) << r.why;
}

TEST(MilledPath, ATabNeverFillsACutOut) {
  // A tab from a rail reaching deep into the board, over its cut-out and the cut-out's rim.
  std::vector<board_outline> boards{board_at("left", cutout_film, 0, 0).outline};
  milled_path m = mill_panel({{nm(-300), nm(-100), nm(-100), nm(700)}}, boards,
                             {{nm(-101), nm(240), nm(200), nm(360)}});
  EXPECT_FALSE(milled_keeps(m, {60, 300}));
  EXPECT_TRUE(milled_keeps(m, {150, 300}));
  EXPECT_TRUE(milled_keeps(m, {-50, 300}));
  EXPECT_EQ(m.rings.size(), 2u);  // the panel's boundary and the cut-out
}

// More pieces than are joined one by one: the same tab over and over, and tabs side by side
// across the cut-out, joined in pairs, must cover what the one tab covers.
TEST(MilledPath, ManyTabsJoinedInPairsCoverTheSameArea) {
  std::vector<board_outline> boards{board_at("left", cutout_film, 0, 0).outline};
  std::vector<panel_rect> rails{{nm(-300), nm(-100), nm(-100), nm(700)}};
  const panel_rect tab{nm(-101), nm(240), nm(200), nm(360)};
  milled_path one = mill_panel(rails, boards, {tab});
  std::vector<panel_rect> repeated(one_by_one_pieces, tab);
  std::vector<panel_rect> strips;
  for (double k = 0; k < 120; ++k) strips.push_back({nm(-101), nm(240) + k * 25400, nm(200), nm(241) + k * 25400});
  for (const auto& tabs : {repeated, strips}) {
    milled_path m = mill_panel(rails, boards, tabs);
    EXPECT_FALSE(milled_keeps(m, {60, 300}));
    EXPECT_TRUE(milled_keeps(m, {150, 300}));
    EXPECT_TRUE(milled_keeps(m, {-50, 300}));
    EXPECT_FALSE(milled_keeps(m, {-50, 200}));
    ASSERT_EQ(m.rings.size(), 2u);
    EXPECT_NEAR(std::fabs(contour_area(m.rings[0])), std::fabs(contour_area(one.rings[0])),
                1e-6 * 25400.0 * 25400.0);  // square nanometres
  }
}

}  // namespace
