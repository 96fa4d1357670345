// The area that boards, rails and tabs cover on the panel, as Boost.Geometry's polygons: the
// one place where the panel's outline meets the polygon library.
#pragma once

// The library's overlay code draws warnings of values that g++ cannot prove set, about its own
// internals; they are kept out of the build's output.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <string>

#include "geometry/outline_contours.h"
#include "geometry/panel_rect.h"
#include "lengths/units.h"

/// The unit of the regions' coordinates, in nanometres: a thousandth of an inch. Boost.Geometry
/// squares coordinates in 64-bit integers in its robust arithmetic, which nanometres would
/// overflow beyond a few metres; thousandths keep every panel the formats can write far inside.
constexpr double region_unit = static_cast<double>(nm_per_mil);

/// A point of a region, in thousandths of an inch (`region_unit`).
using region_point = boost::geometry::model::d2::point_xy<double>;
/// One piece of area: an outer boundary (clockwise) and its holes (counter-clockwise).
using region_polygon = boost::geometry::model::polygon<region_point>;
/// Area of any shape: pieces that neither overlap nor cross.
using panel_region = boost::geometry::model::multi_polygon<region_polygon>;

/// The area inside closed contour `c`.
panel_region contour_region(const contour& c);
/// The area of rectangle `r`.
panel_region rect_region(const panel_rect& r);
/// The area of a board: inside its outer-level contours, outside its cut-outs, inside the
/// islands of its cut-outs, and so on by depth.
panel_region board_area(const board_outline& o);
/// The board's cut-outs: the area inside its outer-level contours that is not the board's.
panel_region board_cutouts(const board_outline& o);
/// What makes an outline whose outer contour closes unfit to be milled out, as the words
/// after "the outline of board NAME" in a refusal: "has no area" when it is less than three
/// join tolerances across on an axis; "crosses itself" when one of its closed
/// contours crosses itself, "has no area" when the area inside it is empty (a line drawn there
/// and back, a circle of no radius), "is in N separate pieces" when more than one contour
/// holds the others; empty when it is fit.
/// The outline is in nanometres, as the placed boards are.
std::string outline_shape_fault(const board_outline& o);
/// The union of `a` and `b`.
panel_region region_union(const panel_region& a, const panel_region& b);
/// The union of all of `pieces`, joined in pairs, then the pairs in pairs, and so on, so that
/// each join is of two pieces of like size: n log n rather than the square of n.
panel_region region_union_all(std::vector<panel_region> pieces);
/// What of `a` lies outside `b`.
panel_region region_difference(const panel_region& a, const panel_region& b);
/// The boundary of `r` as closed contours: each piece's outer boundary, then its holes.
std::vector<contour> region_boundary(const panel_region& r);

/// The distance between two regions, in nanometres.
double region_distance(const panel_region& a, const panel_region& b);
