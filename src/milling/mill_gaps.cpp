#include "milling/mill_gaps.h"

#include "geometry/board_region.h"

#include <algorithm>
#include <cmath>

#include "lengths/length_text.h"

namespace {

// The distance between two boxes; 0 when they touch or overlap.
double box_distance(const film_box& a, const film_box& b) {
  double dx = double(std::max<std::int64_t>({0, b.xmin - a.xmax, a.xmin - b.xmax}));
  double dy = double(std::max<std::int64_t>({0, b.ymin - a.ymax, a.ymin - b.ymax}));
  return std::hypot(dx, dy);
}

panel_rect rect_of(const film_box& b) {
  return {double(b.xmin), double(b.ymin), double(b.xmax), double(b.ymax)};
}

}  // namespace

std::string mill_gap_refusal(const std::vector<tab_board>& boards,
                             const std::vector<tab_rail>& rails, std::int64_t mill) {
  std::vector<panel_region> areas;
  for (const tab_board& b : boards) areas.push_back(board_area(b.outline));
  // Outlines lie no nearer than their boxes do, so only boxes nearer than the mill are measured.
  double gap = 0;
  auto narrow = [&](const panel_region& a, const film_box& a_box, const panel_region& b,
                    const film_box& b_box) {
    if (box_distance(a_box, b_box) >= double(mill)) return false;
    gap = region_distance(a, b);
    // Nearer than an arc's chords may stray from it, two outlines touch.
    return gap > arc_chord_tolerance * double(nm_per_mil) && gap < double(mill);
  };
  for (std::size_t i = 0; i < boards.size(); ++i) {
    for (std::size_t j = i + 1; j < boards.size(); ++j) {
      if (narrow(areas[i], boards[i].box, areas[j], boards[j].box))
        return narrow_gap_message(boards[i].name, boards[j].name, gap, mill);
    }
    for (const tab_rail& r : rails) {
      if (narrow(areas[i], boards[i].box, rect_region(rect_of(r.box)), r.box))
        return narrow_gap_message(boards[i].name, r.name, gap, mill);
    }
  }
  return "";
}

std::string narrow_gap_message(const std::string& a, const std::string& b, double gap,
                               std::int64_t mill) {
  return "frame: the gap between " + a + " and " + b + " is narrower than the mill: " +
         length_text(gap) + ", the mill needs " + length_text(double(mill));
}
