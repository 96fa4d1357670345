// The box by which placements put a board on the panel.
#pragma once

#include "board_scan/extents.h"

#include <cstdint>
#include <deque>

struct board;
struct place;

/// The box whose lower-left corner `origin corner` puts at a placement's offsets, and whose
/// size a grid steps by: the board's box from the extents scan, in nanometres.
film_box placing_box(const board& b);

/// How far from the origin, in nanometres, a placed board's box may reach: 2^61 (about
/// 2 300 000 km), so that the sums of its sides with offsets, shifts and sizes stay inside 64
/// bits. Only a film's nonsense reaches farther (a word of a hundred digits, read as far as the
/// number reader goes, or an arc that spirals out to it).
constexpr std::int64_t box_reach = std::int64_t{1} << 61;

/// True when the box lies within `box_reach` of the origin on both axes.
bool within_box_reach(const film_box& box);

/// The board of the first of `places` whose placing box reaches farther than `box_reach`, or
/// null.
const board* board_beyond_reach(const std::deque<place>& places);
