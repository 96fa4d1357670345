// The format of a whole-board panel without a "panel_format" line: the one that holds the
// coordinates of every placed board exactly.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "drill/drill_format.h"
#include "lengths/coordinate_precision.h"

struct board;
struct job;

/// What the coordinates of the drill file at `path` ask of the panel's format, read in the
/// format the job declares for it (`declared`) or else the one the file declares, as the drill
/// pass reads them. A file that cannot be read, or a line that cannot, counts for nothing: the
/// drill pass reports it. Prints nothing.
coordinate_precision drill_file_precision(const std::string& path,
                                          const std::optional<drill_format>& declared);

/// With all_layers and no "panel_format" line: sets the job's format to the one that
/// `exact_panel_format` gives for the placed boards, from `films` (what the extents scan found
/// in each board's films) and their drill files, and for the job's lengths that move them (the
/// place lines' offsets, the grids' spacing and corner, the packing's space, the panel and
/// hole offsets, the frame's width and gap); leaves the default where it holds the boards.
void choose_panel_format(job& j, const std::map<const board*, coordinate_precision>& films);
