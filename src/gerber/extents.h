// The extents scan: smallest and largest coordinates of a film's explicit linear draws.
#pragma once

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

/// Resets the record, scans the film at `path` and traces the extents.
void scan_extents(const std::string& path);
/// Mode 0 resets the record; mode 1 scans the film at `path`. Always 0.
int read_gerber(const std::string& path, int mode);
