#include "drill/hole_placement.h"

#include "driver/quarter_turn.h"
#include "driver/text_input.h"
#include "job/model.h"

namespace {

bool fits_formatted(std::int64_t v) {
  return v >= -largest_formatted_hole && v <= largest_formatted_hole;
}

}  // namespace

hole_move hole_move_of(const place& p) {
  bool formatted = p.owner && p.owner->format.given;
  return {p.quarter_turns, formatted ? p.panel_x_shift() : p.x_shift(),
          formatted ? p.panel_y_shift() : p.y_shift(), formatted};
}

bool place_hole(std::int64_t x, std::int64_t y, const hole_move& move, hit* h) {
  auto fits = move.formatted ? fits_formatted : fits_int32;
  if (!fits(x) || !fits(y)) return false;
  // A turned placement turns the hole about the board's origin before it moves it.
  turn_point t = turned(x, y, move.quarter_turns);
  if (!fits(t.x + move.dx) || !fits(t.y + move.dy)) return false;
  *h = {t.x + move.dx, t.y + move.dy};
  return true;
}

bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h) {
  return place_hole(x, y, hole_move_of(p), h);
}
