// The statements that say how a film writes its coordinates: format and units.
#pragma once

#include <optional>

#include "driver/units.h"

/// The numbers of a format statement "FSLAX%dY%d": integer and decimal digits of X and Y.
struct format_statement {
  long long x = 0;
  long long y = 0;
  /// Decimal digits of X: the last digit of its number.
  int x_decimals() const { return static_cast<int>(x % 10); }
  /// Decimal digits of Y: the last digit of its number.
  int y_decimals() const { return static_cast<int>(y % 10); }
};

/// Reads a format statement; false when the text is not one.
bool read_format_statement(const char* text, format_statement* format);

/// The units of a units statement: inch for "MOIN", mm for "MOMM"; none for every other text.
std::optional<length_unit> read_units_statement(const char* text);
