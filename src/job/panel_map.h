// The panel map: map.svg, a picture of the panel to look at before it goes to the board house.
#pragma once

#include <cstddef>
#include <ostream>

struct job;

/// File name of the map in the output directory.
constexpr const char* panel_map_file = "map.svg";

/// Above this many holes and slots together the map leaves them out, so that a browser can
/// still open it.
constexpr std::size_t panel_map_hole_limit = 200000;

/// Writes the SVG map of the assembled panel of `j`: the outline, each placement's box with
/// its board name and offsets, the holes and slots of the panel drill table where the panel
/// drill file puts them, overlapping placements in red with a note, a scale bar and a title.
/// Numbers are panel thousandths of an inch with Y upward.
void write_panel_map(std::ostream& out, const job& j);
