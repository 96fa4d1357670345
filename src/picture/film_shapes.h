// The shapes that a Gerber film makes: its flashes, draws and regions as filled contours, in
// film order with their polarity, for pictures of the panel and checks of its copper.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "lengths/units.h"

/// A point in the film's unit (inches or millimetres), Y upward.
struct shape_point {
  double x = 0;
  double y = 0;
};

/// One edge of a contour, from the end of the edge before it (or the contour's start) to `to`:
/// straight, or an arc about `centre`.
struct shape_edge {
  shape_edge() = default;
  /// A straight edge.
  shape_edge(shape_point end) : to(end) {}
  /// An arc when `is_arc`.
  shape_edge(shape_point end, bool is_arc, bool ccw, shape_point about)
      : to(end), arc(is_arc), counter_clockwise(ccw), centre(about) {}
  shape_point to;
  bool arc = false;
  bool counter_clockwise = true;
  shape_point centre;
};

/// A closed contour: its start and its edges, the last of which ends at the start.
struct shape_contour {
  shape_point start;
  std::vector<shape_edge> edges;
};

/// One object of the film, an area filled by the non-zero rule: its outer contours run
/// counter-clockwise, the holes inside them clockwise, so that the objects of one polarity run
/// drawn together make their union.
struct film_shape {
  std::vector<shape_contour> contours;
  /// The same area told as the path of a round aperture, where it is one (a circle's flash, a
  /// round aperture's draw), so that a picture may draw it as a stroke with round ends: from
  /// `from` to `to`, straight or along an arc about `centre` (a whole turn when the ends are
  /// one point), `radius` half the aperture's diameter.
  struct round_path {
    shape_point from;
    shape_point to;
    double radius = 0;
    bool arc = false;
    bool counter_clockwise = true;
    shape_point centre;
  };
  std::optional<round_path> stroke;
};

/// Receives a film's objects in film order. Every object comes to `shape` as its contours,
/// unless the sink takes some kinds in a shorter form by overriding `flash`, `stroke` or
/// `rounded`, whose defaults make the contours and hand them to `shape`.
class shape_sink {
 public:
  virtual ~shape_sink() = default;
  /// A run of objects of one polarity begins: dark (LPD) adds to the image, clear (LPC)
  /// removes from what the film made before it. The first run is dark unless said otherwise.
  virtual void polarity(bool dark) = 0;
  /// One object of the current run.
  virtual void shape(const film_shape& s) = 0;
  /// A flash: `aperture` is the aperture's shape about its own origin, put at `at`.
  virtual void flash(const film_shape& aperture, shape_point at);
  /// The path of a round aperture (a draw or an arc wider than the aperture).
  virtual void stroke(const film_shape::round_path& r);
  /// The convex polygon `corners` (counter-clockwise; two corners make a line) grown by
  /// `radius`: an obround aperture's draw.
  virtual void rounded(const std::vector<shape_point>& corners, double radius);
  /// A comment block (G04), its text after the code: where the panel's sections begin.
  virtual void comment(const std::string& text) { (void)text; }
  /// Whether the sink wants the flash or draw that lies inside the box from `low` to `high`
  /// (its aperture's reach counted, an arc's whole circle); one it does not want is not made.
  virtual bool wants(shape_point low, shape_point high) {
    (void)low;
    (void)high;
    return true;
  }
};

/// How many corners the objects of one film may have, arcs counted as the chords drawn of
/// them: a film beyond it is refused rather than drawn for minutes into a picture no browser
/// opens.
constexpr std::size_t most_film_points = 100000000;

/// What the reading of a film found.
struct film_shape_reading {
  /// Empty when every statement was drawn, else why the film cannot be drawn.
  std::string refusal;
  /// The film's unit and the decimals of its coordinates.
  length_unit unit = length_unit::inch;
  int decimals = 3;
  /// How many objects it made.
  std::size_t objects = 0;
};

/// Reads the film open in `in` (RS-274X: apertures of every standard kind and macros with every
/// primitive, draws, arcs in both quadrant modes, regions, polarity) and hands its objects to
/// `sink`. Safe on any thread. A film whose objects have more than `most_points` corners is
/// refused when the reading reaches them. Arcs made of chords (an arc drawn with an aperture
/// other than a circle, a macro's round primitives in a draw's hull) stay within a quarter of
/// the film's last digit, or of `step` (in the film's unit) where the sink draws on a coarser
/// grid than the film.
film_shape_reading read_film_shapes(std::istream& in, shape_sink& sink,
                                    std::size_t most_points = most_film_points,
                                    double step = 0);

/// The area a round aperture of `radius` sweeps along a straight draw from `a` to `b`.
film_shape round_draw(shape_point a, shape_point b, double radius);
/// The area of a round aperture's path: a straight draw, or an arc about its centre.
film_shape round_path_shape(const film_shape::round_path& r);
/// `s` moved by `d`.
film_shape moved_shape(const film_shape& s, shape_point d);

/// The signed area of a contour, positive when it runs counter-clockwise.
double contour_signed_area(const shape_contour& c);
/// The contour run the other way round.
shape_contour reversed_contour(const shape_contour& c);
/// The points of a contour with its arcs replaced by chords no farther than `tolerance` from
/// them; the start is not repeated at the end.
std::vector<shape_point> contour_points(const shape_contour& c, double tolerance);
