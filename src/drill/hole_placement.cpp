#include "drill/hole_placement.h"

#include "driver/quarter_turn.h"
#include "driver/text_input.h"
#include "job/model.h"

bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h) {
  if (!fits_int32(x) || !fits_int32(y)) return false;
  // A turned placement turns the hole about the board's origin before it moves it.
  turn_point t = turned(x, y, p.quarter_turns);
  if (!fits_int32(t.x + p.x_shift()) || !fits_int32(t.y + p.y_shift())) return false;
  *h = {static_cast<int>(t.x + p.x_shift()), static_cast<int>(t.y + p.y_shift())};
  return true;
}
