// Distances between the copper of a panel film and what it must stay clear of, measured
// exactly on the pieces' segments and polygons.
#pragma once

#include "clearance/copper_pieces.h"

/// What a check measures the copper against: the area within `radius` of the segment from `a`
/// to `b` (a V-score line or a stretch of the milled path with radius 0, a hole or an opening
/// with its radius and a = b, a row of mouse bites).
struct clear_target {
  nm_point a;
  nm_point b;
  double radius = 0;
};

/// The shortest distance between two areas and where it is reached on the first.
struct nearest_approach {
  double distance = 0;
  nm_point at;
};

/// The distance from piece `p` of film `f` to target `t` (0 where they meet or overlap) and
/// the point of the copper nearest to the target.
nearest_approach copper_to_target(const copper_film& f, const copper_piece& p,
                                  const clear_target& t);

/// The distance between two targets' areas, and the point of the first nearest to the second.
nearest_approach target_to_target(const clear_target& first, const clear_target& second);

/// The distance from target `t` to box `b` (0 where they meet), and the point of the target
/// nearest to the box.
nearest_approach target_to_box(const clear_target& t, const nm_box& b);
