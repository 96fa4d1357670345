#include "geometry/board_edge.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A point's coordinate along the axis and across it.
double along_of(const contour_point& p, tab_axis axis) { return axis == tab_axis::x ? p.x : p.y; }
double across_of(const contour_point& p, tab_axis axis) { return axis == tab_axis::x ? p.y : p.x; }

}  // namespace

std::optional<double> edge_crossing(const board_outline& o, tab_axis axis, double across,
                                    bool from_high) {
  return edge_crossings(o, axis).at(across, from_high);
}

std::optional<double> deepest_crossing(const board_outline& o, tab_axis axis, double across_low,
                                       double across_high, bool from_high) {
  return edge_crossings(o, axis).deepest(across_low, across_high, from_high);
}

namespace {

// An edge that reaches into more buckets than this is looked at for every line.
constexpr std::size_t long_edge_buckets = 16;

}  // namespace

edge_crossings::edge_crossings(const board_outline& o, tab_axis axis) : axis_(axis) {
  double low = INFINITY, high = -INFINITY;
  for (std::size_t k = 0; k < o.closed.size(); ++k) {
    if (o.depth[k] != 0) continue;
    const contour& c = o.closed[k];
    for (std::size_t i = 0; i < c.size(); ++i) {
      edges_.push_back({c[i], c[(i + 1) % c.size()]});
      const double a = across_of(c[i], axis);
      corners_.push_back(a);
      low = std::min(low, a);
      high = std::max(high, a);
    }
  }
  std::sort(corners_.begin(), corners_.end());
  if (edges_.empty()) return;
  buckets_.resize(edges_.size());
  start_ = low;
  step_ = high > low ? (high - low) / double(buckets_.size()) : 1;
  if (!(step_ > 0)) step_ = 1;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    const double a0 = across_of(edges_[e].a, axis), b0 = across_of(edges_[e].b, axis);
    const std::size_t first = bucket(std::min(a0, b0)), last = bucket(std::max(a0, b0));
    if (last - first >= long_edge_buckets) {
      long_.push_back(e);
      continue;
    }
    for (std::size_t k = first; k <= last; ++k) buckets_[k].push_back(e);
  }
}

// The bucket of a place across: the same for the place and for the ends of every edge that
// spans it, since the division is monotonic.
std::size_t edge_crossings::bucket(double across) const {
  const double k = std::floor((across - start_) / step_);
  if (!(k > 0)) return 0;
  return std::min(buckets_.size() - 1, static_cast<std::size_t>(std::min(k, 1e18)));
}

std::optional<double> edge_crossings::at(double across, bool from_high) const {
  std::optional<double> best;
  if (edges_.empty()) return best;
  auto look = [&](std::size_t e) {
    const contour_point& a = edges_[e].a;
    const contour_point& b = edges_[e].b;
    double a0 = across_of(a, axis_), b0 = across_of(b, axis_);
    double lo = std::min(a0, b0), hi = std::max(a0, b0);
    if (across < lo || across > hi) return;
    double at;
    if (lo == hi) {  // an edge along the line: both its ends meet it
      at = from_high ? std::max(along_of(a, axis_), along_of(b, axis_))
                     : std::min(along_of(a, axis_), along_of(b, axis_));
    } else {
      at = along_of(a, axis_) + (across - a0) * (along_of(b, axis_) - along_of(a, axis_)) / (b0 - a0);
    }
    if (!best || (from_high ? at > *best : at < *best)) best = at;
  };
  for (std::size_t e : buckets_[bucket(across)]) look(e);
  for (std::size_t e : long_) look(e);
  return best;
}

std::optional<double> edge_crossings::deepest(double across_low, double across_high,
                                              bool from_high) const {
  // Between the contours' corners the crossing moves in a straight line, so the deepest one
  // is at an end of the span or at a corner inside it.
  std::vector<double> lines{across_low, across_high};
  if (across_low < across_high)
    lines.insert(lines.end(), std::upper_bound(corners_.begin(), corners_.end(), across_low),
                 std::lower_bound(corners_.begin(), corners_.end(), across_high));
  std::optional<double> deepest;
  for (double line : lines) {
    std::optional<double> at = this->at(line, from_high);
    if (!at) return std::nullopt;
    if (!deepest || (from_high ? *at < *deepest : *at > *deepest)) deepest = at;
  }
  return deepest;
}
