#include "geometry/board_edge.h"

#include <algorithm>
#include <vector>

namespace {

// A point's coordinate along the axis and across it.
double along_of(const contour_point& p, tab_axis axis) { return axis == tab_axis::x ? p.x : p.y; }
double across_of(const contour_point& p, tab_axis axis) { return axis == tab_axis::x ? p.y : p.x; }

}  // namespace

std::optional<double> edge_crossing(const board_outline& o, tab_axis axis, double across,
                                    bool from_high) {
  std::optional<double> best;
  for (std::size_t k = 0; k < o.closed.size(); ++k) {
    if (o.depth[k] != 0) continue;
    const contour& c = o.closed[k];
    for (std::size_t i = 0; i < c.size(); ++i) {
      const contour_point& a = c[i];
      const contour_point& b = c[(i + 1) % c.size()];
      double a0 = across_of(a, axis), b0 = across_of(b, axis);
      double lo = std::min(a0, b0), hi = std::max(a0, b0);
      if (across < lo || across > hi) continue;
      double at;
      if (lo == hi) {  // an edge along the line: both its ends meet it
        at = from_high ? std::max(along_of(a, axis), along_of(b, axis))
                       : std::min(along_of(a, axis), along_of(b, axis));
      } else {
        at = along_of(a, axis) + (across - a0) * (along_of(b, axis) - along_of(a, axis)) / (b0 - a0);
      }
      if (!best || (from_high ? at > *best : at < *best)) best = at;
    }
  }
  return best;
}

std::optional<double> deepest_crossing(const board_outline& o, tab_axis axis, double across_low,
                                       double across_high, bool from_high) {
  // Between the contours' corners the crossing moves in a straight line, so the deepest one
  // is at an end of the span or at a corner inside it.
  std::vector<double> lines{across_low, across_high};
  for (std::size_t k = 0; k < o.closed.size(); ++k) {
    if (o.depth[k] != 0) continue;
    for (const contour_point& p : o.closed[k]) {
      double a = across_of(p, axis);
      if (a > across_low && a < across_high) lines.push_back(a);
    }
  }
  std::optional<double> deepest;
  for (double line : lines) {
    std::optional<double> at = edge_crossing(o, axis, line, from_high);
    if (!at) return std::nullopt;
    if (!deepest || (from_high ? *at < *deepest : *at > *deepest)) deepest = at;
  }
  return deepest;
}
