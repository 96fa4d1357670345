// The V-score lines of a frame: along every X and Y on which a side of a placement's box lies,
// across the whole of the frame's outer rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/panel_frame.h"
#include "lengths/length_word.h"
#include "layout/panel_layout.h"

/// One V-score line: at X = `at` from F's bottom to its top (`vertical`), or at Y = `at` from
/// F's left to its right.
struct vscore_line {
  bool vertical = true;
  std::int64_t at = 0;
};

/// The lines of the frame around `boxes`: the vertical ones from left to right, then the
/// horizontal ones from bottom to top; F's own edges have none. In a frame with a gap, the
/// lines of `edge_to_edge_lines`.
std::vector<vscore_line> vscore_lines(const panel_frame& frame,
                                      const std::vector<placed_box>& boxes);

/// The lines where two of `boxes` lie edge to edge, side on side along a stretch: in a frame
/// with a gap, the boards apart from the others are milled out instead.
std::vector<vscore_line> edge_to_edge_lines(const std::vector<placed_box>& boxes);

/// The first placement, in place-line order, whose box a line passes through the inside of;
/// null when none.
const placed_box* board_cut_by(const vscore_line& line, const std::vector<placed_box>& boxes);

/// Where a line stands, as its messages give it: "x=1234" or "y=1234".
std::string vscore_place(const vscore_line& line, job_unit unit);
