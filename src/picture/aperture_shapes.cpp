#include "picture/aperture_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>

#include "geometry/board_region.h"
#include "gerber/macro_number.h"

namespace bg = boost::geometry;

namespace {

constexpr double pi = std::numbers::pi;

shape_point rotated(shape_point p, double degrees) {
  if (degrees == 0) return p;
  double a = degrees * pi / 180, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// A rectangle of `w` by `h` about `c`, counter-clockwise, turned by `degrees` about the origin.
shape_contour rect_contour(shape_point c, double w, double h, double degrees = 0) {
  std::vector<shape_point> p{{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y - h / 2},
                             {c.x + w / 2, c.y + h / 2}, {c.x - w / 2, c.y + h / 2}};
  for (shape_point& q : p) q = rotated(q, degrees);
  return polygon_contour(p);
}

// An obround of `w` by `h` about the origin: a rectangle with half circles at its short ends.
shape_contour obround_contour(double w, double h) {
  if (w == h) return circle_contour({0, 0}, w / 2);
  shape_contour c;
  if (w > h) {
    double r = h / 2, e = w / 2 - r;
    c.start = {-e, -r};
    c.edges = {{{e, -r}}, {{e, r}, true, true, {e, 0}}, {{-e, r}}, {{-e, -r}, true, true, {-e, 0}}};
  } else {
    double r = w / 2, e = h / 2 - r;
    c.start = {r, -e};
    c.edges = {{{r, e}}, {{-r, e}, true, true, {0, e}}, {{-r, -e}}, {{r, -e}, true, true, {0, -e}}};
  }
  return c;
}

// A regular polygon of `vertices` on a circle of `diameter` about `c`, its first vertex at
// `degrees`.
std::vector<shape_point> regular_polygon(shape_point c, double diameter, int vertices,
                                         double degrees) {
  std::vector<shape_point> p;
  for (int k = 0; k < vertices; ++k) {
    double a = (degrees + 360.0 * k / vertices) * pi / 180;
    p.push_back({c.x + diameter / 2 * std::cos(a), c.y + diameter / 2 * std::sin(a)});
  }
  return p;
}

// The hole of a standard aperture, clockwise.
void add_hole(film_shape& s, const aperture& a) {
  if (a.hole <= 0) return;
  if (a.hole_y > 0)
    s.contours.push_back(reversed_contour(rect_contour({0, 0}, a.hole, a.hole_y)));
  else
    s.contours.push_back(circle_contour({0, 0}, a.hole / 2, true));
}

// ---- Macro expressions ----

// Reads the arithmetic of a macro body: numbers, variables $n, + - x / and parentheses.
class expression {
 public:
  expression(std::string_view text, const std::map<int, double>& vars) : t_(text), vars_(vars) {}
  std::optional<double> value() {
    std::optional<double> v = sum();
    blanks();
    if (i_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  void blanks() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }
  bool take(char c) {
    blanks();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  std::optional<double> sum() {
    std::optional<double> v = product();
    while (v) {
      if (take('+')) {
        std::optional<double> r = product();
        if (!r) return std::nullopt;
        *v += *r;
      } else if (take('-')) {
        std::optional<double> r = product();
        if (!r) return std::nullopt;
        *v -= *r;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> product() {
    std::optional<double> v = factor();
    while (v) {
      if (take('x') || take('X')) {
        std::optional<double> r = factor();
        if (!r) return std::nullopt;
        *v *= *r;
      } else if (take('/')) {
        std::optional<double> r = factor();
        if (!r) return std::nullopt;
        *v /= *r;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> factor() {
    if (take('-')) {
      std::optional<double> v = factor();
      if (v) *v = -*v;
      return v;
    }
    if (take('+')) return factor();
    if (take('(')) {
      std::optional<double> v = sum();
      if (!v || !take(')')) return std::nullopt;
      return v;
    }
    blanks();
    if (take('$')) {
      std::size_t start = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      if (i_ == start) return std::nullopt;
      int n = std::atoi(std::string(t_.substr(start, i_ - start)).c_str());
      auto found = vars_.find(n);
      return found == vars_.end() ? 0.0 : found->second;
    }
    std::size_t start = i_;
    while (i_ < t_.size() && ((t_[i_] >= '0' && t_[i_] <= '9') || t_[i_] == '.')) ++i_;
    if (i_ == start) return std::nullopt;
    return std::strtod(std::string(t_.substr(start, i_ - start)).c_str(), nullptr);
  }

  std::string_view t_;
  const std::map<int, double>& vars_;
  std::size_t i_ = 0;
};

// A macro's count or code as a whole number, held within a range every count fits.
int whole(double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' ||
                        s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' ||
                        s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// ---- Primitives and their union ----

// One primitive's area and whether it adds or removes.
struct primitive_area {
  film_shape shape;
  bool on = true;
  bool needs_overlay = false;  // a thermal: its gaps are cut from its ring
  panel_region region;         // the thermal's area, cut already
};

panel_region shape_region(const film_shape& s, double tolerance) {
  panel_region out;
  for (const shape_contour& c : s.contours) {
    if (contour_signed_area(c) < 0) continue;  // holes come below
    region_polygon piece;
    for (shape_point p : contour_points(c, tolerance)) bg::append(piece.outer(), region_point(p.x, p.y));
    bg::correct(piece);
    panel_region one{piece};
    out = region_union(out, one);
  }
  for (const shape_contour& c : s.contours) {
    if (contour_signed_area(c) >= 0) continue;
    region_polygon piece;
    for (shape_point p : contour_points(c, tolerance)) bg::append(piece.outer(), region_point(p.x, p.y));
    bg::correct(piece);
    out = region_difference(out, panel_region{piece});
  }
  return out;
}

film_shape region_shape(const panel_region& r) {
  film_shape s;
  for (const region_polygon& piece : r) {
    auto ring = [&](const auto& points, bool hole) {
      std::vector<shape_point> p;
      for (std::size_t k = 0; k + 1 < points.size(); ++k) p.push_back({bg::get<0>(points[k]), bg::get<1>(points[k])});
      if (p.size() < 3) return;
      shape_contour c = polygon_contour(p);
      s.contours.push_back(hole ? reversed_contour(c) : c);
    };
    ring(piece.outer(), false);
    for (const auto& inner : piece.inners()) ring(inner, true);
  }
  return s;
}

}  // namespace

shape_contour circle_contour(shape_point c, double radius, bool hole) {
  shape_contour k;
  k.start = {c.x + radius, c.y};
  k.edges = {{{c.x - radius, c.y}, true, !hole, c}, {{c.x + radius, c.y}, true, !hole, c}};
  return k;
}

shape_contour polygon_contour(const std::vector<shape_point>& points) {
  shape_contour c;
  if (points.empty()) return c;
  c.start = points.front();
  for (std::size_t k = 1; k < points.size(); ++k) c.edges.push_back({points[k]});
  c.edges.push_back({points.front()});
  if (contour_signed_area(c) < 0) c = reversed_contour(c);
  return c;
}

film_shape standard_flash(const aperture& a) {
  film_shape s;
  switch (a.shape) {
    case shape_circle:
      s.contours.push_back(circle_contour({0, 0}, a.x_size / 2));
      if (a.hole <= 0) s.stroke = film_shape::round_path{{0, 0}, {0, 0}, a.x_size / 2, false, true, {}};
      break;
    case shape_rect:
      s.contours.push_back(rect_contour({0, 0}, a.x_size, a.y_size));
      break;
    case shape_obround: {
      s.contours.push_back(obround_contour(a.x_size, a.y_size));
      // Also the path of a round end along its middle line.
      double r = std::min(a.x_size, a.y_size) / 2, e = std::abs(a.x_size - a.y_size) / 2;
      shape_point end = a.x_size > a.y_size ? shape_point{e, 0} : shape_point{0, e};
      if (a.hole <= 0 && r > 0)
        s.stroke = film_shape::round_path{{-end.x, -end.y}, end, r, false, true, {}};
      break;
    }
    case shape_polygon:
      s.contours.push_back(polygon_contour(regular_polygon({0, 0}, a.x_size, a.vertices, a.rotation)));
      break;
    default:
      return s;
  }
  add_hole(s, a);
  return s;
}

namespace {

// A value of a macro primitive no panel can hold: a million inches or millimetres.
constexpr double beyond_any_panel = 1e6;

film_shape macro_shape(const std::string& body, const std::string& params, std::string* refusal) {
  std::map<int, double> vars;
  {
    int n = 1;
    std::string_view rest = params;
    while (!trim(rest).empty()) {
      std::size_t x = rest.find_first_of("Xx");
      std::string_view word = trim(rest.substr(0, x));
      vars[n++] = std::strtod(std::string(word).c_str(), nullptr);
      if (x == std::string_view::npos) break;
      rest.remove_prefix(x + 1);
    }
  }
  std::vector<primitive_area> areas;
  bool overlay = false;
  double largest = 0;
  std::string_view rest = body;
  while (!rest.empty()) {
    std::size_t star = rest.find('*');
    std::string_view block = trim(rest.substr(0, star));
    rest = star == std::string_view::npos ? std::string_view() : rest.substr(star + 1);
    if (block.empty() || block.front() == '0') continue;  // comment
    if (block.front() == '$') {
      std::size_t eq = block.find('=');
      if (eq == std::string_view::npos) {
        *refusal = "macro variable without a value: " + std::string(block);
        return {};
      }
      int n = std::atoi(std::string(block.substr(1, eq - 1)).c_str());
      std::optional<double> v = expression(block.substr(eq + 1), vars).value();
      if (!v) {
        *refusal = "macro expression not understood: " + std::string(block);
        return {};
      }
      if (!std::isfinite(*v)) {
        *refusal = "macro value not finite: " + std::string(block);
        return {};
      }
      vars[n] = *v;
      continue;
    }
    std::vector<double> m;
    for (std::string_view field : macro_fields(block)) {
      std::optional<double> v = expression(field, vars).value();
      if (!v) {
        *refusal = "macro expression not understood: " + std::string(block);
        return {};
      }
      if (!std::isfinite(*v)) {
        *refusal = "macro value not finite: " + std::string(block);
        return {};
      }
      // No panel format writes a coordinate of a million units or more: a primitive that large
      // lies beyond any panel, and drawing it would take a very long time.
      if (std::abs(*v) >= beyond_any_panel) {
        *refusal = "macro value beyond any panel: " + std::string(block);
        return {};
      }
      m.push_back(*v);
    }
    int code = whole(m[0]);
    auto arg = [&](std::size_t k) { return k < m.size() ? m[k] : 0.0; };
    primitive_area p;
    p.on = arg(1) != 0;
    switch (code) {
      case 1: {  // circle: exposure, diameter, centre, rotation
        p.shape.contours.push_back(circle_contour(rotated({arg(3), arg(4)}, arg(5)), arg(2) / 2));
        largest = std::max(largest, arg(2));
        break;
      }
      case 2:
      case 20: {  // vector line: exposure, width, start, end, rotation
        shape_point a{arg(3), arg(4)}, b{arg(5), arg(6)};
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0) break;
        double nx = -dy / len * arg(2) / 2, ny = dx / len * arg(2) / 2;
        std::vector<shape_point> q{{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny},
                                   {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
        for (shape_point& r : q) r = rotated(r, arg(7));
        p.shape.contours.push_back(polygon_contour(q));
        largest = std::max({largest, len, arg(2)});
        break;
      }
      case 21:  // centre line: exposure, width, height, centre, rotation
        p.shape.contours.push_back(rect_contour({arg(4), arg(5)}, arg(2), arg(3), arg(6)));
        largest = std::max({largest, arg(2), arg(3)});
        break;
      case 22:  // lower-left line: exposure, width, height, lower-left corner, rotation
        p.shape.contours.push_back(
            rect_contour({arg(4) + arg(2) / 2, arg(5) + arg(3) / 2}, arg(2), arg(3), arg(6)));
        largest = std::max({largest, arg(2), arg(3)});
        break;
      case 4: {  // outline: exposure, vertices, points (the first repeated), rotation
        int n = whole(arg(2));
        if (n < 1 || m.size() < static_cast<std::size_t>(2 * n + 6)) {
          *refusal = "macro outline with too few points: " + std::string(block);
          return {};
        }
        double rot = arg(2 * n + 5);
        std::vector<shape_point> q;
        for (int k = 0; k < n; ++k) q.push_back(rotated({arg(3 + 2 * k), arg(4 + 2 * k)}, rot));
        for (shape_point r : q) largest = std::max({largest, std::abs(r.x) * 2, std::abs(r.y) * 2});
        p.shape.contours.push_back(polygon_contour(q));
        overlay = true;  // an outline may cross itself: the union is computed
        break;
      }
      case 5: {  // polygon: exposure, vertices, centre, diameter, rotation
        if (arg(2) < min_polygon_vertices || arg(2) > max_polygon_vertices) {
          *refusal = "macro polygon of other than 3 to 12 vertices: " + std::string(block);
          return {};
        }
        std::vector<shape_point> q =
            regular_polygon({arg(3), arg(4)}, arg(5), whole(arg(2)), 0);
        for (shape_point& r : q) r = rotated(r, arg(6));
        p.shape.contours.push_back(polygon_contour(q));
        largest = std::max(largest, arg(5));
        break;
      }
      case 6: {  // moiré: centre, outer diameter, ring thickness, gap, rings, cross thickness
                 // and length, rotation; always dark
        p.on = true;
        shape_point c{arg(1), arg(2)};
        double d = arg(3), t = arg(4), gap = arg(5), rot = arg(9);
        double tolerance = std::max(d, 1e-9) * 1e-5;
        // Rings that come no nearer each time are one ring, drawn once.
        int rings = t + gap > 0 ? std::min(whole(arg(6)), 1000) : arg(6) >= 1 ? 1 : 0;
        for (int k = 0; k < rings && d > 0; ++k) {
          film_shape ring;
          ring.contours.push_back(circle_contour(rotated(c, rot), d / 2));
          if (d - 2 * t > 0) ring.contours.push_back(circle_contour(rotated(c, rot), d / 2 - t, true));
          p.region = region_union(p.region, shape_region(ring, tolerance));
          d -= 2 * (t + gap);
        }
        film_shape cross;
        cross.contours.push_back(rect_contour(c, arg(8), arg(7), rot));
        cross.contours.push_back(rect_contour(c, arg(7), arg(8), rot));
        p.region = region_union(p.region, shape_region(cross, tolerance));
        largest = std::max({largest, arg(3), arg(8)});
        p.needs_overlay = true;
        overlay = true;
        break;
      }
      case 7: {  // thermal: centre, outer and inner diameter, gap, rotation; always dark
        p.on = true;
        shape_point c{arg(1), arg(2)};
        double outer = arg(3), inner = arg(4), gap = arg(5), rot = arg(6);
        largest = std::max(largest, outer);
        film_shape ring;
        ring.contours.push_back(circle_contour(rotated(c, rot), outer / 2));
        ring.contours.push_back(circle_contour(rotated(c, rot), inner / 2, true));
        film_shape cross;
        cross.contours.push_back(rect_contour(c, outer * 2, gap, rot));
        cross.contours.push_back(rect_contour(c, gap, outer * 2, rot));
        double tolerance = std::max(outer, 1e-9) * 1e-5;
        p.region = region_difference(shape_region(ring, tolerance), shape_region(cross, tolerance));
        p.needs_overlay = true;
        overlay = true;
        break;
      }
      default:
        *refusal = "macro primitive " + std::to_string(code) + " not known";
        return {};
    }
    if (!p.on) overlay = true;
    areas.push_back(std::move(p));
  }
  if (!overlay) {
    film_shape s;
    for (primitive_area& a : areas)
      for (shape_contour& c : a.shape.contours) s.contours.push_back(std::move(c));
    return s;
  }
  // Exposure off, thermals and outlines: the primitives are added and removed in order.
  double tolerance = std::max(largest, 1e-9) * 1e-5;
  panel_region image;
  for (primitive_area& a : areas) {
    panel_region r = a.needs_overlay ? a.region : shape_region(a.shape, tolerance);
    image = a.on ? region_union(image, r) : region_difference(image, r);
  }
  return region_shape(image);
}

}  // namespace

film_shape macro_flash(const std::string& body, const std::string& params, std::string* refusal) {
  // The polygon library refuses shapes it cannot combine (a moiré of no width, outlines that
  // cross themselves in ways it cannot follow) by an exception.
  try {
    return macro_shape(body, params, refusal);
  } catch (const std::exception& e) {
    *refusal = std::string("macro not drawn: ") + e.what();
    return {};
  }
}
