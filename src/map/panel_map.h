// The panel map: map.svg, a picture of the panel to look at before it goes to the board house.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board_scan/outline_path.h"

struct job;
struct milled_panel;
struct panel_part;

/// File name of the map in the output directory.
constexpr const char* panel_map_file = "map.svg";

/// Above this many holes the map leaves them out, so that a browser can still open it.
constexpr std::size_t panel_map_hole_limit = 200000;

/// The SVG path data of a board's edge segments turned by `quarter_turns` counter-clockwise
/// about the film origin, then moved by `dx`, `dy` (thousandths of an inch, as the segments): straight segments as lines, arcs as elliptic
/// arcs of equal radii, a whole circle as two half turns.
std::string outline_path_data(const std::vector<outline_segment>& segments, double dx, double dy,
                              int quarter_turns = 0);

/// Writes the SVG map of the assembled panel of `j`: the outline, each placement's board edge
/// (where the board has an "outline" layer) or box with
/// its board name and offsets, the holes of the panel drill table where the panel drill file
/// puts them, overlapping placements in red with a note, a scale bar and a title; with a frame
/// its rails, V-score lines and fiducials, and F's size in the title; with a frame gap the
/// milled area, the tabs and the milled path (the mouse bites among the holes). Numbers are panel
/// thousandths of an inch with Y upward. With `parts` (from the placement lists), a cross at
/// each part's centre. `milled` is the frame check's milled panel, null without a gap.
void write_panel_map(std::ostream& out, const job& j,
                     const std::vector<panel_part>* parts = nullptr,
                     const milled_panel* milled = nullptr);
