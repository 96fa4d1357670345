#include "clearance/copper_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/film_shapes.h"

namespace {

double radius_of(shape_point p, shape_point centre) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Collects the dark objects of a film as pieces, each owned by the section of the film it
// stands in.
class piece_sink : public shape_sink {
 public:
  piece_sink(copper_film& film, double scale, const std::vector<int>& merged,
             const std::function<bool(const nm_box&)>& wanted)
      : film_(film), scale_(scale), merged_(merged), wanted_(wanted) {}

  void polarity(bool dark) override { dark_ = dark; }

  void comment(const std::string& text) override {
    const char* t = text.c_str();
    while (*t == ' ') ++t;
    if (std::strncmp(t, "merging ", 8) == 0) {
      owner_ = next_merged_ < merged_.size() ? merged_[next_merged_] : owner_rails;
      ++next_merged_;
    } else if (std::strncmp(t, "fiducials", 9) == 0) {
      owner_ = owner_fiducials;
    } else if (std::strncmp(t, "text", 4) == 0 || std::strncmp(t, "panel frame", 11) == 0 ||
               std::strncmp(t, "v-score", 7) == 0 || std::strncmp(t, "milled path", 11) == 0) {
      owner_ = owner_rails;
    }
  }

  // A round aperture's path and a flash come in their short forms: the piece is made from
  // them without the contours the pictures need.
  void stroke(const film_shape::round_path& r) override {
    if (dark_ && r.radius > 0) round_path(r);
  }

  void flash(const film_shape& aperture, shape_point p) override {
    if (!dark_) return;
    if (aperture.stroke && aperture.stroke->radius > 0 && !aperture.stroke->arc) {
      const film_shape::round_path& r = *aperture.stroke;
      segment(at({r.from.x + p.x, r.from.y + p.y}), at({r.to.x + p.x, r.to.y + p.y}),
              r.radius * scale_);
      return;
    }
    shape(moved_shape(aperture, p));
  }

  bool wants(shape_point low, shape_point high) override {
    return !wanted_ || wanted_({low.x * scale_, low.y * scale_, high.x * scale_, high.y * scale_});
  }

  void shape(const film_shape& s) override {
    if (!dark_) return;
    if (wanted_ && !wanted_(outer_box(s))) return;
    if (s.stroke && s.stroke->radius > 0) {
      round_path(*s.stroke);
      return;
    }
    copper_piece p;
    p.polygon = true;
    p.owner = owner_;
    p.first = static_cast<std::uint32_t>(film_.rings.size());
    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    for (const shape_contour& c : s.contours) {
      if (c.edges.empty()) continue;
      copper_ring ring;
      ring.first = static_cast<std::uint32_t>(film_.points.size());
      for (shape_point q : contour_points(c, tolerance_)) {
        nm_point n = at(q);
        xmin = std::min(xmin, n.x);
        ymin = std::min(ymin, n.y);
        xmax = std::max(xmax, n.x);
        ymax = std::max(ymax, n.y);
        film_.points.push_back(n);
      }
      ring.count = static_cast<std::uint32_t>(film_.points.size()) - ring.first;
      if (ring.count < 2) {
        film_.points.resize(ring.first);
        continue;
      }
      film_.rings.push_back(ring);
    }
    p.count = static_cast<std::uint32_t>(film_.rings.size()) - p.first;
    if (p.count == 0) return;
    p.box = {xmin, ymin, xmax, ymax};
    film_.pieces.push_back(p);
  }

 private:
  nm_point at(shape_point q) const { return {q.x * scale_, q.y * scale_}; }

  // A box that holds the whole object, cheaply: an arc counted as its whole circle.
  nm_box outer_box(const film_shape& s) const {
    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    auto add = [&](shape_point p, double r) {
      xmin = std::min(xmin, p.x - r);
      ymin = std::min(ymin, p.y - r);
      xmax = std::max(xmax, p.x + r);
      ymax = std::max(ymax, p.y + r);
    };
    if (s.stroke && s.stroke->radius > 0) {
      const film_shape::round_path& r = *s.stroke;
      add(r.from, r.radius);
      add(r.to, r.radius);
      if (r.arc)
        add(r.centre, radius_of(r.from, r.centre) + r.radius);
    } else {
      for (const shape_contour& c : s.contours) {
        add(c.start, 0);
        shape_point from = c.start;
        for (const shape_edge& e : c.edges) {
          add(e.to, 0);
          if (e.arc) add(e.centre, radius_of(from, e.centre));
          from = e.to;
        }
      }
    }
    return {xmin * scale_, ymin * scale_, xmax * scale_, ymax * scale_};
  }

  void segment(nm_point a, nm_point b, double r) {
    copper_piece p;
    p.owner = owner_;
    p.radius = r;
    p.first = static_cast<std::uint32_t>(film_.points.size());
    p.count = 2;
    film_.points.push_back(a);
    film_.points.push_back(b);
    p.box = {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
             std::max(a.y, b.y) + r};
    film_.pieces.push_back(p);
  }

  // A round aperture's flash or draw: its path, an arc as chords, each a round piece.
  void round_path(const film_shape::round_path& r) {
    const double radius = r.radius * scale_;
    if (!r.arc) {
      segment(at(r.from), at(r.to), radius);
      return;
    }
    shape_contour c;
    c.start = r.from;
    c.edges.push_back(shape_edge{r.to, true, r.counter_clockwise, r.centre});
    std::vector<shape_point> chain = contour_points(c, tolerance_);
    // A whole turn ends where it began, which the points leave out.
    if (chain.size() > 1 && (chain.back().x != r.to.x || chain.back().y != r.to.y))
      chain.push_back(r.to);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
      segment(at(chain[k]), at(chain[k + 1]), radius);
  }

  copper_film& film_;
  double scale_;
  const std::vector<int>& merged_;
  const std::function<bool(const nm_box&)>& wanted_;
  // Chords within a tenth of a micrometre of their arcs, in the film's unit.
  double tolerance_ = 100 / scale_;
  std::size_t next_merged_ = 0;
  int owner_ = owner_rails;
  bool dark_ = true;
};

}  // namespace

copper_film read_copper_film(std::istream& in, length_unit unit, const std::vector<int>& merged,
                             const std::function<bool(const nm_box&)>& wanted) {
  copper_film film;
  const double scale = unit == length_unit::mm ? double(nm_per_mm) : double(nm_per_inch);
  piece_sink sink(film, scale, merged, wanted);
  film_shape_reading r = read_film_shapes(in, sink);
  film.refusal = r.refusal;
  return film;
}
