// The box of a board as a turned placement puts it, before the placement's offset.
#pragma once

#include "board_scan/extents.h"

/// The box turned by `quarter_turns` about the film origin; an empty box stays empty.
film_box turned_box(const film_box& box, int quarter_turns);
