// How a drill file writes its numbers: units, digits and the zeros it omits.
#pragma once

#include <string>
#include <vector>

#include "lengths/units.h"

/// The zeros that a drill file's integer coordinates leave out.
enum class omitted_zeros {
  /// Numbers are right-aligned: the last digits are the decimals.
  leading,
  /// Numbers are left-aligned: the first digits are the integers.
  trailing,
};

/// The format of a drill file's coordinates and diameters, as far as it has been declared.
struct drill_format {
  /// Units of coordinates and diameters.
  length_unit unit = length_unit::inch;
  /// True once a unit statement, a FORMAT comment or the job has given the units.
  bool unit_declared = false;
  /// Integer digits of integer coordinates; 0 when not declared.
  int integers = 0;
  /// Decimal digits of integer coordinates; 0 when not declared.
  int decimals = 0;
  /// The zeros integer coordinates omit.
  omitted_zeros zeros = omitted_zeros::leading;
  /// True when every coordinate is a value in the file's units, written with or without a point.
  bool decimal = false;

  /// True when the digits were declared, as counts or as decimal coordinates.
  bool digits_declared() const { return decimals > 0 || decimal; }
  /// Equal in every field.
  bool operator==(const drill_format&) const = default;
};

/// Reads "I.D" or "I:D" (one digit 1 to 9 on each side) at `text`; returns the position after
/// it, or null when the text does not begin so.
const char* read_digit_counts(const char* text, int* integers, int* decimals);

/// Reads the words of a job's "drill_format I.D inch|mm [leading|trailing]" line (the keyword
/// first); returns null, or the first word that is none of these.
const std::string* read_declared_format(const std::vector<std::string>& words,
                                        drill_format* format);

/// The words that give `format` back in a job file: "I.D inch|mm leading|trailing".
std::string declared_format_words(const drill_format& format);
