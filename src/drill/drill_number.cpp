#include "drill/drill_number.h"

#include "driver/text_input.h"

namespace {

// Significant digits that a number may have: ten times the largest still fits 64 bits.
constexpr int max_significant = 17;
// Digits after a decimal point that the conversions take; further ones cannot change a
// thousandth of an inch, neither truncated nor rounded to the nearest.
constexpr int max_fraction = 9;

// The default format of a millimetre file that declares no digits.
constexpr int mm_integers = 3;
constexpr int mm_decimals = 3;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Appends one digit to the number's integer.
void push_digit(written_number* n, int* significant, char c) {
  if (*significant == 0 && c == '0') return;
  if (++*significant > max_significant) {
    n->overflow = true;
    return;
  }
  n->digits = n->digits * 10 + (c - '0');
}

std::int64_t power_of_ten(int exponent) {
  std::int64_t p = 1;
  while (exponent-- > 0) p *= 10;
  return p;
}

}  // namespace

const char* read_written_number(const char* text, written_number* number) {
  written_number n;
  const char* p = text;
  while (is_space(*p)) ++p;
  if (*p == '+' || *p == '-') n.negative = *p++ == '-';
  int significant = 0;
  for (; is_digit(*p); ++p, ++n.count) push_digit(&n, &significant, *p);
  bool any_digit = n.count > 0;
  if (*p == '.') {
    n.point = true;
    for (++p; is_digit(*p); ++p) {
      any_digit = true;
      if (n.fraction == max_fraction) continue;
      push_digit(&n, &significant, *p);
      ++n.fraction;
    }
  }
  if (!any_digit) return nullptr;
  *number = n;
  return p;
}

bool read_by_default(const written_number& number, const drill_format& format) {
  return !number.point && !format.digits_declared();
}

bool number_to_mils(const written_number& number, const drill_format& format,
                    std::int64_t* mils) {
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
    *mils = to_mils(value, decimals, format.unit);
    return true;
  }
  int integers = format.integers;
  int decimals = format.decimals;
  if (!format.digits_declared()) {
    // Undeclared inch digits are thousandths as they stand, whichever zeros are omitted.
    if (format.unit == length_unit::inch) {
      *mils = to_mils(value, 3, length_unit::inch);
      return true;
    }
    integers = mm_integers;
    decimals = mm_decimals;
  }
  if (format.zeros == omitted_zeros::trailing) {
    if (number.count > integers + decimals) return false;
    value *= power_of_ten(integers + decimals - number.count);
  }
  *mils = to_mils(value, decimals, format.unit);
  return true;
}
