// Coordinate translation helpers of the panel film.
#pragma once

#include <cstdint>

#include "base/text_input.h"

/// First character at or after `text` that is not a digit, "+", "-" or ".".
const char* skip_number(const char* text);

/// How many decimal digits stand between `begin` and `end`.
inline int digit_count(const char* begin, const char* end) {
  int n = 0;
  for (; begin != end; ++begin) n += *begin >= '0' && *begin <= '9';
  return n;
}

/// Reads the number of a word (the text after its letter) as the standard string-to-integer
/// conversion gives it; returns the end of its number token.
inline const char* word_number(const char* text, std::int64_t* value) {
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  const char* digits = p;
  std::uint64_t m = 0;  // wraps on long runs, which take the general path below
  for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') < 10; ++p) m = m * 10 + d;
  // Fifteen digits stay far below `number_limit`; longer runs take the general path.
  if (p != digits && p - digits <= 15 && *p != '.' && *p != '+' && *p != '-') {
    std::int64_t v = static_cast<std::int64_t>(m);
    *value = negative ? -v : v;
    return p;
  }
  *value = read_decimal(text);
  return skip_number(text);
}
