// A board's outline film inside a frame: its outer contour, which runs along the board's box
// and which the V-score lines take over, left out; its cut-outs kept.
#pragma once

#include <string>

#include "board_scan/extents.h"

/// What became of an outline film.
struct outline_cut {
  /// True when the straight draws along the box's four sides cover each side whole.
  bool rectangle = false;
  /// The film with each of those draws made a move (`D02`), every other byte as it was (a
  /// draw that relied on the draw code in force gets its own `D01`).
  std::string text;
};

/// Cuts the outer contour out of the film `film` whose X and Y words make the box `box` (panel
/// thousandths of an inch, before any offset).
outline_cut cut_outer_contour(const std::string& film, const film_box& box);
