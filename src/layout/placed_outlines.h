// The placed boards as the tabs and the milled path see them: each placement's edge film as
// closed contours, turned and moved where the placement puts the board.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "milling/panel_tabs.h"

struct place;

/// The boards of the placements, or why they cannot be milled out.
struct placed_outlines {
  /// One for each placement, in place-line order.
  std::vector<tab_board> boards;
  /// The refusal of the first placed board whose outline's outer contour does not close, or
  /// that cannot be milled out (`outline_shape_fault`); empty when every one is fit.
  std::string refusal;
};

/// The outlines of `places` from their boards' edge segments (`board::outline`), each turned
/// and moved by its placement, with the box around its contours: an arc's bulge counts, so a
/// board drawn as one whole circle has the box of the circle.
placed_outlines place_outlines(const std::deque<place>& places);
