// Messages of a unit's tests without the "where:" lines that follow them: the tests of a
// reading judge its messages; the lines they point at are judged by the where tests.
#pragma once

#include <string>

/// `text` without its lines that begin with "where: ".
inline std::string without_where_lines(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(at, 7, "where: ") != 0) kept.append(text, at, end - at);
    at = end;
  }
  return kept;
}
