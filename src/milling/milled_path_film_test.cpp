// The milled path's blocks on the outline film, in the panel's unit and decimals.
#include "milling/milled_path_film.h"

#include <gtest/gtest.h>

namespace {

TEST(MilledPathFilm, LengthsInThePanelsUnit) {
  struct row {
    double mils;
    length_unit unit;
    int decimals;
    std::int64_t length;
  } rows[] = {
      {1000, length_unit::inch, 3, 1000}, {293.94, length_unit::inch, 3, 294},
      {-0.5, length_unit::inch, 3, -1},   {293.94, length_unit::inch, 4, 2939},
      {1000, length_unit::mm, 3, 25400},  {1.5, length_unit::mm, 6, 38100},
  };
  for (const row& r : rows) {
    panel_format f;
    f.unit = r.unit;
    f.decimals = r.decimals;
    EXPECT_EQ(panel_length(r.mils * 25400, f), r.length) << r.mils;  // nanometres
  }
}

TEST(MilledPathFilm, ClosedContoursAndOpenChains) {
  milled_path path;
  path.rings = {{{0, 0}, {1000, 0}, {1000, 0.2}, {1000, 500}, {0, 500}},
                {{100, 100}, {100.4, 100.3}}};  // the second is one point at this resolution
  path.open = {{{200, 200}, {200, 300}}};
  // Given in thousandths, the path is in nanometres.
  for (auto* set : {&path.rings, &path.open})
    for (contour& c : *set)
      for (contour_point& p : c) p = {p.x * 25400, p.y * 25400};
  EXPECT_EQ(milled_path_draws(path, panel_format{}),
            "G01*\n"
            "X0Y0D02*\nX1000Y0D01*\nX1000Y500D01*\nX0Y500D01*\nX0Y0D01*\n"
            "X200Y200D02*\nX200Y300D01*\n");
}

}  // namespace
