// The extents scan: smallest and largest coordinates of a film's explicit linear draws.
#pragma once

#include <cstdint>
#include <string>

#include "lengths/coordinate_precision.h"
#include "lengths/film_box.h"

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

/// Resets the record, scans the film at `path` and traces the extents; when `box` is given (a
/// film that the panel takes), also grows it by the film's X and Y words in panel units and
/// refuses a film that ends inside a parameter.
void scan_extents(const std::string& path, film_box* box = nullptr);
/// What the scan of one film found.
struct film_scan {
  /// The extents of its linear draws.
  extents_record extents;
  /// The box of its X and Y words, for a film that the panel takes.
  film_box box;
  /// The same box in nanometres, exact where the film's format holds whole nanometres.
  film_box exact;
  /// What its coordinates and standard apertures' sizes ask of the panel's format, for a film
  /// that the panel takes.
  coordinate_precision precision;
  /// False when the film could not be opened.
  bool opened = false;

  /// Leaves in `record` what the scan of this film leaves in the extents record, and grows
  /// `board_box`, when given, by the film's box.
  /// The same for `board_exact` and the box in nanometres.
  void hand_on(extents_record& record, film_box* board_box, film_box* board_exact = nullptr) const;
};

/// Scans the film at `path` as `scan_extents` does, into a record of its own; `merged` for a
/// film that the panel takes, of board `board` (for the messages). Safe on any thread.
film_scan scan_film_file(const std::string& path, bool merged, const std::string& board = "");
/// Mode 0 resets the record; mode 1 scans the film at `path` into it. Always 0.
int read_gerber(const std::string& path, int mode);
