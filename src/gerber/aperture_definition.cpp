#include "gerber/aperture_definition.h"

#include <cmath>

#include "base/text_input.h"

namespace {

// Reads a number of a definition as `strtof` does, except that "0X" is a 0 and the separator
// before the next value, never the start of a hexadecimal number.
// The number's text goes to `text`, when given.
bool read_value(scanner& s, float* value, std::string* text = nullptr) {
  const char* p = s.pos();
  while (is_space(*p)) ++p;
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits[0] == '0' && (digits[1] == 'X' || digits[1] == 'x')) {
    *value = *p == '-' ? -0.0f : 0.0f;
    s = scanner(digits + 1);
    if (text) text->assign(p, digits + 1);
    return true;
  }
  if (!s.decimal(value)) return false;
  if (text) text->assign(p, s.pos());
  return true;
}

// Passes over the blanks and tabs that a definition may hold around its numbers and
// separators.
void skip_blanks(scanner& s) {
  const char* p = s.pos();
  while (*p == ' ' || *p == '\t') ++p;
  s = scanner(p);
}

// Matches `chars` after blanks.
bool separator(scanner& s, const char* chars) {
  skip_blanks(s);
  return s.literal(chars);
}

// Reads "X" and a number into `value` when they follow; false when no number follows.
bool optional_number(scanner& s, float* value, std::string* text = nullptr) {
  return separator(s, "X") && read_value(s, value, text);
}

// Text without the blanks and tabs at its ends.
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The values after the sizes: a polygon's rotation, then the hole of any shape, round or, with
// a second size, rectangular. False when a value is no number the panel film can state: not
// finite, a negative hole, a rectangular hole with one size 0, a polygon whose vertices are no
// whole number from 3 to 12; or when anything but blanks follows the values.
bool read_standard_tail(scanner& s, aperture* a, std::string* hole_texts) {
  bool polygon = a->shape == shape_polygon;
  if (polygon && a->vertices == 0) return false;
  // A polygon's hole follows its rotation; the other shapes' follows their sizes.
  if ((!polygon || optional_number(s, &a->rotation)) &&
      optional_number(s, &a->hole, &hole_texts[0]) &&
      optional_number(s, &a->hole_y, &hole_texts[1]) && (a->hole > 0) != (a->hole_y > 0))
    return false;
  const char* rest = s.pos();
  while (is_space(*rest)) ++rest;
  return *rest == '\0' && std::isfinite(a->x_size) && std::isfinite(a->y_size) &&
         std::isfinite(a->rotation) && std::isfinite(a->hole) && std::isfinite(a->hole_y) &&
         a->hole >= 0 && a->hole_y >= 0;
}

}  // namespace

definition_kind parse_definition(const char* text, aperture_definition* def) {
  const struct {
    const char* letter;
    int shape;
    bool second_number;  // a Y size, or a polygon's vertices
  } standard[] = {{"C", shape_circle, false},
                  {"R", shape_rect, true},
                  {"O", shape_obround, true},
                  {"P", shape_polygon, true}};
  for (const auto& pattern : standard) {
    scanner s(text);
    aperture& a = def->standard;
    a = aperture();
    def->size_texts = {};
    if (!(s.literal("ADD") && s.integer(&def->dcode) && separator(s, pattern.letter) &&
          separator(s, ",") && read_value(s, &a.x_size, &def->size_texts[0])))
      continue;
    float second = 0;
    std::string second_text;
    if (pattern.second_number && !optional_number(s, &second, &second_text)) continue;
    a.shape = pattern.shape;
    if (a.shape != shape_polygon) {
      a.y_size = second;
      def->size_texts[1] = second_text;
    } else if (second >= min_polygon_vertices && second <= max_polygon_vertices &&
               second == std::floor(second)) {
      a.vertices = static_cast<int>(second);
    }
    // "nan", "inf" or a size beyond the float range is no size the panel film can state.
    return read_standard_tail(s, &a, &def->size_texts[2]) ? definition_kind::standard
                                                           : definition_kind::refused;
  }
  scanner s(text);
  std::string name;
  if (!(s.literal("ADD") && s.integer(&def->dcode) && s.word(&name)))
    return definition_kind::refused;
  // A macro aperture: the name, which may hold blanks, up to the first comma, then its
  // parameter list, whose blanks are passed over.
  std::string rest = trimmed(s.pos() - name.size());
  size_t comma = rest.find(',');
  def->standard.shape = shape_macro;
  def->macro_name = trimmed(rest.substr(0, comma));
  def->macro_params.clear();
  if (comma != std::string::npos)
    for (char c : rest.substr(comma + 1))
      if (!is_space(c)) def->macro_params += c;
  return definition_kind::macro;
}

