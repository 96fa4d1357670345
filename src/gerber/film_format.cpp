#include "gerber/film_format.h"

#include <cstdint>
#include <cstring>

#include "base/text_input.h"

namespace {

// Reads a digit field of `count` digits after its letter into `value`; false when the
// letter was seen before or its digits are missing.
bool digit_field(const char*& p, int count, int* value, bool* seen) {
  if (*seen) return false;
  int v = 0;
  for (int i = 1; i <= count; ++i) {
    if (!is_digit(p[i])) return false;
    v = v * 10 + (p[i] - '0');
  }
  *seen = true;
  *value = v;
  p += count + 1;
  return true;
}

// The format statements of older CAD tools: "FS", a zero mode or none, "A", then the digit
// fields in any order.
bool read_older_format(const char* text, format_statement* format) {
  if (!starts_with(text, "FS")) return false;
  const char* p = text + 2;
  bool trailing = false;
  if (*p == 'L' || *p == 'T' || *p == 'D') trailing = *p++ == 'T';
  if (*p++ != 'A') return false;
  int x = 0, y = 0, other = 0;
  bool has_x = false, has_y = false, has_n = false, has_g = false, has_d = false, has_m = false;
  while (*p && *p != ' ' && *p != '\t') {
    bool ok = false;
    switch (*p) {
      case 'X': ok = digit_field(p, 2, &x, &has_x); break;
      case 'Y': ok = digit_field(p, 2, &y, &has_y); break;
      case 'N': ok = digit_field(p, 1, &other, &has_n); break;
      case 'G': ok = digit_field(p, 1, &other, &has_g); break;
      case 'D': ok = digit_field(p, 1, &other, &has_d); break;
      case 'M': ok = digit_field(p, 1, &other, &has_m); break;
      default: break;
    }
    if (!ok) return false;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p || !has_x || !has_y) return false;
  format->x = x;
  format->y = y;
  format->trailing_zeros = trailing;
  return true;
}

}  // namespace

bool read_format_statement(const char* text, format_statement* format) {
  scanner s(text);
  std::int64_t x, y;
  if (s.literal("FSLAX") && s.integer(&x) && s.literal("Y") && s.integer(&y)) {
    format->x = x;
    format->y = y;
    format->trailing_zeros = false;
    return true;
  }
  return read_older_format(text, format);
}

std::optional<std::int64_t> trailing_zeros_value(std::int64_t value, int written, int digits) {
  if (written > digits) return std::nullopt;
  for (int i = written; i < digits; ++i) value *= 10;  // below 10^18: never overflows
  return value;
}

std::optional<length_unit> read_units_statement(const char* text) {
  if (std::strcmp(text, "MOIN") == 0) return length_unit::inch;
  if (std::strcmp(text, "MOMM") == 0) return length_unit::mm;
  return std::nullopt;
}

void film_head::parameter(const char* text) {
  if (starts_with(text, "AD") || starts_with(text, "AM")) open_ = false;
}

std::optional<length_unit> film_head::data(const char* words, std::optional<length_unit> stated) {
  if (!open_) return std::nullopt;
  if (starts_with(words, "G4") || starts_with(words, "G04")) return std::nullopt;  // comments
  bool g70 = std::strcmp(words, "G70") == 0;
  if (g70 || std::strcmp(words, "G71") == 0) {
    length_unit unit = g70 ? length_unit::inch : length_unit::mm;
    if (stated && *stated != unit) {
      // A G70 after other units passes as it always has; such a G71 stays refused, as
      // every one after it.
      if (!g70) counting_ = false;
      return std::nullopt;
    }
    if (!g70 && counting_) ++g71_blocks_;
    if (!g70 && !counting_) return std::nullopt;
    return unit;
  }
  if (std::strpbrk(words, "XYIJ")) open_ = false;
  return std::nullopt;
}
