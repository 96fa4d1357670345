// The parts on the panel map: a small cross at each part's centre, top and bottom parts in two
// colours.
#pragma once

#include <ostream>
#include <vector>

#include "assembly/panel_parts.h"

/// Colour of the crosses of top parts.
constexpr const char* top_part_stroke = "#e65100";
/// Colour of the crosses of bottom parts.
constexpr const char* bottom_part_stroke = "#6a1b9a";

/// Writes a cross of arms `arm` (panel thousandths of an inch) and lines of `width` at the
/// centre of each part (the frame's fiducials, drawn as such, left out), inside the map's group whose Y is upward.
void put_part_marks(std::ostream& out, const std::vector<panel_part>& parts, double arm,
                    double width);
