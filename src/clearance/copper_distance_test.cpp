// The copper of a panel film read into pieces, each owned by the section of the film it stands
// in, and its distances to lines, holes and boxes, checked against hand-worked values.
#include "clearance/copper_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "clearance/copper_index.h"

namespace {

constexpr double mil = 25400;

// A panel film as the tool writes it: two placements' sections, a clear flash, the fiducials.
const char* const panel_film =
    "G04 a panel film of two placements, in the tool's own form*\n"
    "%FSLAX53Y53*MOIN*%\n"
    "%ADD10C,0.020*%\n"
    "%ADD11R,0.040X0.020*%\n"
    "G04 merging a/top.gbr at 0,0 *\n"
    "D10*\nX100Y100D03*\n"
    "D11*\nX500Y100D03*\n"
    "G04 merging b/top.gbr at 1000,0 *\n"
    "D10*\nX1000Y0D02*\nX1200Y0D01*\n"
    "%LPC*%\nX300Y300D03*\n%LPD*%\n"
    "G04 fiducials *\nX50Y-50D03*\n"
    "G36*\nX2000Y0D02*\nX2100Y0D01*\nX2100Y100D01*\nX2000Y100D01*\nX2000Y0D01*\n"
    "G37*\n"
    "M02*\n";

copper_film read_panel_film() {
  std::istringstream in(panel_film);
  return read_copper_film(in, length_unit::inch, {0, 2});
}

clear_target line_x(double x) { return {{x * mil, -1000 * mil}, {x * mil, 1000 * mil}, 0}; }
clear_target hole(double x, double y, double r) { return {{x * mil, y * mil}, {x * mil, y * mil}, r * mil}; }

TEST(CopperPieces, OwnedByTheirSectionClearOnesLeftOut) {
  copper_film f = read_panel_film();
  ASSERT_EQ(f.refusal, "");
  ASSERT_EQ(f.pieces.size(), 5u);
  EXPECT_EQ(f.pieces[0].owner, 0);  // the first merging comment: placement 0
  EXPECT_FALSE(f.pieces[0].polygon);
  EXPECT_NEAR(f.pieces[0].radius, 10 * mil, 0.01);  // the aperture's size is a float
  EXPECT_EQ(f.pieces[1].owner, 0);
  EXPECT_TRUE(f.pieces[1].polygon);
  EXPECT_EQ(f.pieces[2].owner, 2);  // the second: the placement the list names second
  EXPECT_EQ(f.pieces[3].owner, owner_fiducials);
  EXPECT_EQ(f.pieces[4].owner, owner_fiducials);
  EXPECT_EQ(f.pieces[4].count, 1u);  // a region: one ring
}

// Objects whose box (their aperture's reach counted, an arc's whole circle) lies outside what
// the check wants are not kept; those that reach into it are, wherever their ends lie.
TEST(CopperPieces, ObjectsFarFromEverythingMeasuredAreNotKept) {
  const char* const film =
      "G04 a round flash, a rectangle, and an arc whose ends lie far from its bulge*\n"
      "%FSLAX53Y53*MOIN*%\n%ADD10C,0.020*%\n%ADD11R,0.040X0.020*%\n"
      "G04 merging a/top.gbr at 0,0 *\n"
      "D10*\nX100Y100D03*\nD11*\nX500Y100D03*\n"
      "D10*\nG75*\nX3000Y0D02*\nG03X3000Y0I-1000J0D01*\nM02*\n";
  auto kept = [&](nm_box zone) {
    std::istringstream in(film);
    return read_copper_film(in, length_unit::inch, {0}, [&](const nm_box& b) {
      return b.xmax >= zone.xmin && b.xmin <= zone.xmax && b.ymax >= zone.ymin &&
             b.ymin <= zone.ymax;
    });
  };
  // Near the rectangle's right side only (it reaches to x = 520, the round flash to 110).
  copper_film near_rectangle = kept({515 * mil, 0, 530 * mil, 200 * mil});
  ASSERT_EQ(near_rectangle.pieces.size(), 1u);
  EXPECT_TRUE(near_rectangle.pieces[0].polygon);
  // The reach of the round flash counts: 5 mil beyond its centre's box.
  EXPECT_EQ(kept({105 * mil, 95 * mil, 108 * mil, 96 * mil}).pieces.size(), 1u);
  EXPECT_EQ(kept({111 * mil, 95 * mil, 112 * mil, 96 * mil}).pieces.size(), 0u);
  // The whole circle about (2000,0), radius 1000: its far side at x = 1000 is kept.
  copper_film arc = kept({990 * mil, -10 * mil, 1000 * mil, 10 * mil});
  EXPECT_FALSE(arc.pieces.empty());
  for (const copper_piece& p : arc.pieces) EXPECT_FALSE(p.polygon);
}

TEST(CopperDistance, HandWorkedDistancesAndPlaces) {
  copper_film f = read_panel_film();
  ASSERT_EQ(f.pieces.size(), 5u);
  struct row {
    const char* why;
    std::size_t piece;
    clear_target target;
    double distance, x, y;  // thousandths of an inch; a place along a parallel edge: NAN
  } rows[] = {
      {"round flash to a line", 0, line_x(130), 20, 110, 100},
      {"round flash to a line through it", 0, line_x(95), 0, 95, 100},
      {"rectangle to a line", 1, line_x(550), 30, 520, NAN},
      {"rectangle to a line through it", 1, line_x(500), 0, 500, 90},
      {"rectangle to a hole inside it", 1, hole(500, 100, 5), 0, 500, 100},
      {"rectangle to a hole above it", 1, hole(500, 150, 10), 30, 500, 110},
      {"draw to a hole beside it", 2, hole(1100, 50, 10), 30, 1100, 10},
      {"draw to a hole that overlaps it", 2, hole(1100, 15, 10), 0, 1100, 10},
      {"draw to a hole past its round end", 2, hole(1250, 0, 10), 30, 1210, 0},
      {"region to a line beside it", 4, line_x(2130), 30, 2100, NAN},
      {"region to a hole below it", 4, hole(2050, -20, 5), 15, 2050, 0},
      {"region to a hole inside it", 4, hole(2020, 50, 5), 0, 2020, 50},
  };
  for (const row& r : rows) {
    nearest_approach a = copper_to_target(f, f.pieces[r.piece], r.target);
    EXPECT_NEAR(a.distance / mil, r.distance, 1e-6) << r.why;  // within 0.03 nm
    if (r.distance > 0) {
      EXPECT_NEAR(a.at.x / mil, r.x, 1e-6) << r.why;
      if (!std::isnan(r.y)) {
        EXPECT_NEAR(a.at.y / mil, r.y, 1e-6) << r.why;
      }
    }
  }
}

TEST(CopperDistance, MarksToMarksAndToBoxes) {
  EXPECT_NEAR(target_to_target(hole(0, 0, 10), hole(100, 0, 20)).distance / mil, 70, 1e-9);
  EXPECT_EQ(target_to_target(hole(0, 0, 10), hole(25, 0, 20)).distance, 0);
  nm_box box{0, 0, 100 * mil, 100 * mil};
  nearest_approach a = target_to_box(hole(-50, 50, 10), box);
  EXPECT_NEAR(a.distance / mil, 40, 1e-9);
  EXPECT_NEAR(a.at.x / mil, -40, 1e-9);
  EXPECT_NEAR(a.at.y / mil, 50, 1e-9);
  // Diagonally off a corner.
  EXPECT_NEAR(target_to_box(hole(-30, -40, 10), box).distance / mil, 40, 1e-9);
  EXPECT_EQ(target_to_box(hole(50, 50, 1), box).distance, 0);
}

TEST(CopperIndex, FindsThePiecesNearABoxOnly) {
  copper_film f = read_panel_film();
  copper_index index(f);
  std::vector<std::uint32_t> found;
  index.near({480 * mil, 0, 560 * mil, 200 * mil}, [&](std::uint32_t k) { found.push_back(k); });
  EXPECT_EQ(found, std::vector<std::uint32_t>{1});
  found.clear();
  index.near({5000 * mil, 5000 * mil, 6000 * mil, 6000 * mil},
             [&](std::uint32_t k) { found.push_back(k); });
  EXPECT_TRUE(found.empty());
}

}  // namespace
