// Where a hole of a board's drill file lands on the panel.
#pragma once

#include <cstdint>

#include "panel_drill/tool_table.h"

/// What a placement does to its board's holes: the turn, then the offset and shift in the
/// panel's unit; worked out once for all the holes of a drill file.
struct hole_move {
  int quarter_turns = 0;
  std::int64_t dx = 0;
  std::int64_t dy = 0;
};

/// Moves a point of a board's drill file (in the panel's unit and decimals, before any offset)
/// by `move` to its place on the panel, turned first when the placement turns the board; false
/// when the point or the moved point leaves the 32-bit range of the panel's holes.
bool place_hole(std::int64_t x, std::int64_t y, const hole_move& move, hit* h);
