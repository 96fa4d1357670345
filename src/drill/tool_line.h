// The tool lines of a drill file: definitions with their parameters, selections, T0 and T00.
#pragma once

#include <optional>

#include "lengths/decimal_length.h"

/// The largest tool number a drill file may give, far beyond any tool changer.
constexpr int max_tool_number = 999999;

/// What a line beginning with T says.
struct tool_line {
  enum class kind {
    /// T0 or T00: passed over, the selected tool stays.
    none,
    /// A tool number with a C parameter among its parameters.
    definition,
    /// A tool number without a C parameter.
    selection,
    /// No tool number, a negative one or one beyond `max_tool_number`, tool 0 with a
    /// diameter, or a C parameter without a number.
    bad,
  };
  kind what = kind::bad;
  /// The tool number, 0 to `max_tool_number`.
  int number = 0;
  /// The C parameter as written, in the file's units, as the 32-bit float an inch diameter is.
  float dia = 0;
  /// The C parameter as written, in double, which a millimetre diameter is converted from.
  double exact_dia = 0;
  /// The C parameter exactly as written; none when it is not a plain decimal number (an
  /// exponent, more than 15 digits or 9 decimals).
  std::optional<decimal_length> exact_size;
};

/// Reads a tool line: "T", the number, then parameters (a capital letter and its number)
/// such as F, S and C in any order; what follows them is passed over.
tool_line read_tool_line(const char* text);
