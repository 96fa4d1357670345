#include "geometry/outline_contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include <utility>

namespace {

using end_key = std::pair<std::int64_t, std::int64_t>;

// The most chords that stand for one arc.
constexpr int max_arc_chords = 1 << 20;

bool whole_circle(const outline_segment& s) { return s.arc && s.x0 == s.x1 && s.y0 == s.y1; }

// `unit`: the segments' length of one thousandth of an inch, by which the tolerances scale.
bool near(end_key a, end_key b, std::int64_t unit) {
  return std::llabs(a.first - b.first) <= contour_join_tolerance * unit &&
         std::llabs(a.second - b.second) <= contour_join_tolerance * unit;
}

// The segments worth chaining: repeats and straight segments of no length left out.
std::vector<outline_segment> distinct_segments(const std::vector<outline_segment>& segments) {
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool, bool,
                      std::int64_t, std::int64_t>>
      seen;
  std::vector<outline_segment> kept;
  for (const outline_segment& s : segments) {
    if (!s.arc && s.x0 == s.x1 && s.y0 == s.y1) continue;
    outline_segment n = s;
    if (std::make_pair(n.x0, n.y0) > std::make_pair(n.x1, n.y1)) n = reversed_segment(n);
    bool cw = n.arc && n.clockwise;
    if (whole_circle(n)) cw = false;  // a circle is the same circle either way round
    auto key = std::make_tuple(n.x0, n.y0, n.x1, n.y1, n.arc, cw, n.arc ? n.cx : 0,
                               n.arc ? n.cy : 0);
    if (seen.insert(key).second) kept.push_back(s);
  }
  return kept;
}

// Finds the segment ends near a point.
class end_index {
 public:
  end_index(const std::vector<outline_segment>& segments, std::int64_t unit) : reach_(contour_join_tolerance * unit) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      ends_[{segments[i].x0, segments[i].y0}].push_back({i, false});
      ends_[{segments[i].x1, segments[i].y1}].push_back({i, true});
    }
  }

  // An unused segment with an end near `p`: its index and whether that end is its last.
  bool find(end_key p, const std::vector<bool>& used, std::size_t* index, bool* at_last) const {
    // The ends in order of X, then Y, within the reach on each axis.
    auto end = ends_.upper_bound({p.first + reach_, INT64_MAX});
    for (auto it = ends_.lower_bound({p.first - reach_, INT64_MIN}); it != end; ++it) {
      if (std::llabs(it->first.second - p.second) > reach_) continue;
      for (auto [i, last] : it->second) {
        if (used[i]) continue;
        *index = i;
        *at_last = last;
        return true;
      }
    }
    return false;
  }

 private:
  std::map<end_key, std::vector<std::pair<std::size_t, bool>>> ends_;
  std::int64_t reach_;
};

// The points of a chain of segments, each starting where the one before it ends.
contour chain_points(const std::vector<outline_segment>& chain, bool closed, std::int64_t unit) {
  contour points{{double(chain.front().x0), double(chain.front().y0)}};
  for (const outline_segment& s : chain) append_segment_points(s, points, unit);
  if (closed && points.size() > 1) points.pop_back();  // the start again
  return points;
}

contour_point turned_point(contour_point p, int quarter_turns) {
  switch (quarter_turns & 3) {
    case 1: return {-p.y, p.x};
    case 2: return {-p.x, -p.y};
    case 3: return {p.y, -p.x};
    default: return p;
  }
}

}  // namespace

namespace {

// How an arc runs about its centre: the angle of its start, the angle it goes through (0 to one
// turn), the distances of its ends from the centre.
struct arc_sweep {
  double a0 = 0, sweep = 0, r0 = 0, r1 = 0;
};

arc_sweep sweep_of(const outline_segment& s) {
  arc_sweep w;
  double ax = double(s.x0 - s.cx), ay = double(s.y0 - s.cy);
  double bx = double(s.x1 - s.cx), by = double(s.y1 - s.cy);
  w.r0 = std::hypot(ax, ay);
  w.r1 = std::hypot(bx, by);
  w.a0 = std::atan2(ay, ax);
  double a1 = std::atan2(by, bx);
  const double turn = 2 * std::numbers::pi;
  w.sweep = std::fmod(s.clockwise ? w.a0 - a1 : a1 - w.a0, turn);
  if (w.sweep <= 0) w.sweep += turn;
  if (whole_circle(s)) w.sweep = turn;
  return w;
}

// How many chords stand for an arc within `arc_chord_tolerance`: none for one too small to
// need them, at most `max_arc_chords` (an arc of some hundred miles' radius, a film's nonsense).
int chord_count(const arc_sweep& w, std::int64_t unit) {
  const double tolerance = arc_chord_tolerance * double(unit);
  const double r = std::max(w.r0, w.r1);
  if (!(r > tolerance)) return 0;
  const double step = 2 * std::acos(1 - tolerance / r);
  return static_cast<int>(std::min(std::ceil(w.sweep / step), double(max_arc_chords)));
}

}  // namespace

bool arc_keeps_radius(const outline_segment& s, std::int64_t unit) {
  if (!s.arc) return true;
  const arc_sweep w = sweep_of(s);
  return std::fabs(w.r0 - w.r1) <= arc_radius_tolerance * double(unit);
}

void append_segment_points(const outline_segment& s, contour& points, std::int64_t unit) {
  if (s.arc) {
    const arc_sweep w = sweep_of(s);
    const int n = chord_count(w, unit);
    double direction = s.clockwise ? -1 : 1;
    // The radius goes from the start's to the end's, so that both ends stay where drawn.
    for (int k = 1; k < n; ++k) {
      double t = double(k) / n;
      double a = w.a0 + direction * w.sweep * t, rk = w.r0 + (w.r1 - w.r0) * t;
      points.push_back({double(s.cx) + rk * std::cos(a), double(s.cy) + rk * std::sin(a)});
    }
  }
  points.push_back({double(s.x1), double(s.y1)});
}

film_box arcs_box(const std::vector<outline_segment>& segments) {
  film_box box;
  for (const outline_segment& s : segments) {
    if (!s.arc) continue;
    contour points{{double(s.x0), double(s.y0)}};
    append_segment_points(s, points);
    // A film's nonsense (an arc's end a hundred digits long) may spiral past 64 bits: such a
    // box is far beyond any panel, and its sums with the placements stay inside 64 bits.
    constexpr double reach = 1e18;
    for (const contour_point& p : points) {
      std::int64_t x = std::llround(std::clamp(p.x, -reach, reach));
      std::int64_t y = std::llround(std::clamp(p.y, -reach, reach));
      box.add({x, y, x, y});
    }
  }
  return box;
}

double contour_area(const contour& c) {
  double twice = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const contour_point& p = c[i];
    const contour_point& q = c[(i + 1) % c.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

bool contour_holds(const contour& c, contour_point p) {
  bool inside = false;
  for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    const contour_point& a = c[i];
    const contour_point& b = c[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

board_outline outline_contours(const std::vector<outline_segment>& drawn, std::int64_t unit) {
  board_outline outline;
  std::vector<outline_segment> segments = distinct_segments(drawn);
  // An arc that is no circle's, or arcs whose chords the milling could not follow in time,
  // leave the outline unread.
  std::int64_t chords = 0;
  for (const outline_segment& s : segments) {
    if (!s.arc) continue;
    if (!arc_keeps_radius(s, unit)) {
      outline.arcs = arc_fault::radius_not_kept;
      return outline;
    }
    chords += chord_count(sweep_of(s), unit);
  }
  if (chords > max_outline_chords) {
    outline.arcs = arc_fault::too_many_chords;
    return outline;
  }
  end_index index(segments, unit);
  std::vector<bool> used(segments.size(), false);
  for (std::size_t first = 0; first < segments.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    std::vector<outline_segment> chain{segments[first]};
    bool closed = whole_circle(segments[first]);
    // Onward from the chain's end, then back from its start, until it closes or stops.
    for (bool onward : {true, false}) {
      while (!closed) {
        end_key at = onward ? end_key{chain.back().x1, chain.back().y1}
                            : end_key{chain.front().x0, chain.front().y0};
        std::size_t i;
        bool at_last;
        if (!index.find(at, used, &i, &at_last)) break;
        used[i] = true;
        if (onward) {
          chain.push_back(at_last ? reversed_segment(segments[i]) : segments[i]);
        } else {
          chain.insert(chain.begin(), at_last ? segments[i] : reversed_segment(segments[i]));
        }
        closed = near({chain.back().x1, chain.back().y1}, {chain.front().x0, chain.front().y0}, unit);
      }
    }
    (closed ? outline.closed : outline.open).push_back(chain_points(chain, closed, unit));
  }

  if (outline.closed.empty()) return outline;
  for (std::size_t i = 1; i < outline.closed.size(); ++i) {
    if (std::fabs(contour_area(outline.closed[i])) >
        std::fabs(contour_area(outline.closed[outline.outer])))
      outline.outer = i;
  }
  for (std::size_t i = 0; i < outline.closed.size(); ++i) {
    int depth = 0;
    for (std::size_t j = 0; j < outline.closed.size(); ++j) {
      if (j != i && contour_holds(outline.closed[j], outline.closed[i].front())) ++depth;
    }
    outline.depth.push_back(depth);
  }
  // A chain that does not close and reaches past the outer contour's box is a piece of the
  // outer contour itself.
  const contour& outer = outline.closed[outline.outer];
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  for (const contour_point& p : outer) {
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
  }
  const double slack = double(contour_join_tolerance * unit);
  outline.outer_closed = std::all_of(outline.open.begin(), outline.open.end(), [&](const contour& c) {
    return std::all_of(c.begin(), c.end(), [&](const contour_point& p) {
      return p.x >= xmin - slack && p.x <= xmax + slack && p.y >= ymin - slack &&
             p.y <= ymax + slack;
    });
  });
  return outline;
}

board_outline placed_outline(const board_outline& outline, int quarter_turns, double dx,
                             double dy) {
  board_outline placed = outline;
  for (auto* set : {&placed.closed, &placed.open}) {
    for (contour& c : *set) {
      for (contour_point& p : c) {
        p = turned_point(p, quarter_turns);
        p.x += dx;
        p.y += dy;
      }
    }
  }
  return placed;
}

std::string arc_fault_message(arc_fault fault, const std::string& board_name,
                              const std::string& file) {
  const std::string start = "frame: the outline of board " + board_name;
  switch (fault) {
    case arc_fault::radius_not_kept:
      return start + " draws an arc whose ends lie at different distances from its centre (" +
             file + ")";
    case arc_fault::too_many_chords:
      return start + " draws arcs too long to follow in " + std::to_string(max_outline_chords) +
             " chords (" + file + ")";
    case arc_fault::none:
      break;
  }
  return "";
}

std::string outline_not_closed_message(const std::string& board_name) {
  return "frame: the outline of board " + board_name + " is not closed";
}
