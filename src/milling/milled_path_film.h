// The milled path on the panel's outline film: its contours drawn with the frame's aperture.
#pragma once

#include <cstdint>
#include <string>

#include "lengths/panel_format.h"
#include "milling/milled_path.h"

/// A length of thousandths of an inch, fractions kept, in the unit and decimals of the panel's
/// films: the nearest, halves away from zero; whole thousandths by the panel's own rule.
std::int64_t panel_length(double nm, const panel_format& format);

/// The blocks that draw `path` on the outline film with the aperture in force: "G01", then
/// each closed contour from its first point round to it again, then each open chain; every
/// point with X and Y, points that the panel's resolution makes one with the point before them
/// left out.
std::string milled_path_draws(const milled_path& path, const panel_format& format);
