// The walk along a board's edge film that both of its readers take: the drawn path of the
// edge (for the map, the milled path and the outline's box) and the cut of its outer contour
// (for a frame's V-score lines). Both follow the same words the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>

#include "gerber/film_format.h"
#include "lengths/units.h"

/// One data block of an edge film as the walk reads it, with the film's modes after it.
struct edge_step {
  /// The current point before the block and after it, in thousandths of an inch, or in
  /// nanometres for a walk in nanometres.
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// The block's I and J (0 where it has none), in the same length.
  std::int64_t i = 0, j = 0;
  /// True when the block has an X or a Y word.
  bool moved = false;
  /// The block's own D code (1, 2 or 3), 0 when it has none.
  int d = 0;
  /// The D code in force after the block (the film starts with D02).
  int draw = 2;
  /// 1 linear, 2 clockwise, 3 counter-clockwise.
  int interpolation = 1;
  /// True after a G75, false after a G74 (and before either).
  bool multi_quadrant = false;
  /// True between a G36 and its G37.
  bool region = false;
};

/// Walks the edge film open in `in`: its format and units statements (`FS`, `MO`, and `G70`
/// and `G71` in its data), and each data block other than a comment, given to `step` with
/// the offset where the block begins in the film (`block_start`). Coordinates are read by the
/// format in force, trailing zeros restored where the film omits them; lengths are
/// thousandths of an inch, or nanometres (exact where the format holds them) with
/// `nanometres`.
void walk_edge_film(std::istream& in, bool nanometres,
                    const std::function<void(const edge_step&, std::uint64_t)>& step);
