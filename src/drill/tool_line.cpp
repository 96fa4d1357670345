#include "drill/tool_line.h"

#include <cstdlib>
#include <string_view>

#include "base/text_input.h"

namespace {

bool is_parameter_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_parameter_char(char c) { return is_digit(c) || c == '.' || c == '+' || c == '-'; }

}  // namespace

tool_line read_tool_line(const char* text) {
  tool_line t;
  const char* p = text + 1;  // after the T
  while (is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The whole number, of any width: T001 is tool 1, T100 tool 100.
  int digits = 0;
  bool too_large = false;
  for (; is_digit(*p); ++p, ++digits) {
    t.number = t.number * 10 + (*p - '0');
    if (t.number > max_tool_number) {
      too_large = true;
      t.number = 0;
    }
  }
  if (digits == 0 || too_large || (negative && t.number != 0)) return t;

  t.what = tool_line::kind::selection;
  while (is_parameter_letter(*p)) {
    if (*p == 'C') {
      scanner diameter(p + 1);
      if (!diameter.decimal(&t.dia)) {
        t.what = tool_line::kind::bad;
        return t;
      }
      // Read once more in double: a float would lose the digits that make 1.016 mm 0.040 in.
      char* float_end = nullptr;
      t.exact_dia = std::strtod(p + 1, &float_end);
      t.exact_size = read_decimal_length(std::string_view(p + 1, float_end - (p + 1)));
      t.what = tool_line::kind::definition;
      break;
    }
    for (++p; is_parameter_char(*p); ++p) {
    }
  }
  if (t.number == 0) t.what = t.what == tool_line::kind::selection ? tool_line::kind::none
                                                                    : tool_line::kind::bad;
  return t;
}
