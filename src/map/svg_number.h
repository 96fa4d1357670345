// The numbers of the panel map's SVG text.
#pragma once

#include <string>

#include "lengths/units.h"

/// A decimal number with at most two decimals, trailing zeros dropped, never "-0".
std::string svg_number(double value);

/// A length in nanometres as the map's unit, thousandths of an inch.
inline double map_mils(double nm) { return nm_in_mils(nm); }

/// A length in nanometres as a number of the map: thousandths of an inch, at most two decimals.
inline std::string map_length(double nm) { return svg_number(map_mils(nm)); }
