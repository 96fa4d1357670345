// The format of the panel's films and drill files: their unit and the digits of a coordinate.
#pragma once

#include <cstdint>
#include <climits>
#include <optional>
#include <string>

#include "lengths/units.h"

/// The unit and the integer and decimal digits in which the panel files write coordinates;
/// without a "panel_format" line, thousandths of an inch.
struct panel_format {
  length_unit unit = length_unit::inch;
  int integers = 5;
  int decimals = 3;
  /// A "panel_format" line gave it; the drill files then declare it in a header always.
  bool given = false;
  /// The run chose it to hold the coordinates of a whole-board panel's boards exactly, for a
  /// job without a "panel_format" line (`given` is then true too); the job writer leaves it out.
  bool chosen = false;

  /// A coordinate in `from` with `from_decimals` decimal digits in the panel's unit.
  std::int64_t from(std::int64_t value, int from_decimals, length_unit from_unit) const {
    return convert_length(value, from_decimals, from_unit, unit, decimals);
  }
  /// A length in thousandths of an inch (an offset of the job file) in the panel's unit.
  std::int64_t from_mils(std::int64_t mils) const {
    return convert_length(mils, 3, length_unit::inch, unit, decimals);
  }
  /// A length in nanometres in the panel's unit: the nearest unit of its last digit, halves
  /// away from zero; for whole thousandths the same as `from_mils`.
  std::int64_t from_nm(std::int64_t nm) const { return nm_to_length(nm, unit, decimals); }
  /// A coordinate in the panel's unit as nanometres, to the nearest one.
  std::int64_t to_nm(std::int64_t value) const { return length_to_nm(value, decimals, unit); }
  /// Whether the panel writes thousandths of an inch, as without a "panel_format" line.
  bool in_mils() const { return unit == length_unit::inch && decimals == 3; }
  /// True when a coordinate in the panel's unit can be written: in at most the I + D digits of
  /// the format (5.3, the films' `%FSLAX53Y53*%`, without a "panel_format" line).
  bool fits(std::int64_t value) const {
    constexpr std::int64_t powers_of_ten[] = {1,           10,           100,         1000,
                                              10000,       100000,       1000000,     10000000,
                                              100000000,   1000000000,   10000000000, 100000000000,
                                              1000000000000};
    std::int64_t limit = powers_of_ten[integers + decimals];
    return value > -limit && value < limit;
  }
};

/// The format of a "panel_format" line's words: "inch" or "mm", then "I.D" with I from 2 to 6
/// and D from 3 to 6; none when they are not, `bad` then pointing at the word at fault.
std::optional<panel_format> read_panel_format(const std::string& unit_word,
                                              const std::string& digits_word,
                                              const std::string** bad);

/// The words of the "panel_format" line that gives `format`: "mm 4.6".
std::string panel_format_words(const panel_format& format);
