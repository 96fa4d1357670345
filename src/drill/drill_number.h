// A coordinate number of a drill file, read as written and brought to thousandths of an inch
// and to the panel's unit.
#pragma once

#include <cstdint>

#include "drill/drill_format.h"

/// A number as written after its coordinate letter.
struct written_number {
  bool negative = false;
  /// The digits as one integer, those after the point included.
  std::int64_t digits = 0;
  /// Number of digits written before any decimal point, leading zeros included.
  int count = 0;
  /// True when a decimal point was written.
  bool point = false;
  /// Digits after the decimal point that `digits` holds; further ones are dropped.
  int fraction = 0;
  /// True when the digits are too many to be held exactly.
  bool overflow = false;
};

/// Reads white space, a sign, digits and perhaps a decimal point and more digits at `text`;
/// returns the position after them, or null when no digit is written.
const char* read_written_number(const char* text, written_number* number);

/// True when the number is read by the default rule for undeclared digits, which the holes'
/// fit to their board's films has to confirm.
inline bool read_by_default(const written_number& number, const drill_format& format) {
  return !number.point && !format.digits_declared();
}

/// A length exactly as a drill file gives it: an integer with its decimal digits and unit.
struct exact_length {
  std::int64_t value = 0;
  /// Decimal digits of `value`, 1 to 9.
  int decimals = 3;
  length_unit unit = length_unit::inch;
};

/// Reads a number as `format` reads it into its exact length; false when the format cannot
/// read it (a decimal point without declared units, more digits than declared).
bool number_length(const written_number& number, const drill_format& format,
                   exact_length* length);

/// Brings a number to thousandths of an inch as `format` reads it; false as `number_length`.
bool number_to_mils(const written_number& number, const drill_format& format,
                    std::int64_t* mils);
