#include "layout/turned_box.h"

#include "lengths/quarter_turn.h"

film_box turned_box(const film_box& box, int quarter_turns) {
  if (box.empty()) return box;
  film_box out = box;
  turn_box(&out.xmin, &out.ymin, &out.xmax, &out.ymax, quarter_turns);
  return out;
}
