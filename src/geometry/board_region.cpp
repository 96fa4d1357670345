#include "geometry/board_region.h"

#include <cmath>
#include <algorithm>
#include <numeric>

namespace bg = boost::geometry;

namespace {

// A point of the panel, in nanometres, as the region holds it.
region_point region_point_of(const contour_point& p) {
  return region_point(p.x / region_unit, p.y / region_unit);
}

}  // namespace

panel_region contour_region(const contour& c) {
  region_polygon piece;
  for (const contour_point& p : c) bg::append(piece.outer(), region_point_of(p));
  if (!c.empty()) bg::append(piece.outer(), region_point_of(c.front()));
  bg::correct(piece);
  return panel_region{piece};
}

panel_region rect_region(const panel_rect& rect) {
  return contour_region(
      {{rect.xmin, rect.ymin}, {rect.xmax, rect.ymin}, {rect.xmax, rect.ymax}, {rect.xmin, rect.ymax}});
}

panel_region region_union(const panel_region& a, const panel_region& b) {
  panel_region out;
  bg::union_(a, b, out);
  return out;
}

panel_region region_union_all(std::vector<panel_region> pieces) {
  if (pieces.empty()) return {};
  while (pieces.size() > 1) {
    std::vector<panel_region> joined;
    for (std::size_t k = 0; k + 1 < pieces.size(); k += 2)
      joined.push_back(region_union(pieces[k], pieces[k + 1]));
    if (pieces.size() % 2) joined.push_back(std::move(pieces.back()));
    pieces = std::move(joined);
  }
  return std::move(pieces.front());
}

panel_region region_difference(const panel_region& a, const panel_region& b) {
  panel_region out;
  bg::difference(a, b, out);
  return out;
}

namespace {

// The closed contours of `o` from the shallowest to the deepest.
std::vector<std::size_t> by_depth(const board_outline& o) {
  std::vector<std::size_t> order(o.closed.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return o.depth[a] < o.depth[b]; });
  return order;
}

}  // namespace

panel_region board_area(const board_outline& o) {
  panel_region area;
  for (std::size_t i : by_depth(o)) {
    panel_region piece = contour_region(o.closed[i]);
    area = o.depth[i] % 2 == 0 ? region_union(area, piece) : region_difference(area, piece);
  }
  return area;
}

panel_region board_cutouts(const board_outline& o) {
  panel_region whole;
  for (std::size_t i = 0; i < o.closed.size(); ++i) {
    if (o.depth[i] == 0) whole = region_union(whole, contour_region(o.closed[i]));
  }
  return region_difference(whole, board_area(o));
}

std::vector<contour> region_boundary(const panel_region& r) {
  std::vector<contour> rings;
  auto add = [&](const region_polygon::ring_type& ring) {
    contour c;
    for (const region_point& p : ring) c.push_back({p.x() * region_unit, p.y() * region_unit});
    if (c.size() > 1) c.pop_back();  // Boost closes a ring with its first point again
    rings.push_back(std::move(c));
  };
  for (const region_polygon& piece : r) {
    add(piece.outer());
    for (const auto& hole : piece.inners()) add(hole);
  }
  return rings;
}

std::string outline_shape_fault(const board_outline& o) {
  // Ends within the join tolerance are one point, so a board not three of them across on
  // both axes has no room for an area between its sides.
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  for (const contour& c : o.closed) {
    for (const contour_point& p : c) {
      xmin = std::min(xmin, p.x);
      ymin = std::min(ymin, p.y);
      xmax = std::max(xmax, p.x);
      ymax = std::max(ymax, p.y);
    }
  }
  const double least = 3 * contour_join_tolerance * region_unit;  // the outline in nanometres
  if (!(xmax - xmin >= least && ymax - ymin >= least)) return "has no area";
  for (const contour& c : o.closed) {
    region_polygon::ring_type ring;
    for (const contour_point& p : c) bg::append(ring, region_point_of(p));
    if (!c.empty()) bg::append(ring, region_point_of(c.front()));
    if (ring.size() > 3 && bg::intersects(ring)) return "crosses itself";
  }
  panel_region area = board_area(o);
  if (area.empty() || !(bg::area(area) > 0)) return "has no area";
  std::size_t pieces = static_cast<std::size_t>(std::count(o.depth.begin(), o.depth.end(), 0));
  if (pieces > 1) return "is in " + std::to_string(pieces) + " separate pieces";
  return "";
}

double region_distance(const panel_region& a, const panel_region& b) {
  return bg::distance(a, b) * region_unit;
}
