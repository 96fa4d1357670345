#include "drill/drill_number.h"

#include "base/text_input.h"

namespace {

// Significant digits that a number may have: ten times the largest still fits 64 bits.
constexpr int max_significant = 17;
// Digits after a decimal point that the conversions take; further ones cannot change a
// thousandth of an inch, neither truncated nor rounded to the nearest.
constexpr int max_fraction = 9;

// The default format of a millimetre file that declares no digits.
constexpr int mm_integers = 3;
constexpr int mm_decimals = 3;

std::int64_t power_of_ten(int exponent) {
  std::int64_t p = 1;
  while (exponent-- > 0) p *= 10;
  return p;
}

}  // namespace

const char* read_written_number(const char* text, written_number* number) {
  const char* p = text;
  while (is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* written = p;
  while (*p == '0') ++p;  // leading zeros hold no value
  // Unsigned, so that the digits of a number refused below for its length may wrap.
  std::uint64_t digits = 0;
  const char* significant = p;
  for (; is_digit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  int integer_digits = static_cast<int>(p - significant);
  int count = static_cast<int>(p - written);
  bool point = *p == '.';
  int fraction = 0;
  if (point) {
    for (++p; is_digit(*p) && fraction < max_fraction; ++p, ++fraction)
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    while (is_digit(*p)) ++p;  // beyond the last decimal taken: dropped
  }
  if (count == 0 && fraction == 0) return nullptr;
  number->negative = negative;
  number->count = count;
  number->point = point;
  number->fraction = fraction;
  // Zeros after the point count too, which can only refuse numbers far beyond any board.
  number->overflow = integer_digits + fraction > max_significant;
  number->digits = number->overflow ? 0 : static_cast<std::int64_t>(digits);
  return p;
}

bool number_length(const written_number& number, const drill_format& format,
                   exact_length* length) {
  if (number.overflow) return false;
  std::int64_t value = number.negative ? -number.digits : number.digits;
  if (number.point || format.decimal) {
    // A value in the file's units; with no units declared a point cannot be placed.
    if (!format.unit_declared) return false;
    int decimals = number.fraction;
    if (decimals == 0) {
      value *= 10;
      decimals = 1;
    }
    *length = {value, decimals, format.unit};
    return true;
  }
  int integers = format.integers;
  int decimals = format.decimals;
  if (!format.digits_declared()) {
    // Undeclared inch digits are thousandths as they stand, whichever zeros are omitted.
    if (format.unit == length_unit::inch) {
      *length = {value, 3, length_unit::inch};
      return true;
    }
    integers = mm_integers;
    decimals = mm_decimals;
  }
  if (format.zeros == omitted_zeros::trailing) {
    if (number.count > integers + decimals) return false;
    value *= power_of_ten(integers + decimals - number.count);
  }
  *length = {value, decimals, format.unit};
  return true;
}

bool number_to_mils(const written_number& number, const drill_format& format,
                    std::int64_t* mils) {
  exact_length length;
  if (!number_length(number, format, &length)) return false;
  *mils = to_mils(length.value, length.decimals, length.unit);
  return true;
}
