// The panel as the map shows it: where each placement's board lies, which ones overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "board_scan/extents.h"

struct place;

/// One placement and the box its board covers on the panel; empty when the board's films
/// hold no coordinate.
struct placed_box {
  const place* where = nullptr;
  film_box box;
  /// True when the box shares area with the box of another placement.
  bool overlaps = false;
};

/// The placements' boxes in place-line order, the pairs of them that share area and the
/// panel's outline, the box around them all.
struct panel_layout {
  std::vector<placed_box> boxes;
  /// The first `listed_overlaps` pairs of them that share area: indices into `boxes`, the
  /// lower one first, in order of the first index, then of the second.
  std::vector<std::pair<std::size_t, std::size_t>> overlaps;
  /// How many pairs share area in all.
  std::uint64_t overlap_count = 0;
  film_box outline;
};

/// The most overlapping pairs that a layout lists.
constexpr std::size_t listed_overlaps = 50;

/// True when the boxes share area; boxes that only touch along an edge or at a corner do not.
bool boxes_overlap(const film_box& a, const film_box& b);

/// Lays out the placements: each board's box moved by the placement's offset and the
/// board's shift.
panel_layout lay_out_panel(const std::deque<place>& places);
