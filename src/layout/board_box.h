// The box by which placements put a board on the panel.
#pragma once

#include "board_scan/extents.h"

struct board;

/// The box whose lower-left corner `origin corner` puts at a placement's offsets, and whose
/// size a grid steps by: the board's box from the extents scan, in nanometres.
film_box placing_box(const board& b);
