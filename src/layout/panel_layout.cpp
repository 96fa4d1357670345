#include "layout/panel_layout.h"

#include <algorithm>

#include "job/model.h"
#include "layout/board_box.h"
#include "layout/box_overlaps.h"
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
    const film_box box = turned_box(placing_box(*p.board), p.quarter_turns);
    if (!box.empty()) {
      entry.box = {box.xmin + p.x_shift(), box.ymin + p.y_shift(), box.xmax + p.x_shift(),
                   box.ymax + p.y_shift()};
      layout.outline.add(entry.box);
    }
    layout.boxes.push_back(entry);
  }
  std::vector<film_box> boxes;
  for (const placed_box& b : layout.boxes) boxes.push_back(b.box);
  std::vector<std::uint64_t> counts = overlap_counts(boxes);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    layout.boxes[i].overlaps = counts[i] > 0;
    layout.overlap_count += counts[i];
  }
  layout.overlap_count /= 2;  // each pair counted from both of its boxes
  if (layout.overlap_count > 0) layout.overlaps = first_overlaps(boxes, counts, listed_overlaps);
  return layout;
}
