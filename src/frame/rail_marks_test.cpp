#include "frame/rail_marks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

panel_frame framed(frame_rails rails, std::int64_t width, film_box inner) {
  panel_frame f;
  f.rails = rails;
  f.width = width;
  frame_boards(f, inner);
  return f;
}

// F grows U on the rails' sides only; the marks stand centred in the rails at their distance
// from F's ends, the fiducials in a pattern that a half turn does not map onto itself.
TEST(RailMarks, PlacesOnEachKindOfRails) {
  struct row {
    frame_rails rails;
    film_box outer;
    std::vector<std::pair<std::int64_t, std::int64_t>> fiducials, holes;
  };
  const film_box u{0, 0, 2000, 1600};
  const row rows[] = {
      {frame_rails::x, {0, -200, 2000, 1800},
       {{300, -100}, {1700, -100}, {300, 1700}},
       {{300, -100}, {1700, -100}, {300, 1700}, {1700, 1700}}},
      {frame_rails::all, {-200, -200, 2200, 1800},
       {{100, -100}, {1900, -100}, {100, 1700}},
       {{100, -100}, {1900, -100}, {100, 1700}, {1900, 1700}}},
      {frame_rails::y, {-200, 0, 2200, 1600},
       {{-100, 300}, {-100, 1300}, {2100, 300}},
       {{-100, 300}, {-100, 1300}, {2100, 300}, {2100, 1300}}},
  };
  for (const row& r : rows) {
    panel_frame f = framed(r.rails, 200, u);
    EXPECT_EQ(f.outer.xmin, r.outer.xmin);
    EXPECT_EQ(f.outer.ymin, r.outer.ymin);
    EXPECT_EQ(f.outer.xmax, r.outer.xmax);
    EXPECT_EQ(f.outer.ymax, r.outer.ymax);
    std::vector<rail_mark> fid = fiducial_marks(f, 300), holes = tooling_marks(f, 300);
    ASSERT_EQ(fid.size(), r.fiducials.size());
    ASSERT_EQ(holes.size(), r.holes.size());
    for (std::size_t k = 0; k < fid.size(); ++k) {
      EXPECT_EQ(fid[k].x, r.fiducials[k].first) << k;
      EXPECT_EQ(fid[k].y, r.fiducials[k].second) << k;
    }
    for (std::size_t k = 0; k < holes.size(); ++k) {
      EXPECT_EQ(holes[k].x, r.holes[k].first) << k;
      EXPECT_EQ(holes[k].y, r.holes[k].second) << k;
    }
  }
}

// A mark fits when its whole circle lies inside its rail, edges included.
TEST(RailMarks, FitAndOverlap) {
  panel_frame f = framed(frame_rails::x, 200, {0, 0, 2000, 1600});
  rail_mark m{100, -100, 0};
  EXPECT_TRUE(mark_fits(f, m, 200));   // touches the rail's outer and inner edges
  EXPECT_FALSE(mark_fits(f, m, 201));  // one thousandth too wide
  EXPECT_FALSE(mark_fits(f, {50, -100, 0}, 101));  // beyond F's left end
  EXPECT_TRUE(mark_fits(f, {300, 1700, 1}, 80));
  EXPECT_FALSE(mark_fits(f, {300, 1700, 0}, 80));  // the lower rail does not hold it
  EXPECT_TRUE(marks_overlap({100, -100, 0}, 125, {200, -100, 0}, 80));
  EXPECT_FALSE(marks_overlap({100, -100, 0}, 120, {200, -100, 0}, 80));  // only touching
}

}  // namespace
