#include "clearance/copper_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "picture/film_shapes.h"

namespace {

// Collects the dark objects of a film as pieces, each owned by the section of the film it
// stands in.
class piece_sink : public shape_sink {
 public:
  piece_sink(copper_film& film, double scale, const std::vector<int>& merged)
      : film_(film), scale_(scale), merged_(merged) {}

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

  void shape(const film_shape& s) override {
    if (!dark_) return;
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
  // Chords within a tenth of a micrometre of their arcs, in the film's unit.
  double tolerance_ = 100 / scale_;
  std::size_t next_merged_ = 0;
  int owner_ = owner_rails;
  bool dark_ = true;
};

}  // namespace

copper_film read_copper_film(std::istream& in, length_unit unit, const std::vector<int>& merged) {
  copper_film film;
  const double scale = unit == length_unit::mm ? double(nm_per_mm) : double(nm_per_inch);
  piece_sink sink(film, scale, merged);
  film_shape_reading r = read_film_shapes(in, sink);
  film.refusal = r.refusal;
  return film;
}
