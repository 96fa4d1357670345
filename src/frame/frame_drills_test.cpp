// The frame's tooling holes in the unplated panel drill table: in thousandths of an inch, or
// in the unit and decimals of the job's panel format, with the diameter that decides the tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_drills.h"
#include "job/model.h"

namespace {

// The holes and the tool's diameters after add_tooling_holes in a frame of 200 along X around
// a box of 2 by 1.6 inches, holes of 0.125 inch at 100 from the rails' ends.
struct tooling {
  std::vector<hit> holes;
  float dia = 0;
  std::int64_t size = 0;
};

tooling add_in(const char* unit, const char* digits) {
  job j;
  j.set_output("panel");
  j.panel_board.add_layer("npth", "npth.drl");
  if (unit) {
    const std::string* bad = nullptr;
    j.format = *read_panel_format(unit, digits, &bad);
  }
  panel_frame f;
  // The job's lengths are nanometres.
  f.width = 200 * nm_per_mil;
  f.rails = frame_rails::x;
  film_box inner;
  inner.xmin = 0;
  inner.ymin = 0;
  inner.xmax = 2000 * nm_per_mil;
  inner.ymax = 1600 * nm_per_mil;
  frame_boards(f, inner);
  j.frame = f;
  j.tooling_holes = tooling_request{125 * nm_per_mil, 100 * nm_per_mil};
  panel_layer& npth = *j.panel_board.find_layer("npth");
  EXPECT_TRUE(add_tooling_holes(j, npth));
  tooling t;
  for (const drill& d : npth.drills) {
    if (d.dia == 0) continue;
    t.holes = d.hits;
    t.dia = d.dia;
    t.size = d.size;
  }
  return t;
}

}  // namespace

// One thousandth of an inch is 25400 units of a 4.6 millimetre panel and 1000 of a 2.6 inch
// panel; 0.125 inch is 3.175 mm.
TEST(ToolingHoles, FollowThePanelFormat) {
  tooling mils = add_in(nullptr, nullptr);
  ASSERT_FALSE(mils.holes.empty());
  EXPECT_EQ(mils.size, 0);
  struct row {
    const char* unit;
    const char* digits;
    std::int64_t per_mil;
    std::int64_t size;
  };
  const row rows[] = {{"mm", "4.6", 25400, 3'175'000'000}, {"inch", "2.6", 1000, 125'000'000},
                      {"inch", "5.3", 1, 125'000'000}};
  for (const row& r : rows) {
    tooling t = add_in(r.unit, r.digits);
    ASSERT_EQ(t.holes.size(), mils.holes.size()) << r.unit << " " << r.digits;
    for (std::size_t i = 0; i < t.holes.size(); ++i) {
      EXPECT_EQ(t.holes[i].x, mils.holes[i].x * r.per_mil) << r.unit << " " << i;
      EXPECT_EQ(t.holes[i].y, mils.holes[i].y * r.per_mil) << r.unit << " " << i;
    }
    EXPECT_EQ(t.size, r.size) << r.unit << " " << r.digits;
    EXPECT_EQ(t.dia, mils.dia) << r.unit << " " << r.digits;
  }
}
