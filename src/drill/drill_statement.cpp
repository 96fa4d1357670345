#include "drill/drill_statement.h"

#include <cstring>

#include "base/text_input.h"

namespace {


// True when the line is `word` followed by white space only.
bool is_line(const char* text, const char* word) {
  if (!starts_with(text, word)) return false;
  for (const char* p = text + std::strlen(word); *p; ++p) {
    if (!is_space(*p)) return false;
  }
  return true;
}

// The number of a G or M code; -1 when the letter has no digits after it.
int code_number(const char* text) {
  const char* p = text + 1;
  if (!is_digit(*p)) return -1;
  int n = 0;
  for (; is_digit(*p) && n < 1000; ++p) n = n * 10 + (*p - '0');
  return n;
}

// True when the code is followed directly by a coordinate, which passing it over would lose.
bool carries_coordinates(const char* text) {
  const char* p = after_code(text);
  return *p == 'X' || *p == 'Y';
}

// True when a text holds a digit other than 0: a zero set that moves the origin.
bool any_non_zero_digit(const char* p) {
  for (; *p; ++p) {
    if (*p >= '1' && *p <= '9') return true;
  }
  return false;
}

drill_statement classify_g_code(const char* text) {
  switch (code_number(text)) {
    case 0: return carries_coordinates(text) ? drill_statement::route_move
                                             : drill_statement::unsupported;
    case 1: return carries_coordinates(text) ? drill_statement::route_cut
                                             : drill_statement::unsupported;
    case 5: return drill_statement::drill_mode;
    case 2: case 3:                         // arcs
    case 32: case 33:                       // routed circles
    case 82: case 83: case 84: case 85: case 87:  // canned patterns and slots
    case 91:                                // incremental coordinates
      return drill_statement::unsupported;
    case 93:
      return any_non_zero_digit(after_code(text)) ? drill_statement::unsupported
                                                  : drill_statement::passed_over;
    default:
      return carries_coordinates(text) ? drill_statement::unsupported
                                       : drill_statement::passed_over;
  }
}

drill_statement classify_m_code(const char* text) {
  switch (code_number(text)) {
    case 14: return drill_statement::unsupported;  // a route with depth control
    case 15: return drill_statement::plunge;
    case 16: case 17: return drill_statement::retract;
    case 71: case 72: return drill_statement::units;
    case 25:                                       // a pattern
    case 70: case 80: case 90:                     // swapped or mirrored axes
    case 97: case 98:                              // canned text
      return drill_statement::unsupported;
    default:
      return carries_coordinates(text) ? drill_statement::unsupported
                                       : drill_statement::passed_over;
  }
}

}  // namespace

bool same_in_both_formats(const char* text) {
  if (text[0] != 'G' && text[0] != 'M') return true;
  if (starts_with(text, "METRIC")) return true;
  int n = code_number(text);
  return text[0] == 'M' ? n == 48 || n == 95 || n == 30 || n == 71 || n == 72 : n == 90;
}

const char* after_code(const char* text) {
  const char* p = text + 1;
  while (is_digit(*p)) ++p;
  return p;
}

drill_statement classify_drill_line(const char* text) {
  switch (text[0]) {
    case '%': return drill_statement::passed_over;
    case ';': return drill_statement::comment;
    case 'T': return drill_statement::tool;
    case 'X': case 'Y': return drill_statement::hit;
    case 'R': return is_digit(text[1]) ? drill_statement::repeat : drill_statement::unsupported;
    case 'G': return classify_g_code(text);
    case 'M':
      if (starts_with(text, "METRIC")) return drill_statement::units;
      return classify_m_code(text);
    case 'I':
      if (starts_with(text, "INCH")) return drill_statement::units;
      if (starts_with(text, "ICI")) {
        return is_line(text, "ICI,OFF") ? drill_statement::passed_over
                                        : drill_statement::unsupported;
      }
      return drill_statement::passed_over;
    case 'F':
      if (is_line(text, "FMAT,2")) return drill_statement::passed_over;
      if (is_line(text, "FMAT,1")) return drill_statement::format_1;
      return starts_with(text, "FMAT") ? drill_statement::unsupported : drill_statement::unknown;
    case 'V': return is_line(text, "VER,1") ? drill_statement::passed_over : drill_statement::unknown;
    case 'D':
      return is_line(text, "DETECT,ON") ? drill_statement::passed_over : drill_statement::unknown;
    case 'A': return is_line(text, "ATC,ON") ? drill_statement::passed_over : drill_statement::unknown;
    default: return drill_statement::unknown;
  }
}
