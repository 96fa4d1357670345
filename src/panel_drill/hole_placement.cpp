#include "panel_drill/hole_placement.h"

#include "lengths/quarter_turn.h"
#include "base/text_input.h"

bool place_hole(std::int64_t x, std::int64_t y, const hole_move& move, hit* h) {
  if (!fits_int32(x) || !fits_int32(y)) return false;
  // A turned placement turns the hole about the board's origin before it moves it.
  turn_point t = turned(x, y, move.quarter_turns);
  if (!fits_int32(t.x + move.dx) || !fits_int32(t.y + move.dy)) return false;
  *h = {static_cast<int>(t.x + move.dx), static_cast<int>(t.y + move.dy)};
  return true;
}
