#include "picture/film_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>

#include "gerber/aperture_definition.h"
#include "gerber/block_reader.h"
#include "gerber/film_format.h"
#include "picture/aperture_shapes.h"

namespace {

constexpr double pi = std::numbers::pi;

double angle_of(shape_point p, shape_point c) { return std::atan2(p.y - c.y, p.x - c.x); }

// The angle an arc from `from` to `e.to` turns through, signed: positive counter-clockwise; a
// whole turn when its ends are one point.
double arc_sweep(shape_point from, const shape_edge& e) {
  double a0 = angle_of(from, e.centre), a1 = angle_of(e.to, e.centre);
  double d = a1 - a0;
  if (e.counter_clockwise) {
    while (d <= 1e-12) d += 2 * pi;
  } else {
    while (d >= -1e-12) d -= 2 * pi;
  }
  return d;
}

shape_point sub(shape_point a, shape_point b) { return {a.x - b.x, a.y - b.y}; }
double cross(shape_point a, shape_point b) { return a.x * b.y - a.y * b.x; }
bool same(shape_point a, shape_point b) { return a.x == b.x && a.y == b.y; }

// The convex hull of `p`, counter-clockwise.
std::vector<shape_point> hull(std::vector<shape_point> p) {
  std::sort(p.begin(), p.end(), [](shape_point a, shape_point b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (p.size() < 3) return p;
  std::vector<shape_point> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(sub(h[k - 1], h[k - 2]), sub(p[i], h[k - 2])) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(sub(h[k - 1], h[k - 2]), sub(p[i - 1], h[k - 2])) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// One aperture of the film: its flash about the origin and what a draw needs of it.
struct film_aperture {
  aperture standard;
  bool macro = false;
  film_shape flash;
  std::size_t flash_edges = 0;  // the edges of the flash's contours
  std::vector<shape_point> outline;  // the flash's outer points, for the hull of a draw
  // An obround: the ends of its middle line and the radius of its round ends, so that its
  // draw is the hull of four circles, drawn exactly.
  std::vector<shape_point> round_centres;
  double round_radius = 0;
  // How far the flash reaches from the aperture's origin at most.
  double reach = INFINITY;
};

// The convex hull of circles of `r` about `centres`, counter-clockwise: the hull of the
// centres pushed out by `r`, its corners rounded.
shape_contour rounded_hull(std::vector<shape_point> centres, double r) {
  std::vector<shape_point> h = hull(std::move(centres));
  // A draw of no length with a round obround leaves one centre, as often as it was given.
  h.erase(std::unique(h.begin(), h.end(), same), h.end());
  while (h.size() > 1 && same(h.front(), h.back())) h.pop_back();
  if (h.size() == 1) return circle_contour(h[0], r);
  std::size_t n = h.size();
  auto normal = [&](std::size_t i) {
    shape_point a = h[i], b = h[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return shape_point{dy / len * r, -dx / len * r};
  };
  shape_contour c;
  shape_point n0 = normal(0);
  c.start = {h[0].x + n0.x, h[0].y + n0.y};
  for (std::size_t i = 0; i < n; ++i) {
    shape_point ni = normal(i), nj = normal((i + 1) % n), v = h[(i + 1) % n];
    c.edges.push_back(shape_edge{shape_point{v.x + ni.x, v.y + ni.y}});
    c.edges.push_back(shape_edge{shape_point{v.x + nj.x, v.y + nj.y}, true, true, v});
  }
  return c;
}

// The convex polygon `p` (counter-clockwise, three corners or more) swept along the straight
// draw from `a` to `b`: the polygon at the start for the edges that face away from the draw, at
// the end for those that face along it, and the two edges along the draw between them.
void swept_polygon(const std::vector<shape_point>& p, shape_point a, shape_point b,
                   shape_contour* out) {
  const shape_point d = sub(b, a);
  const std::size_t n = p.size();
  out->edges.clear();
  bool first = true;
  auto put = [&](shape_point q) {
    if (first) {
      out->start = q;
      first = false;
    } else {
      out->edges.push_back(shape_edge{q});
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    shape_point here = p[i], before = p[(i + n - 1) % n], after = p[(i + 1) % n];
    bool front_in = cross(d, sub(here, before)) > 0, front_out = cross(d, sub(after, here)) > 0;
    shape_point at_start{here.x + a.x, here.y + a.y}, at_end{here.x + b.x, here.y + b.y};
    if (front_in && front_out) {
      put(at_end);
    } else if (!front_in && !front_out) {
      put(at_start);
    } else if (!front_in) {
      put(at_start);
      put(at_end);
    } else {
      put(at_end);
      put(at_start);
    }
  }
  out->edges.push_back(shape_edge{out->start});
}

}  // namespace

film_shape moved_shape(const film_shape& s, shape_point d) {
  film_shape out = s;
  if (out.stroke) {
    for (shape_point* p : {&out.stroke->from, &out.stroke->to, &out.stroke->centre}) {
      p->x += d.x;
      p->y += d.y;
    }
  }
  for (shape_contour& c : out.contours) {
    c.start.x += d.x;
    c.start.y += d.y;
    for (shape_edge& e : c.edges) {
      e.to.x += d.x;
      e.to.y += d.y;
      e.centre.x += d.x;
      e.centre.y += d.y;
    }
  }
  return out;
}

namespace {

// The area a round aperture of radius `r` sweeps along an arc of `radius` larger than `r`.
film_shape round_arc(const film_shape::round_path& p) {
  shape_point from = p.from;
  shape_edge e{p.to, true, p.counter_clockwise, p.centre};
  const double r = p.radius, radius = std::hypot(from.x - p.centre.x, from.y - p.centre.y);
  film_shape s;
  s.stroke = p;
  shape_point c = e.centre;
  if (same(from, e.to)) {
    s.contours.push_back(circle_contour(c, radius + r));
    s.contours.push_back(circle_contour(c, radius - r, true));
    return s;
  }
  if (!e.counter_clockwise) std::swap(from, e.to);  // the same area, drawn the other way
  auto at = [&](shape_point q, double rad) {
    double a = angle_of(q, c);
    return shape_point{c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
  };
  shape_contour k;
  k.start = at(from, radius + r);
  shape_point outer_end = at(e.to, radius + r), inner_end = at(e.to, radius - r),
              inner_start = at(from, radius - r);
  double sweep = arc_sweep(from, shape_edge{e.to, true, true, c});
  // The outer arc, the cap about the end, the inner arc back and the cap about the start;
  // an arc of more than half a turn's outer side is split so each piece stays an SVG arc.
  auto outer = [&](shape_point to) { k.edges.push_back({to, true, true, c}); };
  if (sweep > pi) {
    double mid = angle_of(from, c) + sweep / 2;
    outer({c.x + (radius + r) * std::cos(mid), c.y + (radius + r) * std::sin(mid)});
  }
  outer(outer_end);
  k.edges.push_back({inner_end, true, true, e.to});
  if (sweep > pi) {
    double mid = angle_of(from, c) + sweep / 2;
    k.edges.push_back({{c.x + (radius - r) * std::cos(mid), c.y + (radius - r) * std::sin(mid)},
                       true, false, c});
  }
  k.edges.push_back({inner_start, true, false, c});
  k.edges.push_back({k.start, true, true, from});
  s.contours.push_back(k);
  return s;
}

}  // namespace

film_shape round_draw(shape_point a, shape_point b, double r) {
  film_shape s;
  s.stroke = film_shape::round_path{a, b, r, false, true, {}};
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len == 0) {
    s.contours.push_back(circle_contour(a, r));
    return s;
  }
  double nx = -dy / len * r, ny = dx / len * r;
  shape_contour c;
  c.start = {a.x - nx, a.y - ny};
  c.edges = {{{b.x - nx, b.y - ny}},
             {{b.x + nx, b.y + ny}, true, true, b},
             {{a.x + nx, a.y + ny}},
             {{a.x - nx, a.y - ny}, true, true, a}};
  s.contours.push_back(c);
  return s;
}

film_shape round_path_shape(const film_shape::round_path& r) {
  return r.arc ? round_arc(r) : round_draw(r.from, r.to, r.radius);
}

void shape_sink::flash(const film_shape& aperture, shape_point at) {
  shape(moved_shape(aperture, at));
}

void shape_sink::stroke(const film_shape::round_path& r) { shape(round_path_shape(r)); }

void shape_sink::rounded(const std::vector<shape_point>& corners, double radius) {
  film_shape s;
  s.contours.push_back(rounded_hull(corners, radius));
  shape(s);
}

namespace {

// The points of an arc from `from` along `e`, its ends included, within `tolerance`.
std::vector<shape_point> arc_points(shape_point from, const shape_edge& e, double tolerance) {
  double r = std::hypot(from.x - e.centre.x, from.y - e.centre.y);
  double sweep = arc_sweep(from, e);
  double step = r > tolerance ? 2 * std::acos(1 - tolerance / r) : pi / 2;
  double chords = std::ceil(std::abs(sweep) / step);
  // At most 4096 chords a whole turn: they stray less than 1.2 millionths of the radius, a
  // thousandth of a pixel at 1000 dpi for a round board of 100 mm, and a hull of an aperture
  // swept along them stays small in a film of many decimals.
  const double most = std::max(2.0, std::ceil(4096 * std::abs(sweep) / (2 * pi)));
  int n = static_cast<int>(std::max(2.0, std::min(chords, most)));
  double a0 = angle_of(from, e.centre);
  std::vector<shape_point> p{from};
  for (int k = 1; k < n; ++k) {
    double a = a0 + sweep * k / n;
    p.push_back({e.centre.x + r * std::cos(a), e.centre.y + r * std::sin(a)});
  }
  p.push_back(e.to);
  return p;
}

class film_reader {
 public:
  film_reader(std::istream& in, shape_sink& sink, std::size_t most_points, double step)
      : in_(in), sink_(sink), most_points_(most_points), step_(step) {}

  film_shape_reading read() {
    reset_param_mode();
    std::string text;
    std::string macro_name, macro_body;
    bool in_macro = false;
    while (r_.refusal.empty()) {
      int flags = read_block(in_, text);
      if (flags == BLOCK_EOF) break;
      if (is_param_block(flags)) {
        const char* t = block_words(text.c_str());
        if (in_macro) {
          macro_body += t;
          macro_body += '*';
        } else if (std::strncmp(t, "AM", 2) == 0) {
          in_macro = true;
          macro_name = t + 2;
          macro_body.clear();
        } else {
          parameter(t);
        }
        if (flags & BLOCK_CLOSES) {
          if (in_macro) macros_[macro_name] = macro_body;
          in_macro = false;
        }
        continue;
      }
      if (!data(data_words(text.c_str()))) break;
    }
    return r_;
  }

 private:
  // A quarter of the film's last digit, or of the sink's step where that is coarser: arcs and
  // round ends stay within it.
  double tolerance() const {
    double digit = std::pow(10.0, -decimals_);
    return (step_ > digit ? step_ : digit) / 4;
  }

  void parameter(const char* t) {
    if (std::strncmp(t, "FS", 2) == 0) {
      format_statement f;
      if (!read_format_statement(t, &f)) {
        r_.refusal = std::string("format statement not understood: ") + t;
        return;
      }
      format_ = f;
      decimals_ = f.x_decimals();
      x_scale_ = std::pow(10.0, f.x_decimals());
      y_scale_ = std::pow(10.0, f.y_decimals());
      r_.decimals = decimals_;
    } else if (std::strncmp(t, "MO", 2) == 0) {
      if (auto u = read_units_statement(t)) r_.unit = *u;
    } else if (std::strncmp(t, "AD", 2) == 0) {
      aperture_definition def;
      definition_kind kind = parse_definition(t, &def);
      if (kind == definition_kind::refused) {
        r_.refusal = std::string("aperture definition not understood: ") + t;
        return;
      }
      film_aperture a;
      if (kind == definition_kind::standard) {
        // No panel format writes a length of a million units or more.
        const aperture& d = def.standard;
        const float largest =
            std::max({std::abs(d.x_size), std::abs(d.y_size), std::abs(d.hole), std::abs(d.hole_y)});
        if (largest >= 1e6f) {
          r_.refusal = std::string("aperture beyond any panel: ") + t;
          return;
        }
        a.standard = def.standard;
        a.flash = standard_flash(def.standard);
      } else {
        auto found = macros_.find(def.macro_name);
        if (found == macros_.end()) {
          r_.refusal = std::string("aperture of an undefined macro: ") + t;
          return;
        }
        a.macro = true;
        a.flash = macro_flash(found->second, def.macro_params, &r_.refusal);
      }
      for (const shape_contour& c : a.flash.contours)
        if (contour_signed_area(c) > 0)
          for (shape_point p : contour_points(c, tolerance())) a.outline.push_back(p);
      // A draw sweeps the hull of the aperture: its corners alone, once, rather than every
      // point of its outline at each chord of the draw.
      a.outline = hull(std::move(a.outline));
      if (!a.outline.empty()) {
        a.reach = 0;
        for (shape_point p : a.outline) a.reach = std::max(a.reach, std::hypot(p.x, p.y));
      }
      if (!a.macro && a.standard.shape == shape_obround) {
        double w = a.standard.x_size, h = a.standard.y_size;
        double e = std::abs(w - h) / 2;
        a.round_radius = std::min(w, h) / 2;
        a.round_centres = w > h ? std::vector<shape_point>{{-e, 0}, {e, 0}}
                                : std::vector<shape_point>{{0, -e}, {0, e}};
      }
      for (const shape_contour& c : a.flash.contours) a.flash_edges += c.edges.size();
      apertures_[def.dcode] = std::move(a);
    } else if (std::strncmp(t, "LP", 2) == 0) {
      bool dark = t[2] != 'C';
      if (dark != dark_) {
        dark_ = dark;
        sink_.polarity(dark);
      }
    } else if (std::strncmp(t, "AB", 2) == 0) {
      r_.refusal = "aperture blocks are not drawn";
    }
    // Attributes, image statements that leave the image as it is, names: nothing drawn.
  }

  // A coordinate word's value in the film's unit.
  std::optional<double> coordinate(const char*& p, bool is_x) {
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    bool point = false;
    while ((*p >= '0' && *p <= '9') || *p == '.') {
      if (*p == '.') point = true;
      ++p;
    }
    if (p == digits) return std::nullopt;
    if (point) return std::strtod(std::string(start, p).c_str(), nullptr);
    // Digits beyond what a 64-bit number holds are read as strtoll reads them: the largest.
    std::int64_t v = 0;
    bool beyond = false;
    for (const char* q = digits; q < p; ++q) {
      int digit = *q - '0';
      if (v > (INT64_MAX - digit) / 10) {
        beyond = true;
        break;
      }
      v = v * 10 + digit;
    }
    if (beyond) v = INT64_MAX;
    if (*start == '-') v = beyond ? INT64_MIN : -v;
    if (format_.trailing_zeros) {
      int written = static_cast<int>(p - digits);
      auto full = trailing_zeros_value(v, written, is_x ? format_.x_digits() : format_.y_digits());
      if (!full) return std::nullopt;
      v = *full;
    }
    return static_cast<double>(v) / (is_x ? x_scale_ : y_scale_);
  }

  // One data block; false at the end of the film.
  bool data(const char* t) {
    if (t[0] == 'G' && (std::strncmp(t, "G04", 3) == 0 || std::strncmp(t, "G4", 2) == 0) &&
        !(t[1] == '4' && t[2] >= '0' && t[2] <= '9')) {
      sink_.comment(t + (t[1] == '0' ? 3 : 2));
      return true;
    }
    std::optional<double> x, y, i, j;
    int operation = 0;
    const char* p = t;
    while (*p) {
      char letter = *p++;
      if (letter == ' ' || letter == '\t') continue;
      if (letter == 'X' || letter == 'Y' || letter == 'I' || letter == 'J') {
        std::optional<double> v = coordinate(p, letter == 'X' || letter == 'I');
        if (!v) {
          r_.refusal = std::string("coordinate not understood: ") + t;
          return false;
        }
        (letter == 'X' ? x : letter == 'Y' ? y : letter == 'I' ? i : j) = v;
        continue;
      }
      char* end = nullptr;
      long n = std::strtol(p, &end, 10);
      if (end == p) {
        r_.refusal = std::string("block not understood: ") + t;
        return false;
      }
      p = end;
      if (letter == 'G') {
        switch (n) {
          case 1: case 10: case 11: case 12: mode_ = 1; break;
          case 2: mode_ = 2; break;
          case 3: mode_ = 3; break;
          case 4: return true;
          case 36: region_ = true; contour_ = {}; break;
          case 37: end_contour(); flush_region(); region_ = false; break;
          case 74: multi_quadrant_ = false; break;
          case 75: multi_quadrant_ = true; break;
          case 70: r_.unit = length_unit::inch; break;
          case 71: r_.unit = length_unit::mm; break;
          case 90: case 54: case 55: break;
          case 91:
            r_.refusal = "incremental coordinates are not drawn";
            return false;
          default:
            r_.refusal = std::string("block not understood: ") + t;
            return false;
        }
      } else if (letter == 'D') {
        if (n >= 1 && n <= 3) {
          operation = static_cast<int>(n);
        } else if (n >= 10) {
          current_ = apertures_.find(n);
          if (current_ == apertures_.end()) {
            r_.refusal = "aperture D" + std::to_string(n) + " selected but not defined";
            return false;
          }
        }
      } else if (letter == 'M') {
        if (n == 2 || n == 0 || n == 1) return false;
      } else {
        r_.refusal = std::string("block not understood: ") + t;
        return false;
      }
    }
    if (!x && !y && !i && !j && operation == 0) return true;
    if (operation == 0) operation = last_operation_;
    last_operation_ = operation;
    shape_point to{x ? *x : cur_.x, y ? *y : cur_.y};
    shape_point offset{i ? *i : 0, j ? *j : 0};
    switch (operation) {
      case 2:
        if (region_) end_contour();
        cur_ = to;
        break;
      case 3:
        cur_ = to;
        if (!aperture_in_use()) return false;
        if (!current_->second.flash.contours.empty() && wanted(to, to, current_->second.reach))
          emit_flash(current_->second, to);
        break;
      case 1:
        draw(to, offset);
        cur_ = to;
        break;
      default:
        break;
    }
    return r_.refusal.empty();
  }

  bool aperture_in_use() {
    if (current_ != apertures_.end()) return true;
    r_.refusal = "an object drawn before any aperture was selected";
    return false;
  }

  // The arc from the current point to `to`, or none for a straight draw.
  std::optional<shape_edge> arc_to(shape_point to, shape_point offset) {
    if (mode_ == 1) return std::nullopt;
    shape_edge e{to, true, mode_ == 3, {}};
    if (multi_quadrant_) {
      e.centre = {cur_.x + offset.x, cur_.y + offset.y};
      return e;
    }
    // One quadrant: the centre whose arc turns at most a quarter and whose radii agree best.
    double best = INFINITY;
    for (int sx : {1, -1}) {
      for (int sy : {1, -1}) {
        shape_edge c = e;
        c.centre = {cur_.x + sx * std::abs(offset.x), cur_.y + sy * std::abs(offset.y)};
        if (same(cur_, to)) continue;
        double sweep = std::abs(arc_sweep(cur_, c));
        if (sweep > pi / 2 + 1e-6) continue;
        double miss = std::abs(std::hypot(cur_.x - c.centre.x, cur_.y - c.centre.y) -
                               std::hypot(to.x - c.centre.x, to.y - c.centre.y));
        if (miss < best) {
          best = miss;
          e = c;
        }
      }
    }
    if (best == INFINITY) return std::nullopt;
    return e;
  }

  void draw(shape_point to, shape_point offset) {
    std::optional<shape_edge> arc = arc_to(to, offset);
    if (region_) {
      if (contour_.edges.empty()) contour_.start = cur_;
      if (arc && same(cur_, to)) {
        // A whole circle as two halves.
        shape_point half{2 * arc->centre.x - cur_.x, 2 * arc->centre.y - cur_.y};
        contour_.edges.push_back({half, true, arc->counter_clockwise, arc->centre});
      }
      contour_.edges.push_back(arc ? *arc : shape_edge{to});
      return;
    }
    if (!aperture_in_use()) return;
    const film_aperture& a = current_->second;
    if (arc) {
      const double r = std::hypot(cur_.x - arc->centre.x, cur_.y - arc->centre.y);
      if (!wanted(arc->centre, arc->centre, r + a.reach)) return;
    } else if (!wanted(cur_, to, a.reach)) {
      return;
    }
    if (!a.macro && a.standard.shape == shape_circle) {
      double r = a.standard.x_size / 2;
      if (r <= 0) return;
      if (!arc) {
        emit_stroke({cur_, to, r, false, true, {}});
        return;
      }
      double radius = std::hypot(cur_.x - arc->centre.x, cur_.y - arc->centre.y);
      if (radius > r) {
        emit_stroke({cur_, arc->to, r, true, arc->counter_clockwise, arc->centre});
        return;
      }
    }
    // Other apertures, and arcs narrower than their aperture: the hull of the aperture at both
    // ends of every chord. A macro aperture, which the Gerber format lets flash only, is swept
    // so too, as CAD tools that draw with one mean it: exact for a convex macro, its hull for
    // any other.
    path_.assign({cur_, to});
    if (arc) path_ = arc_points(cur_, *arc, tolerance());
    for (std::size_t k = 0; k + 1 < path_.size() && r_.refusal.empty(); ++k) {
      shape_point p0 = path_[k], p1 = path_[k + 1];
      if (!a.round_centres.empty()) {
        // An obround: the parallelogram its middle line sweeps, grown by its round ends.
        shape_point q0 = a.round_centres[0], q1 = a.round_centres[1];
        double turn = cross(sub(q1, q0), sub(p1, p0));
        corners_.assign({{p0.x + q0.x, p0.y + q0.y}, {p0.x + q1.x, p0.y + q1.y},
                         {p1.x + q1.x, p1.y + q1.y}, {p1.x + q0.x, p1.y + q0.y}});
        if (turn < 0) std::reverse(corners_.begin(), corners_.end());
        if (turn == 0) corners_ = hull(corners_);
        count_points(corners_.size());
        sink_.rounded(corners_, a.round_radius);
        continue;
      }
      sweep_.contours.resize(1);
      if (a.outline.size() >= 3) {
        swept_polygon(a.outline, p0, p1, &sweep_.contours[0]);
      } else {
        std::vector<shape_point> pts;
        for (shape_point q : a.outline) {
          pts.push_back({q.x + p0.x, q.y + p0.y});
          pts.push_back({q.x + p1.x, q.y + p1.y});
        }
        sweep_.contours[0] = polygon_contour(hull(pts));
      }
      emit(sweep_);
    }
  }

  void end_contour() {
    if (!contour_.edges.empty()) {
      // A contour the film leaves open is closed by a straight edge, as viewers close it.
      if (!same(contour_.edges.back().to, contour_.start)) contour_.edges.push_back({contour_.start});
      if (contour_signed_area(contour_) < 0) contour_ = reversed_contour(contour_);
      region_shape_.contours.push_back(std::move(contour_));
    }
    contour_ = {};
  }

  void flush_region() {
    if (!region_shape_.contours.empty()) emit(region_shape_);
    region_shape_ = {};
  }

  // Whether the sink wants an object within `reach` of the box of `a` and `b`.
  bool wanted(shape_point a, shape_point b, double reach) {
    if (!(reach < INFINITY)) return true;
    return sink_.wants({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach},
                       {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach});
  }

  // Counts the corners of what is drawn; false, with the refusal, past the most a film may have.
  bool count_points(std::size_t n) {
    ++r_.objects;
    points_ += n;
    if (points_ <= most_points_) return true;
    if (r_.refusal.empty()) r_.refusal = "more than " + std::to_string(most_points_) + " points to draw";
    return false;
  }

  static std::size_t edges_of(const film_shape& s) {
    std::size_t n = 0;
    for (const shape_contour& c : s.contours) n += c.edges.size();
    return n;
  }

  void emit(const film_shape& s) {
    if (count_points(edges_of(s))) sink_.shape(s);
  }

  void emit_stroke(const film_shape::round_path& r) {
    if (count_points(2)) sink_.stroke(r);
  }

  void emit_flash(const film_aperture& a, shape_point at) {
    if (count_points(a.flash_edges)) sink_.flash(a.flash, at);
  }

  std::istream& in_;
  shape_sink& sink_;
  const std::size_t most_points_;
  const double step_;
  film_shape_reading r_;
  format_statement format_{53, 53, false};
  double x_scale_ = 1000, y_scale_ = 1000;  // 10 to the power of the decimals
  int decimals_ = 3;
  std::map<std::string, std::string> macros_;
  std::map<std::int64_t, film_aperture> apertures_;
  std::map<std::int64_t, film_aperture>::iterator current_ = apertures_.end();
  shape_point cur_;
  int mode_ = 1;
  bool multi_quadrant_ = false;
  bool region_ = false;
  bool dark_ = true;
  int last_operation_ = 0;
  std::size_t points_ = 0;
  // Kept from one draw to the next, so that a draw takes no memory of its own.
  std::vector<shape_point> path_, corners_;
  film_shape sweep_;
  shape_contour contour_;
  film_shape region_shape_;
};

}  // namespace

film_shape_reading read_film_shapes(std::istream& in, shape_sink& sink, std::size_t most_points,
                                    double step) {
  film_reader reader(in, sink, most_points, step);
  return reader.read();
}

double contour_signed_area(const shape_contour& c) {
  double area = 0;
  shape_point from = c.start;
  for (const shape_edge& e : c.edges) {
    area += cross(from, e.to) / 2;
    if (e.arc) {
      double r = std::hypot(from.x - e.centre.x, from.y - e.centre.y);
      double t = arc_sweep(from, e);
      area += r * r / 2 * (t - std::sin(t));
    }
    from = e.to;
  }
  return area;
}

shape_contour reversed_contour(const shape_contour& c) {
  shape_contour r;
  if (c.edges.empty()) {
    r.start = c.start;
    return r;
  }
  r.start = c.edges.back().to;
  for (std::size_t k = c.edges.size(); k-- > 0;) {
    shape_point to = k == 0 ? c.start : c.edges[k - 1].to;
    const shape_edge& e = c.edges[k];
    r.edges.push_back({to, e.arc, !e.counter_clockwise, e.centre});
  }
  return r;
}

std::vector<shape_point> contour_points(const shape_contour& c, double tolerance) {
  std::vector<shape_point> p{c.start};
  shape_point from = c.start;
  for (const shape_edge& e : c.edges) {
    if (e.arc) {
      std::vector<shape_point> a = arc_points(from, e, tolerance);
      p.insert(p.end(), a.begin() + 1, a.end());
    } else {
      p.push_back(e.to);
    }
    from = e.to;
  }
  if (p.size() > 1 && same(p.back(), p.front())) p.pop_back();
  return p;
}
