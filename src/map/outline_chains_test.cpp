#include "map/outline_chains.h"

#include <gtest/gtest.h>

namespace {

outline_segment line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {x0, y0, x1, y1};
}

// True when every segment starts where the one before it ends and the last ends at the first's
// start: one closed path.
bool one_closed_chain(const std::vector<outline_segment>& c) {
  for (std::size_t i = 1; i < c.size(); ++i)
    if (c[i].x0 != c[i - 1].x1 || c[i].y0 != c[i - 1].y1) return false;
  return !c.empty() && c.back().x1 == c.front().x0 && c.back().y1 == c.front().y0;
}

}  // namespace

// KiCad draws a rectangular edge as four lines, in no order and either way round; they make
// one closed chain, every segment kept.
TEST(OutlineChains, SeparateLinesJoinIntoOneContour) {
  std::vector<outline_segment> kicad = {line(0, 0, 1000, 0), line(0, 800, 1000, 800),
                                        line(0, 0, 0, 800), line(1000, 800, 1000, 0)};
  std::vector<outline_segment> c = chain_outline_segments(kicad);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(one_closed_chain(c));
  EXPECT_FALSE(one_closed_chain(kicad));
}

// A contour drawn end to end keeps its order and bytes; two contours stay two chains.
TEST(OutlineChains, ContoursDrawnEndToEndKeepTheirOrder) {
  std::vector<outline_segment> drawn = {line(0, 0, 1000, 0),   line(1000, 0, 1000, 800),
                                        line(1000, 800, 0, 800), line(0, 800, 0, 0),
                                        line(100, 100, 200, 100), line(200, 100, 100, 100)};
  std::vector<outline_segment> c = chain_outline_segments(drawn);
  ASSERT_EQ(c.size(), drawn.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].x0, drawn[i].x0) << i;
    EXPECT_EQ(c[i].y1, drawn[i].y1) << i;
  }
}

// Ends a thousandth apart, as rounding leaves them, join; a reversed arc turns its direction.
TEST(OutlineChains, NearEndsJoinAndArcsTurnRound) {
  outline_segment arc{1000, 0, 0, 1000, true, false, 0, 0};  // counter-clockwise from +x to +y
  std::vector<outline_segment> quarter = {line(0, 0, 1001, 1), line(0, 1000, 0, 0), arc};
  std::vector<outline_segment> c = chain_outline_segments(quarter);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[1].x0, 1001);  // the arc's start moved onto the line's end
  EXPECT_EQ(c[1].y0, 1);
  EXPECT_TRUE(c[1].arc);
  EXPECT_FALSE(c[1].clockwise);
  EXPECT_TRUE(one_closed_chain(c));
  std::vector<outline_segment> other_way = {line(0, 0, 0, 1000), arc, line(1000, 0, 0, 0)};
  c = chain_outline_segments(other_way);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_TRUE(one_closed_chain(c));
  EXPECT_TRUE(c[1].clockwise);  // drawn from +y back to +x
}
