#include "layout/panel_layout.h"

#include <algorithm>

#include "job/model.h"
#include "layout/turned_box.h"

bool boxes_overlap(const film_box& a, const film_box& b) {
  if (a.empty() || b.empty()) return false;
  // The common part must have width and height: boxes of no width share no area either.
  return std::max(a.xmin, b.xmin) < std::min(a.xmax, b.xmax) &&
         std::max(a.ymin, b.ymin) < std::min(a.ymax, b.ymax);
}

panel_layout lay_out_panel(const std::deque<place>& places) {
  panel_layout layout;
  for (const place& p : places) {
    placed_box entry;
    entry.where = &p;
    const film_box box = turned_box(p.board->box, p.quarter_turns);
    if (!box.empty()) {
      entry.box = {box.xmin + p.x_shift(), box.ymin + p.y_shift(), box.xmax + p.x_shift(),
                   box.ymax + p.y_shift()};
      layout.outline.add(entry.box);
    }
    layout.boxes.push_back(entry);
  }
  for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.boxes.size(); ++j) {
      if (!boxes_overlap(layout.boxes[i].box, layout.boxes[j].box)) continue;
      layout.overlaps.emplace_back(i, j);
      layout.boxes[i].overlaps = layout.boxes[j].overlaps = true;
    }
  }
  return layout;
}
