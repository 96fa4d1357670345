#include "gerber/film_format.h"

#include <cstdint>
#include <cstring>

#include "driver/text_input.h"

bool read_format_statement(const char* text, format_statement* format) {
  scanner s(text);
  std::int64_t x, y;
  if (!(s.literal("FSLAX") && s.integer(&x) && s.literal("Y") && s.integer(&y))) return false;
  format->x = x;
  format->y = y;
  return true;
}

std::optional<length_unit> read_units_statement(const char* text) {
  if (std::strcmp(text, "MOIN") == 0) return length_unit::inch;
  if (std::strcmp(text, "MOMM") == 0) return length_unit::mm;
  return std::nullopt;
}
