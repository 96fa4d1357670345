// The numbers of the panel map's SVG text.
#pragma once

#include <string>

/// A decimal number with at most two decimals, trailing zeros dropped, never "-0".
std::string svg_number(double value);
