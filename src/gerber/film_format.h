// The statements that say how a film writes its coordinates: format and units.
#pragma once

#include <cstdint>
#include <optional>

#include "lengths/units.h"

/// The numbers of a format statement "FSLAX%dY%d": integer and decimal digits of X and Y.
struct format_statement {
  long long x = 0;
  long long y = 0;
  /// True when the film omits trailing zeros (`FST...`): a coordinate's digits are the
  /// leftmost of the format's.
  bool trailing_zeros = false;
  /// Decimal digits of X: the last digit of its number.
  int x_decimals() const { return static_cast<int>(x % 10); }
  /// Decimal digits of Y: the last digit of its number.
  int y_decimals() const { return static_cast<int>(y % 10); }
  /// Every digit of an X coordinate, integer and decimal.
  int x_digits() const { return static_cast<int>(x / 10 + x % 10); }
  /// Every digit of a Y coordinate, integer and decimal.
  int y_digits() const { return static_cast<int>(y / 10 + y % 10); }
};

/// Reads a format statement; false when the text is not one. Besides "FSLAX%dY%d" it takes
/// the zero modes `T` (trailing zeros omitted), `D` (none omitted) or none (leading zeros
/// omitted), and the digit fields `N`, `G`, `D` and `M`, which it passes over, before or after
/// the coordinate fields.
bool read_format_statement(const char* text, format_statement* format);

/// The value of a coordinate whose `written` digits are the leftmost of `digits`, as a film
/// that omits trailing zeros writes it; none when it has more digits than the format holds.
std::optional<std::int64_t> trailing_zeros_value(std::int64_t value, int written, int digits);

/// The units of a units statement: inch for "MOIN", mm for "MOMM"; none for every other text.
std::optional<length_unit> read_units_statement(const char* text);

/// Follows the head of a film, the blocks before its first aperture definition, macro and
/// coordinate, where the data blocks `G70` and `G71` are its units statements, as older CAD
/// tools write them.
class film_head {
 public:
  /// Notes a parameter block; an `AD` or `AM` ends the head.
  void parameter(const char* text);
  /// Notes a data block (its words, after any sequence number) of a units statement `MO`
  /// the units the film stated so far; returns the units that a `G70` or `G71` in the head
  /// states, none for every other block. A coordinate ends the head.
  std::optional<length_unit> data(const char* words, std::optional<length_unit> stated);
  /// True while the head lasts.
  bool open() const { return open_; }
  /// How many `G71` blocks the head took as its units statement: the film's first ones.
  int g71_blocks() const { return g71_blocks_; }

 private:
  bool open_ = true;
  bool counting_ = true;  // a G71 that contradicts the units stated ends the count
  int g71_blocks_ = 0;
};
