#include "lengths/quarter_turn.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(QuarterTurn, ReadsTheFourAnglesOnly) {
  EXPECT_EQ(quarter_turns_of("0"), 0);
  EXPECT_EQ(quarter_turns_of("90"), 1);
  EXPECT_EQ(quarter_turns_of("180"), 2);
  EXPECT_EQ(quarter_turns_of("270"), 3);
  for (const char* bad : {"45", "360", "-90", "90.0", "+90", "090", "", "ninety", "90 "})
    EXPECT_FALSE(quarter_turns_of(bad)) << bad;
}

// Counter-clockwise, as the Gerber format counts angles: the X axis turns onto the Y axis.
TEST(QuarterTurn, TurnsPointsCounterClockwise) {
  struct row {
    int turns;
    std::int64_t x, y;
  };
  const row rows[] = {{0, 3, 1}, {1, -1, 3}, {2, -3, -1}, {3, 1, -3}};
  for (const row& r : rows) {
    turn_point t = turned(3, 1, r.turns);
    EXPECT_EQ(t.x, r.x) << r.turns;
    EXPECT_EQ(t.y, r.y) << r.turns;
    // Each word of a point lands where the whole point puts it.
    turned_axis from_x = turned_axis_of(true, r.turns);
    turned_axis from_y = turned_axis_of(false, r.turns);
    std::int64_t x_part = from_x.negated ? -3 : 3, y_part = from_y.negated ? -1 : 1;
    EXPECT_EQ(from_x.to_x ? x_part : y_part, r.x) << r.turns;
    EXPECT_EQ(from_x.to_x ? y_part : x_part, r.y) << r.turns;
    EXPECT_NE(from_x.to_x, from_y.to_x);
  }
  // Exact far from the origin, where a turn by a floating angle would round.
  turn_point far = turned(2147483647, -2147483648LL, 1);
  EXPECT_EQ(far.x, 2147483648LL);
  EXPECT_EQ(far.y, 2147483647);
}

TEST(QuarterTurn, TurnsABoxToTheBoxOfItsTurnedCorners) {
  struct row {
    int turns;
    std::int64_t xmin, ymin, xmax, ymax;
  };
  // The box [100, 400] x [-50, 20].
  const row rows[] = {{0, 100, -50, 400, 20},
                      {1, -20, 100, 50, 400},
                      {2, -400, -20, -100, 50},
                      {3, -50, -400, 20, -100}};
  for (const row& r : rows) {
    std::int64_t xmin = 100, ymin = -50, xmax = 400, ymax = 20;
    turn_box(&xmin, &ymin, &xmax, &ymax, r.turns);
    EXPECT_EQ(xmin, r.xmin) << r.turns;
    EXPECT_EQ(ymin, r.ymin) << r.turns;
    EXPECT_EQ(xmax, r.xmax) << r.turns;
    EXPECT_EQ(ymax, r.ymax) << r.turns;
  }
  EXPECT_FALSE(turn_swaps_axes(0));
  EXPECT_TRUE(turn_swaps_axes(1));
  EXPECT_FALSE(turn_swaps_axes(2));
  EXPECT_TRUE(turn_swaps_axes(3));
}

}  // namespace
