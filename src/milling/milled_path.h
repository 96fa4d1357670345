// The milled path of a panel whose boards are held by tabs: the boundary of what the rails,
// the boards and the tabs cover together, which is the path the board house routes.
#pragma once

#include <vector>

#include "geometry/panel_rect.h"
#include "geometry/outline_contours.h"

/// The contours that the panel's outline film holds.
struct milled_path {
  /// The closed contours of the boundary of the union of the rails, the boards' areas and the
  /// tabs: the outer boundary, the gaps the mill clears, the boards' cut-outs.
  std::vector<contour> rings;
  /// The boards' chains that do not close (slots drawn as single lines), as placed.
  std::vector<contour> open;
};

/// Up to this many rails, boards and tabs together are joined one by one into the area that
/// they cover, in their order; more are joined in pairs, then pairs of pairs, which takes time
/// in proportion to n log n instead of the square of n. Both give the same area; the rings
/// may start at other corners and carry points on their straight runs.
constexpr std::size_t one_by_one_pieces = 64;

/// The milled path of rails `rails`, boards `boards` (placed outlines whose outer contours
/// close) and tabs `tabs`. A tab never fills a board's cut-out: what of it lies in one is cut
/// away before the union.
milled_path mill_panel(const std::vector<panel_rect>& rails,
                       const std::vector<board_outline>& boards,
                       const std::vector<panel_rect>& tabs);
