// The copper of a panel film as the checks before the order measure it: every dark object of
// the film as round pieces (a round aperture's draw or flash: a segment and a radius) or
// polygons (other flashes and draws, regions), in panel nanometres, each with what put it
// there: a placement, the fiducials or the rest of the rails.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "lengths/units.h"

/// A point of the panel in nanometres, Y upward.
struct nm_point {
  double x = 0;
  double y = 0;
};

/// A box of the panel in nanometres.
struct nm_box {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

/// Who put a piece of copper on the panel: a placement (its index in the job's placements), or
/// one of these.
enum : int { owner_fiducials = -2, owner_rails = -1 };

/// One piece of copper: the area within `radius` of the segment from points[first] to
/// points[first + 1] (a round piece), or the area inside rings[first] to
/// rings[first + count - 1] by the non-zero rule (a polygon).
struct copper_piece {
  nm_box box;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  double radius = 0;
  bool polygon = false;
  int owner = owner_rails;
};

/// One closed ring of a polygon piece: points[first] to points[first + count - 1], the last
/// joined to the first.
struct copper_ring {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

/// The copper of one panel film.
struct copper_film {
  std::vector<copper_piece> pieces;
  std::vector<nm_point> points;
  std::vector<copper_ring> rings;
  /// Empty when the film was read whole, else why not.
  std::string refusal;
};

/// Reads the panel film open in `in`, written in `unit`: its dark objects as pieces. The k-th
/// comment "G04 merging ..." begins the copper of placement `merged[k]`; "G04 fiducials" the
/// fiducials' copper; the frame's other comments the rails'. Clear objects are passed over, and
/// so are objects whose box (an arc's whole circle counted) `wanted`, when given, refuses.
copper_film read_copper_film(std::istream& in, length_unit unit, const std::vector<int>& merged,
                             const std::function<bool(const nm_box&)>& wanted = nullptr);

/// The points of a round piece's segment, or of a ring.
inline const nm_point* piece_points(const copper_film& f, const copper_piece& p) {
  return &f.points[p.first];
}
