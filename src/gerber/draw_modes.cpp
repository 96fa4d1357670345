#include "gerber/draw_modes.h"

#include <cstring>

char* mode_restore::restore_any(char* begin, char* end, const block_motion& block,
                                bool collapsed) {
  if (block.interpolation) film_.interpolation = panel_.interpolation = block.interpolation;
  if (block.quadrant_mode) film_.multi_quadrant = panel_.multi_quadrant = block.quadrant_mode == 75;
  bool states_draw_code = block.draw_code >= 1 && block.draw_code <= 3;
  if (collapsed) {
    if (states_draw_code) film_.draw_code = block.draw_code;
  } else {
    if (states_draw_code)
      film_.draw_code = panel_.draw_code = block.draw_code;
    else if (!block.draw_code && (block.has_x || block.has_y) &&
             film_.draw_code != panel_.draw_code)
      end = write_draw_code(end);
    if (panel_.interpolation != film_.interpolation ||
        panel_.multi_quadrant != film_.multi_quadrant)
      end = write_mode_before(begin, end, block);
  }
  in_step_ = panel_.interpolation == film_.interpolation &&
             panel_.multi_quadrant == film_.multi_quadrant && panel_.draw_code == film_.draw_code;
  return end;
}

char* mode_restore::write_draw_code(char* end) {
  std::int64_t code = film_.draw_code ? film_.draw_code : 2;
  panel_.draw_code = code;
  *end++ = 'D';
  *end++ = '0';
  *end++ = static_cast<char>('0' + code);
  return end;
}

char* mode_restore::write_mode_before(char* begin, char* end, const block_motion& block) {
  bool draws = block.draw_code == 1 ||
               (block.draw_code == 0 && film_.draw_code == 1 && (block.has_x || block.has_y));
  if (!draws || block.failed) return end;
  static const char* const interpolation_codes[] = {"G01*\n", "G01*\n", "G02*\n", "G03*\n"};
  const char* statement;
  if (panel_.interpolation != film_.interpolation) {
    statement = interpolation_codes[film_.interpolation & 3];
    panel_.interpolation = film_.interpolation;
  } else if (film_.interpolation != 1) {
    // Only an arc reads the quadrant mode.
    statement = film_.multi_quadrant ? "G75*\n" : "G74*\n";
    panel_.multi_quadrant = film_.multi_quadrant;
  } else {
    return end;
  }
  size_t length = std::strlen(statement);
  std::memmove(begin + length, begin, static_cast<size_t>(end - begin));
  std::memcpy(begin, statement, length);
  return end + length;
}
