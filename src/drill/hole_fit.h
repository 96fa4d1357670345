// The check that a drill file's holes fit its board: a file read by the default rule for
// undeclared digits, or in a format declared wrongly, puts them far from the board's films.
#pragma once

#include <cstdint>

#include "lengths/film_box.h"

/// The smallest and largest of a set of coordinates.
struct coordinate_range {
  std::int64_t min = INT64_MAX;
  std::int64_t max = INT64_MIN;
  /// Widens the range to hold `value`.
  void add(std::int64_t value) {
    if (value < min) min = value;
    if (value > max) max = value;
  }
  /// True while no coordinate has been added.
  bool empty() const { return min > max; }
};

/// The coordinates of a drill file that were read by the default rule, before any offset.
struct default_read_points {
  coordinate_range x;
  coordinate_range y;
};

/// True when every coordinate lies inside the board's film box grown on each side by half the
/// box's longer side; a board whose films hold no coordinate is not checked.
bool fits_board_films(const default_read_points& points, const film_box& films);
/// True when one X (`is_x`) or Y coordinate lies where `fits_board_films` accepts it.
bool coordinate_fits_board_films(std::int64_t value, bool is_x, const film_box& films);
