// The drill pass: one placed board's drill file merged into the panel tool table.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "driver/log.h"
#include "driver/text_input.h"
#include "job/model.h"

void job::drill_pass(board& panel, board& b, const place& p) {
  layer* board_layer = b.find_layer("drill");
  layer* panel_layer = panel.find_layer("drill");
  int current = 0;  // no tool selected
  log_debug("drill_pass in_board=%s", b.name.c_str());
  std::string path = layer_path(b, *board_layer);
  log_debug("filename=%s", path.c_str());
  std::ifstream in;
  if (!open_input(in, path)) {
    log_error("drill_pass: can't open %s", path.c_str());
    return;
  }

  std::string line;
  while (read_text_line(in, line)) {
    const char* text = line.c_str();
    if (starts_with(text, "METRIC") || starts_with(text, "M71")) {
      // Offsets are thousandths of an inch; metric holes would be shifted wrongly.
      log_error("drill_pass: unsupported units %s", text);
      return;
    }
    char code = text[0];
    if (code == '%' || code == ';' || code == 'G' || code == 'I' || code == 'M') continue;
    if (code != 'T' && code != 'X') {
      log_error("drill_pass: unknown code %c", code);
      continue;
    }
    if (code == 'T') {
      if (starts_with(text, "T00")) continue;
      std::int64_t number;
      float dia;
      scanner definition(text);
      if (definition.literal("T") && definition.integer(&number, 2) && definition.literal("C") &&
          definition.decimal(&dia)) {
        if (number < 1 || number >= drill_slots || !(dia > 0) || !std::isfinite(dia)) {
          log_error("drill_pass: bad tool format %s", text);
          return;
        }
        log_debug("drill %d, dia %.3f", static_cast<int>(number), static_cast<double>(dia));
        current = add_drill(*panel_layer, board_layer, static_cast<int>(number), dia);
        if (current < 0) {
          log_error("drill_pass: too many drill sizes %s", text);
          return;
        }
        continue;
      }
      scanner selection(text);
      if (selection.literal("T") && selection.integer(&number, 2)) {
        if (number < 0) {
          log_error("drill_pass: bad tool format %s", text);
          return;
        }
        current = board_layer->drill_map[number];
        if (current == 0) {
          log_error("drill_pass: undefined drill %d", static_cast<int>(number));
          current = add_drill(*panel_layer, board_layer, static_cast<int>(number), 0.016f);
          if (current < 0) {
            log_error("drill_pass: too many drill sizes %s", text);
            return;
          }
        }
        continue;
      }
      log_error("drill_pass: bad tool format %s", text);
      return;
    }

    // A hit: both numbers, and both shifted values, must be 32-bit integers.
    scanner s(text);
    std::int64_t x, y;
    if (!(s.literal("X") && s.integer(&x) && s.literal("Y") && s.integer(&y)) || !fits_int32(x) ||
        !fits_int32(y) || !fits_int32(x + p.x_shift()) || !fits_int32(y + p.y_shift())) {
      log_error("drill_pass: bad coordinate format %s", text);
      return;
    }
    if (current == 0) {
      log_error("drill_pass: no drill selected for line %s", text);
      return;
    }
    panel_layer->drills[current].hits.push_back(
        {static_cast<int>(x + p.x_shift()), static_cast<int>(y + p.y_shift())});
  }
}
