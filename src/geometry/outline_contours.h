// A board's outline as closed contours: the drawn segments of its edge film chained end to
// end, arcs replaced by chords, the outer contour told from the cut-outs inside it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board_scan/outline_path.h"
#include "lengths/film_box.h"

/// A point of a contour in thousandths of an inch. The ends of the drawn segments are whole
/// thousandths; the points that an arc's chords add fall between them, so they keep fractions.
struct contour_point {
  double x = 0;
  double y = 0;
};

/// The points of a contour in drawing order; a closed one joins its last point to its first,
/// which is not repeated.
using contour = std::vector<contour_point>;

/// The largest distance, in thousandths of an inch, between an arc and the chords that stand
/// for it.
constexpr double arc_chord_tolerance = 0.1;

/// How far apart, in thousandths of an inch on each axis, two segment ends may lie and still
/// be taken as one point: the rounding of a film's coordinates to whole thousandths.
constexpr std::int64_t contour_join_tolerance = 1;

/// How far apart, in thousandths of an inch, the distances of an arc's two ends from its centre
/// may lie: the rounding of its ends and its centre to whole thousandths, with room to spare.
/// An arc whose ends lie farther apart from its centre is no circle's arc (a film whose I and
/// J were written in other decimals than its X and Y) and has no shape to mill along.
constexpr double arc_radius_tolerance = 5;

/// Whether the ends of arc `s` lie within `arc_radius_tolerance` of one distance from its
/// centre; true for a straight segment. `unit` as for `append_segment_points`.
bool arc_keeps_radius(const outline_segment& s, std::int64_t unit = 1);

/// Appends to `points` the points of segment `s` after its start, up to its end: the end alone
/// for a straight segment, the chord ends of an arc within `arc_chord_tolerance` of it. An arc
/// whose ends are one point is a whole circle.
void append_segment_points(const outline_segment& s, contour& points, std::int64_t unit = 1);

/// The box around the arcs among `segments`, every point of their chords rounded to whole
/// thousandths: where an arc bulges past its ends (a board drawn as one whole circle), the
/// box of its ends' X and Y words falls short of it. Empty when no segment is an arc.
film_box arcs_box(const std::vector<outline_segment>& segments);

/// The most chords that the arcs of one outline may take in all: a board of a hundred round
/// corners of an inch or a dozen circles of ten inches needs a tenth of them; the milled path's
/// polygon operations grow with the square of the points they meet.
constexpr std::int64_t max_outline_chords = 1 << 16;

/// What keeps an outline's arcs from being read into contours.
enum class arc_fault {
  none,
  /// An arc does not keep its radius (`arc_keeps_radius`).
  radius_not_kept,
  /// The arcs need more than `max_outline_chords` chords.
  too_many_chords,
};

/// A board's outline read into contours.
struct board_outline {
  /// Every chain of segments that closes; `outer` indexes the one that holds the others.
  std::vector<contour> closed;
  /// For each closed contour, how many of the others hold it: 0 for the outer contour and any
  /// contour beside it, 1 for a cut-out, 2 for an island inside a cut-out, and so on.
  std::vector<int> depth;
  /// The contour of the largest area.
  std::size_t outer = 0;
  /// The chains that do not close (slots drawn as single lines), inside the outer contour.
  std::vector<contour> open;
  /// False when the film has no closed contour, or a chain that does not close reaches
  /// outside the largest closed one: its outer contour does not close.
  bool outer_closed = false;
  /// What is wrong with the outline's arcs, if anything; an outline with such arcs is not read
  /// into contours.
  arc_fault arcs = arc_fault::none;
};

/// The contours of an edge film's segments. Segments that repeat one drawn before them (either
/// way round) and straight segments of no length are passed over; ends within
/// `contour_join_tolerance` join.
/// `unit` is the segments' length of one thousandth of an inch (25 400 for nanometres), by
/// which both tolerances scale.
board_outline outline_contours(const std::vector<outline_segment>& segments, std::int64_t unit = 1);

/// The signed area of a closed contour, positive when it runs counter-clockwise.
double contour_area(const contour& c);

/// Whether point `p` lies strictly inside closed contour `c` (even-odd rule).
bool contour_holds(const contour& c, contour_point p);

/// The outline turned by `quarter_turns` counter-clockwise about the film origin, then moved
/// by `dx`, `dy`, as a placement puts the board on the panel.
board_outline placed_outline(const board_outline& outline, int quarter_turns, double dx,
                             double dy);

/// The refusal of a board whose outline film `file` has arcs with `fault` (not `none`).
std::string arc_fault_message(arc_fault fault, const std::string& board_name,
                              const std::string& file);

/// The refusal of a board whose outline's outer contour does not close.
std::string outline_not_closed_message(const std::string& board_name);
