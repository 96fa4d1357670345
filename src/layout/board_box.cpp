#include "layout/board_box.h"

#include "lengths/units.h"
#include "job/model.h"

film_box placing_box(const board& b) {
  if (b.box.empty()) return film_box{};
  return {mils_to_nm(b.box.xmin), mils_to_nm(b.box.ymin), mils_to_nm(b.box.xmax),
          mils_to_nm(b.box.ymax)};
}
