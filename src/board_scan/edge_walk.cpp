#include "board_scan/edge_walk.h"

#include <string>

#include "base/text_input.h"
#include "film/translate.h"
#include "gerber/block_reader.h"

namespace {

// The state of a film's draws as the walk follows it.
struct edge_walker {
  bool nanometres = false;
  format_statement format;
  length_unit unit = length_unit::inch;
  edge_step state;  // the modes and the current point after the last block

  // A coordinate word's value (its digits at `digits`) as a length.
  std::int64_t length(const char* digits, std::int64_t value, int all_digits, int decimals) const {
    if (format.trailing_zeros) {
      const char* p = digits;
      if (*p == '-' || *p == '+') ++p;
      int written = 0;
      while (p[written] >= '0' && p[written] <= '9') ++written;
      if (auto v = trailing_zeros_value(value, written, all_digits)) value = *v;
    }
    if (!nanometres) return to_mils(value, decimals, unit);
    return length_to_nm(value, read_decimals(decimals), unit);
  }

  void add_param(const char* text) {
    const char* words = block_words(text);
    if (starts_with(words, "FS")) {
      read_format_statement(words, &format);
    } else if (auto u = read_units_statement(words)) {
      unit = *u;
    }
  }

  // False for a comment.
  bool add_block(const char* text, edge_step* s) {
    text = data_words(text);
    if (starts_with(text, "G4") || starts_with(text, "G04")) return false;  // comments
    *s = state;
    s->x0 = state.x1;
    s->y0 = state.y1;
    s->i = s->j = 0;
    s->moved = false;
    s->d = 0;
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value;
      const char* digits = cp + 1;
      cp = word_number(digits, &value);
      if (cp == digits) continue;
      switch (code) {
        case 'G':
          if (value >= 1 && value <= 3) s->interpolation = static_cast<int>(value);
          if (value == 36) s->region = true;
          if (value == 37) s->region = false;
          if (value == 70) unit = length_unit::inch;
          if (value == 71) unit = length_unit::mm;
          if (value == 74) s->multi_quadrant = false;
          if (value == 75) s->multi_quadrant = true;
          break;
        case 'X':
          s->x1 = length(digits, value, format.x_digits(), format.x_decimals());
          s->moved = true;
          break;
        case 'Y':
          s->y1 = length(digits, value, format.y_digits(), format.y_decimals());
          s->moved = true;
          break;
        case 'I':
          s->i = length(digits, value, format.x_digits(), format.x_decimals());
          break;
        case 'J':
          s->j = length(digits, value, format.y_digits(), format.y_decimals());
          break;
        case 'D':
          if (value >= 1 && value <= 3) s->d = static_cast<int>(value);
          break;
        default:
          break;
      }
    }
    if (s->d) s->draw = s->d;
    state = *s;
    return true;
  }
};

}  // namespace

void walk_edge_film(std::istream& in, bool nanometres,
                    const std::function<void(const edge_step&, std::uint64_t)>& step) {
  edge_walker walker;
  walker.nanometres = nanometres;
  reset_param_mode();
  std::string block;
  int result;
  edge_step s;
  while ((result = read_block(in, block, block_text::all)) != BLOCK_EOF) {
    if (is_param_block(result)) {
      walker.add_param(block.c_str());
    } else if (walker.add_block(block.c_str(), &s)) {
      step(s, block_start());
    }
  }
}
