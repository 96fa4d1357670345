#include "lengths/panel_format.h"

#include <optional>
#include <string>

std::optional<panel_format> read_panel_format(const std::string& unit_word,
                                              const std::string& digits_word,
                                              const std::string** bad) {
  panel_format format;
  format.given = true;
  if (unit_word == "inch") {
    format.unit = length_unit::inch;
  } else if (unit_word == "mm") {
    format.unit = length_unit::mm;
  } else {
    *bad = &unit_word;
    return std::nullopt;
  }
  const std::string& d = digits_word;
  if (d.size() != 3 || d[1] != '.' || d[0] < '2' || d[0] > '6' || d[2] < '3' || d[2] > '6') {
    *bad = &digits_word;
    return std::nullopt;
  }
  format.integers = d[0] - '0';
  format.decimals = d[2] - '0';
  return format;
}

std::string panel_format_words(const panel_format& format) {
  std::string words = format.unit == length_unit::mm ? "mm " : "inch ";
  words += static_cast<char>('0' + format.integers);
  words += '.';
  words += static_cast<char>('0' + format.decimals);
  return words;
}
