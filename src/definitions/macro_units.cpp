#include "definitions/macro_units.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "lengths/decimal_length.h"
#include "base/text_input.h"
#include "gerber/macro_number.h"
#include "lengths/units.h"

namespace {

// How a macro body's lengths are brought to the panel's unit.
struct conversion {
  // The factor that an expression is multiplied by, as written into the body.
  const char* factor;
  length_unit from;
  length_unit to;
  // Plain numbers as exact decimals (a "panel_format" line), else millimetres as inches with
  // seven decimals.
  bool exact;
};

// A plain number of millimetres (`number` as written, `value` its value) as inches, with seven decimals at most (a forty-millionth of
// an inch), never in exponent form, which a macro body cannot hold; with `c.exact`, a plain
// decimal brought to the panel's unit exactly, or to its nearest, with the decimals that hold
// it (see `decimal_length_in`). False for a number beyond any board, which seven decimals
// could not state.
bool plain_in_unit(std::string_view number, double value, std::string* out, const conversion& c) {
  if (c.exact) {
    if (std::optional<decimal_length> exact = read_decimal_length(number)) {
      *out += decimal_length_text(decimal_length_in(*exact, c.from, c.to), 0);
      return true;
    }
  }
  if (!(std::fabs(value) < 1e9)) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%.7f",
                c.to == length_unit::mm ? inches_in_mm(value) : mm_in_inches(value));
  std::string converted(text);
  while (converted.back() == '0') converted.pop_back();
  if (converted.back() == '.') converted.pop_back();
  *out += converted == "-0" ? "0" : converted;
  return true;
}

std::string expression_in_unit(std::string_view expression, const conversion& c);

// One additive term multiplied by the factor. A term whose first factor, or a factor that it
// multiplies by, is a parenthesized group has the terms inside its first such group
// multiplied: gerbv reads macro expressions as if they had no parentheses (`($1+$2)x2` as
// `$1+$2x2`), and the panel's body must read there as the board's does. Any other term
// takes the factor at its end.
std::string term_in_unit(std::string_view term, const conversion& c) {
  // A zero is zero in any unit; "0x0.039..." would be read for a hexadecimal number.
  std::string_view number = trimmed(term);
  double value;
  if (plain_number_value(number, &value) && value == 0)
    return std::string(term);
  int depth = 0;
  for (size_t open = 0; open < term.size(); ++open) {
    if (term[open] == ')' && depth > 0) --depth;
    if (term[open] != '(' || depth++ > 0) continue;
    // Signs may stand between the group and the start of the term or the multiplication.
    size_t before = open;
    while (before > 0 && std::strchr("+- \t", term[before - 1])) --before;
    if (before > 0 && term[before - 1] != 'x' && term[before - 1] != 'X') continue;
    size_t close = open + 1;
    for (int inner = 0; close < term.size() && (term[close] != ')' || inner > 0); ++close) {
      if (term[close] == '(') ++inner;
      if (term[close] == ')') --inner;
    }
    std::string_view inside = term.substr(open + 1, close - open - 1);
    if (close == term.size() || trimmed(inside).empty()) break;
    return std::string(term.substr(0, open + 1)) + expression_in_unit(inside, c) +
           std::string(term.substr(close));
  }
  return std::string(term) + 'x' + c.factor;
}

// Every additive term of an expression multiplied by the factor: "$1+$2" gives
// "$1x0.03937007874+$2x0.03937007874". A sign that follows an operator, an opening
// parenthesis or the start belongs to its term; signs inside parentheses are left alone.
std::string expression_in_unit(std::string_view expression, const conversion& conv) {
  std::string out;
  int depth = 0;
  char previous = 0;  // the last character other than a blank
  size_t term_start = 0;
  for (size_t n = 0; n < expression.size(); ++n) {
    char c = expression[n];
    bool operand_before = is_digit(previous) || previous == '.' || previous == ')';
    if (depth == 0 && (c == '+' || c == '-') && operand_before) {
      out += term_in_unit(expression.substr(term_start, n - term_start), conv);
      out += c;
      term_start = n + 1;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c != ' ' && c != '\t') previous = c;
  }
  out += term_in_unit(expression.substr(term_start), conv);
  return out;
}

// One length parameter in the panel's unit; false when it is a number beyond any board or holds a
// character that no macro expression has.
bool length_in_unit(std::string_view field, std::string* out, const conversion& c) {
  std::string_view value = trimmed(field);
  double number;
  if (value.empty()) {
    *out += field;
  } else if (plain_number_value(value, &number)) {
    return plain_in_unit(value, number, out, c);
  } else if (value.find_first_not_of("0123456789.$+-xX/() \t") == std::string_view::npos) {
    *out += expression_in_unit(value, c);
  } else {
    return false;  // no expression of a macro
  }
  return true;
}


// Marks the fields (field 0 is the code) that hold lengths; false for an unknown primitive.
bool mark_lengths(long code, const std::vector<std::string_view>& fields,
                  std::vector<bool>* length) {
  auto mark = [&](std::initializer_list<size_t> positions) {
    for (size_t n : positions) {
      if (n < length->size()) (*length)[n] = true;
    }
  };
  switch (code) {
    case 1: mark({2, 3, 4}); return true;               // circle: diameter, centre
    case 2:
    case 20: mark({2, 3, 4, 5, 6}); return true;        // vector line: width, start, end
    case 21:
    case 22: mark({2, 3, 4, 5}); return true;           // centre or lower-left line
    case 5: mark({3, 4, 5}); return true;               // polygon: centre, diameter
    case 6: mark({1, 2, 3, 4, 5, 7, 8}); return true;   // moire
    case 7: mark({1, 2, 3, 4, 5}); return true;         // thermal
    case 4: {                                           // outline: the vertices' X and Y
      long vertices;
      if (fields.size() < 3 || !plain_count(fields[2], &vertices)) return false;
      // The start point and `vertices` more; a list cut short has only the fields it holds.
      size_t last = 3 + 2 * (static_cast<size_t>(vertices) + 1);
      for (size_t n = 3; n < last && n < length->size(); ++n) (*length)[n] = true;
      return true;
    }
    default: return false;
  }
}

// One block of a macro body in the panel's unit; false when it is a primitive that cannot be read.
bool block_in_unit(std::string_view block, std::string* out, const conversion& c) {
  if (is_kept_macro_block(block)) {
    *out += block;  // blank, variable definition or comment
    return true;
  }
  std::vector<std::string_view> fields = macro_fields(block);
  long code;
  std::vector<bool> length(fields.size(), false);
  if (!plain_count(fields[0], &code) || !mark_lengths(code, fields, &length)) return false;
  for (size_t n = 0; n < fields.size(); ++n) {
    if (n > 0) *out += ',';
    if (!length[n])
      *out += fields[n];
    else if (!length_in_unit(fields[n], out, c))
      return false;
  }
  return true;
}

}  // namespace

namespace {

std::optional<std::string> body_in_unit(const std::string& body, const conversion& c) {
  std::string out;
  std::string_view rest(body);
  while (!rest.empty()) {
    size_t star = rest.find('*');
    std::string_view block = rest.substr(0, star);
    if (!block_in_unit(block, &out, c)) return std::nullopt;
    if (star == std::string_view::npos) break;
    out += '*';
    rest.remove_prefix(star + 1);
  }
  return out;
}

}  // namespace

std::optional<std::string> macro_body_in_inches(const std::string& body) {
  return body_in_unit(body, {inches_per_mm_text, length_unit::mm, length_unit::inch, false});
}

std::optional<std::string> macro_body_in_unit(const std::string& body, length_unit from,
                                              length_unit to) {
  if (from == to) return body;
  const char* factor = to == length_unit::inch ? inches_per_mm_text : mm_per_inch_text;
  return body_in_unit(body, {factor, from, to, true});
}

std::string macro_body_read_as_decimal(const std::string& body) {
  std::string out;
  out.reserve(body.size());
  std::size_t block_start = 0;
  bool comment = is_macro_comment(std::string_view(body).substr(0, body.find('*')));
  for (std::size_t n = 0; n < body.size(); ++n) {
    char c = body[n];
    out += c;
    if (c == '*') {
      block_start = n + 1;
      std::string_view rest = std::string_view(body).substr(block_start);
      comment = is_macro_comment(rest.substr(0, rest.find('*')));
      continue;
    }
    if (comment || c != '0' || n + 1 == body.size() || (body[n + 1] != 'x' && body[n + 1] != 'X'))
      continue;
    // A zero that begins a number, not one inside it or inside a variable's name.
    char before = n > block_start ? body[n - 1] : ',';
    if (!is_digit(before) && before != '.' && before != '$') out += ".0";
  }
  return out;
}
