// Where a hole of a board's drill file lands on the panel.
#pragma once

#include <cstdint>

#include "drill/tool_table.h"

struct place;

/// The largest coordinate that a hole may have in a panel format given by a "panel_format"
/// line, before the panel's digits are checked as it is written: far beyond any panel's
/// twelve digits, so that offsets added to it stay exact.
constexpr std::int64_t largest_formatted_hole = 1'000'000'000'000'000;

/// What a placement does to its board's holes: the turn, then the offset and shift in the
/// panel's unit; worked out once for all the holes of a drill file.
struct hole_move {
  int quarter_turns = 0;
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  /// A "panel_format" line gives the panel's format.
  bool formatted = false;
};

/// The move of placement `p`'s holes.
hole_move hole_move_of(const place& p);

/// Moves a point of a board's drill file (in the panel's unit and decimals, before any offset)
/// by `move`; false as `place_hole` below.
bool place_hole(std::int64_t x, std::int64_t y, const hole_move& move, hit* h);

/// Moves a point of a board's drill file (in the panel's unit and decimals, before any offset)
/// to its place on the panel, turned first when the placement turns the board; false when the
/// point or the moved point leaves the range of the panel's holes: 32 bits in thousandths of
/// an inch without a "panel_format" line, `largest_formatted_hole` with one.
bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h);
