// The map's picture of boards held by tabs: the milled area, the tabs and the milled path.
// The mouse bites are among the panel's holes, which the map draws with the others.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "milling/milled_path.h"
#include "milling/panel_tabs.h"

/// The SVG path data of the milled path: each closed contour as a subpath closed with "Z",
/// each open chain as one left open; numbers in panel thousandths of an inch, two decimals
/// at most.
std::string milled_path_data(const milled_path& path);

/// Writes, in the map's panel coordinates (Y upward), what the milled path encloses (the
/// rails, the boards and the tabs; the gaps and cut-outs left open) filled with `fill`, and the
/// tabs as rectangles over it.
void put_milled_area(std::ostream& out, const milled_path& path,
                     const std::vector<panel_tab>& tabs, const char* fill);

/// Writes the milled path as one path `stroke` wide, to be drawn over the boards.
void put_milled_path(std::ostream& out, const milled_path& path, double stroke);
