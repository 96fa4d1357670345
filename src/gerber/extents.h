// The extents scan: smallest and largest coordinates of a film's explicit linear draws.
#pragma once

#include <cstdint>
#include <string>

/// Extents of the last film scanned, coordinates as written in the film.
struct extents_record {
  int xmin = 1000000000;
  int ymin = 1000000000;
  int xmax = -1000000000;
  int ymax = -1000000000;
  int ymid = 0;
};

/// The one extents record of the process.
extern extents_record extents;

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

/// Resets the record, scans the film at `path` and traces the extents; when `box` is given (a
/// film that the panel takes), also grows it by the film's X and Y words in panel units and
/// refuses a film that ends inside a parameter.
void scan_extents(const std::string& path, film_box* box = nullptr);
/// Mode 0 resets the record; mode 1 scans the film at `path` (and grows and checks `box`). Always 0.
int read_gerber(const std::string& path, int mode, film_box* box = nullptr);
