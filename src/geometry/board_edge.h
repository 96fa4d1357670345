// Where a board's edge lies along a line across it: the end of a tab that reaches the board
// from one of its sides, and the place of a mouse bite on that edge.
#pragma once

#include <optional>

#include "geometry/outline_contours.h"

/// The axis along which a tab bridges its gap: X between a side facing right and one facing
/// left, Y between a side facing up and one facing down.
enum class tab_axis { x, y };

/// Where the line at `across` (a Y when `axis` is X, an X when it is Y) parallel to `axis`
/// first meets the outer-level contours of `o` coming from the high end of the axis
/// (`from_high`) or from its low end: the largest or the smallest crossing; none when the line
/// misses the board.
std::optional<double> edge_crossing(const board_outline& o, tab_axis axis, double across,
                                    bool from_high);

/// The crossing of every line from `across_low` to `across_high` that lies deepest inside the
/// board: the one a tab of that width must reach to meet the board along all its width; none
/// when one of the lines misses the board.
std::optional<double> deepest_crossing(const board_outline& o, tab_axis axis, double across_low,
                                       double across_high, bool from_high);
