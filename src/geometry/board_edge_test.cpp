// Where lines across a board meet its edge: the index of the edges gives what a look at every
// edge of the outer-level contours gives, for boards of long straight sides, of many short
// chords, and with cut-outs that must not count.
#include "geometry/board_edge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Every edge of the outer-level contours, one by one.
std::optional<double> every_edge(const board_outline& o, tab_axis axis, double across,
                                 bool from_high) {
  std::optional<double> best;
  for (std::size_t k = 0; k < o.closed.size(); ++k) {
    if (o.depth[k] != 0) continue;
    const contour& c = o.closed[k];
    for (std::size_t i = 0; i < c.size(); ++i) {
      contour_point a = c[i], b = c[(i + 1) % c.size()];
      if (axis == tab_axis::y) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
      }
      const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (across < lo || across > hi) continue;
      const double at = lo == hi ? (from_high ? std::max(a.x, b.x) : std::min(a.x, b.x))
                                 : a.x + (across - a.y) * (b.x - a.x) / (b.y - a.y);
      if (!best || (from_high ? at > *best : at < *best)) best = at;
    }
  }
  return best;
}

outline_segment line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {x0, y0, x1, y1};
}

TEST(EdgeCrossings, TheIndexFindsWhatEveryEdgeGives) {
  // A disc of 0.5 in radius (hundreds of chords); a board with a notch in its upper side and a
  // cut-out; the disc with a square cut-out beside the notched board.
  outline_segment circle{1500, 500, 1500, 500};
  circle.arc = true;
  circle.cx = 1000;
  circle.cy = 500;
  const std::vector<outline_segment> notched = {
      line(0, 0, 1000, 0),     line(1000, 0, 1000, 600), line(1000, 600, 600, 600),
      line(600, 600, 600, 300), line(600, 300, 400, 300), line(400, 300, 400, 600),
      line(400, 600, 0, 600),   line(0, 600, 0, 0),       line(100, 100, 200, 100),
      line(200, 100, 200, 200), line(200, 200, 100, 200), line(100, 200, 100, 100)};
  const board_outline outlines[] = {outline_contours({circle}), outline_contours(notched)};
  for (const board_outline& o : outlines) {
    ASSERT_TRUE(o.outer_closed);
    for (tab_axis axis : {tab_axis::x, tab_axis::y}) {
      const edge_crossings index(o, axis);
      for (double across = -50; across <= 1550; across += 12.5) {
        for (bool from_high : {false, true}) {
          EXPECT_EQ(index.at(across, from_high), every_edge(o, axis, across, from_high))
              << "across " << across << (axis == tab_axis::x ? " on x" : " on y");
          // A tab of 60 across: the deepest of the lines at its ends and at the corners
          // between them.
          std::optional<double> deepest;
          bool missed = false;
          for (double a = across; a <= across + 60; a += 0.5) {
            std::optional<double> at = every_edge(o, axis, a, from_high);
            if (!at) missed = true;
            else if (!deepest || (from_high ? *at < *deepest : *at > *deepest)) deepest = at;
          }
          std::optional<double> found = index.deepest(across, across + 60, from_high);
          if (missed) {
            EXPECT_FALSE(found) << "across " << across;
          } else {
            ASSERT_TRUE(found) << "across " << across;
            // The sampled lines miss corners between them by at most a chord's turn.
            EXPECT_NEAR(*found, *deepest, 0.5) << "across " << across;
            EXPECT_TRUE(from_high ? *found <= *deepest + 1e-9 : *found >= *deepest - 1e-9);
          }
        }
      }
    }
  }
}

// The notched board's upper side: a tab across the notch's wall reaches down to its floor.
TEST(EdgeCrossings, ATabAcrossANotchWallReachesItsFloor) {
  const board_outline o = outline_contours({line(0, 0, 1000, 0), line(1000, 0, 1000, 600),
                                            line(1000, 600, 600, 600), line(600, 600, 600, 300),
                                            line(600, 300, 400, 300), line(400, 300, 400, 600),
                                            line(400, 600, 0, 600), line(0, 600, 0, 0)});
  const edge_crossings index(o, tab_axis::y);
  EXPECT_EQ(index.deepest(380, 440, true), 300);
  EXPECT_EQ(index.deepest(560, 620, true), 300);
  EXPECT_EQ(index.deepest(100, 300, true), 600);
  EXPECT_EQ(index.at(500, true), 300);
  EXPECT_EQ(index.at(500, false), 0);
  EXPECT_FALSE(index.at(1001, true));
  EXPECT_FALSE(index.deepest(900, 1100, true));
}

}  // namespace
