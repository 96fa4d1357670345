// The map's picture of boards held by tabs: the milled path, the tabs and the mouse bites.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "job/milled_path.h"
#include "job/mouse_bites.h"
#include "job/panel_tabs.h"

/// The SVG path data of the milled path: each closed contour as a subpath closed with "Z",
/// each open chain as one left open; numbers in panel thousandths of an inch, two decimals
/// at most.
std::string milled_path_data(const milled_path& path);

/// Writes, in the map's panel coordinates (Y upward), the tabs as filled rectangles, the
/// milled path as one stroked path `stroke` wide and the mouse bites as circles of
/// `bite_diameter`.
void put_tabs_and_path(std::ostream& out, const milled_path& path,
                       const std::vector<panel_tab>& tabs, const std::vector<bite_hole>& bites,
                       std::int64_t bite_diameter, double stroke);
