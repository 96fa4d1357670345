#include "lengths/decimal_length.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The length without the decimal zeros at its end.
decimal_length normalized(decimal_length length) {
  while (length.decimals > 0 && length.digits % 10 == 0) {
    length.digits /= 10;
    --length.decimals;
  }
  if (length.digits == 0) length.decimals = 0;
  return length;
}

}  // namespace

std::optional<decimal_length> read_decimal_length(std::string_view text) {
  std::size_t n = 0;
  bool negative = false;
  if (n < text.size() && (text[n] == '+' || text[n] == '-')) negative = text[n++] == '-';
  decimal_length length;
  int digits = 0;
  bool point = false;
  for (; n < text.size(); ++n) {
    char c = text[n];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (++digits > 15) return std::nullopt;
    length.digits = length.digits * 10 + (c - '0');
    if (point) ++length.decimals;
  }
  if (digits == 0 || length.decimals > 9) return std::nullopt;
  if (negative) length.digits = -length.digits;
  return normalized(length);
}

decimal_length decimal_length_in(const decimal_length& length, length_unit from, length_unit to) {
  if (from == to) return length;
  // The conversion reads at least one decimal.
  decimal_length in = length;
  if (in.decimals == 0) {
    in.digits *= 10;
    in.decimals = 1;
  }
  int to_decimals = to == length_unit::mm ? std::min(in.decimals + 1, 9)
                                          : std::clamp(in.decimals + 3, 6, 9);
  in.decimals = std::min(in.decimals, 9);
  return normalized({convert_length(in.digits, in.decimals, from, to, to_decimals), to_decimals});
}

std::string decimal_length_text(const decimal_length& length, int min_decimals) {
  int decimals = std::max(length.decimals, min_decimals);
  const bool negative = length.digits < 0;
  std::uint64_t magnitude_value = negative ? 0 - static_cast<std::uint64_t>(length.digits)
                                           : static_cast<std::uint64_t>(length.digits);
  std::string magnitude = std::to_string(magnitude_value);
  magnitude.append(static_cast<std::size_t>(decimals - length.decimals), '0');
  if (magnitude.size() <= static_cast<std::size_t>(decimals))
    magnitude.insert(0, static_cast<std::size_t>(decimals) + 1 - magnitude.size(), '0');
  if (decimals > 0)
    magnitude.insert(magnitude.end() - static_cast<std::ptrdiff_t>(decimals), '.');
  if (negative) magnitude.insert(magnitude.begin(), '-');
  return magnitude;
}
