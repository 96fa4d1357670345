// Lengths as exact decimals: the sizes of apertures and macros brought to the panel's unit
// without the rounding of a binary fraction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lengths/units.h"

/// A length of `digits` / 10^`decimals`, without decimal zeros at its end: two lengths of one
/// value are equal.
struct decimal_length {
  std::int64_t digits = 0;
  int decimals = 0;
  friend bool operator==(const decimal_length&, const decimal_length&) = default;
};

/// A plain decimal number ("0.5", "-.25", "+3", "1.") read exactly; none for any other text
/// (an exponent, more than 15 digits, more than 9 decimals).
std::optional<decimal_length> read_decimal_length(std::string_view text);

/// The length `length` in `from` brought to `to` by `convert_length`: in one unit itself; from
/// inches to millimetres exactly, with one decimal more (9 at most); from millimetres to inches
/// to the nearest unit of three decimals more than the length has (its decimal zeros dropped),
/// 6 to 9, halves away from zero.
decimal_length decimal_length_in(const decimal_length& length, length_unit from, length_unit to);

/// The length as a plain number with at least `min_decimals` decimals: "0.500", "0.0125".
std::string decimal_length_text(const decimal_length& length, int min_decimals);
