#include "layout/board_box.h"

#include "lengths/units.h"
#include "job/model.h"

film_box placing_box(const board& b) {
  if (b.box.empty()) return film_box{};
  // A panel in thousandths places by the thousandths its films get, as it always has.
  if (b.owner && !b.owner->format.in_mils() && !b.exact_box.empty()) return b.exact_box;
  return {mils_to_nm(b.box.xmin), mils_to_nm(b.box.ymin), mils_to_nm(b.box.xmax),
          mils_to_nm(b.box.ymax)};
}
