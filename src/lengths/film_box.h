// The box around a board's film coordinates, which the films and the drill files share.
#pragma once

#include <cstdint>

/// The box around a board's film coordinates: the X and Y words that the panel film gets for
/// the board, in thousandths of an inch, before the placement offset.
struct film_box {
  std::int64_t xmin = INT64_MAX;
  std::int64_t ymin = INT64_MAX;
  std::int64_t xmax = INT64_MIN;
  std::int64_t ymax = INT64_MIN;

  /// True until both an X and a Y word have been seen.
  bool empty() const { return xmin > xmax || ymin > ymax; }
  /// Grows the box to hold `other`.
  void add(const film_box& other);
};
