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

bool within_box_reach(const film_box& box) {
  auto near = [](std::int64_t v) { return v >= -box_reach && v <= box_reach; };
  return near(box.xmin) && near(box.ymin) && near(box.xmax) && near(box.ymax);
}

const board* board_beyond_reach(const std::deque<place>& places) {
  for (const place& p : places) {
    if (!p.board) continue;
    const film_box box = placing_box(*p.board);
    if (!box.empty() && !within_box_reach(box)) return p.board;
  }
  return nullptr;
}
