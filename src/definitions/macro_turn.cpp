#include "definitions/macro_turn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "lengths/quarter_turn.h"
#include "base/text_input.h"
#include "gerber/macro_number.h"

namespace {

// A plain number with its sign changed, its digits as written; a zero stays unsigned.
std::string negated_number(std::string_view number) {
  if (number.front() == '+' || number.front() == '-') {
    bool was_negative = number.front() == '-';
    number.remove_prefix(1);
    if (was_negative) return std::string(number);
  }
  if (number.find_first_not_of("0.") == std::string_view::npos) return std::string(number);
  std::string out(1, '-');
  out += number;
  return out;
}

// One additive term of an expression with the sign it is added with.
struct signed_term {
  char sign = '+';
  std::string text;
};

std::vector<signed_term> negated_terms(std::string_view expression);

// A term that begins with a parenthesized group, negated inside the group: a reader that
// takes the parentheses away reads the negation there too. Empty when it begins otherwise.
std::string negated_group(std::string_view term) {
  if (term.empty() || term.front() != '(') return "";
  size_t close = 1;
  for (int depth = 0; close < term.size() && (term[close] != ')' || depth > 0); ++close) {
    if (term[close] == '(') ++depth;
    if (term[close] == ')') --depth;
  }
  std::string_view inside = term.substr(1, close - 1);
  if (close == term.size() || trimmed(inside).empty()) return "";
  std::string out(1, '(');
  out += negated_expression(std::string(inside));
  out += term.substr(close);
  return out;
}

// The additive terms of an expression, each with its sign changed (or negated inside the group
// it begins with). A sign that follows an operator, an opening parenthesis or the start
// belongs to its term; signs inside parentheses are left alone.
std::vector<signed_term> negated_terms(std::string_view expression) {
  std::vector<signed_term> terms;
  auto add = [&](char sign, std::string_view text) {
    text = trimmed(text);
    if (terms.empty() && !text.empty() && (text.front() == '+' || text.front() == '-')) {
      sign = text.front() == '-' ? (sign == '-' ? '+' : '-') : sign;
      text = trimmed(text.substr(1));
    }
    std::string inside = negated_group(text);
    if (!inside.empty())
      terms.push_back({sign, inside});
    else
      terms.push_back({sign == '+' ? '-' : '+', std::string(text)});
  };
  int depth = 0;
  char previous = 0;  // the last character other than a blank
  char sign = '+';
  size_t term_start = 0;
  for (size_t n = 0; n < expression.size(); ++n) {
    char c = expression[n];
    bool operand_before = is_digit(previous) || previous == '.' || previous == ')';
    if (depth == 0 && (c == '+' || c == '-') && operand_before) {
      add(sign, expression.substr(term_start, n - term_start));
      sign = c;
      term_start = n + 1;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c != ' ' && c != '\t') previous = c;
  }
  add(sign, expression.substr(term_start));
  return terms;
}

// Terms written as one expression. A first term taken away is written after "0-", as readers
// drop a minus sign that stands before a variable.
std::string joined(const std::vector<signed_term>& terms) {
  std::string out;
  for (const signed_term& t : terms) {
    if (out.empty()) {
      if (t.sign == '-') out += is_plain_number(t.text) ? "-" : "0-";
    } else {
      out += t.sign;
    }
    out += t.text;
  }
  return out;
}

// -(a + b) as an expression.
std::string negated_sum(std::string_view a, std::string_view b) {
  std::vector<signed_term> terms = negated_terms(a);
  std::vector<signed_term> more = negated_terms(b);
  terms.insert(terms.end(), more.begin(), more.end());
  return joined(terms);
}

// A rotation increased by `degrees`: a plain number summed, an expression with "+DEG".
std::string added_degrees(std::string_view field, int degrees) {
  std::string_view value = trimmed(field);
  if (value.empty()) return std::to_string(degrees);
  double sum;
  if (!plain_number_value(value, &sum)) return std::string(value) + "+" + std::to_string(degrees);
  sum += degrees;
  if (sum >= 360) sum -= 360;
  char digits[64];
  auto end = std::to_chars(digits, digits + sizeof digits, sum, std::chars_format::fixed).ptr;
  return std::string(digits, end);
}


// The fields of one primitive, field 0 being its code, turned by `q` quarter turns.
class primitive {
 public:
  primitive(std::vector<std::string> fields, int q) : f_(std::move(fields)), q_(q) {}
  // Turns the point whose X and Y are fields `x` and `y`, where the primitive has them.
  void turn_point(size_t x, size_t y) {
    if (y >= f_.size()) return;
    std::string fx = f_[x], fy = f_[y];
    switch (q_) {
      case 1: f_[x] = negated_expression(fy); f_[y] = fx; break;
      case 2: f_[x] = negated_expression(fx); f_[y] = negated_expression(fy); break;
      case 3: f_[x] = fy; f_[y] = negated_expression(fx); break;
    }
    // A reader may stop at a minus sign right after the primitive's code.
    if (x == 1 && !f_[1].empty() && f_[1].front() == '-') {
      std::string led(1, '0');
      led += f_[1];
      f_[1] = led;
    }
  }
  // Swaps two sizes at 90 and 270 degrees.
  void swap_sizes(size_t a, size_t b) {
    if (b < f_.size() && turn_swaps_axes(q_)) std::swap(f_[a], f_[b]);
  }
  // The rectangle of a lower-left line (sizes at 2 and 3, corner at 4 and 5): its turned
  // lower-left corner and swapped sizes.
  void turn_lower_left() {
    if (5 >= f_.size()) return;
    std::string w = f_[2], h = f_[3], x = f_[4], y = f_[5];
    switch (q_) {
      case 1: f_[4] = negated_sum(y, h); f_[5] = x; break;
      case 2: f_[4] = negated_sum(x, w); f_[5] = negated_sum(y, h); break;
      case 3: f_[4] = y; f_[5] = negated_sum(x, w); break;
    }
    swap_sizes(2, 3);
  }
  // A polygon (vertices at 2, centre at 3 and 4, diameter at 5, rotation at 6): turned by its
  // centre when its vertices repeat under the turn. Otherwise its rotation is increased, which
  // readers take alike for a polygon centred at the origin only: one elsewhere whose values are
  // plain numbers becomes the outline of its turned vertices, one with expressions is turned
  // about the origin as the Gerber format rotates primitives.
  void turn_polygon() {
    long vertices = 0;
    bool counted = f_.size() > 2 && plain_count(f_[2], &vertices) && vertices > 0;
    if (counted && (vertices % 4 == 0 || (q_ == 2 && vertices % 2 == 0))) {
      turn_point(3, 4);
      return;
    }
    if (f_.size() < 6) return;  // a polygon cut short turns as it is read: not at all
    if (f_.size() < 7) f_.emplace_back();
    double x, y;
    bool centred = plain_value(f_[3], &x) && plain_value(f_[4], &y) && x == 0 && y == 0;
    if (!centred && counted && vertices >= 3 && vertices <= 12 && as_outline(vertices)) return;
    f_[6] = added_degrees(f_[6], turn_degrees(q_));
  }
  std::string text() const {
    std::string out;
    for (size_t n = 0; n < f_.size(); ++n) {
      if (n > 0) out += ',';
      out += f_[n];
    }
    return out;
  }
  const std::vector<std::string>& fields() const { return f_; }

 private:
  // The value of a field that is a plain number, or of an empty one (0).
  static bool plain_value(const std::string& field, double* value) {
    std::string_view text = trimmed(field);
    if (text.empty()) {
      *value = 0;
      return true;
    }
    return plain_number_value(text, value);
  }
  // A polygon of plain numbers as the outline of its turned vertices; false when a value is
  // not a plain number.
  bool as_outline(long vertices) {
    double cx, cy, diameter, rotation;
    if (!plain_value(f_[3], &cx) || !plain_value(f_[4], &cy) || !plain_value(f_[5], &diameter) ||
        !plain_value(f_[6], &rotation))
      return false;
    // The centre as the rotation puts it, then the turn; the vertices from the first one, on
    // the polygon's own X axis.
    const double pi = 3.14159265358979323846;
    double r = rotation * pi / 180;
    double px = cx * std::cos(r) - cy * std::sin(r), py = cx * std::sin(r) + cy * std::cos(r);
    double t = turn_degrees(q_) * pi / 180;
    double tx = px * std::cos(t) - py * std::sin(t), ty = px * std::sin(t) + py * std::cos(t);
    std::vector<std::string> out{"4", f_[1], std::to_string(vertices)};
    for (long k = 0; k <= vertices; ++k) {
      double a = r + t + 2 * pi * static_cast<double>(k % vertices) / static_cast<double>(vertices);
      out.push_back(fixed_digits(tx + diameter / 2 * std::cos(a)));
      out.push_back(fixed_digits(ty + diameter / 2 * std::sin(a)));
    }
    out.push_back("0");
    f_ = std::move(out);
    return true;
  }
  // A length with seven decimals at most, never in exponent form.
  static std::string fixed_digits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", value);
    std::string digits(text);
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits == "-0" ? "0" : digits;
  }

  std::vector<std::string> f_;
  int q_;
};

// One block of a macro body turned; false when it is a primitive that cannot be read.
bool block_turned(std::string_view block, int q, std::string* out) {
  if (is_kept_macro_block(block)) {
    *out += block;  // blank, variable definition or comment
    return true;
  }
  std::vector<std::string> fields;
  for (std::string_view field : macro_fields(block)) fields.emplace_back(field);
  long code;
  if (!plain_count(fields[0], &code)) return false;
  primitive p(std::move(fields), q);
  switch (code) {
    case 1: p.turn_point(3, 4); break;                           // circle: its centre
    case 2:
    case 20: p.turn_point(3, 4); p.turn_point(5, 6); break;     // vector line: both ends
    case 21: p.swap_sizes(2, 3); p.turn_point(4, 5); break;     // centre line
    case 22: p.turn_lower_left(); break;                         // lower-left line
    case 5: p.turn_polygon(); break;                             // polygon
    case 6:                                                      // moire
    case 7: p.turn_point(1, 2); break;                           // thermal
    case 4: {                                                    // outline: every vertex
      long vertices;
      if (p.fields().size() < 3 || !plain_count(p.fields()[2], &vertices)) return false;
      // The start point and `vertices` more; a list cut short has only the pairs it holds.
      size_t pairs = std::min(static_cast<size_t>(vertices) + 1, (p.fields().size() - 3) / 2);
      for (size_t n = 0; n < pairs; ++n) p.turn_point(3 + 2 * n, 4 + 2 * n);
      break;
    }
    default: return false;
  }
  *out += p.text();
  return true;
}

}  // namespace

std::string negated_expression(const std::string& expression) {
  std::string_view value = trimmed(expression);
  if (value.empty()) return expression;
  if (is_plain_number(value)) return negated_number(value);
  return joined(negated_terms(value));
}

std::optional<std::string> turned_macro_body(const std::string& body, int quarter_turns) {
  std::string out;
  std::string_view rest(body);
  while (!rest.empty()) {
    size_t star = rest.find('*');
    std::string_view block = rest.substr(0, star);
    if (!block_turned(block, quarter_turns & 3, &out)) return std::nullopt;
    if (star == std::string_view::npos) break;
    out += '*';
    rest.remove_prefix(star + 1);
  }
  return out;
}
