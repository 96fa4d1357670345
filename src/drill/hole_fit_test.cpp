// The fit of holes read by the undeclared default to the box of their board's films.
#include "drill/hole_fit.h"

#include <gtest/gtest.h>

namespace {

film_box box(std::int64_t xmin, std::int64_t ymin, std::int64_t xmax, std::int64_t ymax) {
  film_box b;
  b.xmin = xmin;
  b.ymin = ymin;
  b.xmax = xmax;
  b.ymax = ymax;
  return b;
}

default_read_points points(std::int64_t xmin, std::int64_t ymin, std::int64_t xmax,
                           std::int64_t ymax) {
  default_read_points p;
  p.x.add(xmin);
  p.x.add(xmax);
  p.y.add(ymin);
  p.y.add(ymax);
  return p;
}

}  // namespace

// A board 1000 by 601 wide: its box grows by 500 on every side, in both directions.
TEST(HoleFit, BoxGrownByHalfItsLongerSide) {
  const film_box board = box(0, 0, 1000, 601);
  struct row {
    default_read_points holes;
    bool fits;
  };
  const row rows[] = {
      {points(0, 0, 1000, 601), true},
      {points(-500, -500, 1500, 1101), true},
      {points(-501, 0, 0, 0), false},
      {points(0, 0, 1501, 0), false},
      {points(0, -501, 0, 0), false},
      {points(0, 0, 0, 1102), false},
      // thousandths read as ten-thousandths and the other way round
      {points(0, 0, 10000, 6010), false},
  };
  for (const row& r : rows)
    EXPECT_EQ(fits_board_films(r.holes, board), r.fits)
        << r.holes.x.min << "," << r.holes.y.min << " " << r.holes.x.max << "," << r.holes.y.max;
}

// An odd longer side grows the box by an exact half; a single point does not grow it.
TEST(HoleFit, OddSidesAndPoints) {
  EXPECT_TRUE(fits_board_films(points(-1, 0, 0, 0), box(0, 0, 3, 0)));   // 1.5 beyond
  EXPECT_FALSE(fits_board_films(points(-2, 0, 0, 0), box(0, 0, 3, 0)));
  EXPECT_TRUE(fits_board_films(points(100, 100, 100, 100), box(100, 100, 100, 100)));
  EXPECT_FALSE(fits_board_films(points(101, 100, 101, 100), box(100, 100, 100, 100)));
}

// No film coordinate: nothing to check against. No default-read coordinate: nothing to check.
TEST(HoleFit, EmptyBoxesAndNoPoints) {
  EXPECT_TRUE(fits_board_films(points(-9000000, 0, 9000000, 0), film_box{}));
  EXPECT_TRUE(fits_board_films(default_read_points{}, box(0, 0, 10, 10)));
  default_read_points only_x;
  only_x.x.add(99);
  EXPECT_FALSE(fits_board_films(only_x, box(0, 0, 10, 10)));
  default_read_points only_y;
  only_y.y.add(5);
  EXPECT_TRUE(fits_board_films(only_y, box(0, 0, 10, 10)));
  // sums beyond 64 bits do not wrap
  EXPECT_FALSE(fits_board_films(points(0, 0, INT64_MAX, 0), box(0, 0, 10, 10)));
  EXPECT_FALSE(fits_board_films(points(INT64_MIN, 0, 0, 0), box(0, 0, 10, 10)));
  EXPECT_TRUE(fits_board_films(points(INT64_MIN, 0, INT64_MAX, 0), box(INT64_MIN, 0, INT64_MAX, 0)));
}
