// A board's edge film chained into closed contours: arcs as chords, the outer contour and the
// cut-outs, and outlines that do not close.
#include "geometry/outline_contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The largest distance of the points and chord midpoints of `points` from the circle of
// radius `r` about (cx, cy).
double circle_error(const contour& points, double cx, double cy, double r) {
  double worst = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const contour_point& a = points[i];
    const contour_point& b = points[i + 1];
    worst = std::max(worst, std::fabs(std::hypot(a.x - cx, a.y - cy) - r));
    double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    worst = std::max(worst, std::fabs(std::hypot(mx - cx, my - cy) - r));
  }
  return worst;
}

TEST(OutlineContours, ArcChordsStayWithinATenthOfAThousandth) {
  struct row {
    std::int64_t r;
    bool clockwise;
    double quarter_turns;  // how far the arc goes
  } rows[] = {{2, false, 1}, {50, true, 1}, {1000, false, 3}, {40000, true, 2}, {500, false, 4}};
  for (const row& w : rows) {
    outline_segment s;
    s.arc = true;
    s.clockwise = w.clockwise;
    s.x0 = w.r;
    s.y0 = 0;
    double end = (w.clockwise ? -1 : 1) * w.quarter_turns * std::numbers::pi / 2;
    s.x1 = std::llround(w.r * std::cos(end));
    s.y1 = std::llround(w.r * std::sin(end));
    contour points{{double(s.x0), double(s.y0)}};
    append_segment_points(s, points);
    EXPECT_LE(circle_error(points, 0, 0, double(w.r)), arc_chord_tolerance) << w.r;
    EXPECT_EQ(points.back().x, double(s.x1)) << w.r;
    EXPECT_EQ(points.back().y, double(s.y1)) << w.r;
    // The chords go the arc's way round: the signed area swept has the arc's sign.
    double area = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    double expected = (w.clockwise ? -1 : 1) * w.quarter_turns * std::numbers::pi / 4 *
                      double(w.r) * double(w.r);
    EXPECT_NEAR(area / 2, expected, 0.01 * std::fabs(expected) + 1) << w.r;
  }
}

// Films in inch 2.3 unless they say otherwise; each imitates how a board's edge reaches the
// panel from the CAD tools users send.
struct film_row {
  const char* why;
  const char* film;
  bool outer_closed;
  std::size_t closed, open;
  double outer_area;  // of the outer contour, counted positive
  int cutouts;        // closed contours at depth 1
};

TEST(OutlineContours, ChainsTheDrawnSegments) {
  const double pi = std::numbers::pi;
  const film_row rows[] = {
      {"G04 each edge its own line, in no order and either way round, as today's open-source "
       "CAD tool writes them",
       "G04 edge lines drawn one by one*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\n"
       "X1000Y500D02*\nX1000Y0D01*\nX0Y0D02*\nX0Y500D01*\nX0Y0D02*\nX1000Y0D01*\n"
       "X1000Y500D02*\nX0Y500D01*\nM02*\n",
       true, 1, 0, 500000, 0},
      {"G04 one stroke with quarter arcs at the corners, as a common commercial CAD tool draws a "
       "board with round corners",
       "G04 round corners of radius 100*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG75*\n"
       "X100Y0D02*\nG01X900Y0D01*\nG03X1000Y100I0J100D01*\nG01X1000Y400D01*\n"
       "G03X900Y500I-100J0D01*\nG01X100Y500D01*\nG03X0Y400I0J-100D01*\nG01X0Y100D01*\n"
       "G03X100Y0I100J0D01*\nM02*\n",
       true, 1, 0, 500000 - (4 - pi) * 10000, 0},
      {"G04 the same board in pieces, each arc drawn clockwise from its far end",
       "G04 round corners drawn piece by piece*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\n"
       "G75*\nG01X100Y0D02*\nX900Y0D01*\nX900Y500D02*\nX100Y500D01*\nX1000Y100D02*\n"
       "G02X900Y0I-100J0D01*\nX0Y400D02*\nX100Y500I100J0D01*\nG01X1000Y100D02*\n"
       "X1000Y400D01*\nX0Y400D02*\nX0Y100D01*\nX900Y500D02*\nG02X1000Y400I0J-100D01*\n"
       "X100Y0D02*\nX0Y100I0J100D01*\nM02*\n",
       true, 1, 0, 500000 - (4 - pi) * 10000, 0},
      {"G04 a round board: one whole circle",
       "G04 round board of radius 500*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG75*\n"
       "X1000Y500D02*\nG02X1000Y500I-500J0D01*\nM02*\n",
       true, 1, 0, pi * 250000, 0},
      {"G04 a cut-out circle and a slot drawn as one line inside the board",
       "G04 cut-out and slot*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG75*\n"
       "X0Y0D02*\nX1000Y0D01*\nX1000Y1000D01*\nX0Y1000D01*\nX0Y0D01*\n"
       "X700Y500D02*\nG03X700Y500I-200J0D01*\nG01X100Y100D02*\nX100Y300D01*\nM02*\n",
       true, 2, 1, 1000000, 1},
      {"G04 the rectangle drawn twice over, as some tools plot the edge and its copy",
       "G04 drawn twice*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\nX500Y0D01*\n"
       "X500Y500D01*\nX0Y500D01*\nX0Y0D01*\nX0Y500D02*\nX500Y500D01*\nX500Y0D01*\nX0Y0D01*\n"
       "M02*\n",
       true, 1, 0, 250000, 0},
      {"G04 millimetre ends that round one thousandth apart still join",
       "G04 millimetres 4.6, one side ending at 501 thousandths, the next starting at 500*\n"
       "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX25400000Y0D01*\n"
       "X25400000Y12700000D01*\nX0Y12713000D01*\nX0Y12712000D02*\nX0Y0D01*\nM02*\n",
       true, 1, 0, 500000, 0},
      {"G04 one side missing",
       "G04 open outline*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\nX1000Y0D01*\n"
       "X1000Y500D01*\nX0Y500D01*\nM02*\n",
       false, 0, 1, 0, 0},
      {"G04 a gap of two thousandths in the outer contour, a closed cut-out inside it",
       "G04 gap beside a cut-out*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\n"
       "X1000Y0D01*\nX1000Y500D01*\nX0Y500D01*\nX0Y2D01*\nX100Y100D02*\nX200Y100D01*\n"
       "X200Y200D01*\nX100Y100D01*\nM02*\n",
       false, 1, 1, 5000, 0},
      {"G04 nothing drawn", "G04 empty edge film*\n%FSLAX23Y23*MOIN*%\nM02*\n", false, 0, 0, 0, 0},
  };
  for (const film_row& r : rows) {
    board_outline o = outline_contours(read_outline_text(r.film));
    EXPECT_EQ(o.outer_closed, r.outer_closed) << r.why;
    EXPECT_EQ(o.closed.size(), r.closed) << r.why;
    EXPECT_EQ(o.open.size(), r.open) << r.why;
    if (o.closed.empty()) continue;
    EXPECT_NEAR(std::fabs(contour_area(o.closed[o.outer])), r.outer_area, 0.001 * r.outer_area)
        << r.why;
    EXPECT_EQ(o.depth[o.outer], 0) << r.why;
    EXPECT_EQ(std::count(o.depth.begin(), o.depth.end(), 1), r.cutouts) << r.why;
  }
}

TEST(OutlineContours, ChordsOfARoundBoardLieOnItsCircle) {
  board_outline o = outline_contours(read_outline_text(
      "G04 round board of radius 500 about (500, 500), single-quadrant arcs*\n"
      "%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG74*\nX1000Y500D02*\n"
      "G03X500Y1000I500J0D01*\nX0Y500I0J500D01*\nX500Y0I500J0D01*\nX1000Y500I0J500D01*\n"
      "M02*\n"));
  ASSERT_TRUE(o.outer_closed);
  contour ring = o.closed[o.outer];
  ring.push_back(ring.front());
  EXPECT_LE(circle_error(ring, 500, 500, 500), arc_chord_tolerance);
  EXPECT_GT(contour_area(ring), 0);  // counter-clockwise, as drawn
  EXPECT_TRUE(contour_holds(ring, {500, 500}));
  EXPECT_FALSE(contour_holds(ring, {20, 20}));  // the corner of its box is outside
}

TEST(OutlineContours, PlacedAsThePlacementTurnsAndMovesTheBoard) {
  board_outline o = outline_contours(read_outline_text(
      "G04 a 1000 by 500 rectangle*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\n"
      "X1000Y0D01*\nX1000Y500D01*\nX0Y500D01*\nX0Y0D01*\nM02*\n"));
  board_outline p = placed_outline(o, 1, 2000, 3000);
  ASSERT_EQ(p.closed.size(), 1u);
  double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  for (const contour_point& q : p.closed[0]) {
    xmin = std::min(xmin, q.x);
    xmax = std::max(xmax, q.x);
    ymin = std::min(ymin, q.y);
    ymax = std::max(ymax, q.y);
  }
  EXPECT_EQ(xmin, 1500);
  EXPECT_EQ(xmax, 2000);
  EXPECT_EQ(ymin, 3000);
  EXPECT_EQ(ymax, 4000);
  EXPECT_DOUBLE_EQ(contour_area(p.closed[0]), contour_area(o.closed[0]));
}

TEST(OutlineContours, RefusalNamesTheBoard) {
  EXPECT_EQ(outline_not_closed_message("round"), "frame: the outline of board round is not closed");
  EXPECT_EQ(arc_fault_message(arc_fault::radius_not_kept, "round", "./round/edge.gbr"),
            "frame: the outline of board round draws an arc whose ends lie at different "
            "distances from its centre (./round/edge.gbr)");
  EXPECT_EQ(arc_fault_message(arc_fault::too_many_chords, "round", "./round/edge.gbr"),
            "frame: the outline of board round draws arcs too long to follow in 65536 chords "
            "(./round/edge.gbr)");
}

// A half-round board's edge read from its film, in thousandths and in nanometres: an arc whose
// ends lie at one distance from its centre, within the rounding to thousandths, keeps its
// radius; one whose end lies farther (a film whose X and I decimals differ from its Y and J,
// as a hand-edited format statement gives) does not, and the outline says so.
TEST(OutlineContours, ArcsThatDoNotKeepTheirRadius) {
  struct row {
    const char* film;
    bool keeps;
  } rows[] = {
      // A half circle of 0.5 in about (0.5, 0): its ends 0.5 in from the centre.
      {"%FSLAX24Y24*%\n%MOIN*%\nG75*\nX0Y0D02*\nX10000Y0D01*\nG03X0Y0I-5000J0D01*\nM02*\n", true},
      // The same in millimetres of a 4.6 format, its centre 0.04 mm off: its ends lie 12.66
      // and 12.74 mm from it, under 0.005 in apart.
      {"%FSLAX46Y46*%\n%MOMM*%\nG75*\nX0Y0D02*\nX25400000Y0D01*\n"
       "G03X0Y0I-12660000J0D01*\nM02*\n", true},
      // Its centre 0.07 mm off: its ends lie 0.14 mm (0.0055 in) apart in their distances.
      {"%FSLAX46Y46*%\n%MOMM*%\nG75*\nX0Y0D02*\nX25400000Y0D01*\n"
       "G03X0Y0I-12630000J0D01*\nM02*\n", false},
      // A 1 x 0.5 in rectangle's corner rounded by a quarter arc of 0.1 in, in 2.3 format.
      {"%FSLAX23Y23*%\n%MOIN*%\nX0Y0D02*\nX1000Y0D01*\nX1000Y400D01*\nG03X900Y500I-100J0D01*\n"
       "G01X0Y500D01*\nX0Y0D01*\nM02*\n", true},
      // Its centre 0.01 in off: the ends lie about 0.1 and 0.11 in from it.
      {"%FSLAX23Y23*%\n%MOIN*%\nX0Y0D02*\nX1000Y0D01*\nX1000Y400D01*\nG03X900Y500I-100J-10D01*\n"
       "G01X0Y500D01*\nX0Y0D01*\nM02*\n", false},
      // X and I in 2 decimals, Y and J in 6: the arc from (10 mm, 0) about (0, 0) to a point
      // 100 mm up spirals out tenfold.
      {"%FSLAX92Y46*%\n%MOMM*%\nG75*\nX0Y0D02*\nX1000Y0D01*\nG03X0Y100000000I-1000J0D01*\n"
       "G01X0Y0D01*\nM02*\n", false},
  };
  for (const row& w : rows) {
    for (bool nanometres : {false, true}) {
      const std::vector<outline_segment> segments = read_outline_text(w.film, nanometres);
      const board_outline o = outline_contours(segments, nanometres ? 25400 : 1);
      EXPECT_EQ(o.arcs, w.keeps ? arc_fault::none : arc_fault::radius_not_kept)
          << w.film << (nanometres ? " in nanometres" : "");
      EXPECT_EQ(o.outer_closed, w.keeps) << w.film;
      EXPECT_EQ(o.closed.size(), w.keeps ? 1u : 0u) << w.film;
    }
  }
  outline_segment line{0, 0, 100, 0};
  EXPECT_TRUE(arc_keeps_radius(line));
}

// The chords of an outline's arcs are counted before the contours are made: a whole circle of
// 2.5 km radius needs more than the outline's share; one of 1.5 km, and fifty circles of ten
// inches side by side, fit, a hundred do not.
TEST(OutlineContours, ArcsOfTooManyChordsLeaveTheOutlineUnread) {
  auto circle = [](std::int64_t cx, std::int64_t r) {
    outline_segment s{cx + r, 0, cx + r, 0};
    s.arc = true;
    s.cx = cx;
    return s;
  };
  const std::int64_t inch = 1000, km = 39370079;
  EXPECT_EQ(outline_contours({circle(0, 5 * km / 2)}).arcs, arc_fault::too_many_chords);
  EXPECT_EQ(outline_contours({circle(0, 5 * km / 2)}).closed.size(), 0u);
  EXPECT_EQ(outline_contours({circle(0, 3 * km / 2)}).arcs, arc_fault::none);
  EXPECT_EQ(outline_contours({circle(0, 3 * km / 2)}).closed.size(), 1u);
  std::vector<outline_segment> circles;
  for (int k = 0; k < 50; ++k) circles.push_back(circle(k * 30 * inch, 10 * inch));
  EXPECT_EQ(outline_contours(circles).arcs, arc_fault::none);
  EXPECT_EQ(outline_contours(circles).closed.size(), 50u);
  // Each circle once more, the other way round, counts once.
  for (int k = 0; k < 50; ++k) circles.push_back(reversed_segment(circles[std::size_t(k)]));
  EXPECT_EQ(outline_contours(circles).arcs, arc_fault::none);
  for (int k = 50; k < 100; ++k) circles.push_back(circle(k * 30 * inch, 10 * inch));
  EXPECT_EQ(outline_contours(circles).arcs, arc_fault::too_many_chords);
  // In nanometres the same lengths need the same chords.
  EXPECT_EQ(outline_contours({circle(0, 5 * km / 2 * 25400)}, 25400).arcs, arc_fault::too_many_chords);
  EXPECT_EQ(outline_contours({circle(0, 3 * km / 2 * 25400)}, 25400).arcs, arc_fault::none);
}

}  // namespace

namespace {

// A whole circle bulges to its full radius on every side; a half circle above its chord only
// upward; straight segments add nothing, their ends being X and Y words already.
TEST(ArcsBox, TheBulgeOfEveryArc) {
  auto box_of = [](const char* film) { return arcs_box(read_outline_text(film)); };
  film_box circle = box_of("%FSLAX23Y23*MOIN*%\nD10*\nG75*\nX900Y300D02*\nG03X900Y300I-300J0D01*\nM02*\n");
  EXPECT_EQ(std::vector<std::int64_t>({circle.xmin, circle.ymin, circle.xmax, circle.ymax}),
            std::vector<std::int64_t>({300, 0, 900, 600}));
  film_box half = box_of("%FSLAX23Y23*MOIN*%\nD10*\nG75*\nX1000Y0D02*\nG03X-1000Y0I-1000J0D01*\nM02*\n");
  EXPECT_EQ(std::vector<std::int64_t>({half.xmin, half.ymin, half.xmax, half.ymax}),
            std::vector<std::int64_t>({-1000, 0, 1000, 1000}));
  EXPECT_TRUE(box_of("%FSLAX23Y23*MOIN*%\nD10*\nX0Y0D02*\nX1000Y500D01*\nM02*\n").empty());
}

}  // namespace
