// The walk along an edge film, as both of its readers take it: one rectangle of 1.0 by 0.6 in
// written in the styles that CAD tools write edges in gives the same drawn path and the same
// outer contour along the box.
#include "board_scan/edge_walk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board_scan/outline_path.h"
#include "frame/frame_outline.h"

namespace {

std::vector<edge_step> walk(const std::string& film, bool nanometres = false) {
  std::vector<edge_step> steps;
  std::istringstream in(film);
  walk_edge_film(in, nanometres, [&](const edge_step& s, std::uint64_t) { steps.push_back(s); });
  return steps;
}

TEST(EdgeWalk, OneRectangleInEveryStyle) {
  const std::string draws = "X0Y0D02*\nX10000Y0D01*\nX10000Y6000D01*\nX0Y6000D01*\nX0Y0D01*\nM02*\n";
  const struct row {
    const char* why;
    std::string film;
  } rows[] = {
      {"EAGLE's inch 2.4, leading zeros omitted", "%FSLAX24Y24*%\n%MOIN*%\n" + draws},
      {"trailing zeros omitted, as older tools write",
       "%FSTAX24Y24*%\n%MOIN*%\nX0Y0D02*\nX01Y0D01*\nY006D01*\nX0D01*\nY0D01*\nM02*\n"},
      {"KiCad's millimetres 4.6",
       "%FSLAX46Y46*%\n%MOMM*%\nX0Y0D02*\nX25400000Y0D01*\nX25400000Y15240000D01*\n"
       "X0Y15240000D01*\nX0Y0D01*\nM02*\n"},
      {"blanks before the statements' words, numbered blocks and a comment",
       "% FSLAX24Y24*%\n% MOIN*%\nG04 the edge*\nN1X0Y0D02*\nN2X10000Y0D01*\nN3X10000Y6000D01*\n"
       "N4X0Y6000D01*\nN5X0Y0D01*\nM02*\n"},
      {"millimetres by G71 in the data, as older tools state them",
       "%FSLAX33Y33*%\nG71*\nX0Y0D02*\nX25400Y0D01*\nX25400Y15240D01*\nX0Y15240D01*\nX0Y0D01*\nM02*\n"},
  };
  const film_box box{0, 0, 1000, 600};
  for (const row& w : rows) {
    const std::vector<outline_segment> path = read_outline_text(w.film);
    ASSERT_EQ(path.size(), 4u) << w.why;
    const std::int64_t corners[4][2] = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(path[k].x0, corners[k][0]) << w.why << " segment " << k;
      EXPECT_EQ(path[k].y0, corners[k][1]) << w.why << " segment " << k;
      EXPECT_EQ(path[k].x1, corners[(k + 1) % 4][0]) << w.why << " segment " << k;
      EXPECT_EQ(path[k].y1, corners[(k + 1) % 4][1]) << w.why << " segment " << k;
      EXPECT_FALSE(path[k].arc) << w.why;
    }
    EXPECT_TRUE(cut_outer_contour(w.film, box).rectangle) << w.why;
  }
}

// The modes and the offsets of the arcs: each step carries what is in force after its block.
TEST(EdgeWalk, StepsCarryTheModesInForce) {
  const std::vector<edge_step> steps = walk(
      "%FSLAX24Y24*%\n%MOIN*%\nG04 a comment gives no step*\nX1000Y0D02*\nG75*\n"
      "G03X0Y1000I-1000J0D01*\nG36*\nG01X0Y0D01*\nG37*\nG74*\nX20D03*\nM02*\n");
  ASSERT_EQ(steps.size(), 9u);  // M02 is a block too
  EXPECT_TRUE(steps[0].moved);
  EXPECT_EQ(steps[0].draw, 2);
  EXPECT_TRUE(steps[1].multi_quadrant);
  EXPECT_FALSE(steps[1].moved);
  const edge_step& arc = steps[2];
  EXPECT_EQ(arc.interpolation, 3);
  EXPECT_EQ(std::vector<std::int64_t>({arc.x0, arc.y0, arc.x1, arc.y1, arc.i, arc.j}),
            std::vector<std::int64_t>({100, 0, 0, 100, -100, 0}));
  EXPECT_EQ(arc.draw, 1);
  EXPECT_TRUE(steps[3].region);
  EXPECT_EQ(steps[4].interpolation, 1);
  EXPECT_TRUE(steps[4].region);
  EXPECT_FALSE(steps[5].region);
  EXPECT_FALSE(steps[6].multi_quadrant);
  EXPECT_EQ(steps[7].d, 3);
  EXPECT_EQ(steps[7].x1, 2);  // X20 of 2.4 inch
  EXPECT_EQ(steps[7].y1, 0);
  // In nanometres the same film's lengths are exact.
  EXPECT_EQ(walk("%FSLAX24Y24*%\n%MOIN*%\nX5Y10000D02*\nM02*\n", true)[0].x1, 12700);  // half a thousandth
}

}  // namespace
