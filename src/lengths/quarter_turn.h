// Quarter turns of a placed board: counter-clockwise about the board's film origin, exact in
// integers. The films, the drill files and the map of the panel all turn by these rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The quarter turns (0 to 3) that a rotation word of 0, 90, 180 or 270 degrees names; none
/// for any other word.
std::optional<int> quarter_turns_of(const std::string& degrees);

/// The degrees of `quarter_turns` quarter turns: 0, 90, 180 or 270.
inline int turn_degrees(int quarter_turns) { return 90 * quarter_turns; }

/// A point of a board, before or after turning.
struct turn_point {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// The point (x, y) turned by `quarter_turns` quarter turns counter-clockwise about (0, 0).
inline turn_point turned(std::int64_t x, std::int64_t y, int quarter_turns) {
  switch (quarter_turns & 3) {
    case 1: return {-y, x};
    case 2: return {-x, -y};
    case 3: return {y, -x};
    default: return {x, y};
  }
}

/// Where one coordinate of a point lands once it is turned: on the X axis or the Y axis, and
/// whether its sign changes. `from_x` is true for an X (or I) coordinate, false for a Y (or J).
struct turned_axis {
  bool to_x = true;
  bool negated = false;
};

/// The axis and sign that a coordinate of axis X (`from_x`) or Y takes after `quarter_turns`.
inline turned_axis turned_axis_of(bool from_x, int quarter_turns) {
  turn_point unit = from_x ? turned(1, 0, quarter_turns) : turned(0, 1, quarter_turns);
  if (unit.x != 0) return {true, unit.x < 0};
  return {false, unit.y < 0};
}

/// True when a turn swaps the X and Y extents of a shape: 90 and 270 degrees.
inline bool turn_swaps_axes(int quarter_turns) { return (quarter_turns & 1) != 0; }

/// The box [xmin, xmax] x [ymin, ymax] turned: the box around its turned corners.
void turn_box(std::int64_t* xmin, std::int64_t* ymin, std::int64_t* xmax, std::int64_t* ymax,
              int quarter_turns);
