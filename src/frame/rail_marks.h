// The marks on a frame's rails: fiducials for the assembly line's cameras and tooling holes for
// its pins, each centred in its rail's width at a distance from the rail's ends.
#pragma once

#include <cstdint>
#include <vector>

#include "job/panel_frame.h"

/// A mark's centre in panel thousandths of an inch and the rail it stands on (0: the lower or
/// left one, 1: the upper or right one).
struct rail_mark {
  std::int64_t x = 0;
  std::int64_t y = 0;
  int rail = 0;
};

/// The three fiducials at `distance` from F's ends: both ends of the first rail, the lower or
/// left end of the second; the pattern is not symmetric, so a camera sees the panel's turn.
std::vector<rail_mark> fiducial_marks(const panel_frame& frame, std::int64_t distance);

/// The four tooling holes at `distance` from both ends of both rails.
std::vector<rail_mark> tooling_marks(const panel_frame& frame, std::int64_t distance);

/// True when a round mark of `diameter` at `m` lies inside its rail.
bool mark_fits(const panel_frame& frame, const rail_mark& m, std::int64_t diameter);

/// True when round marks of diameters `da` at `a` and `db` at `b` share area.
bool marks_overlap(const rail_mark& a, std::int64_t da, const rail_mark& b, std::int64_t db);
