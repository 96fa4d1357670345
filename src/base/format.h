// Formatted writing onto the tool's output streams.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

/// Writes `format` filled with `values`, as the standard formatted print does.
template <typename... Values>
void write_formatted(std::ostream& out, const char* format, Values... values) {
  char small[128];
  int n = std::snprintf(small, sizeof small, format, values...);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.write(small, n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, values...);
  out.write(big.data(), n);
}

/// Appends a decimal integer: a minus sign when negative, no leading zeros.
inline void append_number(std::string& text, std::int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}
