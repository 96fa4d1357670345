#include "picture/film_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// What a film made: each polarity run's objects, with their area and the box around them.
struct collected : shape_sink {
  struct run {
    bool dark = true;
    int objects = 0;
    double area = 0;
  };
  std::vector<run> runs{run{}};
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  void polarity(bool dark) override { runs.push_back({dark, 0, 0}); }
  void shape(const film_shape& s) override {
    ++runs.back().objects;
    for (const shape_contour& c : s.contours) {
      runs.back().area += contour_signed_area(c);
      for (shape_point p : contour_points(c, 1e-6)) {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
      }
    }
  }
  double area() const {
    double a = 0;
    for (const run& r : runs) a += r.area;
    return a;
  }
};

// The area of a circle of radius `r` within `h` of a line through its centre.
double strip(double r, double h) { return 2 * (h * std::sqrt(r * r - h * h) + r * r * std::asin(h / r)); }

// A film in inches with four decimals (2.4), the blocks given after its head.
film_shape_reading read(const std::string& blocks, collected& out) {
  std::istringstream in("G04 written by hand for the picture's tests*\n%FSLAX24Y24*%\n%MOIN*%\n" +
                        blocks + "M02*\n");
  return read_film_shapes(in, out);
}

TEST(FilmShapes, EveryApertureKindFlashesItsArea) {
  const struct {
    const char* why;
    const char* definitions;
    double area;
  } rows[] = {
      {"circle", "%ADD10C,0.1*%", pi * 0.05 * 0.05},
      {"rectangle", "%ADD10R,0.1X0.05*%", 0.005},
      {"obround: a rectangle and two half circles", "%ADD10O,0.1X0.05*%",
       0.05 * 0.05 + pi * 0.025 * 0.025},
      {"upright obround", "%ADD10O,0.05X0.1*%", 0.05 * 0.05 + pi * 0.025 * 0.025},
      {"square polygon: half its circle's diameter squared", "%ADD10P,0.1X4*%", 0.005},
      {"circle with a round hole", "%ADD10C,0.1X0.04*%", pi * (0.0025 - 0.0004)},
      {"rectangle with a rectangular hole", "%ADD10R,0.1X0.1X0.02X0.04*%", 0.01 - 0.0008},
      {"polygon with a rotation and a hole", "%ADD10P,0.1X4X45X0.02*%", 0.005 - pi * 0.0001},
      {"macro circle with a circle of exposure off inside", "%AMR*1,1,0.1,0,0*1,0,0.04,0,0*%%ADD10R*%",
       pi * (0.0025 - 0.0004)},
      {"macro expressions: $3 = $1 x 2, parentheses, division",
       "%AMX*$3=$1x2*21,1,$3,($2+0.01)/2,0,0,0*%%ADD10X,0.05X0.03*%", 0.1 * 0.02},
      {"macro vector line of length 0.2 and width 0.01", "%AMV*20,1,0.01,-0.1,0,0.1,0,30*%%ADD10V*%",
       0.002},
      {"macro outline, a square turned by 45 degrees", "%AMO*4,1,4,0,0,0.1,0,0.1,0.1,0,0.1,0,0,45*%%ADD10O*%",
       0.01},
      {"macro polygon: a hexagon of diameter 0.1", "%AMP*5,1,6,0,0,0.1,0*%%ADD10P*%",
       3 * std::sqrt(3.0) / 2 * 0.0025},
      {"macro thermal: the ring less the two strips of its gaps", "%AMT*7,0,0,0.1,0.06,0.01,0*%%ADD10T*%",
       pi * (0.0025 - 0.0009) - 2 * (strip(0.05, 0.005) - strip(0.03, 0.005))},
      {"macro moiré: three rings and the cross hairs outside them",
       "%AMM*6,0,0,0.1,0.01,0.01,3,0.004,0.12,0*%%ADD10M*%", 0},
  };
  for (const auto& r : rows) {
    collected out;
    film_shape_reading got = read(std::string(r.definitions) + "D10*\nX0Y0D03*\n", out);
    EXPECT_EQ(got.refusal, "") << r.why;
    EXPECT_EQ(got.objects, 1u) << r.why;
    if (std::string(r.why).starts_with("macro moiré")) {
      // The cross hairs cross the rings and the gaps: only lower and upper bounds are simple.
      EXPECT_GT(out.area(), pi * (0.0025 - 0.0016 + 0.0009 - 0.0004 + 0.0001)) << r.why;
      EXPECT_LT(out.area(), pi * 0.0025 + 2 * 0.12 * 0.004) << r.why;
      EXPECT_NEAR(out.xmax, 0.06, 1e-6) << r.why;
      continue;
    }
    EXPECT_NEAR(out.area(), r.area, r.area * 1e-4) << r.why;
  }
}

TEST(FilmShapes, MacroRotationTurnsAboutTheApertureOrigin) {
  // A centre line 0.1 by 0.02 at 0.1, 0, turned a quarter: it stands above the origin.
  collected out;
  EXPECT_EQ(read("%AMC*21,1,0.1,0.02,0.1,0,90*%%ADD10C*%D10*\nX10000Y0D03*\n", out).refusal, "");
  EXPECT_NEAR(out.xmin, 0.99, 1e-9);
  EXPECT_NEAR(out.xmax, 1.01, 1e-9);
  EXPECT_NEAR(out.ymin, 0.05, 1e-9);
  EXPECT_NEAR(out.ymax, 0.15, 1e-9);
}

TEST(FilmShapes, DrawsSweepTheirAperture) {
  const struct {
    const char* why;
    const char* blocks;
    double area;
  } rows[] = {
      {"round aperture: a band with round ends", "%ADD10C,0.02*%D10*\nX0Y0D02*\nX1000Y0D01*\n",
       0.1 * 0.02 + pi * 0.0001},
      {"draw of no length: a dot", "%ADD10C,0.02*%D10*\nX0Y0D02*\nX0Y0D01*\n", pi * 0.0001},
      {"rectangle along a diagonal: its area and the sides it sweeps",
       "%ADD10R,0.02X0.01*%D10*\nX0Y0D02*\nX1000Y1000D01*\n", 0.0002 + 0.1 * 0.01 + 0.1 * 0.02},
      {"half a turn counter-clockwise in the multi-quadrant mode",
       "%ADD10C,0.02*%D10*\nG75*\nX0Y0D02*\nG03X1000Y0I500J0D01*\n",
       pi / 2 * (0.06 * 0.06 - 0.04 * 0.04) + pi * 0.0001},
      {"a whole circle: a ring", "%ADD10C,0.02*%D10*\nG75*\nX1000Y0D02*\nG02X1000Y0I-500J0D01*\n",
       pi * (0.06 * 0.06 - 0.04 * 0.04)},
      {"obround along its length: a longer obround",
       "%ADD10O,0.06X0.02*%D10*\nX0Y0D02*\nX1000Y0D01*\n", 0.14 * 0.02 + pi * 0.0001},
      {"obround across: the parallelogram of its middle line and the draw, rounded",
       "%ADD10O,0.02X0.06*%D10*\nX0Y0D02*\nX1000Y0D01*\n",
       0.1 * 0.04 + 2 * (0.1 + 0.04) * 0.01 + pi * 0.0001},
      {"rectangle drawn down to the left, and up to the left",
       "%ADD10R,0.02X0.01*%D10*\nX1000Y1000D02*\nX0Y0D01*\nX1000Y1000D02*\nX2000Y0D01*\n",
       2 * (0.0002 + 0.1 * 0.01 + 0.1 * 0.02)},
      {"obround drawn down to the left: the parallelogram turned the other way, rounded",
       "%ADD10O,0.02X0.06*%D10*\nX1000Y1000D02*\nX0Y0D01*\n",
       0.04 * 0.1 + 2 * (0.04 + std::sqrt(0.02)) * 0.01 + pi * 0.0001},
      {"obround draw of no length: its flash", "%ADD10O,0.06X0.02*%D10*\nX0Y0D02*\nX0Y0D01*\n",
       0.04 * 0.02 + pi * 0.0001},
      {"round obround draw of no length: a dot", "%ADD10O,0.02X0.02*%D10*\nX0Y0D02*\nX0Y0D01*\n",
       pi * 0.0001},
      {"a macro circle swept as a round aperture is", "%AMC*1,1,0.02,0,0*%%ADD10C*%D10*\nX0Y0D02*\nX1000Y0D01*\n",
       0.1 * 0.02 + pi * 0.0001},
      {"an arc narrower than its aperture", "%ADD10C,0.1*%D10*\nG75*\nX0Y0D02*\nG03X200Y0I100J0D01*\n",
       -1},
  };
  for (const auto& r : rows) {
    collected out;
    EXPECT_EQ(read(r.blocks, out).refusal, "") << r.why;
    if (r.area < 0) {
      // The chords' hulls: a little more than the disc about the arc's middle.
      EXPECT_GT(out.area(), 0) << r.why;
      continue;
    }
    // Round ends drawn as arcs are exact; a macro's, as chords within a quarter of the film's
    // last digit, fall short by a few tenths of a percent.
    EXPECT_NEAR(out.area(), r.area, r.area * 3e-3) << r.why;
  }
}

TEST(FilmShapes, SingleQuadrantArcsTakeTheCentreOfAQuarterTurn) {
  // From 0.1, 0.7 to 0.2, 0.6 with offsets 0.1, 0: the centre is 0.2, 0.7 (not 0, 0.7), a
  // quarter below it on the left; drawn back clockwise (G02) from 0.2, 0.6 with offsets 0, 0.1.
  for (const char* blocks : {"X1000Y7000D02*\nG03X2000Y6000I1000J0D01*\n",
                             "X2000Y6000D02*\nG02X1000Y7000I0J1000D01*\n"}) {
    collected out;
    EXPECT_EQ(read(std::string("%ADD10C,0.01*%D10*\nG74*\n") + blocks, out).refusal, "") << blocks;
    EXPECT_NEAR(out.xmin, 0.095, 1e-6) << blocks;
    EXPECT_NEAR(out.ymin, 0.595, 1e-6) << blocks;
    EXPECT_NEAR(out.xmax, 0.205, 1e-6) << blocks;
    EXPECT_NEAR(out.ymax, 0.705, 1e-6) << blocks;
    EXPECT_NEAR(out.area(), pi / 4 * (0.105 * 0.105 - 0.095 * 0.095) + pi * 0.005 * 0.005, 1e-7)
        << blocks;
  }
}

TEST(FilmShapes, RegionsFillWhicheverWayTheyRun) {
  // A square with a half circle on its right, drawn one way and the other.
  for (const char* blocks :
       {"G36*\nX0Y0D02*\nX2000Y0D01*\nG75*\nG03X2000Y2000I0J1000D01*\nG01*\nX0Y2000D01*\nX0Y0D01*\nG37*\n",
        "G36*\nX0Y0D02*\nX0Y2000D01*\nX2000Y2000D01*\nG75*\nG02X2000Y0I0J-1000D01*\nG01*\nX0Y0D01*\nG37*\n"}) {
    collected out;
    EXPECT_EQ(read(blocks, out).refusal, "") << blocks;
    EXPECT_NEAR(out.area(), 0.04 + pi * 0.01 / 2, 1e-9) << blocks;
    EXPECT_NEAR(out.xmax, 0.3, 1e-6) << blocks;
  }
}

TEST(FilmShapes, PolarityRunsInFilmOrder) {
  collected out;
  EXPECT_EQ(read("%ADD10C,0.1*%%LPD*%D10*\nX0Y0D03*\nX1000Y0D03*\n%LPC*%X0Y0D03*\n%LPD*%"
                 "X0Y0D03*\n",
                 out)
                .refusal,
            "");
  ASSERT_EQ(out.runs.size(), 3u);
  EXPECT_TRUE(out.runs[0].dark);
  EXPECT_EQ(out.runs[0].objects, 2);
  EXPECT_FALSE(out.runs[1].dark);
  EXPECT_EQ(out.runs[1].objects, 1);
  EXPECT_TRUE(out.runs[2].dark);
}

TEST(FilmShapes, CoordinatesWithTrailingZerosOmitted) {
  // FSTAX24Y24: "X015" is 1.5 inches, "Y2" 20 inches.
  std::istringstream in("%FSTAX24Y24*%\n%MOIN*%\n%ADD10R,0.1X0.1*%D10*\nX015Y2D03*\nM02*\n");
  collected out;
  EXPECT_EQ(read_film_shapes(in, out).refusal, "");
  EXPECT_NEAR(out.xmin, 1.45, 1e-9);
  EXPECT_NEAR(out.ymin, 19.95, 1e-9);
}

TEST(FilmShapes, WhatCannotBeDrawnIsRefusedByName) {
  const struct {
    const char* blocks;
    const char* refusal;
  } rows[] = {
      {"G91*\n", "incremental coordinates are not drawn"},
      {"D11*\n", "aperture D11 selected but not defined"},
      {"%AMQ*9,1,0.1*%%ADD10Q*%", "macro primitive 9 not known"},
      // A circle of 2.4e8 units, which no panel holds, would be drawn for seconds.
      {"%AMR*1,1,$1+$1,0,0*%%ADD10R,-119380000*%",
       "macro value beyond any panel: 1,1,$1+$1,0,0"},
      // A round aperture of 1.25 km (a size written without its point) likewise.
      {"%ADD13C,01250000*%", "aperture beyond any panel: ADD13C,01250000"},
      {"%ADD10C,0.1*%D10*\nX0Y0Q5D03*\n", "block not understood: X0Y0Q5D03"},
  };
  for (const auto& r : rows) {
    collected out;
    EXPECT_EQ(read(r.blocks, out).refusal, r.refusal) << r.blocks;
  }
}

}  // namespace

TEST(FilmShapes, AFilmOfMorePointsThanItMayHaveIsRefusedWhereItGoesBeyond) {
  // Three rectangles of four corners each, then a round draw of two: 14 points.
  const std::string film =
      "%FSLAX24Y24*%\n%MOIN*%\n%ADD10R,0.1X0.1*%%ADD11C,0.01*%D10*\nX0Y0D03*\nX1000Y0D03*\n"
      "X2000Y0D03*\nD11*\nX0Y0D02*\nX1000Y1000D01*\nM02*\n";
  const struct {
    std::size_t most;
    const char* refusal;
    int objects;
  } rows[] = {{14, "", 4}, {13, "more than 13 points to draw", 3}, {11, "more than 11 points to draw", 2}};
  for (const auto& r : rows) {
    std::istringstream in(film);
    collected out;
    EXPECT_EQ(read_film_shapes(in, out, r.most).refusal, r.refusal) << r.most;
    EXPECT_EQ(out.runs.back().objects, r.objects) << r.most;
  }
}

// An arc drawn with a rectangle is its chords, each the rectangle swept along it: within a
// quarter of the film's last digit, or of the coarser step the sink draws on, with as many
// chords as that takes and an area that stays the swept ring's.
TEST(FilmShapes, ChordsOfAnArcFollowTheCoarserOfTheFilmsDigitAndTheSinksStep) {
  const std::string film =
      "G04 an arc drawn with a square aperture, Altium style (2.6 inch), by hand*\n%FSLAX26Y26*%\n"
      "%MOIN*%\n%ADD10R,0.010000X0.010000*%\nD10*\nG75*\nX100000Y0D02*\n"
      "G03X-100000Y0I-100000J0D01*\nM02*\n";
  // A chord of a radius r within t of its arc turns 2 acos(1 - t / r): half a turn of 0.1 in
  // within 0.00000025 in is 703 chords, within 0.000025 in 71, within 0.00025 in 23.
  const struct {
    double step;
    int chords;
  } rows[] = {{0, 703}, {1e-6, 703}, {1e-4, 71}, {1e-3, 23}};
  for (const auto& row : rows) {
    std::istringstream in(film);
    collected out;
    film_shape_reading r = read_film_shapes(in, out, most_film_points, row.step);
    SCOPED_TRACE(row.step);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(out.runs[0].objects, row.chords);
    // Half a ring 0.01 in wide about the arc of radius 0.1, the square's corners at the ends
    // counted; the chords' overlaps add to the area, not much.
    EXPECT_GT(out.area(), pi * 0.1 * 0.01 * 0.99);
  }
}
